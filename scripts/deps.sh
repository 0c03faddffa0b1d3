#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (as root, or via sudo).
set -euo pipefail
packages=(g++ cmake make pkg-config qt6-base-dev libgl-dev libxlsxwriter-dev
          libgtest-dev libgmock-dev libbenchmark-dev clang python3-openpyxl poppler-utils
          xvfb)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
