#!/usr/bin/env bash
# Installs what is needed, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (GUI tests offscreen); then
# builds the suite without sanitizers (Release) and runs it again, the
# acquisition tests against the simulated boards five times over, since
# timing faults hide under the sanitizers' slowdown.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQUINTAR_SANITIZE=ON -DQUINTAR_TESTS=ON -DQUINTAR_BENCH=ON >/dev/null
cmake --build build-test -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
# The settings reader under libFuzzer (clang), for a bounded time over the seed corpus.
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-fuzz -j "$(nproc)"
rm -rf build-fuzz/new && mkdir -p build-fuzz/new
./build-fuzz/settings_reader_fuzz -max_total_time=60 -timeout=10 -print_final_stats=0 build-fuzz/new tests/fuzz/corpus 2>&1 | tail -n 3
echo "fuzz: settings reader ran 60 s without a finding"

ctest --test-dir build-test -j "$(nproc)" --output-on-failure --timeout 300

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUINTAR_TESTS=ON -DQUINTAR_BENCH=OFF >/dev/null
cmake --build build-release -j "$(nproc)"
ctest --test-dir build-release -j "$(nproc)" --output-on-failure --timeout 300
ctest --test-dir build-release -j "$(nproc)" --output-on-failure --timeout 300 \
      -R '^(AcquisitionWithBoards|AcquisitionLoop)\.' --repeat until-fail:5
