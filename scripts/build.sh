#!/usr/bin/env bash
# Configures and builds into build/: everything, or only the targets named
# (scripts/build.sh velmora).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" ${1:+--target "$@"}
