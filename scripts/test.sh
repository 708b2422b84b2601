#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: CTest, then the browser tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
# The web build and its browser tests (the system's Chromium, tests/web).
bash scripts/web.sh
node --test tests/web/
