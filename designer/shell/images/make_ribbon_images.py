#!/usr/bin/env python3
"""Draws the ribbon's image strips as XPM files: one strip of 16 x 16 and one of 32 x 32
pictures per image pair, each picture a tile in the pair's colour with a simple white
shape chosen by its place in the strip; and one 16 x 16 picture for each docked pane
(the transparent pixels are its mask). Run it again after changing the tables below."""
import math
import os

# pair (small resource, large resource) and the number of pictures in its strips
PAIRS = [
    (416, 417, 17), (418, 419, 3), (420, 421, 2), (422, 423, 4), (424, 425, 3), (426, 427, 6),
    (428, 429, 5), (430, 431, 2), (432, 433, 3), (436, 437, 6), (438, 439, 11), (440, 442, 12),
    (443, 443, 14), (474, 475, 5), (478, 479, 2), (482, 483, 2), (484, 485, 3), (486, 487, 4),
    (32843, 32844, 4),
]

# pane picture (colour bitmap number) and its shape: database, field list, field status
PANES = [(601, 7), (603, 9), (605, 12)]

COLOURS = ["#2f6db5", "#3c8d40", "#b5542f", "#7a4fb0", "#2b8c8c", "#a8862a", "#8c3c5e", "#4f6478"]


def inside(shape, x, y):
    """Whether the point (0..1 each way, y down) lies on the shape."""
    cx, cy = x - 0.5, y - 0.5
    r = math.hypot(cx, cy)
    shapes = [
        lambda: abs(cx) < 0.28 and abs(cy) < 0.28 and not (abs(cx) < 0.16 and abs(cy) < 0.16),  # frame
        lambda: 0.16 < r < 0.30,  # ring
        lambda: cy > -0.28 and cy < 0.22 and abs(cx) < (cy + 0.28) * 0.6,  # triangle
        lambda: abs(cx) < 0.07 or abs(cy) < 0.07 if abs(cx) < 0.3 and abs(cy) < 0.3 else False,  # plus
        lambda: (abs(cy) < 0.07 and -0.3 < cx < 0.1) or (0.0 < cx < 0.3 and abs(cy) < 0.3 - cx),  # arrow right
        lambda: (abs(cy) < 0.07 and -0.1 < cx < 0.3) or (-0.3 < cx < 0.0 and abs(cy) < 0.3 + cx),  # arrow left
        lambda: abs(cx) + abs(cy) < 0.3,  # diamond
        lambda: r < 0.26,  # disc
        lambda: abs(cy) < 0.3 and (abs(cx + 0.15) < 0.06 or abs(cx - 0.15) < 0.06),  # two bars
        lambda: abs(cx) < 0.3 and (abs(cy + 0.15) < 0.06 or abs(cy - 0.15) < 0.06),  # two lines
        lambda: abs(abs(cx) - abs(cy)) < 0.07 and abs(cx) < 0.28,  # cross
        lambda: abs(cx) < 0.3 and abs(cy) < 0.3 and ((int((cx + 0.3) / 0.2) + int((cy + 0.3) / 0.2)) % 2 == 0),  # grid
        lambda: abs(cy - 0.18) < 0.08 and abs(cx) < 0.3 or abs(cx) < 0.08 and -0.3 < cy < 0.18,  # T upside down
        lambda: (abs(cx) < 0.3 and abs(cy + 0.2) < 0.06) or (abs(cx) < 0.2 and abs(cy) < 0.06) or (abs(cx) < 0.1 and abs(cy - 0.2) < 0.06),  # steps
        lambda: 0.1 < r < 0.3 and cy < 0.05,  # arch
        lambda: abs(cx - cy) < 0.08 and abs(cx) < 0.3,  # slash
        lambda: abs(cx) < 0.3 and abs(cy) < 0.3 and abs(cx) > 0.18,  # brackets
    ]
    return shapes[shape % len(shapes)]()


def picture(size, colour_index, shape):
    rows = []
    corner = size / 6
    for py in range(size):
        row = ""
        for px in range(size):
            # rounded tile with a margin of one pixel
            x, y = px + 0.5, py + 0.5
            dx = max(corner + 1 - x, 0, x - (size - 1 - corner))
            dy = max(corner + 1 - y, 0, y - (size - 1 - corner))
            if x < 1 or y < 1 or x > size - 1 or y > size - 1 or math.hypot(dx, dy) > corner:
                row += " "
            elif inside(shape, x / size, y / size):
                row += "w"
            else:
                row += "c"
        rows.append(row)
    return rows


def strip(size, count, colour_index, first_shape):
    pictures = [picture(size, colour_index, first_shape + i) for i in range(count)]
    return ["".join(p[r] for p in pictures) for r in range(size)]


def write_xpm(path, name, rows, colour):
    with open(path, "w", encoding="ascii") as out:
        out.write("/* XPM */\nstatic const char *%s[] = {\n" % name)
        out.write('"%d %d 3 1",\n' % (len(rows[0]), len(rows)))
        out.write('"  c None",\n"c c %s",\n"w c #ffffff",\n' % colour)
        out.write(",\n".join('"%s"' % r for r in rows))
        out.write("\n};\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n, (small, large, count) in enumerate(PAIRS):
        colour = COLOURS[n % len(COLOURS)]
        write_xpm(os.path.join(here, "ribbon%d.xpm" % small), "ribbon%d" % small, strip(16, count, n, n), colour)
        if large != small:
            write_xpm(os.path.join(here, "ribbon%d.xpm" % large), "ribbon%d" % large, strip(32, count, n, n), colour)
    for n, (number, shape) in enumerate(PANES):
        write_xpm(os.path.join(here, "pane%d.xpm" % number), "pane%d" % number, picture(16, n, shape), COLOURS[(n + 3) % len(COLOURS)])


if __name__ == "__main__":
    main()
