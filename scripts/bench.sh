#!/usr/bin/env bash
# Builds and runs the benchmarks (frame time of the calculation flows; the load window over long names).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
cmake --build build --target velmora_frame_time -j"$(nproc)"
./build/velmora_frame_time
cmake --build build --target velmora_long_names -j"$(nproc)"
./build/velmora_long_names 20
./build/velmora_long_names 10000
