#!/usr/bin/env bash
# Fuzzes the two file readers, lessons (".cdf") and single objects (".edf"),
# with libFuzzer under the address and undefined-behaviour sanitizers.
#
#   scripts/fuzz-readers.sh [seconds per reader] [cores]
#
# Both readers run at the same time for the given seconds (default 600),
# sharing the given number of cores (default 2). Installs clang and its
# runtimes when they are missing, builds the targets in their own folder
# (${LUMENTA_FUZZ_DIR:-build-fuzz}, never the normal build), writes a seed
# corpus with the program's own writer (the kept findings of fuzz/findings/
# are read as seeds too) and leaves per reader: the grown
# corpus, any finding (crash-*, timeout-*, oom-*, leak-*) and the log, under
# <build folder>/run/<reader>/. Every input a reader accepts is drawn at
# board size (1920 x 1080), written, read back and written again. A finding
# is a crash, a sanitizer report, a board-size draw taking over 1 s of
# processor time (LUMENTA_FUZZ_DRAW_MS), a written file that does not open
# again or does not write the same bytes, an input taking over 3 s or an
# allocation over 512 MiB. Exits non-zero when either reader has a finding.
set -euo pipefail

seconds="${1:-600}"
cores="${2:-2}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${LUMENTA_FUZZ_DIR:-$root/build-fuzz}"
run="$build/run"

"$root/scripts/install-deps.sh"

# clang with the libFuzzer and sanitizer runtimes (Debian keeps them apart).
probe() {
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
    | clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o /dev/null 2>/dev/null
}
if ! command -v clang++ >/dev/null || ! probe; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
  probe || { echo "clang cannot link a libFuzzer target" >&2; exit 1; }
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMENTA_FUZZ=ON
fi
cmake --build "$build" --parallel "${LUMENTA_JOBS:-3}" --target fuzz_cdf fuzz_edf fuzz_seeds

rm -rf "$run/seeds"
QT_QPA_PLATFORM=offscreen "$build/bin/fuzz_seeds" "$run/seeds"

# Half the cores each; libFuzzer's fork mode spreads one reader over several.
per=$(( cores / 2 ))
[ "$per" -ge 1 ] || per=1
# The font library keeps a few allocations for the life of the process;
# they are not the readers' and would end every run as a "leak".
printf 'leak:libfontconfig.so\n' >"$run/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$run/lsan.supp}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64:allocator_release_to_os_interval_ms=500:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

pids=()
for reader in cdf edf; do
  dir="$run/$reader"
  mkdir -p "$dir/corpus"
  rm -f "$dir"/crash-* "$dir"/timeout-* "$dir"/oom-* "$dir"/leak-* "$dir"/slow-unit-*
  # Any single allocation over 512 MiB is a finding. The whole process may
  # grow further: it holds the sanitizers' shadow memory, every installed
  # font (loaded up front) and the corpus, well above 512 MiB after a while.
  args=(-max_total_time="$seconds" -timeout=3 -rss_limit_mb=1536 -malloc_limit_mb=512
        -max_len=16384 -print_final_stats=1 -artifact_prefix="$dir/")
  if [ "$per" -gt 1 ]; then
    # Every finding is kept and the run goes on for its whole time, so that
    # one finding does not hide the others.
    args+=(-fork="$per" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  fi
  ( cd "$dir" && "$build/bin/fuzz_$reader" "${args[@]}" corpus "$run/seeds/$reader" "$root/fuzz/findings/$reader" \
      >"$dir/fuzz.log" 2>&1 ) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done

# One line per reader for the README: executions, coverage, findings.
for reader in cdf edf; do
  dir="$run/$reader"
  # Fork mode reports its executions on its progress lines, not as stats.
  execs=$(grep -ho 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz.log" | awk '{s+=$2} END {print s+0}' || true)
  if [ "${execs:-0}" = 0 ]; then
    execs=$(grep -E '^#[0-9]+' "$dir/fuzz.log" | tail -n 1 | sed -n 's/^#\([0-9]*\).*/\1/p' || true)
  fi
  last=$(grep -E '^#[0-9]+' "$dir/fuzz.log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last" || true)
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  findings=$(find "$dir" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  # Of those, the board's own checks: slow board-size draws and files the
  # board wrote that did not open again unchanged.
  slow=$(cat "$dir"/*.log 2>/dev/null | grep -c '==lumenta== slow draw' || true)
  trip=$(cat "$dir"/*.log 2>/dev/null | grep -c '==lumenta== round trip' || true)
  rss=$(grep -ho 'stat::peak_rss_mb: *[0-9]*' "$dir/fuzz.log" | awk '{if ($2 > m) m = $2} END {print m+0}' || true)
  echo "$reader: ${seconds}s on $per core(s), $execs executions, coverage ${cov:-?} edges / ${ft:-?} features, corpus ${corp:-?}, peak ${rss} MiB, findings $findings (slow draws $slow, round trips $trip)"
done | tee "$run/summary.txt"
exit "$failed"
