#!/usr/bin/env bash
# Installs what is needed, builds, and starts quintar (demo mode without boards;
# QUINTAR_SIM=15 starts it with four simulated boards).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAR_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
exec ./build/bin/quintar "$@"
