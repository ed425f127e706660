#!/bin/bash
# Memory of a long headless demo: peak resident memory, and whether the resident
# size still grows once the game has settled (minute 1 against the last minute).
# Takes its full length by design (5 minutes by default); not run in CI.
#
#   bench/memory.sh [BUILD_DIR] [SECONDS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
seconds="${2:-300}"
game="$build/sprongle"
[ -x "$game" ] || { echo "memory.sh: no program at $game" >&2; exit 2; }
[ "$seconds" -ge 120 ] || { echo "memory.sh: give at least 120 seconds" >&2; exit 2; }

peak_goal_kib=$((64 * 1024))
# The allocator may keep a few pages more or less from one sample to the next.
growth_goal_kib=256

home=$(mktemp -d)
export SPRONGLE_HOME="$home"
"$game" --data "$build" --headless --seed 1 >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$home"' EXIT

field() { awk -v f="$1:" '$1 == f { print $2 }' /proc/$pid/status; }

samples=()
for ((s = 1; s <= seconds; s++)); do
    sleep 1
    kill -0 $pid 2>/dev/null || { echo "memory.sh: the game ended after $s s" >&2; exit 1; }
    samples+=("$(field VmRSS)")
done
peak=$(field VmHWM)
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true

# Minute 1 is the second 60 sample; the last minute ends with the run.
at_1=${samples[59]}
last=${samples[$((seconds - 1))]}
growth=$((last - at_1))
minutes=""
for ((m = 60; m <= seconds; m += 60)); do minutes+=" ${m}s=${samples[$((m - 1))]}"; done
awk -v peak=$peak -v a=$at_1 -v b=$last -v g=$growth -v pg=$peak_goal_kib -v gg=$growth_goal_kib -v s=$seconds \
    -v minutes="$minutes" -v cores="$(nproc)" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    printf "memory, headless demo for %d s, %d cores, load %s\n", s, cores, load
    printf "peak resident %.1f MiB (goal < 64 MiB) %s; %.2f of the goal\n", peak / 1024, peak < pg ? "met" : "missed", peak / pg
    printf "resident at 60 s %.1f MiB, at %d s %.1f MiB: growth %d KiB (goal <= %d KiB) %s\n", a / 1024, s, b / 1024, g, gg,
        g <= gg ? "met" : "missed"
    printf "resident KiB each minute:%s\n", minutes
    printf "memory peak_mib=%.1f rss_1min_mib=%.1f rss_end_mib=%.1f growth_kib=%d seconds=%d\n", peak / 1024, a / 1024, b / 1024, g, s
}'
