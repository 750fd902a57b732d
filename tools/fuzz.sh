#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with ASan and UBSan, in build-fuzz/) and runs each.
#   bash tools/fuzz.sh                          every target for 20 seconds
#   bash tools/fuzz.sh --total-seconds 120      one fixed budget shared by every target (what CI runs)
#   bash tools/fuzz.sh --seconds 3600           a longer run
#   bash tools/fuzz.sh --runs 1000000 --jobs 4 DocumentFuzz   a number of executions in all,
#                                               spread over 4 processes, chosen targets only
# A target is any fuzz/<group>/<Name>Fuzz.cpp. Beside it: <Name>.seeds/ (its seed corpus, read
# only), and optionally <Name>.dict (a libFuzzer dictionary) and <Name>.options (more libFuzzer
# flags, one line); QM_FUZZ_FLAGS adds flags to every target, QM_JOBS caps the build's jobs.
# What a run finds is kept in build-fuzz/corpus/<Name>/ for the next run; crashes go to
# build-fuzz/crashes/. The exit status is 1 when any target failed.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=20
total=""
runs=""
processes=1
wanted=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --total-seconds) total=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) processes=$2; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) wanted+=("$1"); shift ;;
  esac
done

bash tools/setup.sh
jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}
launcher=()
if command -v ccache > /dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# QM_FUZZ_CMAKE_FLAGS: more configure flags (the test command passes its build-speed ones).
read -r -a configure <<< "${QM_FUZZ_CMAKE_FLAGS:-}"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON -DQM_BUILD_BENCH=OFF "${launcher[@]}" \
  "${configure[@]}" > /dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers

mkdir -p build-fuzz/corpus build-fuzz/crashes build-fuzz/logs
root=$(pwd)
sources=()
for source in $(ls fuzz/*/*Fuzz.cpp | sort); do
  name=$(basename "$source" .cpp)
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  sources+=("$source")
done
# A total budget is shared evenly, so that adding a target never lengthens the run.
if [ -n "$total" ] && [ ${#sources[@]} -gt 0 ]; then
  seconds=$(( total / ${#sources[@]} ))
  if [ "$seconds" -lt 1 ]; then seconds=1; fi
fi
failed=0
for source in "${sources[@]}"; do
  name=$(basename "$source" .cpp)
  group=$(dirname "$source")
  corpus=$root/build-fuzz/corpus/$name
  log=$root/build-fuzz/logs/$name.log
  mkdir -p "$corpus"
  args=(-max_len=4096 -timeout=30 -rss_limit_mb=3072 -print_final_stats=1 "-artifact_prefix=$root/build-fuzz/crashes/$name-")
  if [ -n "$runs" ]; then
    # With several processes each runs its share; together they run the number asked for.
    args+=("-runs=$(( (runs + processes - 1) / processes ))")
  else
    args+=("-max_total_time=$seconds")
  fi
  if [ "$processes" -gt 1 ]; then args+=("-jobs=$processes" "-workers=$processes"); fi
  if [ -f "$group/$name.dict" ]; then args+=("-dict=$root/$group/$name.dict"); fi
  if [ -f "$group/$name.options" ]; then read -r -a extra < "$group/$name.options"; args+=("${extra[@]}"); fi
  if [ -n "${QM_FUZZ_FLAGS:-}" ]; then read -r -a extra <<< "$QM_FUZZ_FLAGS"; args+=("${extra[@]}"); fi
  dirs=("$corpus")
  if [ -d "$group/$name.seeds" ]; then dirs+=("$root/$group/$name.seeds"); fi
  # The processes of one target write fuzz-<n>.log in the folder they run in: one per target.
  work=$root/build-fuzz/logs/$name
  rm -rf "$work"
  mkdir -p "$work"
  start=$(date +%s)
  if (cd "$work" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
       "$root/build-fuzz/fuzz/$name" "${args[@]}" "${dirs[@]}") > "$log" 2>&1 && \
     ! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' -e 'ERROR: libFuzzer' -e 'fuzz invariant broken' \
       "$log" "$work"/fuzz-*.log 2> /dev/null; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  # (With several processes libFuzzer copies each one's log into the main log as it ends.)
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | awk '{ n += $1 } END { if (NR) print n }' || true)
  executions=${executions:-?}
  echo "$name: $status, $executions executions in $(( $(date +%s) - start )) s (log: $log)"
  if [ "$status" = FAILED ]; then tail -n 60 "$log"; fi
done
exit $failed
