#!/usr/bin/env bash
# The long monkey run: random use of the whole application under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan), six processes of SEEDS seeds each.
#   scripts/prove-monkey.sh [EVENTS_PER_SEED] [SEEDS_PER_PROCESS] [FIRST_SEED]
# The defaults make 6 x 34 x 5,000 = 1,020,000 events. A failure is listed with its
# seed and steps, and the run goes on from a fresh start.
set -euo pipefail
cd "$(dirname "$0")/.."
events=${1:-5000}
seeds=${2:-34}
first=${3:-1000}
build=build-asan
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=ON \
  -DVELMORA_SANITIZE=ON -DVELMORA_FUZZ=ON >/dev/null
cmake --build "$build" -j6 --target monkey_run >/dev/null
start=$(date +%s.%N)
status=0
for p in 0 1 2 3 4 5; do
  "$build/monkey_run" --seed $((first + p * seeds)) --seeds "$seeds" --events "$events" --keep-going yes &
done
for p in 0 1 2 3 4 5; do wait -n || status=1; done
end=$(date +%s.%N)
echo "monkey: $((6 * seeds * events)) events requested, $(awk "BEGIN { printf \"%.1f\", $end - $start }") s wall, six processes"
exit $status
