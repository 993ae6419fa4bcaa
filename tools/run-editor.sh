#!/usr/bin/env bash
# Sets up the machine, builds the editor and starts it in its host program; arguments go to
# terla-host (see terla-host --help).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" "$top/build"
exec "$top/build/bin/terla-host" "$@"
