#!/usr/bin/env python3
"""Draws the program's small icons and writes them as .ico files (32-bit
BGRA with an AND mask). Run once; the .ico files are checked in."""
import math
import struct
import sys
from pathlib import Path


def ico(size, pixel):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        for x in range(size):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows.append(struct.pack("BBBB", b, g, r, a))
    xor = b"".join(rows)
    mask_row = ((size + 31) // 32) * 4
    and_mask = bytes(mask_row * size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), 22) + image


def rocket(pressed):
    def pixel(x, y):
        s = 16.0
        # Coordinates along the rocket's axis, which runs from lower left to upper right.
        u = ((x - 2) + (s - 2 - y)) / math.sqrt(2)  # along
        v = ((x - 2) - (s - 2 - y)) / math.sqrt(2)  # across
        shade = 0.75 if pressed else 1.0
        if 2.5 < u < 15 and abs(v) < 2.2 - max(0.0, u - 12) * 0.7:
            if 9 < u < 11 and abs(v) < 1.0:
                return (int(60 * shade), int(150 * shade), int(230 * shade), 255)  # window
            return (int(235 * shade), int(235 * shade), int(240 * shade), 255)  # body
        if 3 < u < 6.5 and 2.2 <= abs(v) < 4.0 - (u - 3) * 0.5:
            return (int(210 * shade), int(40 * shade), int(40 * shade), 255)  # fins
        if 0 < u <= 2.5 and abs(v) < 1.6:
            return (255, int(170 * shade), 0, 255)  # flame
        return (0, 0, 0, 0)
    return pixel


def task(x, y):
    # A gear: a ring with eight teeth round a hole.
    cx = cy = 16.0
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    angle = math.atan2(dy, dx)
    outer = 12.5 if math.cos(angle * 8) > 0.3 else 10.0
    if 5.0 < r < outer:
        light = int(110 + 60 * (1 - r / 13))
        return (light, light + 20, light + 60, 255)
    return (0, 0, 0, 0)


def main(folder):
    out = Path(folder)
    (out / "Rocket_16.ico").write_bytes(ico(16, rocket(False)))
    (out / "Rocket_16_down.ico").write_bytes(ico(16, rocket(True)))
    (out / "TASK_32.ico").write_bytes(ico(32, task))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "shell" / "res")
