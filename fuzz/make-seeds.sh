#!/bin/sh
# Writes the small seed inputs of every fuzz target into fuzz/corpus/<target>/.
# Needs ImageMagick (convert), sqlite3, zip, sox and python3; the game's own archive,
# when given as the first argument (a build folder's SprongleRes.zip), adds a few
# real entries that are small enough to keep, and the game built beside it the games
# it keeps when it is left during play.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$here/corpus
archive=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out/gif" "$out/png" "$out/jpeg" "$out/datafile" "$out/strings" "$out/imagepack" "$out/archive" "$out/userstore" "$out/sound"

# Pictures: each kind in the variants its decoder handles differently. No dates or
# comments, so that a second run writes the same bytes.
convert() { command convert "$@" 2>/dev/null; }
strip='-strip -define png:exclude-chunks=date,time'
convert -size 1x1 xc:red $strip "$out/gif/one-pixel.gif"
convert -size 9x7 gradient:blue-yellow -colors 5 -interlace GIF $strip "$out/gif/interlaced.gif"
convert -size 6x6 xc:none -fill green -draw 'rectangle 1,1 4,4' $strip "$out/gif/transparent.gif"
convert -size 5x4 xc:white -size 5x4 xc:black -delay 10 -loop 0 $strip "$out/gif/two-frames.gif"
convert -size 8x3 gradient:red-blue -colors 16 $strip "GIF87:$out/gif/gif87a.gif"
convert -size 2x2 xc:red $strip PNG24:"$out/png/rgb.png"
convert -size 4x3 gradient:white-black -depth 16 $strip PNG48:"$out/png/sixteen-bit.png"
convert -size 5x5 xc:none -fill '#f008' -draw 'point 2,2' $strip PNG32:"$out/png/alpha.png"
convert -size 7x5 gradient:red-green -colors 4 $strip PNG8:"$out/png/palette.png"
convert -size 9x9 gradient: -colorspace Gray -interlace PNG $strip PNG8:"$out/png/gray-adam7.png"
convert -size 8x8 gradient:red-blue -quality 60 $strip "$out/jpeg/baseline.jpg"
convert -size 17x9 gradient:green-white -interlace JPEG -quality 50 $strip "$out/jpeg/progressive.jpg"
convert -size 6x6 gradient: -colorspace Gray -quality 40 $strip "$out/jpeg/gray.jpg"
convert -size 5x5 xc:cyan -colorspace CMYK -quality 40 $strip "$out/jpeg/cmyk.jpg"
convert -size 11x7 radial-gradient:yellow-purple -sampling-factor 2x2 -quality 30 $strip "$out/jpeg/subsampled.jpg"

if [ -n "$archive" ]; then
  unzip -q -o -d "$work/game" "$archive" options-knob.png options-check.gif
  cp "$work/game/options-knob.png" "$out/png/game-knob.png"
  cp "$work/game/options-check.gif" "$out/gif/game-check.gif"
fi

# The data file: the four counted lists with comments, quotes, numbers and line ends of each kind.
printf '2\r\n"+a.png" ; first\r\n"b.bin"\r\n1 "*music.xm"\r\n4 10 -3 2.75 1e3\r\n2 "Top scores" "Enter your name"\r\n' \
  >"$out/datafile/crlf.dat"
printf '; lists end before they are full\n3 "one" "two"\n' >"$out/datafile/short.dat"
printf '1 "x" 0 3 -2147483649 99999999999 .5 2 "q"\r; trailing\r"\377after end"' >"$out/datafile/limits.dat"
printf '0\r0\r0\r0\r' >"$out/datafile/empty-lists.dat"
printf '1 "quote closed \x27 by the other\" 1 word-with.dots 1 - 1 "t"' >"$out/datafile/words.dat"

# Numbered texts: escapes, carriage returns, repeats, ids at the ends of the range.
printf '101\tDo you really want to clear the high-score table?\n102\tSprongle\n' >"$out/strings/game.txt"
printf '101\tline\\none\\ttab\\\\back\\\r\n\r\n101\tagain\n-2147483648\tlow\n2147483648\ttoo big\n\tno id\nx\n' \
  >"$out/strings/odd.txt"

# Image packs: big-endian count and total size, then length-prefixed scrambled entries.
python3 - "$out" <<'PY'
import struct, sys, pathlib
out = pathlib.Path(sys.argv[1]) / "imagepack"
gif = (pathlib.Path(sys.argv[1]) / "gif" / "one-pixel.gif").read_bytes()
png = (pathlib.Path(sys.argv[1]) / "png" / "palette.png").read_bytes()
def pack(entries, count=None, size=None):
    body = b"".join(struct.pack(">i", len(e)) + bytes(b ^ 0xA7 for b in e) for e in entries)
    return struct.pack(">ii", len(entries) if count is None else count, 8 + len(body) if size is None else size) + body
(out / "two.bin").write_bytes(pack([gif, png]))
(out / "with-empty.bin").write_bytes(pack([gif, b"", png]))
(out / "count-too-large.bin").write_bytes(pack([gif], count=3))
(out / "short-entry.bin").write_bytes(pack([png])[:-9])
PY

# Archives: stored and deflated entries, the texts, a data file, a picture.
mkdir -p "$work/zip"
printf '101\tClear the table?\n102\tSprongle\n' >"$work/zip/strings.txt"
cp "$out/datafile/crlf.dat" "$work/zip/datfile"
cp "$out/gif/one-pixel.gif" "$work/zip/logo"
touch -d 2026-01-01 "$work/zip/"*
(cd "$work/zip" && zip -q -X -0 "$out/archive/stored.zip" strings.txt logo && zip -q -X -9 "$out/archive/deflated.zip" strings.txt datfile)
printf 'x\ty\n101\n\t\n999999999999\tbig\n102\t\n' >"$work/zip/strings.txt"
touch -d 2026-01-01 "$work/zip/"*
(cd "$work/zip" && zip -q -X "$out/archive/odd-strings.zip" strings.txt)

# Settings stores: the game's own table, and the things a foreign file may hold.
schema="CREATE TABLE entries(key TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE, kind INTEGER NOT NULL, data, PRIMARY KEY (key, name)) WITHOUT ROWID;"
root='Software\Orvantile\Sprongle'
store() { rm -f "$work/s.db"; sqlite3 "$work/s.db" "PRAGMA page_size=512; $1"; cp "$work/s.db" "$out/userstore/$2"; }
store "$schema" empty.db
store "$schema INSERT INTO entries VALUES('$root','SCORE0',1,900),('$root','SCORENAME0',2,'ann'),('$root','SCOREMODE0',2,''),('$root','LEVEL0',1,3),('$root','SCORE1',1,800),('$root','SCORENAME1',2,'bo'),('$root','SCOREMODE1',2,'easy'),('$root','CREDITS',1,12),('$root','VOLUMEFX',1,80),('$root\\Images','balls',2,'b.png');" scores.db
store "$schema INSERT INTO entries VALUES('$root','SCORE0',2,'900'),('$root','SCORENAME0',1,7),('$root','EASY',3,x'0102'),('$root','VISITURL',2,zeroblob(2000)),('$root','FULLSCREEN',1,99999999999);" wrong-kinds.db
store "CREATE TABLE entries(a, b); INSERT INTO entries VALUES(1,2);" foreign-table.db
printf 'not a database at all\n' >"$out/userstore/text.db"

# Sounds: a short WAV and one whose data chunk claims far more than it holds, a
# module that jumps back to its start (it never ends by itself), an Ogg with a
# loop marked in its comments, and a MIDI header; none of these may be decoded
# without end, whatever name they come under.
python3 - "$out/sound" <<'PY'
import struct, sys, pathlib
out = pathlib.Path(sys.argv[1])
def wav(samples, claimed=None):
    data = b"".join(struct.pack("<h", 6000 if (i // 8) % 2 else -6000) for i in range(samples))
    size = len(data) if claimed is None else claimed
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, 8000, 16000, 2, 16) + b"data" + struct.pack("<I", size) + data)
(out / "short.wav").write_bytes(wav(160))
(out / "overlong.wav").write_bytes(wav(40, claimed=0x7FFFFFF0))
mod = bytearray(20)
for n in range(31):
    used = n == 0
    mod += bytes(22) + struct.pack(">HBBHH", 16 if used else 0, 0, 64 if used else 0, 0, 16 if used else 1)
mod += bytes([1, 127]) + bytes(128) + b"M.K."
pattern = bytearray(64 * 16)
pattern[0:4] = bytes([0x01, 0xAC, 0x10, 0x00])   # C-2 with sample 1
pattern[3 * 16 + 4 + 2] = 0x0D                   # pattern break after four rows
mod += pattern + bytes([100] * 16 + [156] * 16)
(out / "endless.mod").write_bytes(bytes(mod))
(out / "header.mid").write_bytes(b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", 4) + bytes([0, 0xFF, 0x2F, 0]))
PY
sox -n -r 8000 -c 1 --add-comment LOOPSTART=0 --add-comment LOOPLENGTH=800 "$out/sound/loop-marked.ogg" synth 0.2 sine 440

# The play screen: the game's own data file, in both line ends, and the damaged
# numbers that once crashed, hung or overflowed the game (most are now refused
# before the play screen is built; the fuzzer starts from them all the same).
mkdir -p "$out/playscreen"
python3 - "$here/../content/sprongy.dat" "$out/playscreen" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='latin-1').read()
out = sys.argv[2]
def entry(t, n, value):
    return re.sub(r'(^|\n)-?[0-9]+([ \t]*;[ \t]*%d[ \t])' % n, lambda m: m.group(1) + str(value) + m.group(2), t, count=1)
def entries(changes):
    t = text
    for n, v in changes:
        t = entry(t, n, v)
    return t
def names(count, name):
    return '%d\n' % count + ''.join('"%s"\n' % name for _ in range(count))
def section(t, name, lst):
    start = t.index(' ' + name + '\n') + len(name) + 2
    return t[:start] + lst + t[t.index('; ----', start):]
seeds = {
    'game.dat': text,
    'game-crlf.dat': text.replace('\n', '\r\n'),
    'kinds-2147483647.dat': entries([(26, 2147483647)]),
    'kinds-2.dat': entries([(26, 2)]),
    'board-65536.dat': entries([(7, 65536), (8, 65536)]),
    'board-1000.dat': entries([(7, 1000), (8, 1000)]),
    'board-largest.dat': entries([(7, 128), (8, 64), (2, 6)]),
    'board-smallest.dat': entries([(7, 2), (8, 2)]),
    'pages-1000000.dat': entries([(61, 1000000)]),
    'pages-1.dat': entries([(61, 1)]),
    'time-2000000000.dat': entries([(6, 2000000000)]),
    'time-largest.dat': entries([(6, 100000), (33, 100000), (31, 100000), (37, 100000)]),
    'places-far-off.dat': entries([(0, 100000), (1, -100000), (2, 100000), (21, -100000), (23, 100000), (25, -100000)]),
    'sounds-12.dat': section(text, 'sounds', names(12, '+line.wav')),
    'images-31.dat': section(text, 'images', names(31, '+balls.png')),
}
for name, data in seeds.items():
    open(out + '/' + name, 'w', encoding='latin-1', newline='').write(data)
PY

# Kept games: the four entries the game writes when it is left during play, each as a
# length and its numbers (fuzz/entry/KeptGameEntry.cpp frames them again), left waiting,
# with balls in flight and in level 2; the one in flight also as stored, frame and all.
game=${archive:+$(dirname "$archive")/sprongle}
if [ -n "$game" ] && [ -x "$game" ]; then
  mkdir -p "$out/keptgame"
  python3 - "$game" "$out/keptgame" "$work/kept" <<'PY'
import json, os, pathlib, sqlite3, struct, subprocess, sys
game, out, work = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
out.mkdir(parents=True, exist_ok=True)
names = ["SAVEDGAME", "SAVEDGAMEBOARD", "SAVEDGAMEBALLS", "SAVEDGAMERANDOM"]
seed = 7

def run(name, lines):
    home = work / name
    home.mkdir(parents=True, exist_ok=True)
    for old in home.iterdir():
        old.unlink()
    script = work / (name + ".script")
    script.write_text("".join("%d %s\n" % line for line in sorted(lines, key=lambda l: l[0])))
    env = dict(os.environ, SPRONGLE_HOME=str(home), SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    done = subprocess.run([str(game), "--seed", str(seed), "--script", str(script)], env=env,
                          capture_output=True, text=True, timeout=300)
    dumps = {}
    for line in done.stdout.splitlines():
        if line.startswith('{"frame":'):
            d = json.loads(line)
            dumps[d["frame"]] = d
    return dumps, home

def centre(dump, button):
    x, y, w, h, _ = dump["buttons"][button]
    return "click %d %d" % (x + w // 2, y + h // 2)

def keep(name, lines, quitAt):
    dumps, home = run(name, lines + [(quitAt, "dump"), (quitAt, "quit")])
    db = sqlite3.connect(str(home / "user.db"))
    rows = dict(db.execute("SELECT upper(name), data FROM entries WHERE name LIKE 'SAVEDGAME%'"))
    db.close()
    assert sorted(rows) == sorted(names), (name, sorted(rows), dumps.get(quitAt))
    # The numbers only, framed again by the fuzz entry, and one seed as stored.
    numbers = bytes([0]) + b"".join(struct.pack("<I", len(rows[n]) - 16) + rows[n][12:-4] for n in names)
    (out / (name + ".kept")).write_bytes(numbers)
    print("keptgame/%s.kept: state %d, level %d" % (name, dumps[quitAt]["state"], dumps[quitAt]["level"]))
    return rows, dumps[quitAt]

title, _ = run("title", [(1, "dump"), (2, "quit")])
title = title[1]
start = [(5, centre(title, "newGame"))]
keep("waiting", start, 12)

# The automatic move's line flies out in a cascade: left with balls in flight.
auto = start + [(20, centre(title, "autoMove"))]
probe, _ = run("probe", auto + [(f, "dump") for f in range(21, 80)] + [(80, "quit")])
inFlight = min(f for f, d in probe.items() if d["state"] == 4) + 2
rows, _ = keep("in-flight", auto, inFlight)
(out / "in-flight-as-stored.kept").write_bytes(
    bytes([15]) + b"".join(struct.pack("<I", len(rows[n])) + rows[n] for n in names))

# Level 2: each move the board's own hint, made once the board waits again.
lines, last = list(start), 6
while True:
    dumps, _ = run("level", lines + [(f, "dump") for f in range(last, last + 400)] + [(last + 400, "quit")])
    ready = [f for f in sorted(dumps) if f >= last and dumps[f]["state"] == 1 and dumps[f]["hint"][0] >= 0]
    assert ready, "no move to make from frame %d" % last
    f = ready[0]
    if dumps[f]["level"] == 2:
        break
    c1, h1, c2, h2 = dumps[f]["hint"]
    lines += [(f + 1, "clickcell %d %d" % (c1, h1)), (f + 2, "clickcell %d %d" % (c2, h2))]
    last = f + 3
keep("level-2", lines, f + 5)
PY
fi
