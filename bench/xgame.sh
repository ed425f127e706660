# What bench/window.sh and bench/states.sh share: an X server of their own, the game's
# window on it, and a new game brought to its pause screen as a player would. Sourced,
# once the caller has set `xsend` (bench_xsend). It makes `work`, a folder removed at
# exit, and `pids`, the programs killed at exit.

work=$(mktemp -d)
pids=()
xgame_cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap xgame_cleanup EXIT

# Starts Xvfb on a free display from $1 up at screen size $2, then openbox when it is
# installed. Sets DISPLAY, xserver (its pid) and wm (openbox or none).
xgame_server() {
    local display=$1
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 "${2}x24" -nolisten tcp >/dev/null 2>&1 &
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
}

# Sets xid to the game's window once it is viewable; false when it does not come.
xgame_window() {
    xid=""
    for _ in $(seq 1 500); do
        xid=$(xwininfo -name Sprongle 2>/dev/null | awk '/Map State: IsViewable/ { seen = 1 } /Window id:/ { id = $4 } END { if (seen) print id }' || true)
        [ -n "$xid" ] && return 0
        sleep 0.02
    done
    return 1
}

# "tid nanoseconds" of CPU time for every thread of process $1 alive now.
xgame_thread_ns() {
    local t
    for t in /proc/"$1"/task/*; do
        printf '%s %s\n' "$(basename "$t")" "$(awk '{ print $1 }' "$t/schedstat" 2>/dev/null || echo 0)"
    done
}

# Waits until the game with pid $1 has started: the loader has started the canvas's two
# threads, so three of the program's own (main, input, render) run.
xgame_started() {
    for _ in $(seq 1 1000); do
        [ "$(cat /proc/"$1"/task/*/comm 2>/dev/null | grep -cx sprongle)" -ge 3 ] && return 0
        sleep 0.02
    done
    return 1
}

# A new game, then paused, in the window xid of the game whose --verbose output is in $1.
# The button at (508, 312) of the picture says "New game" on the title and in the demo,
# "Pause" (gold) while a game runs and "Resume" once it is paused. Whether a click on it
# during the demo only ends the demo or starts a game depends on where the demo stands,
# so the button's colour (at (415, 300), off its text) is read rather than clicks counted.
# Sets pause_state to paused, or to what the button showed instead.
xgame_pause() {
    # Where the game put its picture in the window, as it says itself, the latest
    # placement being the one on the screen now.
    local pw ph px py bx by
    read -r pw ph px py <<<"$(sed -n 's/^sprongle: picture: \([0-9]*\) x \([0-9]*\) at \([0-9]*\), \([0-9]*\) in .*/\1 \2 \3 \4/p' "$1" | tail -1)"
    if [ -z "${py:-}" ]; then
        pause_state="unplaced (the game did not say where its picture is)"
        return
    fi
    read -r bx by <<<"$(xgame_at "$pw" "$ph" "$px" "$py" 508 312)"
    read -r xgame_cx xgame_cy <<<"$(xgame_at "$pw" "$ph" "$px" "$py" 415 300)"
    # Raised first: another window may cover the game's, and what is covered cannot be read.
    "$xsend" "$xid" focus
    sleep 0.5
    for _ in 1 2 3 4; do
        [ "$(xgame_button)" = running ] && break
        "$xsend" "$xid" click "$bx" "$by"
        sleep 1
    done
    [ "$(xgame_button)" = running ] && "$xsend" "$xid" key p && sleep 1
    pause_state=$(xgame_button)
}

# The window position of picture position ($5, $6) for a picture $1 x $2 at ($3, $4).
xgame_at() {
    awk -v w="$1" -v h="$2" -v x="$3" -v y="$4" -v cx="$5" -v cy="$6" \
        'BEGIN { printf "%d %d\n", x + (cx + 0.5) * w / 640, y + (cy + 0.5) * h / 480 }'
}

# Gold (Pause) has red well above blue; teal (Resume) has blue near green, the green of
# New game far less blue; the board's dark blue around is neither.
xgame_button() {
    local c r g b
    c=$("$xsend" "$xid" pixel "$xgame_cx" "$xgame_cy") || { echo unreadable; return; }
    r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
    if [ "$r" -gt 128 ] && [ "$r" -gt $((b + 64)) ]; then echo running
    elif [ "$g" -gt 128 ] && [ "$g" -gt "$r" ] && [ $((b + 32)) -ge "$g" ]; then echo paused
    else echo "other ($c)"; fi
}
