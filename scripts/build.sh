#!/usr/bin/env bash
# Configures (once) and builds the project into ${LUMENTA_BUILD_DIR:-build}.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMENTA_BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# CMake 3.25's autogen step does not notice sources that a glob adds to an
# existing target, so a new form would never get its ui_*.h. Forgetting its
# stamp makes it rescan; unchanged outputs are not rewritten, so nothing
# recompiles needlessly.
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$build" --parallel "${LUMENTA_JOBS:-$(nproc)}"
