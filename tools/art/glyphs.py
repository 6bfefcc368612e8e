"""Stroke glyphs (digits and a few signs) drawn as paths, since the rasteriser has no fonts.

Each glyph lives in a cell 50 wide and 80 tall (top left at 0, 0) and is drawn as a round-capped
stroke: a dark wide stroke under a light narrow one gives the outlined look of the interface text.
"""

from svg import OUT, path, num

CELL_W, CELL_H = 50.0, 80.0

DIGITS = {
    "0": "M 25 0 C 6 0 0 20 0 40 C 0 60 6 80 25 80 C 44 80 50 60 50 40 C 50 20 44 0 25 0 Z",
    "1": "M 10 16 L 30 0 L 30 80",
    "2": "M 3 16 C 6 5 15 0 26 0 C 40 0 49 9 49 22 C 49 40 28 54 2 80 L 50 80",
    "3": "M 4 9 C 10 3 18 0 26 0 C 40 0 48 8 48 20 C 48 32 38 38 24 38 C 40 38 50 46 50 58 "
         "C 50 72 40 80 24 80 C 16 80 8 77 2 71",
    "4": "M 36 80 L 36 0 L 0 55 L 50 55",
    "5": "M 46 0 L 8 0 L 4 36 C 11 32 18 30 26 30 C 40 30 50 40 50 54 C 50 70 40 80 24 80 "
         "C 14 80 6 76 2 70",
    "6": "M 44 5 C 38 1 32 0 26 0 C 10 0 1 18 1 44 C 1 68 10 80 25 80 C 40 80 49 70 49 56 "
         "C 49 42 40 33 26 33 C 14 33 5 40 1 50",
    "7": "M 0 0 L 50 0 L 17 80",
    "8": "M 25 38 C 12 38 4 31 4 19 C 4 7 13 0 25 0 C 37 0 46 7 46 19 C 46 31 38 38 25 38 "
         "C 10 38 0 47 0 59 C 0 72 11 80 25 80 C 39 80 50 72 50 59 C 50 47 40 38 25 38 Z",
    "9": "M 6 75 C 12 79 18 80 24 80 C 40 80 49 62 49 36 C 49 12 40 0 25 0 C 10 0 1 10 1 24 "
         "C 1 38 10 47 24 47 C 36 47 45 40 49 30",
}

QUESTION = "M 2 20 C 2 8 12 0 25 0 C 39 0 48 9 48 21 C 48 36 26 40 26 56 L 26 60"


def _move(d, dx, dy, s):
    """Scales path data made of absolute M/L/C/Z commands by s and moves it by (dx, dy)."""
    out = []
    tokens = d.replace(",", " ").split()
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t in "MLCZ":
            out.append(t)
            i += 1
            continue
        x, y = float(tokens[i]), float(tokens[i + 1])
        out.append("%s %s" % (num(dx + x * s), num(dy + y * s)))
        i += 2
    return " ".join(out)


def text_width(s, height, gap=0.28):
    """Width of a string of glyphs drawn with cell height `height`."""
    scale = height / CELL_H
    return len(s) * CELL_W * scale + (len(s) - 1) * gap * CELL_W * scale


def glyph_strokes(s, cx, cy, height, stroke, outline, colour="#ffffff", gap=0.28):
    """Elements drawing the string s of digits centred on (cx, cy), cell height `height`.

    `stroke` is the light stroke width and `outline` the dark rim on each side, in user units.
    """
    scale = height / CELL_H
    width = text_width(s, height, gap)
    x = cx - width / 2
    y = cy - height / 2
    under, over = [], []
    for ch in s:
        d = _move(DIGITS[ch], x, y, scale)
        under.append(path(d, fill="none", stroke=OUT, stroke_width=stroke + 2 * outline,
                          stroke_linecap="round", stroke_linejoin="round"))
        over.append(path(d, fill="none", stroke=colour, stroke_width=stroke,
                         stroke_linecap="round", stroke_linejoin="round"))
        x += (CELL_W + gap * CELL_W) * scale
    return under + over
