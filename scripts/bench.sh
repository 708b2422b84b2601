#!/usr/bin/env bash
# Builds and runs the benchmarks: start-up against the floor, and frame time of the
# calculation flows. Builds only what they run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh velmora_startup velmora_frame_time >/dev/null
status=0
./build/velmora_startup || status=1
./build/velmora_frame_time || status=1
exit $status
