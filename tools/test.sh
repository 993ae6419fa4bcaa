#!/usr/bin/env bash
# Sets up the machine, builds and runs every test: once normally, then a short run of
# every fuzz target, then every test again under AddressSanitizer and
# UndefinedBehaviorSanitizer. A test that fails once fails the run: no test is retried.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
jobs=$(nproc)

"$top/tools/build.sh" "$top/build"
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs"

"$top/tools/fuzz.sh" 15

"$top/tools/build.sh" "$top/build-asan" -DTERLA_SANITIZE=ON -DTERLA_BUILD_BENCH=OFF
ctest --test-dir "$top/build-asan" --output-on-failure --parallel "$jobs"
