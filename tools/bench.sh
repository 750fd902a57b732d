#!/usr/bin/env bash
# Builds the benchmarks in release mode (in build-bench/) and prints one table of every
# benchmark's ratio against its same-run baseline, with the goal beside it.
#   bash tools/bench.sh                         all benchmarks
#   bash tools/bench.sh --benchmark_filter=X    only some (other flags go to the benchmarks too)
# Each benchmark runs QM_BENCH_REPETITIONS times (default 5); the table judges the median and
# shows the best beside it. QM_BENCH_STRICT=1 makes a missed or missing goal fail the command;
# QM_BENCH_CPU=N pins the run to one core (less noise); QM_BENCH_JOBS sets the build's
# parallelism (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
dir=build-bench
jobs=${QM_BENCH_JOBS:-4}
repetitions=${QM_BENCH_REPETITIONS:-5}
mkdir -p "$dir"

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_BENCH=ON "${launcher[@]}" >"$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 1; }
# The executable too: a start-up benchmark may time the real game's first frame.
cmake --build "$dir" -j "$jobs" --target quillmere_bench quillmere >&2  # the table alone goes to stdout

pin=()
if [ -n "${QM_BENCH_CPU:-}" ] && command -v taskset >/dev/null 2>&1; then pin=(taskset -c "$QM_BENCH_CPU"); fi

outputs=()
for exe in "$dir"/quillmere_bench "$dir"/quillmere_bench_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  out="$dir/$name.json"
  rm -f "$out"
  echo "running $name (its own output in $dir/$name.log)" >&2
  # The JSON file is what the table reads; the console text only goes to the log.
  if ! "${pin[@]}" "$exe" --benchmark_out="$out" --benchmark_out_format=json \
    --benchmark_repetitions="$repetitions" "$@" >"$dir/$name.log" 2>&1; then
    echo "$name failed; the end of its log:" >&2
    tail -n 20 "$dir/$name.log" >&2
  fi
  [ -s "$out" ] && outputs+=("$out")
done
if [ ${#outputs[@]} -eq 0 ]; then
  echo "no benchmark wrote its results" >&2
  exit 1
fi

strict=()
if [ "${QM_BENCH_STRICT:-0}" = "1" ]; then strict=(--strict); fi
python3 tools/bench/table.py "${strict[@]}" "${outputs[@]}"
