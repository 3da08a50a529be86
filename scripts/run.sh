#!/usr/bin/env bash
# One command from a fresh machine to the running program on its shipped data.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${BREVIK_BUILD_DIR:-$root/build}/brevik" "$@"
