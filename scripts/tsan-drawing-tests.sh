#!/usr/bin/env bash
# Builds the drawing tests (strokes, fills and bands whose rows are shared
# out over threads, and objects whose pictures are made off the board's
# thread), the picture, export, insert and save tests and the editing
# tests with ThreadSanitizer into ${LUMENTA_TSAN_DIR:-build-tsan} and runs them;
# any report not suppressed in scripts/tsan-suppressions.txt fails the run.
# Run it inside `unshare -n` like the full suite. Extra arguments go to
# ctest (a -R of your own narrows the list).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMENTA_TSAN_DIR:-$root/build-tsan}"
jobs="${LUMENTA_JOBS:-3}"

"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMENTA_TSAN=ON -DLUMENTA_BUILD_BENCH=OFF
fi
# Instrumented, the drawing tests run several times longer than ctest's
# usual limit allows.
cmake -S "$root" -B "$build" -DLUMENTA_TEST_TIMEOUT=1800 >/dev/null

# The drawing tests, then those whose work runs off the board's thread:
# the render queue and the pictures it decodes (stored ones fetched from the
# open lesson file among them, the libraries' thumbnails and programs'
# icons), exports drawn on their own thread, pictures put on the board read
# aside, pictures encoded aside while a lesson is saved, and the editing
# tests, whose objects change while pictures of them may be in the making.
tests=(tst_strokeraster tst_freehandpens tst_longsegments tst_pencil tst_elasticline tst_paintbudget
       tst_renderqueue tst_picturereader tst_picturebudget tst_picturesinfile
       tst_resourcelibraries tst_settingsdialog
       tst_exportaside tst_insertcommands tst_savedpixels tst_savepictures
       tst_edittools tst_texttool tst_texteditform)
cmake --build "$build" --parallel "$jobs" --target "${tests[@]}"

# Qt is not built with ThreadSanitizer: its raster engine hands span fills
# to a thread pool of its own and waits for them through its own locks,
# which the sanitizer cannot see, so memory calls made inside Qt between
# those threads show as races that are not ours (every report without this
# option had one of Qt's pooled threads on one side). ignore_noninstrumented_modules
# leaves out the calls made from code not built with the sanitizer; ours is.
# Reports go to files (a test still fails by its exit code).
logs="$build/tsan-logs"
rm -rf "$logs" && mkdir -p "$logs"
# die_after_fork=0: the stroke test forks a child from a process whose
# drawing threads are kept and has it start threads of its own, as the
# damaged-file tests do; the sanitizer would otherwise end that child.
export TSAN_OPTIONS="ignore_noninstrumented_modules=1:die_after_fork=0:suppressions=$root/scripts/tsan-suppressions.txt:exitcode=66:log_path=$logs/tsan:history_size=4"
# Qt starts every QProcess (the tests make media with outside programs,
# and start helper programs) with clone(CLONE_VM | CLONE_VFORK); the
# sanitizer's clone wrapper then marks the child as forked in the memory it
# shares with the parent, and the parent goes on with the starting thread's
# accesses and locks ignored: false reports after that, real races missed.
# Preloaded, scripts/tsan-vfork-as-fork.c starts such a child as a copy of
# the parent instead, as Qt itself does where it does not use vfork.
shim="$build/tsan-vfork-as-fork.so"
cc -O2 -shared -fPIC -o "$shim" "$root/scripts/tsan-vfork-as-fork.c" -ldl
regex="^($(IFS='|'; echo "${tests[*]}"))\$"
rc=0
(cd "$build" && LD_PRELOAD="$shim" QT_QPA_PLATFORM=offscreen ctest -R "$regex" --output-on-failure "$@") || rc=$?
if compgen -G "$logs/*" >/dev/null; then
  cat "$logs"/*
  echo "ThreadSanitizer reports above (kept in $logs)" >&2
  rc=1
fi
exit "$rc"
