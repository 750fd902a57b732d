#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build, once under ASan and UBSan;
# then runs the fuzz targets for a short fixed time shared by all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
# The layers before anything is built: platform/ never sees the game, the game never the app.
bash tools/check-layers.sh
jobs=$(nproc 2>/dev/null || echo 2)

# A clean build on few cores: jumbo units and precompiled headers (see CMakeLists.txt).
speed=(-DQM_UNITY_BUILD=ON -DQM_PCH=ON)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${speed[@]}"
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

if [ "${QM_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF "${speed[@]}"
  cmake --build build-asan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
fi

# Two minutes of fuzzing in all, whatever the number of targets (bash tools/fuzz.sh --seconds N
# runs each longer).
if [ "${QM_SKIP_FUZZ:-0}" != "1" ]; then
  QM_FUZZ_CMAKE_FLAGS="${speed[*]}" bash tools/fuzz.sh --total-seconds "${QM_FUZZ_TOTAL_SECONDS:-120}"
fi
