#!/usr/bin/env bash
# Tries the running board on the trial lessons, as a teacher would, and
# prints one line a lesson: the longest a ping of its window waited (the
# board pinged every 10 ms while it opens, shows, pages through, plays back,
# browses and inserts), its peak memory, and whether it refused the lesson.
# Targets: every wait under 0.5 s, never over 1 GiB; a lesson refused as
# damaged passes when its message shows promptly.
#
#   scripts/try-answering.sh <build folder> <lesson folder> [01 02 ...]
#
# The lessons come from `bench_trial_lessons --write <lesson folder>`
# (bench/document). Needs Xvfb, openbox, xdotool, imagemagick, dbus,
# at-spi2-core, python3-gi and gir1.2-atspi-2.0, and the board driver and
# ping probe (BOARD_TOOLS, /work/shared/tools by default). The board binds a
# local port, so everything runs in a network namespace of its own, on a
# display of its own. Screenshots and logs go to TRIAL_WORK
# (/tmp/try-answering by default), a folder per lesson.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 <build folder> <lesson folder> [01 02 ...]" >&2
  exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
lessons="$(cd "$2" && pwd)"
shift 2
tools="${BOARD_TOOLS:-/work/shared/tools}"
work="${TRIAL_WORK:-/tmp/try-answering}"
display="${TRIAL_DISPLAY:-:57}"

if [ ! -x "$build/bin/Lumenta_Software" ]; then
  echo "no board at $build/bin/Lumenta_Software" >&2
  exit 2
fi
for f in board_driver.py pingprobe.c; do
  if [ ! -f "$tools/$f" ]; then
    echo "no $f in $tools: set BOARD_TOOLS to the folder of the board driver and ping probe" >&2
    exit 2
  fi
done
# What the trial needs beyond the build's own packages.
need=()
for p in dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 iproute2 libx11-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
mkdir -p "$work"
probe="$work/pingprobe"
if [ ! -x "$probe" ] || [ "$tools/pingprobe.c" -nt "$probe" ]; then
  cc -O2 -o "$probe" "$tools/pingprobe.c" -lX11
fi

if [ -z "${TRIAL_IN_NAMESPACE:-}" ]; then
  exec unshare -n env TRIAL_IN_NAMESPACE=1 BOARD_TOOLS="$tools" TRIAL_WORK="$work" \
    TRIAL_DISPLAY="$display" bash "$0" "$build" "$lessons" "$@"
fi

ip link set lo up
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
cleanup() {
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY="$display"
for _ in $(seq 100); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
openbox >"$work/openbox.log" 2>&1 &
wm=$!
sleep 1

# Debian's python3 has the accessibility bindings.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
dbus-run-session -- "$python" "$here/try_answering.py" --build "$build" --lessons "$lessons" \
  --work "$work" --probe "$probe" --tools "$tools" "$@"
