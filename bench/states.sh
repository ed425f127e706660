#!/bin/bash
# What the game does while nobody looks or listens: for each state of one run (the
# title screen, the demo, the demo minimised, a game paused, the same with the sound
# switched off), the wake-ups a second of every thread, the share of a core, and the
# frames the game sent to the screen and the buffers the sound device asked it to mix.
#
#   bench/states.sh [BUILD_DIR] [SCALE]          SCALE: default 2
#
# One game runs as a player starts it, windowed at --scale SCALE, on an X server of
# its own (Xvfb, with openbox when it is there), paced as always, with SDL's dummy
# sound output (which asks for sound as a real one does). Wake-ups are the threads'
# voluntary context switches (/proc/PID/task/*/status); shares are CPU time over wall
# time (/proc/PID/task/*/schedstat). Presents, audio callbacks and present waits (the
# window thread waiting for the display to take the last picture before drawing the
# next) are the game's own counts, which it prints with --verbose when it gets SIGUSR1;
# a build that does not count them shows "-".
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
scale="${2:-2}"
seconds="${SECONDS_PER_STATE:-10}"
game="$build/sprongle"
xsend="$build/bench/bench_xsend"
for f in "$game" "$xsend"; do
    [ -x "$f" ] || { echo "states.sh: no program at $f" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "states.sh: Xvfb is not installed" >&2; exit 2; }
counts=0
grep -q 'sprongle: counts:' "$game" && counts=1

# shellcheck source=bench/xgame.sh
. "$here/xgame.sh"
xgame_server 190 2560x1600

mkdir -p "$work/home"
SPRONGLE_HOME="$work/home" SDL_AUDIODRIVER=dummy "$game" --data "$build" --seed 1 --verbose --scale "$scale" \
    --windowed >/dev/null 2>"$work/err.txt" &
g=$!
pids+=("$g")
xgame_window || { echo "states.sh: the game's window did not appear" >&2; exit 1; }
xgame_started "$g" || { echo "states.sh: the game did not start" >&2; exit 1; }
start=$(date +%s%N)

# "id name switches cpu_ns" for every thread alive now.
threads() {
    for t in /proc/$g/task/*; do
        printf '%s %s %s %s\n' "$(basename "$t")" "$(tr ' ' _ <"$t/comm")" \
            "$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null || echo 0)" \
            "$(awk '{ print $1 }' "$t/schedstat" 2>/dev/null || echo 0)"
    done
}
# The game's counts line, once it has written a new one after SIGUSR1.
game_counts() {
    [ "$counts" = 1 ] || { echo "- - -"; return; }
    local lines
    lines=$(grep -c 'sprongle: counts:' "$work/err.txt" || true)
    kill -USR1 "$g"
    for _ in $(seq 1 100); do
        [ "$(grep -c 'sprongle: counts:' "$work/err.txt" || true)" -gt "$lines" ] && break
        sleep 0.01
    done
    # A build that does not count the window thread's waits for the display says nothing of them.
    sed -n -e 's/^sprongle: counts: presents \([0-9]*\), audio callbacks \([0-9]*\), present waits \([0-9]*\).*/\1 \2 \3/p' \
        -e 's/^sprongle: counts: presents \([0-9]*\), audio callbacks \([0-9]*\)$/\1 \2 -/p' "$work/err.txt" | tail -1
}

printf 'states: --scale %s, window manager %s, %d cores, load %s, %s s a state\n' "$scale" "$wm" "$(nproc)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)" "$seconds"
printf '%-18s %8s %8s %9s %9s %8s  %s\n' state wakes/s core% presents/s audio/s waits/s "wake-ups a second by thread"
# Measures the next $2 seconds as state $1.
measure() {
    local name=$1 span=$2 t0 t1 p0 a0 w0 p1 a1 w1
    threads >"$work/before"
    read -r p0 a0 w0 <<<"$(game_counts)"
    t0=$(date +%s%N)
    sleep "$span"
    t1=$(date +%s%N)
    threads >"$work/after"
    read -r p1 a1 w1 <<<"$(game_counts)"
    awk -v name="$name" -v pid="$g" -v w=$((t1 - t0)) -v p0="$p0" -v p1="$p1" -v a0="$a0" -v a1="$a1" \
        -v w0="$w0" -v w1="$w1" '
        NR == FNR { sw[$1] = $3; cpu[$1] = $4; next }
        {
            s = ($3 - sw[$1]) / (w / 1e9); c = ($4 - cpu[$1]); wakes += s; used += c
            label = $1 == pid ? "main" : $2 "/" $1
            if (s >= 0.05) per = per sprintf(" %s=%.1f", label, s)
        }
        END {
            pr = p0 == "-" ? "-" : sprintf("%.1f", (p1 - p0) / (w / 1e9))
            au = a0 == "-" ? "-" : sprintf("%.1f", (a1 - a0) / (w / 1e9))
            wa = w0 == "-" ? "-" : sprintf("%.1f", (w1 - w0) / (w / 1e9))
            printf "%-18s %8.1f %8.2f %9s %9s %8s %s\n", name, wakes, 100 * used / w, pr, au, wa, per
            printf "states state=%s wakes=%.1f core_pct=%.2f presents=%s audio_callbacks=%s present_waits=%s\n", name, wakes, 100 * used / w, pr, au, wa > "/dev/stderr"
        }' "$work/before" "$work/after"
}

sleep 0.3
measure title 3
while [ "$(date +%s%N)" -lt $((start + 5000000000)) ]; do sleep 0.05; done
measure demo "$seconds"
"$xsend" "$xid" minimise
sleep 1
measure "demo minimised" "$seconds"
"$xsend" "$xid" restore
sleep 1

xgame_pause "$work/err.txt"
if [ "$pause_state" = paused ]; then
    measure paused "$seconds"
    "$xsend" "$xid" key s
    sleep 1
    measure "paused, sound off" "$seconds"
else
    echo "states.sh: the game did not reach its pause screen (its button: $pause_state); no pause figures" >&2
fi
kill "$g" 2>/dev/null || true
wait "$g" 2>/dev/null || true
echo "goals: paused at most 2 wake-ups a changed frame + 2 a second; minimised no presents, <= 2 wake-ups a second;"
echo "       sound off or nothing playing: no audio callbacks"
