#!/bin/bash
# Instructions a demo frame costs, counted by callgrind: unlike times, the counts
# do not move with the load of the machine, so a change to the logic step or the
# paint can be judged on a busy machine too. Runs `--timedemo FRAMES` under
# callgrind and reads the instructions spent inside the game's logic step and
# inside the paint with the copy to the window.
#
#   bench/paint-instructions.sh [BUILD_DIR] [FRAMES]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
frames="${2:-2000}"
game="$build/sprongle"
[ -x "$game" ] || { echo "paint-instructions.sh: no program at $game" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "paint-instructions.sh: valgrind is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPRONGLE_HOME="$work/home"
mkdir -p "$SPRONGLE_HOME"

valgrind --tool=callgrind --callgrind-out-file="$work/run.out" "$game" --data "$build" --timedemo "$frames" --seed 1 \
    >"$work/run.txt" 2>"$work/run.log"
# Inclusive instructions of one function of the program, everything it called included.
inclusive() {
    callgrind_annotate --inclusive=yes "$work/run.out" 2>/dev/null |
        grep -F "$1" | grep -F '[' | head -1 | awk '{ gsub(",", "", $1); print $1 }'
}
logic=$(inclusive 'SprongyCanvas::updateSprites()')
paint=$(inclusive 'GameCanvas::present()')
figures=$(tail -1 "$work/run.txt")
dirty=$(echo "$figures" | grep -o 'dirty_px_avg=[0-9.]*' | cut -d= -f2)

awk -v l="$logic" -v p="$paint" -v n="$frames" -v d="$dirty" 'BEGIN {
    perPixel = 0
    if (d > 0) perPixel = p / n / d
    printf "instructions per demo frame over %d frames (title frames before the demo included in the counts)\n", n
    printf "logic step: %.0f; paint and copy: %.0f; %.1f per dirty pixel (%.0f dirty pixels a frame)\n", l / n, p / n, perPixel, d
    printf "instructions logic_per_frame=%.0f paint_per_frame=%.0f paint_per_dirty_px=%.1f\n", l / n, p / n, perPixel
}'
