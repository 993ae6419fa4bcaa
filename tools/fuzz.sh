#!/usr/bin/env bash
# tools/fuzz.sh [seconds]: builds the fuzz targets with clang and runs each briefly,
# starting from the shipped data where a target has a corpus folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
dir="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERLA_FUZZ=ON -DTERLA_BUILD_TESTS=OFF -DTERLA_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_targets --parallel "$(nproc)"

# A small quarantine keeps the resident size near the targets' own use, so that the limits
# below see what an input costs.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
# An input that runs for seconds or takes hundreds of megabytes is a finding: every loader
# works in time and memory in proportion to its input.
limits=(-timeout=5 -rss_limit_mb=512 -malloc_limit_mb=32)
# The reader's syntax fits in small inputs, which keep it at a thousand inputs a second or
# more. The map target stays uncapped: only whole maps reach its later loaders.
declare -A max_len=([inifile]=2048 [libraryfile]=64)
# The library target's inputs are a mode, a cut and patches: they are worth their whole
# length from the start rather than after libFuzzer's slow growth from four bytes.
declare -A len_control=([libraryfile]=0)
for target in "$dir"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  work=$(mktemp -d)
  seeds=()
  caps=()
  [ -n "${max_len[$name]:-}" ] && caps+=("-max_len=${max_len[$name]}")
  [ -n "${len_control[$name]:-}" ] && caps+=("-len_control=${len_control[$name]}")
  [ -d "$top/fuzz/corpus/$name" ] && seeds+=("$top/fuzz/corpus/$name")
  log="$work.log"
  status=0
  "$target" "${limits[@]}" "${caps[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work" "${seeds[@]}" \
    >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
  echo "fuzzed $name for ${seconds}s: ${runs:-?} inputs, ${speed:-?} per second, peak ${rss:-?} MB"
  if [ "$status" -ne 0 ]; then
    # A finding: the whole report, with the stack and the input that caused it.
    echo "fuzz target $name failed (exit $status); its whole output:"
    cat "$log"
    rm -rf "$work" "$log"
    exit "$status"
  fi
  rm -rf "$work" "$log"
done
