#!/usr/bin/env bash
# Builds the document and recorder tests (and what they link) with
# AddressSanitizer + UBSan into ${LUMENTA_SANITIZE_DIR:-build-sanitize} and
# runs them through test.sh; any sanitizer report, leaks of our own objects
# included, fails the test. Run it inside `unshare -n` like the full suite.
# Extra arguments go to ctest; a -R of your own replaces the list (name only
# document or recorder tests: nothing else is built here).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMENTA_SANITIZE_DIR:-$root/build-sanitize}"
jobs="${LUMENTA_JOBS:-3}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMENTA_SANITIZE=ON -DLUMENTA_BUILD_BENCH=OFF
fi
find "$build" -path '*_autogen/timestamp' -delete 2>/dev/null || true

# Only the programs these tests run: the whole tree takes far longer.
mapfile -t tests < <(cd "$root/tests" && ls document/tst_*.cpp recorder/tst_*.cpp \
  | xargs -n1 basename | sed 's/\.cpp$//')
cmake --build "$build" --parallel "$jobs" --target Capturo "${tests[@]}"

supp="$root/scripts/sanitize-suppressions.txt"
# Reports go to files (a test still fails by its exit code), so that one from a
# child process (Capturo, a test's helper child) is not lost with its output.
logs="$build/sanitizer-logs"
rm -rf "$logs" && mkdir -p "$logs"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:exitcode=86:detect_stack_use_after_return=1:log_path=$logs/asan"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$logs/ubsan"
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
rc=0
LUMENTA_SKIP_BUILD=1 LUMENTA_BUILD_DIR="$build" LUMENTA_JOBS="$jobs" \
  "$root/test.sh" -R "$regex" "$@" || rc=$?
if compgen -G "$logs/*" >/dev/null; then
  cat "$logs"/*
  echo "sanitizer reports above (kept in $logs)" >&2
  rc=1
fi
exit "$rc"
