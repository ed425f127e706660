#!/bin/bash
# The paint into the back buffer against memcpy of the same dirty pixels, over a
# seeded headless demo: RUNS runs of bench_paint (default 3), each its own
# --timedemo FRAMES (default 3000), and the median over the runs of each run's
# figures: all paint time over all copy time, and the median frame's paint over its
# copy (which frames the system took the processor from move less); then the paint
# against its own fills and blends done alone on the same pixels, in all and in the
# median frame (goal under 1.5). Each pair is timed side by side in the same run.
#
#   bench/paint.sh [BUILD_DIR] [FRAMES]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build="${1:-$here/../build-perf}"
frames="${2:-3000}"
runs="${RUNS:-3}"
program="$build/bench/bench_paint"
[ -x "$program" ] || { echo "paint.sh: no program at $program" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SPRONGLE_HOME="$work/home"
for i in $(seq 1 "$runs"); do
    rm -rf "$SPRONGLE_HOME" && mkdir -p "$SPRONGLE_HOME"
    "$program" --data "$build" --headless --timedemo "$frames" --seed 1 >"$work/run$i.txt" 2>"$work/run$i.log" ||
        { cat "$work/run$i.log" >&2; exit 1; }
    grep '^paint frames=' "$work/run$i.txt"
done
for figure in paint_vs_memcpy median_frame_ratio paint_vs_pixel_work median_frame_overhead; do
    cat "$work"/run*.txt | grep '^paint frames=' | grep -o "$figure=[0-9.]*" | cut -d= -f2 | sort -g |
        awk -v f="$figure" '{ v[NR] = $1 } END { printf "%s: median %.2f over %d runs\n", f, v[int((NR + 1) / 2)], NR }'
done
