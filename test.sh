#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless with ctest.
# Tests default to the offscreen platform; the few that need a real X screen
# use the Xvfb started here, and audio tests a private PulseAudio null sink.
# A run passes only when every test ran and passed: a missing X screen or
# sound server, or a test that skipped a case, fails it.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# LUMENTA_SKIP_BUILD=1 runs what an earlier step built (scripts/sanitize-tests.sh
# builds only the programs it runs); extra arguments go to ctest.
if [ -z "${LUMENTA_SKIP_BUILD:-}" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
fi
build="${LUMENTA_BUILD_DIR:-$root/build}"

fail() {
  echo "test.sh: $*" >&2
  exit 1
}

cleanup() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${PULSE_STARTED:-}" ] && pulseaudio --kill 2>/dev/null || true
  [ -n "${RUNTIME_DIR:-}" ] && rm -rf "$RUNTIME_DIR" || true
}
trap cleanup EXIT

# A private X screen.
command -v Xvfb >/dev/null 2>&1 || fail "Xvfb is not installed (scripts/install-deps.sh installs it); the X11 tests need it"
command -v xdpyinfo >/dev/null 2>&1 || fail "xdpyinfo is not installed (package x11-utils); it tells when Xvfb is up"
for n in $(seq 91 120); do
  if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
    # Tests run side by side, each board and helper program a client of
    # its own: room for more than the default 256.
    Xvfb ":${n}" -screen 0 1920x1080x24 -nolisten tcp -maxclients 512 >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":${n}"
    break
  fi
done
[ -n "${XVFB_PID:-}" ] || fail "no free X display number between :91 and :120 for Xvfb"
# Up to 20 s: on a loaded machine Xvfb can take a while.
xvfb_up=
for _ in $(seq 1 200); do
  kill -0 "$XVFB_PID" 2>/dev/null || break
  if xdpyinfo >/dev/null 2>&1; then xvfb_up=1; break; fi
  sleep 0.1
done
# The screen must be the one started here, not another server's.
if [ -z "$xvfb_up" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
  fail "Xvfb did not start on $DISPLAY; the X11 tests cannot run"
fi

# A private sound server with a null sink, for tests that record sound.
RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR="$RUNTIME_DIR"
command -v pulseaudio >/dev/null 2>&1 || fail "pulseaudio is not installed (scripts/install-deps.sh installs it); the sound tests need it"
command -v pactl >/dev/null 2>&1 || fail "pactl is not installed (package pulseaudio-utils); it sets up the test microphone"
pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit \
     -n --load="module-null-sink sink_name=lumenta_null" \
     --load="module-native-protocol-unix" >/dev/null 2>&1 \
  || fail "the PulseAudio sound server did not start; the sound tests cannot run"
PULSE_STARTED=1
pactl info >/dev/null 2>&1 || fail "the PulseAudio sound server started but does not answer"
# Qt's audio input lists no monitor sources; a plain source over the
# monitor gives tests a microphone that records the null sink.
pactl load-module module-remap-source master=lumenta_null.monitor \
     source_name=lumenta_mic >/dev/null 2>&1 \
  || fail "the sound server has no test microphone (module-remap-source did not load)"
pactl set-default-source lumenta_mic >/dev/null 2>&1 \
  || fail "the sound server's test microphone cannot be made the default source"

cd "$build"
# ctest's own output stays as it is (its closing line included); a copy
# tells afterwards whether any test skipped.
log="$(mktemp)"
rc=0
ctest --output-on-failure --no-tests=error --parallel "${LUMENTA_JOBS:-$(nproc)}" --timeout 600 "$@" \
  | tee "$log" || rc=$?
# ctest reports a QtTest program that skipped a case as skipped
# (tests/CMakeLists.txt), and ctest lists it under "did not run".
skipped="$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")"
rm -f "$log"
if [ -n "$skipped" ]; then
  echo "test.sh: FAILED: these tests skipped a case; a run passes only when every case ran:" >&2
  # Their reasons, from ctest's record of each test's output.
  for t in $skipped; do
    echo "  $t" >&2
    awk -v name="$t" '
      $0 ~ "^[0-9]+/[0-9]+ Test: " name "$" { on = 1; next }
      on && /^<end of output>$/ { exit }
      on && /^SKIP / { print "    " $0; getline; if ($0 ~ /Loc:/) print "    " $0 }
    ' Testing/Temporary/LastTest.log >&2 || true
  done
  [ "$rc" -ne 0 ] || rc=1
fi
exit "$rc"
