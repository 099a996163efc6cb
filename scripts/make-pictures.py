#!/usr/bin/env python3
"""Draws the program's PNG pictures (the page buttons' arrows and the About
box's rocket) with 4x4 supersampled alpha. Run once; the .png files are
checked in."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(size, pixel):
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(4):
                for sx in range(4):
                    r, g, b, a = pixel(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / 16
            if alpha > 0:
                raw += bytes(int(round(c / acc[3])) for c in acc[:3])
            else:
                raw += bytes(3)
            raw.append(int(round(alpha)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def arrow(pointing_left):
    # A blue disc with a white chevron arrow.
    def pixel(x, y):
        cx = cy = 8.0
        if pointing_left:
            x = 16 - x
        d = math.hypot(x - cx, y - cy)
        if d > 7.5:
            return (0, 0, 0, 0)
        shade = 1 - (y / 16) * 0.45
        body = (int(70 * shade), int(130 * shade), int(225 * shade), 255)
        if d > 6.8:
            return (30, 70, 150, 255)  # rim
        u, v = x - cx, y - cy
        # A chevron: two bars meeting at the tip on the right.
        if -2.5 < u < 2.8 and abs(abs(v) - (2.8 - u)) < 1.3:
            return (255, 255, 255, 255)
        return body
    return pixel


def rocket(x, y):
    # The program's rocket, large, on a round sky.
    s = 48.0
    u = ((x - 6) + (s - 6 - y)) / math.sqrt(2)
    v = ((x - 6) - (s - 6 - y)) / math.sqrt(2)
    if 8 < u < 45 and abs(v) < 6.5 - max(0.0, u - 36) * 0.7:
        if 27 < u < 33 and abs(v) < 3.0:
            return (60, 150, 230, 255)
        light = int(245 - abs(v) * 8)
        return (light, light, light + 5 if light < 250 else 255, 255)
    if 9 < u < 19 and 6.5 <= abs(v) < 12 - (u - 9) * 0.5:
        return (210, 40, 40, 255)
    if 0 < u <= 8 and abs(v) < 4.5 - (8 - u) * 0.3:
        return (255, 170 - int((8 - u) * 10), 0, 255)
    d = math.hypot(x - 24, y - 24)
    if d < 23.5:
        t = y / 48
        return (int(20 + 30 * t), int(40 + 60 * t), int(110 + 80 * t), 255)
    return (0, 0, 0, 0)


def main(folder):
    out = Path(folder)
    (out / "PreviousPage.png").write_bytes(png(16, arrow(True)))
    (out / "NextPage.png").write_bytes(png(16, arrow(False)))
    (out / "About.png").write_bytes(png(48, rocket))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "controls" / "res")
