#!/usr/bin/env python3
"""Draws the glyphs of the main window's picture buttons: the six quick
actions (16 by 16) and the media buttons (24 by 24), as 24-bit BMP files on
yellow, which the buttons take as their transparent colour (the bottom-left
pixel). Edges are hard: a blend with yellow would show as a fringe on any
other background. Run once; the .bmp files are checked in."""
import math
import struct
import sys
from pathlib import Path

KEY = (255, 255, 0)


def bmp(size, pixel):
    stride = (size * 3 + 3) & ~3
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        line = bytearray()
        for x in range(size):
            r, g, b = pixel(x + 0.5, y + 0.5) or KEY
            line += bytes((b, g, r))
        rows.append(bytes(line) + b"\0" * (stride - size * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def in_box(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def monitor(screen):
    """A monitor on its foot; screen(x, y) colours the glass."""
    def pixel(x, y):
        if in_box(x, y, 1, 2, 15, 12):
            if in_box(x, y, 2, 3, 14, 11):
                return screen(x, y)
            return (60, 60, 70)
        if in_box(x, y, 6, 12, 10, 14) or in_box(x, y, 4, 14, 12, 15):
            return (90, 90, 100)
        return None
    return pixel


def show_desktop(x, y):
    def screen(x, y):
        if in_box(x, y, 3, 4, 9, 8):  # a small window left on the desktop
            return (240, 240, 240) if y >= 5 else (40, 80, 180)
        return shade((60, 140, 220), 1.1 - y / 30)
    return monitor(screen)(x, y)


def lock(x, y):
    cx = 8.0
    d = math.hypot(x - cx, y - 7)
    if 3.0 <= d <= 4.6 and y < 7.5:  # the shackle
        return (120, 120, 130)
    if in_box(x, y, 3, 7, 13, 15):
        if in_box(x, y, 7, 9, 9, 13):  # the key hole
            return (60, 40, 0)
        return shade((230, 180, 40), 1.1 - (y - 7) / 20)
    return None


def monitor_off(x, y):
    def screen(x, y):
        # A crescent moon on the dark glass.
        if math.hypot(x - 8, y - 7) < 3.2 and math.hypot(x - 9.5, y - 6) >= 2.6:
            return (250, 230, 120)
        return (20, 25, 45)
    return monitor(screen)(x, y)


def power_ring(colour):
    def pixel(x, y):
        d = math.hypot(x - 8, y - 8.5)
        angle = math.degrees(math.atan2(x - 8, -(y - 8.5)))  # 0 straight up
        if 4.2 <= d <= 6.4 and abs(angle) > 35:
            return colour
        if in_box(x, y, 7, 1, 9, 9):
            return colour
        return None
    return pixel


def stand_by_computer(x, y):
    # A moon over the power sign's ring.
    if math.hypot(x - 8, y - 8) < 6.5 and math.hypot(x - 10.5, y - 6) >= 5.0:
        return (70, 90, 200)
    return None


def restart(x, y):
    d = math.hypot(x - 8, y - 8.5)
    angle = math.degrees(math.atan2(y - 8.5, x - 8))
    if 4.0 <= d <= 6.2 and not (-95 < angle < -40):
        return (30, 150, 60)
    # The arrow head at the top end of the gap, pointing the way round.
    if 8 <= x < 12.5 and abs(y - 3.4) <= (12.5 - x) * 0.7:
        return (30, 150, 60)
    return None


def pause(x, y):
    if in_box(x, y, 6, 5, 10, 19) or in_box(x, y, 14, 5, 18, 19):
        return shade((40, 90, 170), 1.15 - (y - 5) / 30)
    return None


def play(x, y):
    if 7 <= x < 19 and abs(y - 12) <= (19 - x) * 0.58:
        return shade((40, 150, 60), 1.15 - (y - 5) / 30)
    return None


def stop(x, y):
    if in_box(x, y, 6, 6, 18, 18):
        return shade((190, 40, 40), 1.15 - (y - 6) / 30)
    return None


def speaker(sign):
    def pixel(x, y):
        body = (60, 60, 70)
        if in_box(x, y, 3, 9, 7, 15):
            return body
        if 7 <= x < 12 and abs(y - 12) <= 3 + (x - 7) * 1.1:
            return body
        if in_box(x, y, 14, 11, 21, 13):
            return (40, 90, 170)
        if sign == "+" and in_box(x, y, 16.5, 8.5, 18.5, 15.5):
            return (40, 90, 170)
        return None
    return pixel


def main(folder):
    out = Path(folder)
    glyphs16 = {
        "ShowDesktop": show_desktop,
        "Lock": lock,
        "MonitorOff": monitor_off,
        "StandBy": stand_by_computer,
        "TurnOff": power_ring((200, 40, 40)),
        "Restart": restart,
    }
    for name, pixel in glyphs16.items():
        (out / (name + ".bmp")).write_bytes(bmp(16, pixel))
    glyphs24 = {"Pause": pause, "Play": play, "Stop": stop, "VolumeDown": speaker("-"), "VolumeUp": speaker("+")}
    for name, pixel in glyphs24.items():
        (out / (name + ".bmp")).write_bytes(bmp(24, pixel))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "shell" / "res")
