#!/usr/bin/env bash
# The soak run: builds the ASan build of the game and lets the bot play many episodes on one
# save, restarting the executable every 50 (tools/bot/soak.py says what fails it).
#   bash tools/soak.sh                      # the full run: 1,000 episodes
#   bash tools/soak.sh --episodes 6 --per-run 3   # a short one
set -euo pipefail
cd "$(dirname "$0")/.."
python=/usr/bin/python3
[ -x "$python" ] || python=python3
jobs=$(nproc 2>/dev/null || echo 2)
if [ "${QM_SOAK_NO_BUILD:-0}" != "1" ]; then
  bash tools/setup.sh
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BUILD_BENCH=OFF
  cmake --build build-asan -j "$jobs" --target quillmere
fi
exec "$python" tools/bot/soak.py --exe build-asan/quillmere --out build-asan/soak "$@"
