#!/usr/bin/env bash
# The long crash-safety run: the saver killed at random moments, at least 1,000 times,
# with every document checked after each kill (tests/crash/crash_driver.cpp).
#   scripts/prove-crash.sh [KILLS] [SEED]
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-1000}
seed=${2:-20261224}
build=${BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j6 --target crash_driver crash_saver >/dev/null
documents=$(mktemp -d)
trap 'rm -rf "$documents"' EXIT
# Two kinds of kill moment: short waits hit saves in progress, longer ones let the
# documents grow between kills.
"$build/crash_driver" --documents "$documents/short" --kills "$kills" --seed "$seed" --max-delay-ms 5
"$build/crash_driver" --documents "$documents/long" --kills "$kills" --seed "$((seed + 1))" --max-delay-ms 60
