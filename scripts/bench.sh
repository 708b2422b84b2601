#!/usr/bin/env bash
# Builds and runs the benchmarks: frame time of the calculation flows and the load window
# over long names natively, then the web build's figures in headless Chromium (frame
# time against native, size, start, idle).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build --target velmora_frame_time -j"$(nproc)"
./build/velmora_frame_time
cmake --build build --target velmora_long_names -j"$(nproc)"
./build/velmora_long_names 20
./build/velmora_long_names 10000
bash scripts/web.sh >/dev/null
NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" cmake --build build-web --target velmora_frame_time -j6 >/dev/null
node bench/web/bench.mjs
