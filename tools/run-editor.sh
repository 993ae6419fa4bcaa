#!/usr/bin/env bash
# Sets up the machine, builds the editor and starts it in its host program.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" "$top/build"
host="$top/build/bin/terla-host"
if [ ! -x "$host" ]; then
  echo "Built the editor's libraries into build/bin. The host program terla-host is not built yet, so there is nothing to start."
  exit 0
fi
exec "$host" "$@"
