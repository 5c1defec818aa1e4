#!/usr/bin/env python3
"""Draws the printer dialogs' button pictures (designer/labeldialogs/pictures) as PNG files.

Plain shapes on a transparent ground, drawn 4x over and averaged down; run it again after a
change and commit the pictures it writes."""
import math
import os
import struct
import sys
import zlib

SCALE = 4


class Canvas:
    def __init__(self, size, ground=(0, 0, 0, 0)):
        self.size = size
        self.n = size * SCALE
        self.px = [list(ground) for _ in range(self.n * self.n)]

    def _put(self, x, y, colour):
        if 0 <= x < self.n and 0 <= y < self.n:
            self.px[y * self.n + x] = list(colour)

    def fill(self, inside, colour):
        """Fills every fine pixel whose centre (in picture units) `inside` accepts."""
        for y in range(self.n):
            for x in range(self.n):
                if inside((x + 0.5) / SCALE, (y + 0.5) / SCALE):
                    self._put(x, y, colour)

    def rect(self, x0, y0, x1, y1, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, colour)

    def frame(self, x0, y0, x1, y1, width, colour):
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1 and not (
            x0 + width <= x < x1 - width and y0 + width <= y < y1 - width), colour)

    def circle(self, cx, cy, r, colour):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def ring(self, cx, cy, r, width, colour):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour)

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
        self.fill(inside, colour)

    def polygon(self, points, colour):
        def inside(x, y):
            hit = False
            j = len(points) - 1
            for i, (xi, yi) in enumerate(points):
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
                j = i
            return hit
        self.fill(inside, colour)

    def png(self):
        rows = []
        for y in range(self.size):
            row = bytearray([0])
            for x in range(self.size):
                acc = [0, 0, 0, 0]
                for sy in range(SCALE):
                    for sx in range(SCALE):
                        p = self.px[(y * SCALE + sy) * self.n + x * SCALE + sx]
                        a = p[3]
                        acc[0] += p[0] * a
                        acc[1] += p[1] * a
                        acc[2] += p[2] * a
                        acc[3] += a
                alpha = acc[3] / (SCALE * SCALE)
                if acc[3]:
                    row += bytes([round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(alpha)])
                else:
                    row += bytes([0, 0, 0, 0])
            rows.append(bytes(row))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
                chunk(b"IEND", b""))


INK = (60, 60, 60, 255)
PAPER = (250, 250, 250, 255)
GREEN = (30, 150, 50, 255)
RED = (200, 30, 30, 255)
BLUE = (30, 90, 190, 255)
YELLOW = (230, 180, 30, 255)
GREY = (140, 140, 140, 255)


def printer(c, s=24):
    k = s / 24
    c.rect(6 * k, 3 * k, 18 * k, 9 * k, PAPER)
    c.frame(6 * k, 3 * k, 18 * k, 9 * k, 1 * k, INK)
    c.rect(2 * k, 8 * k, 22 * k, 17 * k, GREY)
    c.frame(2 * k, 8 * k, 22 * k, 17 * k, 1 * k, INK)
    c.rect(6 * k, 14 * k, 18 * k, 21 * k, PAPER)
    c.frame(6 * k, 14 * k, 18 * k, 21 * k, 1 * k, INK)


def badge_plus(c):
    c.circle(18, 18, 6, GREEN)
    c.line(18, 14.5, 18, 21.5, 2, PAPER)
    c.line(14.5, 18, 21.5, 18, 2, PAPER)


def badge_cross(c, x=18, y=18, r=6):
    c.circle(x, y, r, RED)
    c.line(x - r * 0.5, y - r * 0.5, x + r * 0.5, y + r * 0.5, 2, PAPER)
    c.line(x - r * 0.5, y + r * 0.5, x + r * 0.5, y - r * 0.5, 2, PAPER)


def pencil(c):
    c.line(12, 22, 21, 13, 4, YELLOW)
    c.polygon([(10.5, 23.5), (11, 20), (14, 23)], INK)


def information(c):
    c.circle(12, 12, 10.5, BLUE)
    c.circle(12, 6.5, 1.8, PAPER)
    c.rect(10.3, 10, 13.7, 18.5, PAPER)


def sheet(c):
    c.rect(4, 2, 18, 22, PAPER)
    c.frame(4, 2, 18, 22, 1, INK)
    for y in (7, 11, 15):
        c.line(7, y, 15, y, 1.2, GREY)


def check(c, colour=GREEN):
    c.line(5, 13, 10, 18, 3, colour)
    c.line(10, 18, 20, 6, 3, colour)


def arrow(c, up):
    tip, base = (4, 13) if up else (20, 11)
    c.polygon([(12, tip), (21, base), (3, base)], BLUE)
    c.rect(8.5, 12 if up else 3, 15.5, 21 if up else 12, BLUE)


def sliders(c):
    for x, knob in ((6, 8), (12, 16), (18, 11)):
        c.line(x, 3, x, 21, 1.5, INK)
        c.rect(x - 3, knob - 2, x + 3, knob + 2, BLUE)


def main(folder):
    pictures = {}

    def make(name, *steps, size=24):
        c = Canvas(size)
        for step in steps:
            step(c)
        pictures[name] = c

    make("newprinter.png", printer, badge_plus)
    make("editprinter.png", printer, pencil)
    make("deleteprinter.png", printer, lambda c: badge_cross(c))
    make("information.png", information)
    make("printerlist.png", sheet, lambda c: c.rect(2, 5, 4, 7, INK), lambda c: c.rect(2, 9, 4, 11, INK),
         lambda c: c.rect(2, 13, 4, 15, INK))
    make("savedefaults.png", sheet, lambda c: c.circle(17, 17, 6, GREEN), lambda c: c.line(17, 13, 17, 20, 2, PAPER),
         lambda c: c.polygon([(13.5, 17), (20.5, 17), (17, 21.5)], PAPER))
    make("usedefaults.png", sheet, lambda c: check(c))
    make("defaultsoff.png", sheet, lambda c: c.ring(17, 17, 6, 2, GREY), lambda c: c.line(13, 21, 21, 13, 2, GREY))
    make("deletedefaults.png", sheet, lambda c: badge_cross(c))
    make("defaultsettings.png", sliders)
    make("moveup.png", lambda c: arrow(c, True))
    make("movedown.png", lambda c: arrow(c, False))
    # the set-up page's picture: pure red stands for the ground the page replaces
    page = Canvas(64, (255, 0, 0, 255))
    printer(page, 64)
    page.rect(24, 42, 40, 46, INK)
    pictures["printersetup.png"] = page

    os.makedirs(folder, exist_ok=True)
    for name, canvas in pictures.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "designer",
                                                             "labeldialogs", "pictures"))
