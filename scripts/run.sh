#!/usr/bin/env bash
# Installs what is needed, builds, and starts quintar (demo mode without boards;
# QUINTAR_SIM=15 starts it with four simulated boards). The program starts in
# the folder this command was given in: its default settings file
# "Quintar.ini" and the files saved after a capture go there.
set -euo pipefail
start="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTAR_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
cd "$start"
exec "$root/build/bin/quintar" "$@"
