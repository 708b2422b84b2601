#!/usr/bin/env bash
# Installs what is missing, builds, and starts the app: the simulator window when a
# display is available, otherwise a headless run that renders the main screens to PNG,
# then the web site served on 127.0.0.1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh velmora  # the program alone: the tests are test.sh's
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/velmora "$@"
fi
shots="$PWD/build/screens"
docs="$(mktemp -d)"
mkdir -p "$shots"
./build/velmora --headless --documents "$docs" --script scripts/main-screens.txt --shots "$shots" "$@"
echo "No display found: the main screens were rendered to $shots"
# And the web build, to open in a browser (a phone's, through an HTTPS host: see README).
exec bash scripts/web.sh --serve
