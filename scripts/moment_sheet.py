#!/usr/bin/env python3
"""A contact sheet of the game's moments: one headless screenshot per moment, tiled into
one PNG with each moment's name under its picture.

Each moment is met in a headless run (a seed, a scene, the demo bot or scripted touches);
a first run reads from the debug log when each moment plays, a second one takes the
screenshot a little after it. Runs are deterministic, so the second run meets the moment
at the same time as the first.

    scripts/moment_sheet.py [--grabdash build/release/grabdash] [--out moments.png]
                            [--size 720x1280] [--columns 5]"""
import argparse
import json
import math
import os
import re
import sqlite3
import struct
import subprocess
import sys
import tempfile
import zlib

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# The moments in the order of their table, each with how long after it the picture says
# most (seconds).
MOMENTS = [("take", 0.12), ("last take", 0.25), ("stun", 0.3), ("alarm", 0.45), ("cracked wall", 0.3),
           ("wall landing", 0.1), ("pad launch", 0.08), ("mine", 0.15), ("saw", 0.1), ("shot", 0.4),
           ("red light", 0.15), ("finish", 0.5), ("win", 1.2), ("lose", 1.2), ("purchase", 0.1)]

# Where to meet them: (name, options, settings to seed, scripted touches). The first run
# that meets a moment shows it.
def throw_at(t, point, hand=(0, 1.5, 0)):
    """A throw the way a player makes it: press, drag the hand round to `point`, let go."""
    d = [point[i] - hand[i] for i in range(3)]
    n = math.sqrt(sum(x * x for x in d))
    yaw = math.degrees(math.atan2(d[0], d[2])) / DEGREES_PER_PIXEL
    up = math.degrees(math.asin(d[1] / n)) / DEGREES_PER_PIXEL
    x, y = 360, 520
    return [{"t": t, "type": "down", "x": x, "y": y}, {"t": t + 0.05, "type": "move", "x": x + yaw, "y": y + up},
            {"t": t + 0.15, "type": "up", "x": x + yaw, "y": y + up}]


DEGREES_PER_PIXEL = 0.15
# Scripted runs boot as a player's game does (the saved level picks the scene, which
# shows about 3.6 s in), so their touches come after that.
PLAY = [{"t": 4.5, "type": "click", "target": "PlayButton"}]
RUNS = [
    ("heist demo", ["--scene", "Level_1", "--autoplay", "--seed", "3", "--run-for", "40"], {}, None),
    ("runner demo", ["--scene", "Level_2", "--autoplay", "--seed", "2", "--run-for", "60"], {}, None),
    ("long demo", ["--autoplay", "--seed", "5", "--run-for", "400"], {}, None),
    ("alarm", ["--seed", "1", "--run-for", "16"], {"Level": 4}, PLAY + throw_at(7.0, (-2.7, 1.8, 4.2))),
    ("cracked wall", ["--seed", "1", "--run-for", "16"], {"Level": 3}, PLAY + throw_at(7.0, (2.2, 1.6, 12.5))),
    ("shop", ["--seed", "1", "--run-for", "9"], {"Money": 100000},
     # The first card's price, pressed where the shop shows it on a 720x1280 screen.
     [{"t": 4.5, "type": "click", "target": "ShopButton"}, {"t": 6.0, "type": "down", "x": 95, "y": 587},
      {"t": 6.05, "type": "up", "x": 95, "y": 587}]),
]

LINE = re.compile(r"moment: (.+) at ([0-9.]+)")


def run(grabdash, setup, size, extra, data):
    _, options, prefs, touches = setup
    if prefs:
        db = sqlite3.connect(os.path.join(data, "prefs.sqlite3"))
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)")
        db.executemany("INSERT INTO prefs VALUES(?, ?, ?)",
                       [(k, "int" if isinstance(v, int) else "string", v) for k, v in prefs.items()])
        db.commit()
        db.close()
    if touches:
        script = os.path.join(data, "touches.jsonl")
        with open(script, "w") as f:
            f.writelines(json.dumps(e) + "\n" for e in touches)
        options = options + ["--input", script]
    cmd = [grabdash, "--headless", "--size", size, "--data-dir", data] + options + extra
    done = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit("moment_sheet: %s failed (%d):\n%s" % (" ".join(cmd), done.returncode, done.stderr[-2000:]))


def first_times(grabdash, setup, size, tmp):
    log = os.path.join(tmp, "log.txt")
    with tempfile.TemporaryDirectory(dir=tmp) as data:
        run(grabdash, setup, size, ["--log", log], data)
    times = {}
    for line in open(log, encoding="utf-8", errors="replace"):
        m = LINE.search(line)
        if m and m.group(1) not in times:
            times[m.group(1)] = float(m.group(2))
    return times


def with_run_for(options, until):
    out, i = [], 0
    while i < len(options):
        if options[i] == "--run-for":
            out += ["--run-for", "%.3f" % min(float(options[i + 1]), until)]
            i += 2
        else:
            out.append(options[i])
            i += 1
    return out


# A 5x7 capital for each letter of the moments' names, so the sheet needs no imaging library.
GLYPHS = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "K": "10001100101010011000101001001010001",
    "L": "10000100001000010000100001000011111", "M": "10001110111010110101100011000110001",
    "N": "10001110011010110011100011000110001", "O": "01110100011000110001100011000101110",
    "P": "11110100011000111110100001000010000", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "W": "10001100011000110101101011101110001",
    " ": "0" * 35,
}


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit, non-interlaced RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("moment_sheet: %s: not a PNG" % path)
    pos, idat, w, h, kind = 8, b"", 0, 0, 2
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, kind, _, _, lace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or kind not in (2, 6) or lace:
                sys.exit("moment_sheet: %s: only 8-bit RGB or RGBA PNGs" % path)
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    bpp = 3 if kind == 2 else 4
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(x for i, x in enumerate(line) if i % 4 != 3))
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    def chunk(tag, body):
        return struct.pack(">I", len(body)) + tag + body + struct.pack(">I", zlib.crc32(tag + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def tile(shots, out, columns):
    """The pictures at half size, `columns` to a row, each with its name under it."""
    pictures = [(name, read_png(path)) for name, path in shots]
    w, h = pictures[0][1][0] // 2, pictures[0][1][1] // 2
    caption, scale = 40, 3
    rows_n = (len(pictures) + columns - 1) // columns
    W, H = columns * w, rows_n * (h + caption)
    sheet = [bytearray(b"\xfa" * (W * 3)) for _ in range(H)]
    for k, (name, (pw, ph, rows)) in enumerate(pictures):
        x0, y0 = (k % columns) * w, (k // columns) * (h + caption)
        for y in range(min(h, ph // 2)):
            src = rows[2 * y]
            half = bytearray(w * 3)
            half[0::3], half[1::3], half[2::3] = src[0::6][:w], src[1::6][:w], src[2::6][:w]
            sheet[y0 + y][x0 * 3:(x0 + w) * 3] = half
        text = name.upper()
        tw = len(text) * 6 * scale
        tx, ty = x0 + (w - tw) // 2, y0 + h + (caption - 7 * scale) // 2
        for i, ch in enumerate(text):
            g = GLYPHS.get(ch, GLYPHS[" "])
            for gy in range(7):
                for gx in range(5):
                    if g[gy * 5 + gx] != "1":
                        continue
                    for sy in range(scale):
                        row = sheet[ty + gy * scale + sy]
                        for sx in range(scale):
                            px = tx + (i * 6 + gx) * scale + sx
                            if 0 <= px < W:
                                row[px * 3:px * 3 + 3] = b"\x1e\x1e\x1e"
    write_png(out, W, H, sheet)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--grabdash", default=os.path.join(REPO, "build", "release", "grabdash"))
    p.add_argument("--out", default="moments.png")
    p.add_argument("--size", default="720x1280")
    p.add_argument("--columns", type=int, default=5)
    a = p.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        wanted = dict(MOMENTS)
        plan = {}  # run index -> [(moment, time)]
        for k, r in enumerate(RUNS):
            left = [m for m in wanted if m not in {x for v in plan.values() for x, _ in v}]
            if not left:
                break
            times = first_times(a.grabdash, r, a.size, tmp)
            met = [(m, times[m] + wanted[m]) for m in left if m in times]
            if met:
                plan[k] = met
        shots = {}
        for k, met in plan.items():
            r = RUNS[k]
            extra = []
            for m, t in met:
                path = os.path.join(tmp, m.replace(" ", "_") + ".png")
                extra += ["--screenshot", "%.3f:%s" % (t, path)]
                shots[m] = path
            setup = (r[0], with_run_for(r[1], max(t for _, t in met) + 0.1), r[2], r[3])
            with tempfile.TemporaryDirectory(dir=tmp) as data:
                run(a.grabdash, setup, a.size, extra, data)
        missing = [m for m, _ in MOMENTS if m not in shots]
        for m in missing:
            print("moment_sheet: no run met \"%s\"" % m)
        tile([(m, shots[m]) for m, _ in MOMENTS if m in shots], a.out, a.columns)
        print("moment_sheet: %d moments in %s" % (len(shots), a.out))
        return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
