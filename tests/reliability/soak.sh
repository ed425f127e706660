#!/bin/bash
# Lets the game play by itself for a long time, as fast as it can, and checks that it
# ends with 0, that nothing was reported on standard error (the sanitizer builds report
# there), and that its memory does not grow while it plays.
#
#   soak.sh PROGRAM [FRAMES] [WORKDIR] [SCRIPT]
#
# With a SCRIPT (or SOAK_SCRIPT in the environment), its input is posted from a thread
# of its own all through the run, over and over (--timedemo N --script SCRIPT):
# soak-clicks.txt beside this file starts and plays games and goes through every
# button and panel, so that input arrives while the game's threads are busy. Without
# one the game plays its demo alone. Each run starts from an empty home (WORKDIR/home).
#
# The tests run it short, with soak-clicks.txt. By hand, run it long on the sanitizer
# builds, from the top of the source tree:
#   cmake -S . -B build-soak-asan -G Ninja -DSPRONGLE_SANITIZE=address
#   cmake --build build-soak-asan --target sprongle sprongle_content
#   ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 SOAK_GROWTH_MB=off \
#     tests/reliability/soak.sh build-soak-asan/sprongle 200000 /tmp/soak-asan tests/reliability/soak-clicks.txt
#   cmake -S . -B build-soak-tsan -G Ninja -DSPRONGLE_SANITIZE=thread
#   cmake --build build-soak-tsan --target sprongle sprongle_content
#   TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 SOAK_GROWTH_MB=off \
#     tests/reliability/soak.sh build-soak-tsan/sprongle 50000 /tmp/soak-tsan tests/reliability/soak-clicks.txt
# and on the plain build, where memory growth is judged:
#   tests/reliability/soak.sh build/sprongle 1000000 /tmp/soak tests/reliability/soak-clicks.txt
# SOAK_GROWTH_MB is how much the resident memory may grow from the first quarter of
# the run to the last (default 24); "off" reports the growth without judging it, as
# the sanitizer builds need (their allocators hold freed memory back and keep
# histories; LeakSanitizer checks for leaks there at the end).
set -u
program=${1:?usage: soak.sh PROGRAM [FRAMES] [WORKDIR] [SCRIPT]}
frames=${2:-30000}
work=${3:-$(mktemp -d)}
script=${4:-${SOAK_SCRIPT:-}}
growth_limit=${SOAK_GROWTH_MB:-24}
here=$(cd "$(dirname "$0")" && pwd)

# The clicks change settings (full screen, difficulty) and fill the high-score table:
# what one run left would change the next.
rm -rf "$work/home"
mkdir -p "$work/home"
export SPRONGLE_HOME="$work/home"
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Memory the sanitizer holds back after a free would look like growth.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=8"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/../../cmake/lsan.supp:print_suppressions=0}

input=()
[ -n "$script" ] && input=(--script "$script")
"$program" --timedemo "$frames" --seed 7 "${input[@]}" >"$work/out" 2>"$work/err" &
pid=$!
samples=()
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && samples+=("$rss")
    sleep 0.05
done
wait "$pid"
status=$?

failed=0
if [ "$status" -ne 0 ]; then
    echo "soak: the game ended with $status"
    failed=1
fi
if ! grep -q "^timedemo: $frames frames" "$work/out"; then
    echo "soak: no timedemo figures for $frames frames:"; head -c 2000 "$work/out"
    failed=1
fi
if [ -n "$script" ] && ! grep -q "^input: [1-9][0-9]* commands posted" "$work/out"; then
    echo "soak: no input was posted from $script"
    failed=1
fi
if [ -s "$work/err" ]; then
    echo "soak: the game said on standard error:"; head -c 4000 "$work/err"
    failed=1
fi
# The first samples may come from the game's start, while it loads its pictures and
# sounds; on a busy machine that takes a good part of a short run, and the climb to the
# memory the game plays in would look like growth. Play begins with the first sample
# that reaches four fifths of the run's median; growth is judged from there on.
all=${#samples[@]}
start=0
if [ "$all" -gt 0 ]; then
    median=$(printf '%s\n' "${samples[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    while (( start < all && samples[start] * 5 < median * 4 )); do start=$(( start + 1 )); done
fi
samples=("${samples[@]:start}")
count=${#samples[@]}
if [ "$count" -ge 8 ]; then
    quarter=$(( count / 4 ))
    early=0 late=0
    for ((i = 0; i < quarter; i++)); do (( samples[i] > early )) && early=${samples[i]}; done
    for ((i = count - quarter; i < count; i++)); do (( samples[i] > late )) && late=${samples[i]}; done
    echo "soak: $frames frames, $count samples of play ($start of the start left out); resident memory ${early} kB in the first quarter, ${late} kB in the last"
    if [ "$growth_limit" != off ] && (( late - early > growth_limit * 1024 )); then
        echo "soak: memory grew by $(( (late - early) / 1024 )) MB while the game played"
        failed=1
    fi
else
    echo "soak: the run was too short to watch its memory ($count samples)"
fi
cat "$work/out"
exit $failed
