#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan and UBSan, in build-fuzz/) and runs each.
#   bash tools/fuzz.sh                          every target for 20 seconds (what CI runs)
#   bash tools/fuzz.sh --seconds 3600           a longer run
#   bash tools/fuzz.sh --runs 1000000 DocumentFuzz   a number of executions, chosen targets only
# A target is any fuzz/<group>/<Name>Fuzz.cpp. Beside it: <Name>.seeds/ (its seed corpus, read
# only), and optionally <Name>.dict (a libFuzzer dictionary) and <Name>.options (more libFuzzer
# flags, one line); QM_FUZZ_FLAGS adds flags to every target, QM_JOBS caps the build's jobs.
# What a run finds is kept in build-fuzz/corpus/<Name>/ for the next run; crashes go to
# build-fuzz/crashes/. The exit status is 1 when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
runs=""
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

bash tools/setup.sh
jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BUILD_BENCH=OFF "${launcher[@]}" > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers

mkdir -p build-fuzz/corpus build-fuzz/crashes build-fuzz/logs
failed=0
for source in $(ls fuzz/*/*Fuzz.cpp | sort); do
  name=$(basename "$source" .cpp)
  group=$(dirname "$source")
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  corpus=build-fuzz/corpus/$name
  log=build-fuzz/logs/$name.log
  mkdir -p "$corpus"
  args=(-max_len=4096 -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 "-artifact_prefix=build-fuzz/crashes/$name-")
  if [ -n "$runs" ]; then args+=("-runs=$runs"); else args+=("-max_total_time=$seconds"); fi
  if [ -f "$group/$name.dict" ]; then args+=("-dict=$group/$name.dict"); fi
  if [ -f "$group/$name.options" ]; then read -r -a extra < "$group/$name.options"; args+=("${extra[@]}"); fi
  if [ -n "${QM_FUZZ_FLAGS:-}" ]; then read -r -a extra <<< "$QM_FUZZ_FLAGS"; args+=("${extra[@]}"); fi
  dirs=("$corpus")
  if [ -d "$group/$name.seeds" ]; then dirs+=("$group/$name.seeds"); fi
  start=$(date +%s)
  if ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "build-fuzz/fuzz/$name" "${args[@]}" "${dirs[@]}" > "$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "$name: $status, $executions executions in $(( $(date +%s) - start )) s (log: $log)"
  if [ "$status" = FAILED ]; then tail -n 60 "$log"; fi
done
exit $failed
