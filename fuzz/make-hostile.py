#!/usr/bin/env python3
"""Writes hand-made hostile inputs into tests/data/fuzz/<target>/.

The fuzzers mutate bytes blindly, and the PNG, zip and SQLite readers check
CRCs and structure before any of our code sees the content, so mutated inputs
rarely get far. These are damaged in one chosen way each, with every checksum
right, so that they reach the places a random mutation does not.
"""
import pathlib
import sqlite3
import struct
import sys
import tempfile
import zipfile
import zlib

root = pathlib.Path(__file__).resolve().parent.parent
out = root / "tests" / "data" / "fuzz"
seeds = root / "fuzz" / "corpus"


def write(target, name, data):
    folder = out / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# ---------------------------------------------------------------- PNG
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, interlace=0, extra=b"", compress=True):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    data = zlib.compress(rows) if compress else rows
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", data) + chunk(b"IEND", b"")


# The largest picture a surface allows, with the pixel data missing.
write("png", "hostile-huge-no-data.png", png(16384, 1024, 8, 6, b"\0" * 64))
# Wider than a surface may be.
write("png", "hostile-too-wide.png", png(16385, 1, 8, 0, b"\0" * 16386))
write("png", "hostile-zero-width.png", png(0, 1, 8, 0, b"\0"))
# Palette indices past the end of a two-entry palette, and a tRNS longer than the palette.
palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0])) + chunk(b"tRNS", bytes([0, 128, 7, 9, 11]))
write("png", "hostile-index-past-palette.png", png(4, 1, 8, 3, b"\0" + bytes([0, 1, 200, 255]), extra=palette))
# Palette picture with no palette at all.
write("png", "hostile-no-palette.png", png(2, 1, 8, 3, b"\0\0\1"))
# One-bit grey, seven wide: rows end inside a byte.
write("png", "hostile-one-bit-odd-width.png", png(7, 3, 1, 0, b"\0\xaa\0\x55\0\xff"))


def adam7(width, height, sample):
    """Rows of every interlace pass, each with filter byte 0; empty passes have no rows."""
    passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))
    rows = b""
    for x0, y0, dx, dy in passes:
        columns = len(range(x0, width, dx))
        if columns:
            rows += b"".join(b"\0" + sample * columns for _ in range(y0, height, dy))
    return rows


# Sixteen-bit grey with a transparent colour, interlaced three by a hundred (one pass is empty).
write("png", "hostile-sixteen-bit-trns-interlaced.png",
      png(3, 100, 16, 0, adam7(3, 100, b"\x12\x34"), interlace=1, extra=chunk(b"tRNS", b"\x12\x34")))
# A filter type that does not exist; rows one byte short.
write("png", "hostile-bad-filter.png", png(2, 2, 8, 2, b"\x09" + b"\1" * 6 + b"\0" + b"\1" * 6))
write("png", "hostile-short-rows.png", png(2, 2, 8, 2, b"\0" + b"\1" * 5 + b"\0" + b"\1" * 5))
# IDAT that is not a zlib stream.
write("png", "hostile-not-zlib.png", png(2, 2, 8, 0, b"\x78\x9c\xff\xff\xff\xff", compress=False))

# ---------------------------------------------------------------- JPEG
baseline = (seeds / "jpeg" / "baseline.jpg").read_bytes()
progressive = (seeds / "jpeg" / "progressive.jpg").read_bytes()


def patch_frame(data, marker, fn):
    at = data.index(b"\xff" + bytes([marker]))
    frame = bytearray(data)
    fn(frame, at + 4)  # first byte after the marker and the segment length
    return bytes(frame)


def size(height, width):
    def fn(frame, at):
        frame[at + 1:at + 5] = struct.pack(">HH", height, width)
    return fn


def precision(bits):
    def fn(frame, at):
        frame[at] = bits
    return fn


# Sizes the header gives but the scan cannot fill; a progressive one needs the
# whole coefficient array before the first row.
write("jpeg", "hostile-huge-baseline.jpg", patch_frame(baseline, 0xC0, size(1024, 16384)))
write("jpeg", "hostile-huge-progressive.jpg", patch_frame(progressive, 0xC2, size(4096, 4096)))
write("jpeg", "hostile-too-wide.jpg", patch_frame(baseline, 0xC0, size(8, 16385)))
write("jpeg", "hostile-zero-height.jpg", patch_frame(baseline, 0xC0, size(0, 8)))
write("jpeg", "hostile-twelve-bit.jpg", patch_frame(baseline, 0xC0, precision(12)))
# The scan cut off half-way, and nothing after the header.
write("jpeg", "hostile-cut-in-scan.jpg", baseline[: len(baseline) - 60])
write("jpeg", "hostile-header-only.jpg", baseline[: baseline.index(b"\xff\xda")])


# ---------------------------------------------------------------- GIF
def lzw(codes, minimum):
    """Packs codes of growing width as a GIF encoder would, into sub-blocks."""
    bits, count, out, width, next_code = 0, 0, bytearray(), minimum + 1, (1 << minimum) + 2
    for code, grows in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
        if grows and next_code < 4096:
            next_code += 1
            if next_code == (1 << width) and width < 12:
                width += 1
        if code == 1 << minimum:
            width, next_code = minimum + 1, (1 << minimum) + 2
    if count:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes([len(out[i:i + 255])]) + bytes(out[i:i + 255]) for i in range(0, len(out), 255))
    return bytes([minimum]) + blocks + b"\0"


def gif(width, height, frame, raster, colours=2, extension=b"", interlace=False):
    bits = max(colours.bit_length() - 2, 0)
    table = bytes(range(3 * (2 << bits)))[: 3 * (2 << bits)]
    screen = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | bits, 0, 0) + table
    left, top, w, h = frame
    image = b"\x2c" + struct.pack("<HHHHB", left, top, w, h, 0x40 if interlace else 0)
    return screen + extension + image + raster + b"\x3b"


clear, end = 4, 5  # minimum code size 2
# A chain that grows the table to its end and goes on without a clear code.
chain = [(clear, False), (0, False)] + [(6 + i if i else 0, True) for i in range(4200)] + [(end, False)]
write("gif", "hostile-full-table.gif", gif(200, 200, (0, 0, 200, 200), lzw(chain, 2), colours=4))
# A frame far outside a small screen, and one straddling its corner.
write("gif", "hostile-frame-outside.gif", gif(4, 4, (65000, 65000, 3, 3), lzw([(clear, False)] + [(1, True)] * 9, 2), 4))
write("gif", "hostile-frame-straddles.gif",
      gif(4, 4, (2, 2, 5, 5), lzw([(clear, False)] + [(2, True)] * 25, 2), 4, interlace=True))
# A code past the table's next entry; a first code that refers to the table.
write("gif", "hostile-code-past-table.gif", gif(3, 3, (0, 0, 3, 3), lzw([(clear, False), (1, False), (7, True)], 2), 4))
write("gif", "hostile-first-code-from-table.gif", gif(3, 3, (0, 0, 3, 3), lzw([(clear, False), (6, True)], 2), 4))
# Minimum code sizes at and past the limits.
write("gif", "hostile-code-size-0.gif", gif(2, 1, (0, 0, 2, 1), lzw([(1, False), (0, True), (0, True), (2, False)], 0), 2))
write("gif", "hostile-code-size-12.gif", gif(2, 1, (0, 0, 2, 1), bytes([12, 2, 0, 0, 0]), 2))
# A transparent index past a two-entry palette; a control block cut short.
control = b"\x21\xf9\x04\x01\x00\x00\xff\x00"
write("gif", "hostile-transparent-past-palette.gif",
      gif(2, 2, (0, 0, 2, 2), lzw([(clear, False), (3, True), (3, True), (3, True), (3, True), (end, False)], 2), 4,
          extension=control))
write("gif", "hostile-control-cut.gif", b"GIF89a\x02\x00\x02\x00\x80\x00\x00" + b"\0" * 6 + b"\x21\xf9\x09\x01")
# A screen of the largest allowed size holding one pixel.
write("gif", "hostile-huge-screen.gif", gif(16384, 1024, (0, 0, 1, 1), lzw([(clear, False), (1, False), (end, False)], 2), 4))

# ---------------------------------------------------------------- zip
def zipped(entries, method=zipfile.ZIP_DEFLATED):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "a.zip"
        with zipfile.ZipFile(path, "w", method) as archive:
            for name, data in entries:
                info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
                info.compress_type = method
                archive.writestr(info, data)
        return path.read_bytes()


# An entry whose header claims far more than it holds.
claimed = bytearray(zipped([("strings.txt", b"101\tx\n")], zipfile.ZIP_STORED))
for signature, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    at = claimed.index(signature)
    claimed[at + offset:at + offset + 4] = struct.pack("<I", 200 << 20)
write("archive", "hostile-size-claims-200mb.zip", bytes(claimed))
# A thousand-fold deflate bomb just under the entry limit is too big to commit;
# this one expands 4 MB of tabs and newlines into the texts.
write("archive", "hostile-strings-4mb.zip", zipped([("strings.txt", b"101\t" + b"\\" * (4 << 20) + b"\n")]))
# The same name twice, a folder named as the data file, names that differ by case only.
write("archive", "hostile-names.zip",
      zipped([("datfile/", b""), ("STRINGS.TXT", b"101\tupper\n"), ("strings.txt", b"101\tlower\n"),
              ("strings.txt", b"102\tagain\n"), ("../outside", b"x")]))
# bzip2 and lzma entries, which a libzip built without them cannot read.
write("archive", "hostile-bzip2.zip", zipped([("strings.txt", b"101\tbz\n" * 20)], zipfile.ZIP_BZIP2))
write("archive", "hostile-lzma.zip", zipped([("strings.txt", b"101\tlz\n" * 20)], zipfile.ZIP_LZMA))
# The central directory cut away.
whole = zipped([("strings.txt", b"101\tcut\n")])
write("archive", "hostile-no-directory.zip", whole[: whole.index(b"PK\x01\x02")])

# ---------------------------------------------------------------- settings store
root_key = "Software\\Orvantile\\Sprongle"


def store(name, statements, page=512):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "s.db"
        db = sqlite3.connect(path)
        db.execute(f"PRAGMA page_size={page}")
        db.executescript(statements)
        db.commit()
        db.close()
        write("userstore", name, path.read_bytes())


schema = ("CREATE TABLE entries(key TEXT NOT NULL COLLATE NOCASE, name TEXT NOT NULL COLLATE NOCASE,"
          " kind INTEGER NOT NULL, data, PRIMARY KEY (key, name)) WITHOUT ROWID;")
# Texts past the limit, with NULs, as blobs; numbers as reals and past 32 bits; a hundred score sets.
rows = [f"('{root_key}','VISITURL',2,'{'x' * 1100}')",
        f"('{root_key}','SCORENAME0',2,'a' || char(0) || 'b')",
        f"('{root_key}','SCOREMODE0',2,x'ff00fe')",
        f"('{root_key}','SCORE0',1,1e300)",
        f"('{root_key}','LEVEL0',1,-9223372036854775808)",
        f"('{root_key}','CREDITS',1,4294967296)",
        f"('{root_key}','EASY',3,zeroblob(3000))"]
rows += [f"('{root_key}','SCORE{n}',1,{n * 7})" for n in range(1, 100)]
rows += [f"('{root_key}','SCOREMODE{n}',2,'mode{n % 13}')" for n in range(1, 100)]
store("hostile-odd-values.db", schema + "INSERT INTO entries VALUES " + ",".join(rows) + ";")
# Sub-keys under the root with slashes and dots and in odd cases, and a key of the root's name once more.
store("hostile-keys.db", schema + "INSERT INTO entries VALUES "
      f"('{root_key}\\\\','x',1,1),('{root_key}\\a\\b\\c','y',2,'z'),('{root_key.upper()}\\IMAGES','balls',2,''),"
      f"('{root_key}\\..','p',3,x'00'),('','',1,0);")
# The table without its primary key (rows may repeat), and with the kinds swapped around.
store("hostile-no-key.db", "CREATE TABLE entries(key, name, kind, data);"
      f"INSERT INTO entries VALUES ('{root_key}','SCORE0',1,5),('{root_key}','SCORE0',1,6),(NULL,NULL,NULL,NULL),"
      f"('{root_key}','CREDITS','1',3);")
# A database whose pages were cut off at the end.
with tempfile.TemporaryDirectory() as folder:
    path = pathlib.Path(folder) / "s.db"
    db = sqlite3.connect(path)
    db.execute("PRAGMA page_size=512")
    db.executescript(schema + "INSERT INTO entries VALUES " + ",".join(rows) + ";")
    db.commit()
    db.close()
    data = path.read_bytes()
    write("userstore", "hostile-cut-pages.db", data[: len(data) // 2])
    damaged = bytearray(data)
    for i in range(1024, len(damaged), 97):
        damaged[i] ^= 0x5A
    write("userstore", "hostile-scribbled-pages.db", bytes(damaged))

# ---------------------------------------------------------------- data file
write("datafile", "hostile-huge-count.dat", b'2147483647 "a" "b"\r')
write("datafile", "hostile-negative-count.dat", b'1 "a" -5 "b"\r')
write("datafile", "hostile-long-number.dat", b"0 0 2 1" + b"9" * 400 + b" -" + b"9" * 400 + b".5 0\r")
write("datafile", "hostile-points-and-minuses.dat", b"0 0 4 -.-.- ...5 5-5 -\r0")
write("datafile", "hostile-nul-in-names.dat", b'2 "a\0b" "\0" 0 0 1 "t\0"\r')
write("datafile", "hostile-open-quote.dat", b'1 "runs to the end of the file')
write("datafile", "hostile-comment-lf-only.dat", b"; comment ended by a line feed only\n3 \"a\" \"b\" \"c\"\n")
# A name longer than a file name may be: --check-data looks for it beside the data file.
write("datafile", "hostile-name-too-long.dat", b"1 " + b"w" * 5000 + b" 0 0 0\r")

# ---------------------------------------------------------------- numbered texts
write("strings", "hostile-odd-ids.txt",
      b"+5\tplus\n 7\tspace\n007\tzeros\n0x10\thex\n-0\tminus zero\n3\t" + b"\\" * 3000 + b"\n4\tend\\")

# ---------------------------------------------------------------- image packs
one = (seeds / "gif" / "one-pixel.gif").read_bytes()
scrambled = bytes(b ^ 0xA7 for b in one)
entry = struct.pack(">i", len(one)) + scrambled
write("imagepack", "hostile-count-max.bin", struct.pack(">ii", 2147483647, 10000000) + struct.pack(">i", 0) * 8)
write("imagepack", "hostile-negative-length.bin", struct.pack(">iii", 2, 100, -1) + entry)
write("imagepack", "hostile-size-over-limit.bin", struct.pack(">ii", 1, 10000001) + entry)
write("imagepack", "hostile-length-past-size.bin", struct.pack(">ii", 1, 12 + len(one) - 1) + entry)
write("imagepack", "hostile-length-exact.bin", struct.pack(">ii", 1, 12 + len(one)) + entry)
write("imagepack", "hostile-negative-count.bin", struct.pack(">ii", -3, 100) + entry)

print("hostile inputs written to", out, file=sys.stderr)
