#!/usr/bin/env bash
# Builds the Debian package of the program into ./build (or $BREVIK_BUILD_DIR).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BREVIK_BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
cpack -G DEB
