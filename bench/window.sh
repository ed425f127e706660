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
# game's command line (for example "--scale-mode fill").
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

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=170
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xserver=$!
pids+=("$xserver")
export DISPLAY=":$display"
for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
wm=none
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    pids+=("$!")
    wm=openbox
    sleep 0.5
fi

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'
}
now_ns() { date +%s%N; }
# Percent of one core that each pid used over the next $1 seconds, in order.
measure() {
    local seconds=$1; shift
    local before=() p t0 t1 out=""
    for p in "$@"; do before+=("$(cpu_ns "$p")"); done
    t0=$(now_ns)
    sleep "$seconds"
    t1=$(now_ns)
    local i=0
    for p in "$@"; do
        out+=$(awk -v a="${before[$i]}" -v b="$(cpu_ns "$p")" -v w=$((t1 - t0)) 'BEGIN { printf "%.2f ", 100 * (b - a) / w }')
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
    xid=""
    for _ in $(seq 1 500); do
        xid=$(xwininfo -name Sprongle 2>/dev/null | awk '/Map State: IsViewable/ { seen = 1 } /Window id:/ { id = $4 } END { if (seen) print id }' || true)
        [ -n "$xid" ] && break
        sleep 0.02
    done
    [ -n "$xid" ] || { echo "window.sh: the game's window did not appear" >&2; exit 1; }
    sleep 1
    loading=$(measure 4.0 "$g" | awk '{print $1}')
    # Started: the loader has made way for the canvas's input and render threads.
    for _ in $(seq 1 1000); do
        [ "$(ls /proc/$g/task 2>/dev/null | wc -l)" -ge 5 ] && break
        sleep 0.02
    done
    start=$(now_ns)
    sleep 0.3
    title=$(measure 3.0 "$g" | awk '{print $1}')
    while [ "$(now_ns)" -lt $((start + 5000000000)) ]; do sleep 0.05; done
    if [ -n "$ref" ]; then
        read -r demo whole xs <<<"$(measure 20 "$g" "$ref" "$xserver")"
    else
        read -r demo xs <<<"$(measure 20 "$g" "$xserver")"
    fi
    # A new game, then paused. The button at (508, 312) of the picture says "New game"
    # on the title and in the demo, "Pause" (gold) while a game runs and "Resume" once
    # it is paused. Whether a click on it during the demo only ends the demo or starts
    # a game depends on where the demo stands, so the script reads the button's colour
    # (at (415, 300), off its text) rather than counting clicks.
    # Where the game put its picture in the window, as it says itself (--verbose), the
    # latest placement being the one on the screen now.
    read -r pw ph px py <<<"$(sed -n 's/^sprongle: picture: \([0-9]*\) x \([0-9]*\) at \([0-9]*\), \([0-9]*\) in .*/\1 \2 \3 \4/p' "$run/err.txt" | tail -1)"
    [ -n "${py:-}" ] || { echo "window.sh: the game did not say where its picture is" >&2; exit 1; }
    at() {
        awk -v w="$pw" -v h="$ph" -v x="$px" -v y="$py" -v cx="$1" -v cy="$2" \
            'BEGIN { printf "%d %d\n", x + (cx + 0.5) * w / 640, y + (cy + 0.5) * h / 480 }'
    }
    read -r bx by <<<"$(at 508 312)"
    read -r cx cy <<<"$(at 415 300)"
    # Gold (Pause) has red well above blue; teal (Resume) has blue near green, the
    # green of New game far less blue; the board's dark blue around is neither.
    button() {
        local c r g b
        c=$("$xsend" "$xid" pixel "$cx" "$cy") || { echo unreadable; return; }
        r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
        if [ "$r" -gt 128 ] && [ "$r" -gt $((b + 64)) ]; then echo running
        elif [ "$g" -gt 128 ] && [ "$g" -gt "$r" ] && [ $((b + 32)) -ge "$g" ]; then echo paused
        else echo "other ($c)"; fi
    }
    # Raised first: the reference's window may cover the game's, and what is covered
    # cannot be read.
    "$xsend" "$xid" focus
    sleep 0.5
    for _ in 1 2 3 4; do
        [ "$(button)" = running ] && break
        "$xsend" "$xid" click "$bx" "$by"
        sleep 1
    done
    [ "$(button)" = running ] && "$xsend" "$xid" key p && sleep 1
    state=$(button)
    if [ "$state" = paused ]; then
        pause=$(measure 4.0 "$g" | awk '{print $1}')
    else
        echo "window.sh: the game at $mode did not reach its pause screen (its button: $state); no pause figure" >&2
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
