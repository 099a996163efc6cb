#!/usr/bin/env python3
"""Draws the program's PNG pictures (the page buttons' arrows, the schedule
button's clock, the history picture, the tool bar's pictures and the About
box's rocket) with 4x4 supersampled alpha. Run once; the .png files are
checked in."""
import math
import struct
import sys
import zlib
from pathlib import Path


def png(size, pixel, width=None):
    width = width or size
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        for x in range(width):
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

    header = struct.pack(">IIBBBBB", width, size, 8, 6, 0, 0, 0)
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


def schedule_clock(x, y):
    # A clock face with a green plus at its lower right: schedule this.
    u, v = x - 14.5, y - 14.5
    if abs(u) < 4 and abs(v) < 1.2 or abs(v) < 4 and abs(u) < 1.2:
        return (40, 150, 40, 255)
    if abs(u) < 5.2 and abs(v) < 2.4 or abs(v) < 5.2 and abs(u) < 2.4:
        return (255, 255, 255, 255)
    cx = cy = 8.0
    d = math.hypot(x - cx, y - cy)
    if d > 7.5:
        return (0, 0, 0, 0)
    if d > 6.3:
        return (30, 70, 150, 255)  # rim
    hx, hy = x - cx, y - cy
    if abs(hx) < 0.7 and -5 < hy < 0.5 or abs(hy) < 0.7 and -0.5 < hx < 3.5:
        return (20, 20, 20, 255)  # the hands at three o'clock
    return (250, 250, 245, 255)


def history_arrow(x, y):
    # A clock turned back (an arc with an arrow head) over a small drop-down
    # triangle: the searches made before.
    cx, cy = 7.0, 7.0
    d = math.hypot(x - cx, y - cy)
    angle = math.degrees(math.atan2(y - cy, x - cx))
    if 4.3 < d < 6.0 and not (-150 < angle < -95):
        return (40, 90, 170, 255)
    if 1.5 < x < 6.5 and 0.5 < y < 5.5 and (x - 1.5) + (y - 0.5) < 5.2 and y - 0.5 < 2.5 + (x - 1.5) * 0.4:
        return (40, 90, 170, 255)  # the arrow head at the arc's open end
    if abs(x - cx) < 0.7 and 3.5 < y < cy + 0.5 or abs(y - cy) < 0.7 and cx - 0.5 < x < 9.5:
        return (20, 20, 20, 255)
    if 13 <= y < 16 and abs(x - 8) < (16 - y) * 1.3:
        return (30, 30, 30, 255)
    return (0, 0, 0, 0)


# The tool bar's pictures, 16 by 16 each, side by side in one strip.
def line_distance(x, y, x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x1 - t * dx, y - y1 - t * dy)


def magnifier(x, y):
    if line_distance(x, y, 10, 10, 14.3, 14.3) < 1.3:
        return (120, 70, 30, 255)
    d = math.hypot(x - 6.5, y - 6.5)
    if 3.6 < d < 5.2:
        return (30, 60, 130, 255)
    if d <= 3.6:
        return (190, 225, 250, 255)
    return (0, 0, 0, 0)


def question(x, y):
    d = math.hypot(x - 8, y - 8)
    if d > 7.5:
        return (0, 0, 0, 0)
    ring = math.hypot(x - 8, y - 6)
    white = (255, 255, 255, 255)
    if 1.6 < ring < 3.1 and not (y > 6 and x < 8):
        return white
    if abs(x - 8) < 0.8 and 7.5 < y < 10.2:
        return white
    if math.hypot(x - 8, y - 12.2) < 1.0:
        return white
    return (40, 110, 210, 255)


def program_window(x, y):
    if not (1 < x < 15 and 2 < y < 14):
        return (0, 0, 0, 0)
    if x < 2 or x > 14 or y < 3 or y > 13:
        return (60, 60, 80, 255)
    if y < 5.5:
        return (40, 100, 200, 255)
    return (250, 250, 250, 255)


def document(x, y):
    if not (3 < x < 13 and 1 < y < 15) or (x - 9) > (y - 1):
        return (0, 0, 0, 0)
    if x < 4 or x > 12 or y < 2 or y > 14 or abs((x - 9) - (y - 1)) < 0.8:
        return (90, 90, 90, 255)
    if 5 <= x < 11 and any(r <= y < r + 1 for r in (5, 7, 9, 11)):
        return (120, 140, 170, 255)
    return (255, 255, 255, 255)


def gear(x, y):
    d = math.hypot(x - 8, y - 8)
    angle = math.atan2(y - 8, x - 8)
    outer = 5.2 + (1.8 if math.cos(8 * angle) > 0.2 else 0)
    if d < 2.0 or d > outer:
        return (0, 0, 0, 0)
    return (110, 120, 140, 255) if d > 4.4 else (150, 160, 180, 255)


def squares(x, y):
    for left, top, colour in ((7, 7, (240, 150, 40)), (4, 4, (60, 170, 70)), (1, 1, (50, 110, 210))):
        if left <= x < left + 8 and top <= y < top + 8:
            edge = x < left + 1 or x >= left + 7 or y < top + 1 or y >= top + 7
            return tuple(int(c * 0.6) for c in colour) + (255,) if edge else colour + (255,)
    return (0, 0, 0, 0)


def globe(x, y):
    d = math.hypot(x - 8, y - 8)
    if d > 7.2:
        return (0, 0, 0, 0)
    if d > 6.4 or abs(y - 8) < 0.4 or abs(x - 8) < 0.4 or abs(math.hypot((x - 8) * 2.2, y - 8) - 6.8) < 0.6:
        return (20, 90, 130, 255)
    if abs(abs(y - 8) - 3.6) < 0.35:
        return (20, 90, 130, 255)
    return (90, 190, 220, 255)


def pin(x, y):
    if math.hypot(x - 10.5, y - 5.5) < 3.3:
        return (210, 40, 40, 255)
    if line_distance(x, y, 5, 8, 9, 12) < 0.9:
        return (210, 40, 40, 255)
    if line_distance(x, y, 7.5, 8.5, 2, 14) < 0.6:
        return (90, 90, 90, 255)
    return (0, 0, 0, 0)


def wrench(x, y):
    # A spanner lying from bottom left to top right, its open jaw at the top.
    jaw = math.hypot(x - 11, y - 5)
    if jaw < 4.2 and line_distance(x, y, 11, 5, 15.5, 0.5) > 1.5:
        return (90, 100, 120, 255) if jaw > 3.2 else (160, 170, 190, 255)
    d = line_distance(x, y, 2.5, 13.5, 9, 7)
    if d < 1.9:
        return (90, 100, 120, 255) if d > 1.0 else (160, 170, 190, 255)
    return (0, 0, 0, 0)


TOOL_BAR = [magnifier, question, program_window, document, gear, squares, globe, pin, wrench]


def tool_strip(x, y):
    index = min(int(x // 16), len(TOOL_BAR) - 1)
    return TOOL_BAR[index](x - index * 16, y)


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
    (out / "ScheduleItem.png").write_bytes(png(18, schedule_clock))
    (out / "History.png").write_bytes(png(16, history_arrow))
    (out / "ToolBar.png").write_bytes(png(16, tool_strip, 16 * len(TOOL_BAR)))
    (out / "About.png").write_bytes(png(48, rocket))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "controls" / "res")
