#!/usr/bin/env python3
"""Draws the program's icons and logos as PNG files beside this script.

Every picture is made of simple shapes, supersampled for smooth edges.
Run it again after changing a shape; the PNG files are committed.
"""
import math
import os
import struct
import zlib

SS = 4  # subsamples per pixel along each axis


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, inside, color, box=None):
        """Blends color over every pixel by the share of its subsamples inside."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        r, g, b = [c / 255.0 for c in color[:3]]
        a = color[3] / 255.0 if len(color) > 3 else 1.0
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                cov = a * hits / (SS * SS)
                d = self.px[py * self.w + px]
                out_a = cov + d[3] * (1 - cov)
                for i, c in enumerate((r, g, b)):
                    d[i] = (c * cov + d[i] * d[3] * (1 - cov)) / out_a if out_a else 0
                d[3] = out_a

    def save(self, path):
        flat = []
        for r, g, b, a in self.px:
            flat += [round(r * 255), round(g * 255), round(b * 255), round(a * 255)]
        png(path, self.w, self.h, flat)


# Shapes: each returns an inside test of (x, y).
def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=None, a1=None):
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        if a0 is None:
            return True
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return (a - a0) % 360 <= (a1 - a0) % 360
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def segment(xa, ya, xb, yb, width):
    def inside(x, y):
        dx, dy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
        return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


BLUE = (30, 90, 170)
DARK = (40, 50, 70)
GREEN = (40, 150, 70)
RED = (200, 40, 40)
ORANGE = (230, 130, 20)
WHITE = (255, 255, 255)
GREY = (120, 125, 135)


def icon_state(c):
    c.paint(ring(16, 16, 12, 14.5), BLUE)
    c.paint(polyline([(4, 17), (10, 17), (13, 9), (17, 24), (20, 13), (22, 17), (28, 17)], 2.4), GREEN)


def icon_settings(c):
    def gear(x, y):
        r = math.hypot(x - 16, y - 16)
        a = math.degrees(math.atan2(y - 16, x - 16)) % 45
        return r <= 10 or (r <= 14.5 and (a < 11 or a > 34))
    c.paint(minus(gear, disc(16, 16, 4.5)), DARK)


def icon_diag(c):
    c.paint(ring(13, 13, 7, 10), BLUE)
    c.paint(disc(13, 13, 7), (170, 200, 240))
    c.paint(segment(20, 20, 28, 28, 4.5), DARK)


def icon_about(c):
    c.paint(disc(16, 16, 14), BLUE)
    c.paint(disc(16, 9, 2.3), WHITE)
    c.paint(rounded(14, 13, 18, 25, 1.5), WHITE)


def icon_update(c):
    c.paint(ring(16, 16, 8, 12, 60, 330), GREEN)
    c.paint(polygon([(18.5, 2.5), (26.5, 6.5), (18.5, 12.5)]), GREEN)


def icon_upload(c):
    c.paint(polyline([(5, 20), (5, 27), (27, 27), (27, 20)], 3), DARK)
    c.paint(rect(14, 3, 18, 14), BLUE)
    c.paint(polygon([(8, 13), (24, 13), (16, 22)]), BLUE)


def icon_save(c):
    c.paint(polygon([(4, 4), (24, 4), (28, 8), (28, 28), (4, 28)]), BLUE)
    c.paint(rect(9, 4, 21, 11), (200, 215, 235))
    c.paint(rect(17, 5.5, 19.5, 9.5), BLUE)
    c.paint(rect(8, 16, 24, 26), WHITE)
    c.paint(rect(10, 19, 22, 20), GREY)
    c.paint(rect(10, 22, 22, 23), GREY)


def icon_connect(c):
    c.paint(rect(9, 4, 11.5, 11), DARK)
    c.paint(rect(20.5, 4, 23, 11), DARK)
    c.paint(rounded(6, 10, 26, 20, 3), ORANGE)
    c.paint(polygon([(11, 20), (21, 20), (18, 24), (14, 24)]), ORANGE)
    c.paint(segment(16, 24, 16, 30, 3), DARK)


# 5 x 7 capitals for the logos, one string per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
}


def text(c, word, x0, y0, cell, color):
    for i, ch in enumerate(word):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    x = x0 + (i * 6 + col) * cell
                    y = y0 + row * cell
                    c.paint(rounded(x, y, x + cell, y + cell, cell * 0.2), color,
                            (x - 1, y - 1, x + cell + 1, y + cell + 1))


def logo(word, w, h, color, bar):
    c = Canvas(w, h)
    cell = min((w - 8) / (len(word) * 6 - 1), (h - 14) / 7)
    width = (len(word) * 6 - 1) * cell
    text(c, word, (w - width) / 2, 4, cell, color)
    if bar:
        c.paint(rounded((w - width) / 2, h - 7, (w + width) / 2, h - 3, 2), bar)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "state.png": icon_state, "settings.png": icon_settings, "diag.png": icon_diag,
        "about.png": icon_about, "update.png": icon_update, "upload.png": icon_upload,
        "save.png": icon_save, "connect.png": icon_connect,
    }
    for name, draw in icons.items():
        c = Canvas(32, 32)
        draw(c)
        c.save(os.path.join(here, name))
    logo("KELM", 230, 80, BLUE, RED).save(os.path.join(here, "Kelm_logo.png"))
    logo("HALVECOR", 230, 100, DARK, GREY).save(os.path.join(here, "Halvecor_logo.png"))
    logo("DUMEK", 230, 120, GREY, None).save(os.path.join(here, "Dumek.png"))


if __name__ == "__main__":
    main()
