#!/usr/bin/env bash
# Fuzzes the two file readers, lessons (".cdf") and single objects (".edf"),
# and the lesson-text reader's guard on its HTML parser ("html"), with
# libFuzzer under the address and undefined-behaviour sanitizers.
#
#   scripts/fuzz-readers.sh [seconds per target] [cores]
#
# The three targets run at the same time for the given seconds (default 600),
# sharing the given number of cores (default 2). Installs clang and its
# runtimes when they are missing, builds the targets in their own folder
# (${LUMENTA_FUZZ_DIR:-build-fuzz}, never the normal build) and writes a seed
# corpus with the program's own writer, hostile seeds included.
#
# Every input a reader accepts is painted as the board shows it (every page,
# on the board's own canvases at 1920 x 1080), written, read back and written
# again. Every input of the guard's target goes to the guard and to the
# parser run plainly. A finding is a crash, a sanitizer report, a paint taking
# over 1 s of processor time, a written file that does not open again or does
# not write the same bytes, a text on which the guard and the parser's own
# count of attributes disagree, an input taking over 1 s of processor time
# (LUMENTA_FUZZ_INPUT_MS), an input still running after 30 s of wall time, or
# a process over 1 GiB.
#
# First every seed and every kept finding (fuzz/findings/<reader>/) is run
# once, going on past each one that fails; then libFuzzer's fork mode fuzzes
# from those that passed, keeping every finding and going on for the whole
# time. Each reader leaves under <build folder>/run/<reader>/ its grown
# corpus, its findings (findings/crash-*, timeout-*, oom-*, leak-*) and its
# logs. Exits non-zero when either reader has a finding.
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
  $SUDO apt-get install -y -qq --no-install-recommends clang-14 clang libclang-rt-14-dev
  probe || { echo "clang cannot link a libFuzzer target" >&2; exit 1; }
fi

if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DLUMENTA_FUZZ=ON "${launcher[@]}"
fi
cmake --build "$build" --parallel "${LUMENTA_JOBS:-3}" --target fuzz_cdf fuzz_edf fuzz_html fuzz_seeds

mkdir -p "$run"
rm -rf "$run/seeds"
QT_QPA_PLATFORM=offscreen "$build/bin/fuzz_seeds" "$run/seeds"

targets=(cdf edf html)
# A third of the cores each, in libFuzzer's fork mode: a finding ends only
# the worker that found it, and the run goes on.
per=$(( cores / ${#targets[@]} ))
[ "$per" -ge 1 ] || per=1
# The font library keeps a few allocations for the life of the process;
# they are not the readers' and would end every run as a "leak".
printf 'leak:libfontconfig.so\n' >"$run/lsan.supp"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$run/lsan.supp}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64:allocator_release_to_os_interval_ms=500:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

# Each input has 1 s of the process's processor time, all its threads
# together: the targets arm a processor-time timer for each input
# (fuzz/InputCpuLimit.h) and report `==lumenta== slow input` when it runs
# out, so that a loaded machine, which stretches the wall clock, finds
# nothing. libFuzzer's own timer is the wall clock: it stays as a backstop
# for an input that blocks, with room for a machine loaded many times over.
# The process has 1 GiB; a single allocation over 512 MiB is a finding at
# once.
export LUMENTA_FUZZ_INPUT_MS="${LUMENTA_FUZZ_INPUT_MS:-1000}"
limits=(-timeout=30 -rss_limit_mb=1024 -malloc_limit_mb=512)

# A seed's name in the corpus and among the findings, by where it comes from:
# a seed, a hostile seed or a kept finding may share a file name.
origin_name() {
  case "$1" in
    "$run/seeds/hostile/"*) echo "hostile-seed-$(basename "$1")" ;;
    "$root/fuzz/findings/"*) echo "kept-finding-$(basename "$1")" ;;
    *) echo "seed-$(basename "$1")" ;;
  esac
}

# Runs every file given once, in one process, going on past each that fails:
# the one that failed is a finding (its artifact is in findings/), and the
# run starts again after it. The files that passed are listed in
# <name>-passed.txt, the output in <name>.log.
seed_pass() {
  local reader="$1" dir="$2" name="$3"
  shift 3
  local files=("$@") log="$dir/$name.log" attempt=0
  : >"$dir/$name-passed.txt"
  : >"$log"
  while [ "${#files[@]}" -gt 0 ]; do
    attempt=$((attempt + 1))
    if ( cd "$dir" && "$build/bin/fuzz_$reader" "${limits[@]}" -artifact_prefix="$dir/findings/" \
          "${files[@]}" >"$dir/$name-$attempt.log" 2>&1 ); then
      printf '%s\n' "${files[@]}" >>"$dir/$name-passed.txt"
      cat "$dir/$name-$attempt.log" >>"$log"
      break
    fi
    cat "$dir/$name-$attempt.log" >>"$log"
    # libFuzzer names each file before it runs it.
    local failed
    failed=$(grep -a '^Running: ' "$dir/$name-$attempt.log" | tail -n 1 | sed 's/^Running: //')
    local rest=() seen=0
    for f in "${files[@]}"; do
      if [ "$seen" = 1 ]; then
        rest+=("$f")
      elif [ "$f" = "$failed" ]; then
        seen=1
        echo "$failed" >>"$dir/failed-seeds.txt"
        # libFuzzer keeps no artifact of a file it was given: the finding
        # is kept here, named by its kind and the seed.
        local kind=crash
        if grep -aq '==lumenta== slow input' "$dir/$name-$attempt.log"; then
          kind=slow
        elif grep -aq 'ERROR: libFuzzer: timeout' "$dir/$name-$attempt.log"; then
          kind=timeout
        elif grep -aq 'ERROR: libFuzzer: out-of-memory' "$dir/$name-$attempt.log"; then
          kind=oom
        elif grep -aq 'ERROR: LeakSanitizer' "$dir/$name-$attempt.log"; then
          kind=leak
        fi
        cp -f "$failed" "$dir/findings/$kind-$(origin_name "$failed")"
      else
        echo "$f" >>"$dir/$name-passed.txt"
      fi
    done
    # A failure before the first file (the start-up itself) would loop.
    if [ "$seen" = 0 ]; then
      echo "fuzz_$reader failed before its first input; see $dir/$name-$attempt.log" >&2
      return 1
    fi
    files=("${rest[@]}")
  done
  rm -f "$dir/$name"-[0-9]*.log
}

pids=()
for reader in "${targets[@]}"; do
  dir="$run/$reader"
  mkdir -p "$dir/corpus" "$dir/findings"
  rm -rf "$dir/findings" "$dir/failed-seeds.txt" "$dir"/fuzz-*.log
  mkdir -p "$dir/findings"
  mapfile -t all < <(find "$run/seeds/$reader" "$run/seeds/hostile/$reader" "$root/fuzz/findings/$reader" \
    -type f | sort)
  # The hostile texts, pages of fills, decorative lines and stacked symbols
  # open whole and cost what they cost where they are shown: the driver
  # paints them in full, pictures made off the board's thread included,
  # which takes 0.5 to 2 s of processor time. As in the replay test
  # (fuzz/Replay.cmake) they are run apart under 10 s, and they stay out of
  # the corpus, whose inputs are held to the fuzzers' bound.
  seeds=()
  shown=()
  for f in "${all[@]}"; do
    base=$(basename "$f")
    if [ "$reader" != html ] && [ "$f" = "$run/seeds/hostile/$reader/$base" ]; then
      case "$base" in
        text-* | fills* | decorative-lines* | symbols*)
          shown+=("$f")
          continue
          ;;
      esac
    fi
    seeds+=("$f")
  done
  (
    seed_pass "$reader" "$dir" seeds "${seeds[@]}"
    if [ "${#shown[@]}" -gt 0 ]; then
      (
        export LUMENTA_FUZZ_INPUT_MS=10000 LUMENTA_FUZZ_DRAW_MS=10000
        seed_pass "$reader" "$dir" shown "${shown[@]}"
      )
    fi
    # What passed joins the corpus; fork mode runs it all once (which gives
    # the coverage it starts from) and gives each worker a share of it.
    while read -r f; do
      [ -n "$f" ] && cp -f "$f" "$dir/corpus/$(origin_name "$f")"
    done <"$dir/seeds-passed.txt"
    # Seeds may be larger than what libFuzzer makes up on its own; it cuts
    # longer inputs to the largest length it is given. The guard's target
    # holds it to the parser run plainly only up to 16 KiB when the guard
    # stopped the text (the plain parser takes seconds over a flood of
    # attributes), so its inputs stay within that.
    largest=$(find "$dir/corpus" -type f -printf '%s\n' | sort -n | tail -n 1)
    maxlen=$(( ${largest:-0} > 16384 ? ${largest:-0} : 16384 ))
    if [ "$reader" = html ]; then maxlen=16384; fi
    cd "$dir" && "$build/bin/fuzz_$reader" "${limits[@]}" -max_total_time="$seconds" -max_len="$maxlen" \
      -print_final_stats=1 -artifact_prefix="$dir/findings/" \
      -fork="$per" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
      corpus >"$dir/fuzz.log" 2>&1
  ) &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
  wait "$pid" || failed=1
done

# One line per target for the docs: executions, coverage, findings.
for reader in "${targets[@]}"; do
  dir="$run/$reader"
  # Fork mode reports its executions on its progress lines, not as stats.
  execs=$(grep -aE '^#[0-9]+' "$dir/fuzz.log" | tail -n 1 | sed -n 's/^#\([0-9]*\).*/\1/p' || true)
  last=$(grep -aE '^#[0-9]+' "$dir/fuzz.log" | tail -n 1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last" || true)
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  findings=$(find "$dir/findings" -maxdepth 1 -type f | wc -l)
  seedsFailed=$(cat "$dir/failed-seeds.txt" 2>/dev/null | wc -l || true)
  # Of those, the board's own checks: slow board-size paints, inputs over
  # their processor time, files the board wrote that did not open again
  # unchanged, and texts on which the guard and the parser disagree.
  slow=$(cat "$dir"/*.log 2>/dev/null | grep -ac '==lumenta== slow draw' || true)
  slowInputs=$(cat "$dir"/*.log 2>/dev/null | grep -ac '==lumenta== slow input' || true)
  trip=$(cat "$dir"/*.log 2>/dev/null | grep -ac '==lumenta== round trip' || true)
  guard=$(cat "$dir"/*.log 2>/dev/null | grep -ac '==lumenta== guard' || true)
  # Fork mode's workers report their peak in logs of their own, which go
  # with them.
  rss=$(grep -aho 'stat::peak_rss_mb: *[0-9]*' "$dir/fuzz.log" | awk '{if ($2 > m) m = $2} END {if (m) print m " MiB"; else print "?"}' || true)
  echo "$reader: ${seconds}s on $per core(s), $execs executions, coverage ${cov:-?} edges / ${ft:-?} features, corpus ${corp:-?}, peak ${rss}, findings $findings (of them seeds $seedsFailed, slow inputs $slowInputs, slow paints $slow, round trips $trip, guard $guard)"
  if [ -s "$dir/failed-seeds.txt" ]; then sed 's/^/  seed with a finding: /' "$dir/failed-seeds.txt"; fi
done | tee "$run/summary.txt"
grep -q 'findings [1-9]' "$run/summary.txt" && failed=1
exit "$failed"
