#!/usr/bin/env bash
# Builds and runs the benchmarks: start-up against the floor, frame time of the calculation
# flows and the load window over long names natively, then the web build's figures in
# headless Chromium (frame time against native, size, start, idle). Builds only what they run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh velmora_startup velmora_frame_time velmora_long_names >/dev/null
status=0
./build/velmora_startup || status=1
./build/velmora_frame_time || status=1
./build/velmora_long_names 20 || status=1
./build/velmora_long_names 10000 || status=1
bash scripts/web.sh >/dev/null
for dir in build-web build-web-mt; do
  NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" cmake --build "$dir" --target velmora_frame_time -j"$(nproc)" >/dev/null
done
node bench/web/bench.mjs || status=1
exit $status
