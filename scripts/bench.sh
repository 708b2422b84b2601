#!/usr/bin/env bash
# Builds and runs the benchmarks: frame time of the calculation flows natively, then the
# web build's figures in headless Chromium (frame time against native, size, start, idle).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build --target velmora_frame_time -j"$(nproc)"
./build/velmora_frame_time
bash scripts/web.sh >/dev/null
NODE_PATH="${NODE_PATH:-/usr/share/nodejs}" cmake --build build-web --target velmora_frame_time -j6 >/dev/null
node bench/web/bench.mjs
