#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless with ctest.
# Tests default to the offscreen platform; the few that need a real X screen
# use the Xvfb started here, and audio tests a private PulseAudio null sink.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# LUMENTA_SKIP_BUILD=1 runs what an earlier step built (scripts/sanitize-tests.sh
# builds only the programs it runs); extra arguments go to ctest.
if [ -z "${LUMENTA_SKIP_BUILD:-}" ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh"
fi
build="${LUMENTA_BUILD_DIR:-$root/build}"

cleanup() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${PULSE_STARTED:-}" ] && pulseaudio --kill 2>/dev/null || true
  [ -n "${RUNTIME_DIR:-}" ] && rm -rf "$RUNTIME_DIR" || true
}
trap cleanup EXIT

# A private X screen.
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
for _ in $(seq 1 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

# A private sound server with a null sink, for tests that record sound.
RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR="$RUNTIME_DIR"
if command -v pulseaudio >/dev/null 2>&1; then
  if pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit \
       -n --load="module-null-sink sink_name=lumenta_null" \
       --load="module-native-protocol-unix" >/dev/null 2>&1; then
    PULSE_STARTED=1
    pactl set-default-source lumenta_null.monitor >/dev/null 2>&1 || true
    # Qt's audio input lists no monitor sources; a plain source over the
    # monitor gives tests a microphone that records the null sink.
    if pactl load-module module-remap-source master=lumenta_null.monitor \
         source_name=lumenta_mic >/dev/null 2>&1; then
      pactl set-default-source lumenta_mic >/dev/null 2>&1 || true
    fi
  fi
fi

cd "$build"
ctest --output-on-failure --parallel "${LUMENTA_JOBS:-$(nproc)}" --timeout 600 "$@"
