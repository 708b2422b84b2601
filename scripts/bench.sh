#!/usr/bin/env bash
# Builds and runs the benchmarks (frame time of the calculation flows).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build --target velmora_frame_time -j"$(nproc)"
./build/velmora_frame_time
