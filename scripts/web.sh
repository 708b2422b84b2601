#!/usr/bin/env bash
# Builds the WebAssembly site into build-web/site/ with Debian's emscripten (no ports,
# nothing downloaded): index.html, page.js, the program twice (velmora.js/.wasm on the
# page's thread alone, built in build-web/; velmora-mt.js/.wasm/.worker.js drawing on
# threads, built with -pthread in build-web-mt/), the one asset package both read
# (velmora.data), the manifest, the icons and the service worker that keeps them all
# offline and serves them cross-origin isolated.
#
#   bash scripts/web.sh                 builds the site and exits
#   bash scripts/web.sh --serve [PORT]  builds it and serves it on 127.0.0.1 (8080)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=false
port=8080
if [ "${1:-}" = "--serve" ]; then
  serve=true
  port="${2:-8080}"
elif [ $# -gt 0 ]; then
  echo "usage: bash scripts/web.sh [--serve [PORT]]" >&2
  exit 2
fi

bash scripts/setup.sh
# Debian's emscripten runs its JavaScript tools with the system's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB_THREADS=OFF >/dev/null
emcmake cmake -S . -B build-web-mt -DCMAKE_BUILD_TYPE=Release -DVELMORA_WEB_THREADS=ON >/dev/null
cmake --build build-web --target velmora -j6
cmake --build build-web-mt --target velmora -j6
# The threaded program is pointed at velmora.data (page.js): it must be the very package
# it was built with, offsets and all.
if ! cmp -s build-web/velmora.data build-web-mt/velmora-mt.data; then
  echo "velmora.data and velmora-mt.data differ: the threaded program cannot share the package" >&2
  exit 1
fi

site=build-web/site
rm -rf "$site"
mkdir -p "$site/icons"
cp web/index.html web/page.js web/manifest.webmanifest "$site/"
cp web/icons/*.png "$site/icons/"
cp build-web/velmora.js build-web/velmora.wasm build-web/velmora.data "$site/"
cp build-web-mt/velmora-mt.js build-web-mt/velmora-mt.wasm build-web-mt/velmora-mt.worker.js "$site/"

# The service worker lists every file of the site, and its cache is named after their
# contents: any change makes a new version that replaces the old cache whole.
files=$(cd "$site" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
version=$(cd "$site" && printf '%s\n' "$files" | while read -r f; do printf '%s ' "$f"; sha256sum < "$f"; done |
          sha256sum | cut -c1-16)
list=$(printf '%s\n' "$files" | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s/@VERSION@/$version/" -e "s|@FILES@|[\"./\",$list]|" web/sw.js > "$site/sw.js"
echo "The site is in $site (version $version)"

if $serve; then
  echo "Serving Velmora on http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 - "$port" "$site" <<'PY'
import functools, http.server, sys
port, root = int(sys.argv[1]), sys.argv[2]
class Handler(http.server.SimpleHTTPRequestHandler):
    # Cross-origin isolated from the first visit: the threaded program runs at once.
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()
handler = functools.partial(Handler, directory=root)
handler.func.extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                                    ".js": "text/javascript", ".data": "application/octet-stream"})
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
PY
fi
