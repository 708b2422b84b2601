#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Works as root or as a user with sudo.
set -euo pipefail

packages=(build-essential cmake pkg-config
          libsdl2-dev libstb-dev
          nlohmann-json3-dev libgtest-dev googletest)
# The test run's sanitizer and fuzzing build: clang and its runtime libraries
# (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer).
packages+=(clang libclang-rt-dev)
# The web build and its browser tests: emscripten (no ports), Chromium, node.
packages+=(emscripten chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# playwright-core (package-lock.json) drives the system's Chromium; it fetches no browser.
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -d "$root/node_modules/playwright-core" ] || [ "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]; then
  (cd "$root" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
