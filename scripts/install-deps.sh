#!/usr/bin/env bash
# Installs the Debian packages the build needs, running apt-get update only when one is missing.
# With --web-tests also what the browser test of the web console needs: Debian's chromium, a font
# that has the Chinese characters of the console's pages (for the screenshots), and Node.js with
# npm unless they are on PATH already.
set -euo pipefail
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libboost1.81-dev libsqlite3-dev sqlite3 nettle-dev libfmt-dev nlohmann-json3-dev
)
if [ "${1:-}" = "--web-tests" ]; then
  packages+=(chromium fonts-wqy-microhei)
  command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
