#!/bin/sh
# Builds the libFuzzer targets with clang in BUILD_DIR and runs each for a short
# while on its committed corpus (fuzz/corpus/<target>) and past findings
# (tests/data/fuzz/<target>, but for those in tests/data/fuzz/known-open.txt). Exits non-zero when any target finds a crash, a
# sanitizer report, a leak, a timeout or runs out of memory; the input is then
# kept in BUILD_DIR/fuzz-findings/<target>/ and the log's end is printed.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
#
# SECONDS is each target's time (default 30; 0 only replays the committed inputs);
# the targets run side by side.
# Without TARGETs every one runs: gif png jpeg datafile strings imagepack archive userstore sound playscreen
# keptgame.
# CC and CXX choose the compiler (default clang-14, else clang).
set -eu

usage() {
    echo "usage: $0 BUILD_DIR [SECONDS] [TARGET...]" >&2
    exit 2
}

[ $# -ge 1 ] || usage
build=$1
shift
seconds=30
if [ $# -ge 1 ]; then
    case $1 in
    '' | *[!0-9]*) ;;
    *) seconds=$1; shift ;;
    esac
fi
all="gif png jpeg datafile strings imagepack archive userstore sound playscreen keptgame"
targets=${*:-$all}
for t in $targets; do
    case " $all " in
    *" $t "*) ;;
    *) echo "$0: no fuzz target '$t' (known: $all)" >&2; exit 2 ;;
    esac
done

source=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${CXX:-}" ]; then
    if command -v clang++-14 >/dev/null 2>&1; then CC=clang-14 CXX=clang++-14; else CC=clang CXX=clang++; fi
fi
export CC CXX

mkdir -p "$build"
build=$(cd "$build" && pwd)
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSPRONGLE_BUILD_FUZZ=ON \
    -DSPRONGLE_BUILD_TESTS=OFF -DSPRONGLE_BUILD_BENCH=OFF >"$build/fuzz-configure.log" 2>&1 || {
    cat "$build/fuzz-configure.log" >&2
    exit 1
}
set --
for t in $targets; do set -- "$@" "fuzz_$t"; done
cmake --build "$build" --target "$@"

# The readers that take only file names write each input to a file, and the
# settings store writes a database per input: a memory-backed folder keeps that
# fast, and whatever a killed run leaves behind goes with it.
scratchBase=/dev/shm
[ -d "$scratchBase" ] && [ -w "$scratchBase" ] || scratchBase=${TMPDIR:-/tmp}
scratch=$(mktemp -d "$scratchBase/sprongle-fuzz-run.XXXXXX")
trap 'rm -rf "$scratch"' EXIT INT TERM

logs=$build/fuzz-logs
findings=$build/fuzz-findings
mkdir -p "$logs"
# libFuzzer reads a time of 0 as "no limit".
if [ "$seconds" -eq 0 ]; then limit=-runs=0; else limit=-max_total_time=$seconds; fi
known=$source/tests/data/fuzz/known-open.txt
for t in $targets; do
    mkdir -p "$scratch/$t/corpus" "$scratch/$t/tmp" "$findings/$t"
    # Past findings start the run, but for those still open (known-open.txt), which
    # would only report again what is already known.
    if [ -d "$source/tests/data/fuzz/$t" ]; then
        for f in "$source/tests/data/fuzz/$t"/*; do
            [ -f "$f" ] || continue
            if [ -f "$known" ] && awk -v k="$t/$(basename "$f")" '$1 == k { found = 1 } END { exit !found }' "$known"; then
                echo "fuzz_$t: known open, left out: $(basename "$f")"
                continue
            fi
            cp "$f" "$scratch/$t/corpus/"
        done
    fi
    corpora="$source/fuzz/corpus/$t"
    dict=
    [ -f "$source/fuzz/dict/$t.dict" ] && dict=-dict=$source/fuzz/dict/$t.dict
    # New inputs go into the first folder, a scratch copy: the committed corpus
    # stays as it is.
    # fontconfig's configuration stays up to the end of the process (the game does not
    # tear it down while others may hold it): the leak list the tests use says so.
    # shellcheck disable=SC2086
    TMPDIR=$scratch/$t/tmp LSAN_OPTIONS=suppressions=$source/cmake/lsan.supp:print_suppressions=0 \
        "$build/fuzz/fuzz_$t" "$limit" -rss_limit_mb=2048 -timeout=25 \
        -print_final_stats=1 -artifact_prefix="$findings/$t/" $dict "$scratch/$t/corpus" $corpora \
        >"$logs/$t.log" 2>&1 &
    echo "$!" >"$scratch/$t/pid"
done

failed=
for t in $targets; do
    if wait "$(cat "$scratch/$t/pid")"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$t.log" | tail -n 1)
        if [ "$seconds" -eq 0 ]; then
            echo "fuzz_$t: clean, ${runs:-?} committed inputs replayed"
        else
            echo "fuzz_$t: clean after ${runs:-?} inputs in ${seconds}s"
        fi
    else
        failed="$failed $t"
        echo "fuzz_$t: FOUND A PROBLEM (log $logs/$t.log, input in $findings/$t/):" >&2
        grep -E 'ERROR|SUMMARY|Test unit written|#[0-9]+ 0x' "$logs/$t.log" | head -n 25 >&2 || true
    fi
done
if [ -n "$failed" ]; then
    echo "fuzz: findings in:$failed" >&2
    exit 1
fi
echo "fuzz: every target clean"
