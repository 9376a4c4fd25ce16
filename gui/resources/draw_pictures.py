#!/usr/bin/env python3
"""Draws the 16 x 16 pictures of ImgList1 (tool bar and menus) and ImgList2
(file types and status glyphs) as SVG files beside this script, and the
pictures.qrc that puts them into the program, and the program's icon for
the desktop menus (kelvash.svg, ImgList1's picture 17 drawn on a 48-pixel
grid; its small sizes come from picture 17 itself). One style for all: 1-pixel
slate outlines on half-pixel coordinates, flat fills, a 3 x 5 pixel font for
lettered documents. Run it again after changing a drawing; commit the SVGs.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

INK = "#4b5563"      # outlines
PAPER = "#ffffff"
FOLD = "#d7dee7"
BLUE = "#2f7fd1"
SKY = "#8cc8f2"
GREEN = "#37a35a"
LIME = "#8fd14f"
RED = "#d9443f"
ORANGE = "#ea922c"
YELLOW = "#f3c53a"
PURPLE = "#8a5cc2"
TEAL = "#199b9b"
GREY = "#9aa4af"
LIGHT = "#e6eaef"
BROWN = "#b7793f"

FONT = {
    "A": ["010", "101", "111", "101", "101"],
    "C": ["111", "100", "100", "100", "111"],
    "D": ["110", "101", "101", "101", "110"],
    "E": ["111", "100", "110", "100", "111"],
    "G": ["111", "100", "101", "101", "111"],
    "H": ["101", "101", "111", "101", "101"],
    "I": ["111", "010", "010", "010", "111"],
    "K": ["101", "101", "110", "101", "101"],
    "L": ["100", "100", "100", "100", "111"],
    "O": ["111", "101", "101", "101", "111"],
    "S": ["111", "100", "111", "001", "111"],
    "T": ["111", "010", "010", "010", "010"],
    "V": ["101", "101", "101", "101", "010"],
}


def svg(*parts, width=16, height=16):
    body = "\n  ".join(p for p in parts if p)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n  ' + body + "\n</svg>\n")


def rect(x, y, w, h, fill, stroke=None, rx=0):
    s = f' stroke="{stroke}"' if stroke else ""
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}"{r} fill="{fill}"{s}/>'


def path(d, fill="none", stroke=None, width=1, smooth=False, cap=None):
    s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
    c = f' stroke-linecap="{cap}" stroke-linejoin="round"' if cap else ""
    a = ' shape-rendering="geometricPrecision"' if smooth else ""
    return f'<path d="{d}" fill="{fill}"{s}{c}{a}/>'


def circle(cx, cy, r, fill, stroke=None, width=1):
    s = f' stroke="{stroke}" stroke-width="{width}"' if stroke else ""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"{s} '
            'shape-rendering="geometricPrecision"/>')


def text(word, x, y, fill, scale=1):
    """The word in the pixel font, top left at (x, y), each pixel scale wide."""
    out = []
    for i, ch in enumerate(word):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    out.append(rect(x + (i * 4 + col) * scale, y + row * scale, scale, scale, fill))
    return "".join(out)


def document(fill=PAPER):
    return (path("M2.5 0.5H10.5L13.5 3.5V15.5H2.5Z", fill, INK) +
            path("M10.5 0.5V3.5H13.5", FOLD, INK))


def lines(x0, x1, ys, colour=GREY):
    return "".join(rect(x0, y, x1 - x0, 1, colour) for y in ys)


def lettered(word, band):
    return svg(document(), lines(4, 12, [3, 5]), rect(0.5, 7.5, 14, 7, band, INK), text(word, 2, 8, PAPER))


def folder(body=YELLOW):
    return (path("M0.5 3.5H5.5L7 5H14.5V13.5H0.5Z", "#e9b22b", INK) +
            path("M0.5 6.5H14.5V13.5H0.5Z", body, INK))


def flag(colour):
    return svg(rect(2, 1, 1, 15, INK),
               path("M3.5 1.5H13.5L11 4.5L13.5 7.5H3.5Z", colour, INK))


def book(cover, mark):
    return svg(path("M2.5 1.5H12.5V14.5H2.5Z", cover, INK),
               '<rect x="4" y="2" width="1" height="12" fill="#000000" fill-opacity="0.25"/>',
               path("M12.5 1.5H13.5V14.5H12.5", PAPER, INK),
               mark)


def window(body):
    return (rect(0.5, 2.5, 15, 12, PAPER, INK) + rect(1, 3, 14, 3, BLUE) +
            rect(12, 4, 2, 1, PAPER) + body)


def gear(cx, cy, colour):
    teeth = "".join(
        f'<rect x="{cx - 1}" y="{cy - 6}" width="2" height="3" fill="{colour}" '
        f'transform="rotate({a} {cx} {cy})" shape-rendering="geometricPrecision"/>'
        for a in range(0, 360, 45))
    return teeth + circle(cx, cy, 3.6, colour) + circle(cx, cy, 1.4, PAPER)


def tick(colour, width=2):
    return path("M3 8.5L6.5 12L13 4.5", stroke=colour, width=width, smooth=True, cap="round")


def cross(colour, width=2, a=4, b=12):
    return path(f"M{a} {a}L{b} {b}M{b} {a}L{a} {b}", stroke=colour, width=width, smooth=True, cap="round")


def question(colour):
    return path("M6 6C6 3.8 10 3.8 10 6C10 7.6 8 7.6 8 9.5", stroke=colour, width=1.8,
                smooth=True, cap="round") + rect(7, 11, 2, 2, colour)


def landscape(x, y, w, h, sky=SKY, hill=GREEN, sun=YELLOW):
    return (rect(x + 0.5, y + 0.5, w - 1, h - 1, sky, INK) +
            path(f"M{x + 1} {y + h - 1}L{x + w * 0.4} {y + h * 0.45}L{x + w * 0.65} {y + h * 0.7}"
                 f"L{x + w * 0.8} {y + h * 0.55}L{x + w - 1} {y + h - 1}Z", hill, smooth=True) +
            circle(x + w * 0.75, y + h * 0.3, 1.3, sun))


# ImgList2: file types and status glyphs, by index.
IMG2 = {
    0: svg(document(), landscape(4, 5, 8, 8)),
    1: lettered("CGI", PURPLE),
    2: svg(window(gear(8, 10, GREY))),
    3: lettered("DAT", GREY),
    4: svg(folder()),
    5: svg(document(), circle(6, 7, 2, RED), rect(8, 9, 4, 4, BLUE),
           path("M4 14L6.5 10L9 14Z", GREEN, smooth=True)),
    6: svg(document(), circle(8, 9.5, 4, SKY, BLUE),
           path("M4 9.5H12M8 5.5C6 8 6 11 8 13.5M8 5.5C10 8 10 11 8 13.5", stroke=BLUE,
                smooth=True)),
    7: svg(document(), rect(3.5, 5.5, 9, 8, PAPER, INK),
           landscape(4, 6, 8, 7, sky="#f6c48a", hill=ORANGE, sun=RED)),
    8: lettered("LOG", TEAL),
    9: svg(path("M0.5 3.5C3 2.5 6 2.5 8 4V14C6 12.5 3 12.5 0.5 13.5Z", PAPER, INK, smooth=True),
           path("M15.5 3.5C13 2.5 10 2.5 8 4V14C10 12.5 13 12.5 15.5 13.5Z", PAPER, INK, smooth=True),
           lines(2, 6, [6, 8, 10]), lines(10, 14, [6, 8, 10])),
    10: svg(rect(2.5, 2.5, 10, 13, "#fff7c9", INK), rect(3, 3, 9, 2, YELLOW),
            lines(4, 11, [7, 9, 11, 13], "#c9b46a"), rect(3, 1, 1, 3, INK), rect(6, 1, 1, 3, INK),
            rect(9, 1, 1, 3, INK),
            path("M9.5 13.5L15 8L16 9L10.5 14.5L9 15Z", ORANGE, INK, smooth=True)),
    11: book(BLUE, rect(7.5, 4, 2, 2, PAPER) + rect(7.5, 7, 2, 5, PAPER)),
    12: svg(window(rect(2, 7, 12, 7, LIGHT) + rect(3, 8, 4, 1, GREY) + rect(3, 10, 6, 1, GREY))),
    13: svg(document(), lines(4, 12, [5, 7, 9, 11, 13])),
    14: svg(document(), question(BLUE)),
    15: lettered("ICO", ORANGE),
    16: flag(GREEN),
    17: flag(RED),
    18: svg(path("M1.5 5.5L8 2.5L14.5 5.5V12.5L8 15.5L1.5 12.5Z", "#d9a066", INK),
            path("M1.5 5.5L8 8.5L14.5 5.5M8 8.5V15.5", stroke=INK),
            path("M4.5 4L11 7V9.5", stroke="#8a5a2b")),
    19: svg(document(), rect(0.5, 4.5, 7, 7, BLUE, INK),
            path("M2 6.5L3 10L4 7.5L5 10L6 6.5", stroke=PAPER, smooth=True),
            lines(9, 12, [6, 8, 10]), lines(4, 12, [13])),
    20: svg(document(), rect(4.5, 5.5, 8, 8, PAPER, GREEN),
            path("M4.5 8.5H12.5M4.5 11H12.5M7.5 5.5V13.5M10 5.5V13.5", stroke=GREEN)),
    21: svg(document(), rect(4.5, 5.5, 8, 8, PAPER, TEAL), rect(5, 6, 7, 2, TEAL),
            path("M4.5 10.5H12.5M8.5 5.5V13.5", stroke=TEAL)),
    22: svg(folder(), rect(6, 2, 4, 13, GREY), rect(6.5, 2.5, 3, 12, "#c3cad2", INK),
            rect(7, 7, 2, 3, INK)),
    23: book(PURPLE, path("M6.5 5.5C6.5 3.8 10 3.8 10 5.5C10 6.8 8.3 6.8 8.3 8.5", stroke=PAPER,
                          width=1.6, smooth=True, cap="round") + rect(7.5, 10, 2, 2, PAPER)),
    24: svg(rect(1.5, 1.5, 13, 13, LIGHT, GREY, rx=1), tick(GREY)),
    25: svg(rect(1.5, 1.5, 13, 13, RED, "#a3231f", rx=1), cross(PAPER)),
}

# ImgList1: tool bar, menus and buttons, by index.
IMG1 = {
    0: svg(rect(1.5, 1.5, 11, 13, PAPER, INK), lines(3, 11, [4, 6, 8, 10]),
           circle(12, 12, 3.5, RED, "#a3231f"), cross(PAPER, 1.4, 10.5, 13.5)),
    1: svg(rect(2.5, 1.5, 8, 13, "#c98a4b", INK), circle(8.5, 8.5, 0.8, YELLOW),
           path("M9 8H15M12.5 5.5L15 8L12.5 10.5", stroke=GREEN, width=2, smooth=True, cap="round")),
    2: svg(path("M0.5 3.5H5.5L7 5H13.5V13.5H0.5Z", "#e9b22b", INK),
           rect(4.5, 1.5, 7, 8, PAPER, INK), lines(6, 10, [4, 6]),
           path("M0.5 13.5L2.5 7.5H15.5L13.5 13.5Z", YELLOW, INK, smooth=True)),
    3: svg(path("M0.5 3.5H5.5L7 5H13.5V13.5H0.5Z", ORANGE, INK),
           rect(4.5, 1.5, 7, 8, PAPER, INK), lines(6, 10, [4, 6], BLUE),
           path("M0.5 13.5L2.5 7.5H15.5L13.5 13.5Z", "#ffd75e", INK, smooth=True)),
    4: svg(rect(2.5, 2.5, 11, 13, "#c98a4b", INK, rx=1), rect(4.5, 4.5, 7, 9, PAPER, INK),
           rect(5.5, 1.5, 5, 3, GREY, INK), lines(6, 10, [7, 9, 11])),
    5: svg(landscape(0, 2, 16, 12)),
    6: svg(gear(8, 8, GREY), circle(8, 8, 3.6, "none", INK, 0.6)),
    7: svg(cross(RED, 3, 3.5, 12.5)),
    8: svg(document(), lines(4, 9, [4, 6]), circle(8, 10, 3, SKY, INK, 1.2),
           path("M10.2 12.2L14 16", stroke=INK, width=2, smooth=True, cap="round")),
    9: svg(circle(8, 8, 7, BLUE, "#1f5f9f"), rect(7, 3, 2, 2, PAPER), rect(7, 6, 2, 7, PAPER)),
    10: svg(document(), text("A", 6, 6, BLUE), lines(4, 12, [12])),
    11: svg(path("M1.5 1.5H12.5L14.5 3.5V14.5H1.5Z", BLUE, "#1f5f9f"), rect(4, 2, 7, 5, PAPER),
            rect(8, 3, 2, 3, BLUE), rect(3.5, 9.5, 9, 5, LIGHT, "#1f5f9f")),
    12: svg(rect(1.5, 1.5, 13, 13, PAPER, INK, rx=1), tick(GREEN)),
    13: svg(rect(1.5, 1.5, 13, 13, PAPER, INK, rx=1)),
    14: svg(rect(0.5, 1.5, 7, 10, PAPER, INK), rect(8.5, 4.5, 7, 10, PAPER, INK),
            lines(2, 6, [4, 6, 8]), lines(10, 14, [7, 9, 11]),
            path("M5 13.5H8M6.5 12V15", stroke=BLUE)),
    15: svg(rect(0.5, 1.5, 10, 13, PAPER, INK), tick(GREEN, 1.5),
            path("M9 10.5H15M12.5 8L15 10.5L12.5 13", stroke=BLUE, width=2, smooth=True, cap="round")),
    16: svg(path("M5.5 1.5H10.5L9.5 6L12.5 9.5H3.5L6.5 6Z", RED, "#a3231f"),
            path("M8 9.5V15.5", stroke=INK, width=1.5)),
    17: svg(rect(0.5, 0.5, 15, 15, TEAL, "#0f6f6f", rx=3),
            path("M6 3V13M10 3V13M3 6H13M3 10H13", stroke=PAPER, width=1.6)),
}

# The program's icon for the menus and the desktop: picture 17 on a 48-pixel
# grid, outlines and strokes three times as wide.
PROGRAM_ICON = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">\n'
    f'  <rect x="2" y="2" width="44" height="44" rx="9" fill="{TEAL}" stroke="#0f6f6f" stroke-width="2.5"/>\n'
    f'  <path d="M18 9V39M30 9V39M9 18H39M9 30H39" fill="none" stroke="{PAPER}" stroke-width="4.8"/>\n'
    '</svg>\n')


def about_picture():
    """The About box's 93 x 213 picture: the program's mark and name over
    three documents with their digests, and the tick of a match."""
    parts = [rect(0.5, 0.5, 92, 212, TEAL, "#0f6f6f", rx=6),
             rect(4, 4, 85, 205, "#1fa8a8", rx=4),
             path("M36 14V62M57 14V62M22 28H71M22 48H71", stroke=PAPER, width=6),
             text("KELVASH", 19, 72, PAPER, scale=2)]
    bars = [(BLUE, SKY), (ORANGE, YELLOW), (PURPLE, "#c3a6e6")]
    for i, (dark, light) in enumerate(bars):
        y = 92 + i * 31
        parts += [path(f"M12.5 {y + 0.5}H26.5L31.5 {y + 5.5}V{y + 25.5}H12.5Z", PAPER, INK),
                  path(f"M26.5 {y + 0.5}V{y + 5.5}H31.5", FOLD, INK),
                  lines(15, 28, [y + 9, y + 13, y + 17, y + 21])]
        for j, width in enumerate((38, 30, 34)):
            parts.append(rect(38, y + 4 + j * 7, width if j != 1 else width, 4, dark if j % 2 == 0 else light))
    parts += [circle(46.5, 191.5, 12, GREEN, PAPER, 2),
              path("M40 191.5L45 196.5L53.5 186.5", stroke=PAPER, width=3, smooth=True, cap="round")]
    return svg(*parts, width=93, height=213)


def main():
    names = []
    for prefix, table, count in (("imglist1", IMG1, 18), ("imglist2", IMG2, 26)):
        assert sorted(table) == list(range(count)), prefix
        for i in range(count):
            name = f"{prefix}_{i:02d}.svg"
            with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
                f.write(table[i])
            names.append(name)
    with open(os.path.join(HERE, "about.svg"), "w", encoding="utf-8") as f:
        f.write(about_picture())
    names.append("about.svg")
    with open(os.path.join(HERE, "pictures.qrc"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/pictures">\n')
        for name in names:
            f.write(f"  <file>{name}</file>\n")
        f.write("</qresource>\n</RCC>\n")
    with open(os.path.join(HERE, "kelvash.svg"), "w", encoding="utf-8") as f:
        f.write(PROGRAM_ICON)


if __name__ == "__main__":
    main()
