#!/usr/bin/env python3
"""Checks the window scenario's screenshots: each is a picture of the expected screen, not a
blank or broken frame. A region is given in canvas units of the 1080 x 1920 reference layout
(from the screen's centre, y up) and must be mostly of one of the listed colours."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 6 or interlace:
                raise ValueError(path + ": expected 8-bit RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, rows


GREEN = (104, 227, 0)
RED = (226, 38, 0)
YELLOW = (255, 200, 40)
MENU_BG = (28, 52, 34)
SELECTED_DIFFICULTY = (56, 142, 22)

# screen: [(what, (x, y, w, h) in canvas units, colours)]
EXPECTED = {
    "start_menu.png": [
        ("play button", (0, -120, 400, 120), [GREEN]),
        ("gift button", (450, 720, 90, 70), [YELLOW]),
        ("menu background", (0, -650, 600, 80), [MENU_BG]),
    ],
    "level_window.png": [
        ("play button of the level window", (0, -360, 360, 100), [GREEN]),
        ("selected Easy button", (-290, 160, 200, 40), [SELECTED_DIFFICULTY]),
        ("close button", (380, 480, 80, 80), [RED]),
    ],
    "level.png": [
        ("mission panel of the HUD", (-300, 740, 300, 60), [(30, 34, 30)]),
        ("pause button", (450, 880, 70, 70), [(30, 34, 30)]),
    ],
    "results.png": [
        ("fail title", (0, 780, 600, 60), [RED]),
        ("next button", (-230, -600, 380, 40), [GREEN]),
        ("gift button", (230, -220, 300, 40), [YELLOW]),
    ],
    "next_level_window.png": [
        ("play button of the level window", (0, -360, 360, 100), [GREEN]),
        ("selected Easy button", (-290, 160, 200, 40), [SELECTED_DIFFICULTY]),
    ],
}


def near(p, c, tol=40):
    return all(abs(p[k] - c[k]) <= tol for k in range(3))


def check(path, regions):
    width, height, rows = read_png(path)
    failures = []
    if width < 100 or height < 100:
        return [f"{width}x{height} is no window picture"]
    # Not blank: many colours, and no colour covers nearly everything.
    counts = {}
    for y in range(0, height, 4):
        row = rows[y]
        for x in range(0, width, 4):
            px = row[x * 4:x * 4 + 3]
            counts[px] = counts.get(px, 0) + 1
    total = sum(counts.values())
    if len(counts) < 8 or max(counts.values()) > 0.97 * total:
        failures.append(f"blank or nearly blank ({len(counts)} colours)")
    scale = min(width / 1080.0, height / 1920.0)
    for what, (cx, cy, w, h), colours in regions:
        x0 = int(width / 2 + (cx - w / 2) * scale)
        x1 = int(width / 2 + (cx + w / 2) * scale)
        y0 = int(height / 2 - (cy + h / 2) * scale)
        y1 = int(height / 2 - (cy - h / 2) * scale)
        hits = n = 0
        for y in range(max(0, y0), min(height, y1)):
            for x in range(max(0, x0), min(width, x1)):
                px = rows[y][x * 4:x * 4 + 3]
                n += 1
                hits += any(near(px, c) for c in colours)
        if n == 0 or hits < 0.6 * n:
            failures.append(f"{what} not drawn ({hits}/{n} pixels of its colour)")
    return failures


def main():
    folder = sys.argv[1]
    bad = False
    for name, regions in EXPECTED.items():
        try:
            failures = check(f"{folder}/{name}", regions)
        except (OSError, ValueError, zlib.error) as e:
            failures = [str(e)]
        for f in failures:
            print(f"{name}: {f}")
            bad = True
        if not failures:
            print(f"{name}: ok")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
