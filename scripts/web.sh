#!/usr/bin/env bash
# Builds the WebAssembly site into build-web/site/ with Debian's emscripten (no ports,
# nothing downloaded): index.html, page.js, velmora.js/.wasm/.data (the program and its
# assets), the manifest, the icons and the service worker that keeps them all offline.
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
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web --target velmora -j6

site=build-web/site
rm -rf "$site"
mkdir -p "$site/icons"
cp web/index.html web/page.js web/manifest.webmanifest "$site/"
cp web/icons/*.png "$site/icons/"
cp build-web/velmora.js build-web/velmora.wasm build-web/velmora.data "$site/"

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
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=root)
handler.func.extensions_map.update({".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                                    ".js": "text/javascript", ".data": "application/octet-stream"})
http.server.ThreadingHTTPServer(("127.0.0.1", port), handler).serve_forever()
PY
fi
