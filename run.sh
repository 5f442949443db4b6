#!/usr/bin/env bash
# Installs what is missing, builds, and starts the board program from its
# application folder (settings, Temp/ and tool files are written there).
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${LUMENTA_BUILD_DIR:-$root/build}"
cd "$build/bin"
exec ./Lumenta_Software "$@"
