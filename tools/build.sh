#!/usr/bin/env bash
# tools/build.sh <build-dir> [cmake options...] [--target <name>...]: configures and builds
# (everything, or the targets named after --target).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    targets+=(--target "$2"); shift 2
  else
    options+=("$1"); shift
  fi
done
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
