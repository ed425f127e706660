#!/bin/bash
# What the game costs in a real window, against a plain SDL program that uploads
# and presents a whole 640 x 480 frame every 40 ms (bench_wholeframe), both run
# side by side on one X server (Xvfb, with openbox when it is there, which full
# screen needs), at --scale 1, 2, 3 and full screen.
#
#   bench/window.sh [BUILD_DIR] [SCREEN]       SCREEN: WIDTHxHEIGHT, default 2560x1600
#
# Environment: SPRONGLE_PRESENT (auto, gpu or surface) is passed on to the game;
# MODES (default "1 2 3 full") picks the sizes; GAME_OPTIONS adds options to the
# game's command line (for example "--scale-mode fill"). A size whose window does not fit
# the screen is skipped.
#
# For each size one game runs as a player starts it, paced as always: its
# loading screen (measured 1 s to 5 s after its window appears), the title
# screen (3.0 s from 0.3 s after the game starts, before the demo starts itself
# 4 s in), the demo (20 s from 5 s in), then a new game, paused with P (4 s).
# CPU time is summed over every thread of a process (/proc/PID/task/*/schedstat)
# and divided by wall time; the whole-frame program runs all the while and is
# measured over the demo's 20 s.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
screen="${2:-2560x1600}"
modes="${MODES:-1 2 3 full}"
game="$build/sprongle"
reference="$build/bench/bench_wholeframe"
xsend="$build/bench/bench_xsend"
for f in "$game" "$reference" "$xsend"; do
    [ -x "$f" ] || { echo "window.sh: no program at $f" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "window.sh: Xvfb is not installed" >&2; exit 2; }

# shellcheck source=bench/xgame.sh
. "$here/xgame.sh"
xgame_server 170 "$screen"

now_ns() { date +%s%N; }
# Percent of one core that each pid used over the next $1 seconds, in order: each
# thread's CPU time over the span (xgame_thread_ns), summed. A thread that ends
# meanwhile (SDL's sound thread, when the sound device is let go) is left out rather
# than taking its whole past off the sum.
measure() {
    local seconds=$1; shift
    local p t0 t1 out="" i=0
    for p in "$@"; do xgame_thread_ns "$p" >"$work/cpu.$i"; i=$((i + 1)); done
    t0=$(now_ns)
    sleep "$seconds"
    t1=$(now_ns)
    i=0
    for p in "$@"; do
        out+=$(xgame_thread_ns "$p" | awk -v w=$((t1 - t0)) 'NR == FNR { was[$1] = $2; next }
            { used += $2 - was[$1] } END { printf "%.2f ", 100 * used / w }' "$work/cpu.$i" -)
        i=$((i + 1))
    done
    echo "$out"
}

# The reference shows its picture as large as the game shows its own: in the
# mode GAME_OPTIONS asks the game for, else in the one the game picks for
# this screen.
reference_mode=auto
case "${GAME_OPTIONS:-}" in
    *"--scale-mode fill"*) reference_mode=fill ;;
    *"--scale-mode sharp"*) reference_mode=sharp ;;
esac
start_reference() {
    "$reference" "$mode" "$reference_mode" >"$run/reference.out" 2>"$run/reference.txt" &
    ref=$!
    pids+=("$ref")
}

printf 'window figures: screen %s, window manager %s, %d cores, load %s\n' "$screen" "$wm" "$(nproc)" \
    "$(cut -d' ' -f1 /proc/loadavg)"
printf '%-5s %-8s %-8s %-8s %-8s %-11s %-7s %-8s %-24s %s\n' size loading title demo pause wholeframe ratio xserver reference output
for mode in $modes; do
    # A window larger than the screen is partly off it: what it costs would not be what a
    # player's costs. (The title bar takes about 32 lines.)
    if [ "$mode" != full ] && { [ $((640 * mode)) -gt "${screen%x*}" ] || [ $((480 * mode + 32)) -gt "${screen#*x}" ]; }; then
        printf '%-5s skipped: a %d x %d window does not fit the %s screen\n' "$mode" $((640 * mode)) $((480 * mode)) "$screen"
        continue
    fi
    run="$work/$mode"
    mkdir -p "$run/home"
    if [ "$mode" = full ]; then size=(--fullscreen); else size=(--scale "$mode" --windowed); fi
    # Two full-screen windows cannot share the screen: the game, deactivated,
    # leaves full screen and minimises itself. Full screen, the reference runs
    # after the game instead of beside it.
    ref=""
    if [ "$mode" != full ]; then start_reference; fi
    # shellcheck disable=SC2086
    SPRONGLE_HOME="$run/home" SDL_AUDIODRIVER=dummy "$game" --data "$build" --seed 1 --verbose "${size[@]}" ${GAME_OPTIONS:-} \
        >/dev/null 2>"$run/err.txt" &
    g=$!
    pids+=("$g")
    xgame_window || { echo "window.sh: the game's window did not appear" >&2; exit 1; }
    sleep 1
    loading=$(measure 4.0 "$g" | awk '{print $1}')
    xgame_started "$g" || true
    start=$(now_ns)
    sleep 0.3
    title=$(measure 3.0 "$g" | awk '{print $1}')
    while [ "$(now_ns)" -lt $((start + 5000000000)) ]; do sleep 0.05; done
    if [ -n "$ref" ]; then
        read -r demo whole xs <<<"$(measure 20 "$g" "$ref" "$xserver")"
    else
        read -r demo xs <<<"$(measure 20 "$g" "$xserver")"
    fi
    xgame_pause "$run/err.txt"
    if [ "$pause_state" = paused ]; then
        pause=$(measure 4.0 "$g" | awk '{print $1}')
    else
        echo "window.sh: the game at $mode did not reach its pause screen (its button: $pause_state); no pause figure" >&2
        pause=none
    fi
    kill "$g" 2>/dev/null || true
    wait "$g" 2>/dev/null || true
    if [ -z "$ref" ]; then
        start_reference
        sleep 2
        whole=$(measure 20 "$ref" | awk '{print $1}')
    fi
    [ -s "$run/reference.txt" ] && cat "$run/reference.txt" >&2
    kill "$ref" 2>/dev/null || true
    wait "$ref" 2>/dev/null || true
    output=$(sed -n 's/^sprongle: display output: //p' "$run/err.txt" | head -1)
    refpicture=$(sed -n 's/^picture //p' "$run/reference.out" | head -1)
    ratio=$(awk -v d="$demo" -v w="$whole" 'BEGIN { printf "%.3f", (w > 0 ? d / w : 0) }')
    printf '%-5s %-8s %-8s %-8s %-8s %-11s %-7s %-8s %-24s %s\n' "$mode" "$loading%" "$title%" "$demo%" "$pause%" \
        "$whole%" "$ratio" "$xs%" "$refpicture" "$output"
    echo "window mode=$mode loading_pct=$loading title_pct=$title demo_pct=$demo pause_pct=$pause wholeframe_pct=$whole ratio=$ratio xserver_pct=$xs reference_picture=${refpicture// /}"
done
echo "goals: demo <= 0.1 x wholeframe, title and pause <= 1 % (xserver: the X server's share during the demo, for information)"
