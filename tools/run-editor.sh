#!/usr/bin/env bash
# Sets up the machine, builds what the editor needs (not the tests, fuzzers or benchmarks)
# and starts it in its host program; arguments go to terla-host (see terla-host --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
echo "building the editor in $top/build (the first build takes a few minutes)"
"$top/tools/build.sh" "$top/build" --target editor
exec "$top/build/bin/terla-host" "$@"
