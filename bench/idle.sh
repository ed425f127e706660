#!/bin/bash
# What the running game costs the machine: CPU time divided by wall time of the
# whole process, first on the title screen (nothing changes there until the demo
# starts itself 100 frames, 4 s, after loading), then for 20 s while the demo plays.
#
#   bench/idle.sh [BUILD_DIR]
#
# BUILD_DIR holds the built sprongle and SprongleRes.zip (default: build-perf beside
# this folder). The game runs headless: SDL's offscreen driver and dummy audio.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
game="$build/sprongle"
[ -x "$game" ] || { echo "idle.sh: no program at $game" >&2; exit 2; }

title_goal=1
demo_goal=5
demo_seconds=20

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export SPRONGLE_HOME="$home"

"$game" --data "$build" --headless --seed 1 >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; rm -rf "$home"' EXIT

now_ns() { date +%s%N; }

# The game has started when the loader has started the canvas's two threads: three
# of the program's own (the main thread, the input and render threads) are running.
started=0
for _ in $(seq 1 400); do
    if [ "$(cat /proc/$pid/task/*/comm 2>/dev/null | grep -cx sprongle)" -ge 3 ]; then
        started=1
        break
    fi
    sleep 0.02
done
[ "$started" = 1 ] || { echo "idle.sh: the game did not start" >&2; exit 1; }
start=$(now_ns)

# Title: from 0.3 s after the start to 3.6 s, well before the demo's frame 100.
# Per thread: "name/id=percent" over the time since snapshot was last called.
declare -A before
snapshot() {
    for t in /proc/$pid/task/*; do before[$(basename "$t")]=$(awk '{print $1}' "$t/schedstat" 2>/dev/null || echo 0); done
}
# Nanoseconds of CPU used since snapshot by the threads alive now: a thread that ended
# meanwhile (SDL's sound thread, when the sound device is let go) is left out rather
# than taking its whole past off the sum.
used_ns() {
    local used=0 id
    for t in /proc/$pid/task/*; do
        id=$(basename "$t")
        used=$((used + $(awk '{print $1}' "$t/schedstat" 2>/dev/null || echo 0) - ${before[$id]:-0}))
    done
    echo "$used"
}
per_thread() {
    local out="" id used
    for t in /proc/$pid/task/*; do
        id=$(basename "$t")
        used=$(( $(awk '{print $1}' "$t/schedstat") - ${before[$id]:-0} ))
        out+=$(awk -v n="$(cat "$t/comm")" -v id="$id" -v u="$used" -v w="$1" 'BEGIN { printf " %s/%s=%.2f%%", n, id, 100 * u / w }')
    done
    echo "$out"
}

sleep 0.3
snapshot
c0=0; t0=$(now_ns)
sleep 3.3
c1=$(used_ns); t1=$(now_ns)
title_threads=$(per_thread $((t1 - t0)))

# Demo: from 5 s after the start, for demo_seconds.
wait_until=$((start + 5000000000))
while [ "$(now_ns)" -lt "$wait_until" ]; do sleep 0.05; done
snapshot
c2=0; t2=$(now_ns)
sleep "$demo_seconds"
c3=$(used_ns); t3=$(now_ns)
threads=$(per_thread $((t3 - t2)))
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true

awk -v c0=$c0 -v c1=$c1 -v t0=$t0 -v t1=$t1 -v c2=$c2 -v c3=$c3 -v t2=$t2 -v t3=$t3 \
    -v tg=$title_goal -v dg=$demo_goal -v threads="$threads" -v title_threads="$title_threads" -v cores="$(nproc)" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    title = 100 * (c1 - c0) / (t1 - t0); demo = 100 * (c3 - c2) / (t3 - t2)
    printf "idle, headless, %d cores, load %s\n", cores, load
    printf "title screen: %.2f %% of one core over %.1f s (goal <= %d %%) %s\n", title, (t1 - t0) / 1e9, tg,
        title <= tg ? "met" : "missed"
    printf "demo playing: %.2f %% of one core over %.1f s (goal <= %d %%) %s\n", demo, (t3 - t2) / 1e9, dg,
        demo <= dg ? "met" : "missed"
    printf "title threads:%s\n", title_threads
    printf "demo threads:%s\n", threads
    printf "idle title_pct=%.2f demo_pct=%.2f title_s=%.1f demo_s=%.1f\n", title, demo, (t1 - t0) / 1e9, (t3 - t2) / 1e9
}'
