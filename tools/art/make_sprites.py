#!/usr/bin/env python3
"""Writes every sprite of Glimmerfield as SVG under assets/sprites, and assets/sprites/CATALOGUE.md.

Usage: python3 tools/art/make_sprites.py [--preview DIR]

Scale: 256 view-box units are one world unit (one field). Every world sprite and every part is
drawn centred on its object's position, so the view-box centre is the pivot; the catalogue says
where the foot (ground contact) lies. Interface sprites use one view-box unit per reference pixel
of the 1080 x 1920 portrait layout. With --preview, assembled characters and a mock level are
written to DIR for checking (they are not game assets).
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svg import (OUT, Svg, back, circle, clip_convex, ellipse, group, line, num,
                 outline, path, poly_d, polygon, polyline, rect, shaded, shaded_ellipse,
                 smooth_d, star_points, blob_points)
from glyphs import glyph_strokes
import end_art
from settings_art import make_settings_art
import enemy_art
from goal_art import make_goal_art

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SPRITES = os.path.join(ROOT, "assets", "sprites")

CATALOGUE = []   # rows: section, file, what, view box, size, pivot/foot, used by
ITEMS = {}       # file -> (w, h, items) for the previews
ITEMS_MOCK = []  # items of the mock level, reused by the phone preview

# Outline widths in view-box units: about 4 % of a field for objects, less for small details.
SW_BIG = 9.0
SW_MID = 7.0
SW_SMALL = 5.0
SHADOW = dict(fill=OUT, fill_opacity=0.2)


def save(rel, svg, section, what, pivot, used, size=None):
    full = os.path.join(SPRITES, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(svg.text())
    if size is None:
        size = "%s x %s" % (units(svg.w), units(svg.h)) if section in WORLD_SECTIONS \
            else "%s x %s px" % (num(svg.w), num(svg.h))
    CATALOGUE.append((section, rel, what, "%s x %s" % (num(svg.w), num(svg.h)), size, pivot, used))
    ITEMS[rel] = (svg.w, svg.h, list(svg.items))


def units(v):
    """View-box length as world units, up to three decimals."""
    return ("%.3f" % (v / 256.0)).rstrip("0").rstrip(".")


WORLD_SECTIONS = {"Fields", "Obstacles", "Decorative objects", "Pick-ups and projectile",
                  "Effects", "Hero", "Enemy", "Dog"}


def shade_of(hex_colour, k):
    """Colour darkened (k < 1) or lightened (k > 1) by a factor."""
    h = hex_colour.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) for i in (0, 2, 4))
    if k <= 1:
        r, g, b = (int(c * k) for c in (r, g, b))
    else:
        t = k - 1
        r, g, b = (int(c + (255 - c) * t) for c in (r, g, b))
    return "#%02x%02x%02x" % (r, g, b)


# ----------------------------------------------------------------------------------------------
# Palette
# ----------------------------------------------------------------------------------------------

GRASS = ["#8fd35f", "#86cb58", "#95d866"]
GRASS_DARK = "#74b94a"
GRASS_LIGHT = "#a6e27a"

ROCK, ROCK_S = "#b8a994", "#948571"
SAND, SAND_S = "#cdb48e", "#a98f6a"
WOOD, WOOD_S, WOOD_D = "#c98b4f", "#a56b37", "#83522a"
HAY, HAY_S, HAY_L = "#e9c25f", "#c99f40", "#f3d584"
BARK, BARK_S, CUT, RING = "#9c6638", "#7a4b27", "#e9c38e", "#c4965c"
CLAY, CLAY_S, CLAY_BAND = "#d9774a", "#b3583a", "#f3d6ab"
LEAF, LEAF_S, LEAF_D = "#e8962f", "#c7741d", "#a65e14"
TRUNK, TRUNK_S = "#95603a", "#744627"
BUSH, BUSH_S, BUSH_D = "#b5ad46", "#8e8830", "#6b661d"

RAINBOW = ["#ff4d4d", "#ff9b2f", "#ffe23b", "#4cd45a", "#35a8ff", "#4b5fe0", "#a35ce6"]
BONE, BONE_S = "#f7f1df", "#d9cfb0"
HEART, HEART_S = "#ef3b53", "#c8283f"
ENEMY, ENEMY_S, ENEMY_L = "#b354e6", "#8b39bd", "#d598f4"
SPIT, SPIT_S = "#de6cf7", "#b144d3"
WHITE = "#ffffff"


# ----------------------------------------------------------------------------------------------
# Fields
# ----------------------------------------------------------------------------------------------

def tuft(x, y, s, colour):
    """Three short grass blades as one stroke, no outline (terrain texture)."""
    d = "M %s %s L %s %s M %s %s L %s %s M %s %s L %s %s" % (
        num(x - 6 * s), num(y), num(x - 9 * s), num(y - 11 * s),
        num(x), num(y), num(x), num(y - 14 * s),
        num(x + 6 * s), num(y), num(x + 9 * s), num(y - 11 * s))
    return path(d, fill="none", stroke=colour, stroke_width=4.5 * s, stroke_linecap="round")


def make_fields():
    layouts = [
        [(62, 78, 1.0), (178, 60, 0.9), (120, 150, 1.1), (200, 196, 0.9), (54, 206, 0.8)],
        [(86, 64, 0.9), (196, 116, 1.0), (48, 140, 1.0), (150, 208, 1.1)],
        [(70, 96, 1.0), (190, 80, 0.8), (132, 190, 1.0)],
    ]
    for i, (colour, spots) in enumerate(zip(GRASS, layouts)):
        name = "abc"[i]
        svg = Svg(256, 256, "Grass field %s: fills the whole field, no outline; tiles edge to edge." % name)
        svg.add(rect(0, 0, 256, 256, fill=colour))
        for x, y, s in spots:
            svg.add(tuft(x, y, s, GRASS_DARK))
        for x, y, s in spots[::2]:
            svg.add(tuft(x + 22, y + 30, s * 0.7, GRASS_LIGHT))
        if i == 2:
            # A few round clover leaves, so this variant can break up the checkerboard.
            for cx, cy in [(96, 128), (170, 150)]:
                for a in (0, 120, 240):
                    r = math.radians(a - 90)
                    svg.add(circle(cx + 7 * math.cos(r), cy + 7 * math.sin(r), 7, fill=GRASS_DARK))
        save("world/grass_%s.svg" % name, svg, "Fields",
             "grass field, variant %s (%s)" % (name, colour),
             "centre = field centre",
             "field template `feld` sprite; alternate a/b in a checkerboard, c now and then")


# ----------------------------------------------------------------------------------------------
# Obstacles: 256 x 384 view box, foot (ground contact) at the centre (128, 192)
# ----------------------------------------------------------------------------------------------

def ground_shadow(rx, ry=None, cy=196):
    return ellipse(128, cy, rx, ry or rx * 0.24, **SHADOW)


def obstacle_tree():
    svg = Svg(256, 512, "Obstacle: big autumn tree. Foot at the view-box centre (128, 256).")
    svg.add(ellipse(128, 262, 72, 18, **SHADOW))
    trunk = "M 102 266 C 112 254 116 226 116 150 L 140 150 C 140 226 144 254 156 266 " \
            "C 140 271 118 271 102 266 Z"
    svg.add(shaded(trunk, TRUNK, TRUNK_S, SW_BIG, (128, 210), k=0.8, size=(54, 118)))
    svg.add(path("M 130 262 L 130 236 M 120 228 L 122 206", **outline(4)))
    lobes = [(128, 98, 72), (70, 130, 50), (186, 130, 50), (96, 66, 46), (162, 62, 46),
             (128, 150, 54)]
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, **back(SW_BIG)))
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, fill=LEAF_S))
    for cx, cy, r in lobes:
        svg.add(circle(cx - r * 0.13, cy - r * 0.17, r * 0.8, fill=LEAF))
    for x, y in [(78, 122), (150, 52), (176, 118), (108, 146), (120, 86), (90, 62)]:
        svg.add(path("M %s %s q 10 -10 20 0" % (num(x), num(y)), fill="none", stroke=LEAF_D,
                     stroke_width=5, stroke_linecap="round"))
    return svg


def obstacle_crate():
    svg = Svg(256, 384, "Obstacle: wooden crate. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(84, 18, 204))
    top = [(62, 96), (78, 70), (194, 70), (194, 96)]
    front = [(62, 96), (194, 96), (194, 206), (62, 206)]
    side = [(194, 96), (194, 70), (210, 88), (210, 192), (194, 206)]
    svg.add(path(poly_d(top + [(210, 88), (210, 192), (194, 206), (62, 206)]), **back(SW_BIG)))
    svg.add(polygon(front, fill=WOOD))
    svg.add(polygon(top, fill=shade_of(WOOD, 1.22)))
    svg.add(polygon(side, fill=WOOD_S))
    for y in (132, 168):
        svg.add(line(66, y, 190, y, stroke=WOOD_D, stroke_width=4))
    svg.add(path("M 72 196 L 184 106", fill="none", stroke=WOOD_D, stroke_width=14,
                 stroke_linecap="round"))
    svg.add(path("M 72 196 L 184 106", fill="none", stroke=shade_of(WOOD, 1.15), stroke_width=8,
                 stroke_linecap="round"))
    svg.add(rect(62, 96, 132, 110, **outline(5)))
    svg.add(path(poly_d(top), **outline(4)))
    for x, y in [(72, 106), (184, 106), (72, 196), (184, 196)]:
        svg.add(circle(x, y, 4, fill=WOOD_D))
    return svg


def obstacle_hay():
    svg = Svg(256, 384, "Obstacle: round hay bale. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(96, 20, 202))
    body = "M 58 112 L 176 112 A 36 50 0 0 1 176 212 L 58 212 A 22 50 0 0 1 58 112 Z"
    svg.add(path(body, **back(SW_BIG)))
    svg.add(path(body, fill=HAY_S))
    svg.add(path("M 58 112 L 176 112 L 176 188 L 58 188 A 22 38 0 0 1 58 112 Z", fill=HAY))
    svg.add(shaded_ellipse(176, 162, 36, 50, HAY_L, HAY, 5, k=0.88))
    svg.add(path("M 176 140 C 194 140 198 166 184 174 C 170 182 160 164 170 154 "
                 "C 178 148 186 156 180 162", fill="none", stroke=HAY_S, stroke_width=5,
                 stroke_linecap="round"))
    for x in (88, 140):
        svg.add(line(x, 114, x, 210, stroke="#b07a2e", stroke_width=7))
    for x, y in [(70, 132), (110, 146), (154, 128), (74, 176), (120, 186), (160, 170)]:
        svg.add(line(x, y, x + 14, y - 3, stroke=HAY_S, stroke_width=4, stroke_linecap="round"))
    return svg


def obstacle_stump():
    svg = Svg(256, 384, "Obstacle: tree stump. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(82, 18, 202))
    body = "M 72 132 L 72 184 C 58 196 50 202 46 206 C 70 206 84 200 96 196 C 110 204 146 204 " \
           "160 196 C 172 200 186 206 210 206 C 206 202 198 196 184 184 L 184 132 Z"
    svg.add(shaded(body, BARK, BARK_S, SW_BIG, (128, 168), k=0.86, size=(140, 74)))
    for x in (92, 118, 150, 170):
        svg.add(line(x, 150, x + 2, 184, stroke=BARK_S, stroke_width=4, stroke_linecap="round"))
    svg.add(ellipse(128, 132, 56, 22, **back(SW_MID)))
    svg.add(ellipse(128, 132, 56, 22, fill=CUT))
    svg.add(ellipse(128, 132, 36, 13, fill="none", stroke=RING, stroke_width=4))
    svg.add(ellipse(128, 132, 16, 6, fill="none", stroke=RING, stroke_width=4))
    return svg


def obstacle_boulder():
    svg = Svg(256, 384, "Obstacle: boulder. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(96, 20, 200))
    p = [(40, 192), (34, 152), (56, 110), (100, 84), (152, 84), (196, 106), (222, 150),
         (218, 194), (172, 206), (90, 206)]
    d = smooth_d(p)
    svg.add(shaded(d, ROCK, ROCK_S, SW_BIG, (128, 148), k=0.84, size=(190, 122)))
    svg.add(path("M 150 98 L 140 124 L 156 140", fill="none", stroke=ROCK_S, stroke_width=5,
                 stroke_linecap="round", stroke_linejoin="round"))
    svg.add(path("M 70 170 L 92 160", fill="none", stroke=ROCK_S, stroke_width=5,
                 stroke_linecap="round"))
    svg.add(ellipse(92, 116, 18, 9, fill=shade_of(ROCK, 1.25), transform="rotate(-25 92 116)"))
    return svg


def obstacle_stones():
    svg = Svg(256, 384, "Obstacle: heap of stones. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(96, 20, 202))
    rocks = [
        (146, 140, 56, 46, SAND, SAND_S),
        (84, 172, 44, 32, ROCK, ROCK_S),
        (178, 184, 32, 22, ROCK, ROCK_S),
    ]
    for cx, cy, rx, ry, c, s in rocks:
        pts_ = [(cx + rx * math.cos(a) * (1 - 0.08 * math.sin(3 * a)),
                 cy + ry * math.sin(a) * (1 - 0.06 * math.cos(2 * a)))
                for a in [2 * math.pi * i / 10 for i in range(10)]]
        svg.add(shaded(smooth_d(pts_), c, s, SW_BIG, (cx, cy), k=0.82, size=(2 * rx, 2 * ry)))
    svg.add(path("M 150 110 L 158 128", fill="none", stroke=SAND_S, stroke_width=5,
                 stroke_linecap="round"))
    return svg


def obstacle_bush():
    svg = Svg(256, 384, "Obstacle: dry thorn bush. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(100, 20, 200))
    lobes = [(76, 166, 44), (122, 128, 52), (176, 152, 46), (128, 178, 42), (196, 184, 26),
             (56, 190, 22)]
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, **back(SW_BIG)))
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, fill=BUSH_S))
    for cx, cy, r in lobes:
        svg.add(circle(cx - r * 0.12, cy - r * 0.16, r * 0.8, fill=BUSH))
    for x, y, a in [(100, 120, -30), (140, 150, 20), (80, 170, 10), (178, 140, -20),
                    (128, 184, 0)]:
        svg.add(path("M %s %s l 14 -6 M %s %s l -4 14" % (num(x), num(y), num(x), num(y)),
                     fill="none", stroke=BUSH_D, stroke_width=4.5, stroke_linecap="round",
                     transform="rotate(%d %s %s)" % (a, num(x), num(y))))
    return svg


def obstacle_pot():
    svg = Svg(256, 384, "Obstacle: clay pot. Foot at the view-box centre (128, 192).")
    svg.add(ground_shadow(70, 17, 202))
    body = "M 104 92 L 152 92 L 150 108 C 190 118 198 150 190 176 C 184 196 166 204 128 204 " \
           "C 90 204 72 196 66 176 C 58 150 66 118 106 108 Z"
    svg.add(path("M 76 128 C 54 124 54 158 74 160", fill="none", stroke=OUT, stroke_width=20,
                 stroke_linecap="round"))
    svg.add(path("M 180 128 C 202 124 202 158 182 160", fill="none", stroke=OUT, stroke_width=20,
                 stroke_linecap="round"))
    svg.add(path("M 76 128 C 54 124 54 158 74 160", fill="none", stroke=CLAY_S, stroke_width=8,
                 stroke_linecap="round"))
    svg.add(path("M 180 128 C 202 124 202 158 182 160", fill="none", stroke=CLAY_S,
                 stroke_width=8, stroke_linecap="round"))
    svg.add(shaded(body, CLAY, CLAY_S, SW_BIG, (128, 150), k=0.86, size=(130, 110)))
    zig = [(74, 150)] + [(80 + 12 * i, 142 if i % 2 == 0 else 156) for i in range(9)] + [(184, 148)]
    svg.add(polyline(zig, fill="none", stroke=CLAY_BAND, stroke_width=6, stroke_linejoin="round",
                     stroke_linecap="round"))
    svg.add(ellipse(128, 92, 32, 11, **back(SW_MID)))
    svg.add(ellipse(128, 92, 32, 11, fill=shade_of(CLAY, 1.15)))
    svg.add(ellipse(128, 92, 20, 6, fill="#5a2a1a"))
    return svg


OBSTACLES = [
    ("tree", obstacle_tree, "big autumn tree (the rare one, 11 in 101)"),
    ("crate", obstacle_crate, "wooden crate"),
    ("haybale", obstacle_hay, "round hay bale"),
    ("stump", obstacle_stump, "tree stump"),
    ("boulder", obstacle_boulder, "boulder (common)"),
    ("stones", obstacle_stones, "heap of stones (common)"),
    ("bush", obstacle_bush, "dry thorn bush (common)"),
    ("pot", obstacle_pot, "clay pot"),
]


def make_obstacles():
    for i, (name, fn, what) in enumerate(OBSTACLES):
        save("world/obstacle_%d_%s.svg" % (i, name), fn(), "Obstacles", what,
             "centre = foot = field centre (%s)" % ("128, 256" if name == "tree" else "128, 192"),
             "`obstaclestoSpawn`[%d] (obstacle template sprite)" % i)


# ----------------------------------------------------------------------------------------------
# Decorative objects: 256 x 256, foot at the centre; flat and small, they stand on walkable fields
# ----------------------------------------------------------------------------------------------

STEM = "#4f9a3a"


def flower(cx, cy, petal, centre, r, n=6):
    items = []
    for i in range(n):
        a = 360.0 * i / n
        items.append(ellipse(cx, cy - r * 0.9, r * 0.5, r * 0.85, **back(SW_SMALL),
                             transform="rotate(%s %s %s)" % (num(a), num(cx), num(cy))))
    for i in range(n):
        a = 360.0 * i / n
        items.append(ellipse(cx, cy - r * 0.9, r * 0.5, r * 0.85, fill=petal,
                             transform="rotate(%s %s %s)" % (num(a), num(cx), num(cy))))
    items.append(circle(cx, cy, r * 0.55, fill=centre, stroke=OUT, stroke_width=SW_SMALL * 0.8))
    return items


def leaf(x, y, ang, length, colour):
    d = "M 0 0 C %s %s %s %s 0 %s C %s %s %s %s 0 0 Z" % (
        num(length * 0.45), num(-length * 0.3), num(length * 0.4), num(-length * 0.8),
        num(-length), num(-length * 0.4), num(-length * 0.8), num(-length * 0.45),
        num(-length * 0.3))
    t = "translate(%s %s) rotate(%s)" % (num(x), num(y), num(ang))
    return [path(d, **back(SW_SMALL), transform=t), path(d, fill=colour, transform=t)]


def decor_daisies():
    svg = Svg(256, 256, "Decoration: daisies. Foot at the centre (128, 128).")
    svg.add(ellipse(128, 146, 62, 12, **SHADOW))
    for x, y, a in [(92, 142, -50), (170, 146, 50), (128, 146, 0)]:
        svg.add(leaf(x, y, a, 36, STEM))
    for cx, cy, r in [(98, 112, 20), (158, 104, 22), (128, 136, 17)]:
        svg.add(flower(cx, cy, WHITE, "#ffd23a", r))
    return svg


def decor_buttercups():
    svg = Svg(256, 256, "Decoration: buttercups. Foot at the centre (128, 128).")
    svg.add(ellipse(128, 146, 56, 11, **SHADOW))
    stems = [(104, 146, 98, 98), (132, 148, 138, 84), (160, 146, 166, 106)]
    for x1, y1, x2, y2 in stems:
        svg.add(line(x1, y1, x2, y2, stroke=OUT, stroke_width=10, stroke_linecap="round"))
        svg.add(line(x1, y1, x2, y2, stroke=STEM, stroke_width=4.5, stroke_linecap="round"))
    svg.add(leaf(118, 148, -60, 30, STEM), leaf(146, 148, 60, 30, STEM))
    for _, _, x, y in stems:
        cup = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
            num(x - 16), num(y - 8), num(x - 16), num(y + 10), num(x + 16), num(y + 10),
            num(x + 16), num(y - 8), num(x + 8), num(y - 2), num(x - 8), num(y - 2),
            num(x - 16), num(y - 8))
        svg.add(path(cup, **back(SW_SMALL)), path(cup, fill="#ffd43b"))
        svg.add(path("M %s %s L %s %s" % (num(x), num(y - 1), num(x), num(y + 5)),
                     fill="none", stroke="#e8a814", stroke_width=3, stroke_linecap="round"))
    return svg


def decor_tuft():
    svg = Svg(256, 256, "Decoration: tall grass tuft. Foot at the centre (128, 128).")
    svg.add(ellipse(128, 144, 54, 11, **SHADOW))
    blades = [(-38, -40, "#5da844"), (-18, -66, "#6fbb50"), (4, -78, "#5da844"),
              (24, -60, "#6fbb50"), (40, -34, "#5da844"), (-2, -48, "#7fcb5c")]
    for dx, h, c in blades:
        x0 = 128 + dx * 0.5
        d = "M %s 144 Q %s %s %s %s Q %s %s %s 144 Z" % (
            num(x0 - 9), num(x0 + dx * 0.3 - 6), num(144 + h * 0.5), num(128 + dx), num(144 + h),
            num(x0 + dx * 0.3 + 6), num(144 + h * 0.5), num(x0 + 9))
        svg.add(path(d, **back(SW_SMALL)))
    for dx, h, c in blades:
        x0 = 128 + dx * 0.5
        d = "M %s 144 Q %s %s %s %s Q %s %s %s 144 Z" % (
            num(x0 - 9), num(x0 + dx * 0.3 - 6), num(144 + h * 0.5), num(128 + dx), num(144 + h),
            num(x0 + dx * 0.3 + 6), num(144 + h * 0.5), num(x0 + 9))
        svg.add(path(d, fill=c))
    return svg


def decor_pebbles():
    svg = Svg(256, 256, "Decoration: flat pebbles. Foot at the centre (128, 128).")
    for cx, cy, rx, ry, c in [(96, 128, 24, 14, "#d9cbb3"), (146, 118, 18, 11, "#bfb3a1"),
                              (160, 146, 26, 14, "#cbbd9f"), (116, 154, 14, 9, "#bfb3a1")]:
        svg.add(ellipse(cx + 3, cy + 5, rx, ry * 0.8, **SHADOW))
        svg.add(shaded_ellipse(cx, cy, rx, ry, c, shade_of(c, 0.82), SW_SMALL, k=0.8))
    return svg


def decor_mushrooms():
    svg = Svg(256, 256, "Decoration: two brown mushrooms. Foot at the centre (128, 128).")
    svg.add(ellipse(128, 146, 58, 11, **SHADOW))
    for cx, base, h, r in [(104, 146, 44, 34), (160, 148, 30, 24)]:
        stem = "M %s %s L %s %s C %s %s %s %s %s %s L %s %s Z" % (
            num(cx - r * 0.3), num(base - h * 0.5), num(cx - r * 0.35), num(base),
            num(cx - r * 0.2), num(base + 4), num(cx + r * 0.2), num(base + 4),
            num(cx + r * 0.35), num(base), num(cx + r * 0.3), num(base - h * 0.5))
        svg.add(path(stem, **back(SW_SMALL)), path(stem, fill="#f4e9cf"))
        cap = "M %s %s C %s %s %s %s %s %s Z" % (
            num(cx - r), num(base - h * 0.45), num(cx - r), num(base - h * 1.5),
            num(cx + r), num(base - h * 1.5), num(cx + r), num(base - h * 0.45))
        svg.add(path(cap, **back(SW_SMALL)), path(cap, fill="#b9773f"))
        svg.add(ellipse(cx - r * 0.35, base - h * 0.95, r * 0.2, r * 0.13, fill="#f1dcb8"))
        svg.add(ellipse(cx + r * 0.3, base - h * 0.75, r * 0.14, r * 0.1, fill="#f1dcb8"))
    return svg


def decor_clover():
    svg = Svg(256, 256, "Decoration: clover patch with a clover flower. Foot at the centre (128, 128).")
    svg.add(ellipse(128, 144, 60, 11, **SHADOW))
    leaves = []
    for cx, cy in [(96, 130), (154, 138), (126, 112)]:
        for a in (0, 120, 240):
            r = math.radians(a - 90)
            leaves.append((cx + 10 * math.cos(r), cy + 10 * math.sin(r), 11))
    for x, y, r in leaves:
        svg.add(circle(x, y, r, **back(SW_SMALL)))
    for x, y, r in leaves:
        svg.add(circle(x, y, r, fill="#5fb04a"))
    for x, y, r in leaves:
        svg.add(circle(x - 2, y - 2, r * 0.5, fill="#74c45a"))
    svg.add(line(170, 124, 172, 100, stroke=OUT, stroke_width=9, stroke_linecap="round"))
    svg.add(line(170, 124, 172, 100, stroke=STEM, stroke_width=4, stroke_linecap="round"))
    for a in range(0, 360, 45):
        r = math.radians(a)
        svg.add(circle(172 + 9 * math.cos(r), 92 + 9 * math.sin(r), 7, **back(SW_SMALL * 0.8)))
    for a in range(0, 360, 45):
        r = math.radians(a)
        svg.add(circle(172 + 9 * math.cos(r), 92 + 9 * math.sin(r), 7, fill="#f6c7dc"))
    svg.add(circle(172, 92, 7, fill="#fbe3ee"))
    return svg


DECORATIONS = [
    ("daisies", decor_daisies, "white daisies"),
    ("buttercups", decor_buttercups, "yellow buttercups"),
    ("tuft", decor_tuft, "tall grass tuft"),
    ("pebbles", decor_pebbles, "flat pebbles"),
    ("mushrooms", decor_mushrooms, "two brown mushrooms"),
    ("clover", decor_clover, "clover patch with a pale flower"),
]


def make_decorations():
    for i, (name, fn, what) in enumerate(DECORATIONS):
        svg = fn()
        # Drawn a little small; scaled up about the foot so they read at phone size.
        svg.items = [group(svg.items, transform="translate(128 128) scale(1.2) translate(-128 -128)")]
        save("world/decor_%s.svg" % name, svg, "Decorative objects", what,
             "centre = foot = field centre", "`objsToSpawn`[%d] (decorative object sprite)" % i)


# ----------------------------------------------------------------------------------------------
# Pick-ups, projectile, effects
# ----------------------------------------------------------------------------------------------

def sparkle(cx, cy, r, colour=WHITE, sw=SW_SMALL):
    p = star_points(cx, cy, r, r * 0.32, 4)
    return [polygon(p, **back(sw)), polygon(p, fill=colour)]


def heart_d(cx, cy, s):
    """Heart path centred near (cx, cy), about 200 * s wide."""
    def P(x, y):
        return "%s %s" % (num(cx + (x - 128) * s), num(cy + (y - 128) * s))
    return ("M %s C %s %s %s C %s %s %s C %s %s %s C %s %s %s C %s %s %s C %s %s %s Z" % (
        P(128, 214), P(60, 168), P(28, 132), P(28, 94), P(28, 60), P(52, 38), P(82, 38),
        P(104, 38), P(120, 52), P(128, 70), P(136, 52), P(152, 38), P(174, 38), P(204, 38),
        P(228, 60), P(228, 94), P(228, 132), P(196, 168), P(128, 214)))


def heart_items(cx, cy, s, sw, fill=HEART, shade=HEART_S, highlight=True):
    d = heart_d(cx, cy, s)
    items = shaded(d, fill, shade, sw, (cx, cy - 8 * s), k=0.84, size=(200 * s, 176 * s))
    if highlight:
        items.append(ellipse(cx - 48 * s, cy - 44 * s, 22 * s, 14 * s, fill=WHITE,
                             transform="rotate(-35 %s %s)" % (num(cx - 48 * s), num(cy - 44 * s))))
    return items


def glass_items(cx, cy, s, sw):
    """The rainbow glass: a faceted crystal banded in all seven rainbow colours."""
    def P(x, y):
        return (cx + x * s, cy + y * s)
    hexa = [P(0, -76), P(50, -34), P(50, 28), P(0, 78), P(-50, 28), P(-50, -34)]
    items = [path(poly_d(hexa), **back(sw))]
    # Diagonal bands: the crystal clipped between parallel lines a*x + b*y = c.
    a, b = 0.5, 1.0
    vals = [a * x + b * y for x, y in hexa]
    lo, hi = min(vals), max(vals)
    step = (hi - lo) / 7
    for i, colour in enumerate(RAINBOW):
        band = clip_convex(hexa, a, b, lo + step * (i + 1) + 0.01)
        band = clip_convex(band, -a, -b, -(lo + step * i) + 0.01)
        if len(band) >= 3:
            items.append(polygon(band, fill=colour))
    # Facets: lighter left faces, darker right faces, one step each.
    left = [P(0, -76), P(-50, -34), P(-50, 28), P(0, 78), P(-18, 26), P(-18, -30)]
    items.append(polygon(left, fill=WHITE, fill_opacity=0.28))
    right = [P(0, -76), P(50, -34), P(50, 28), P(0, 78), P(18, 26), P(18, -30)]
    items.append(polygon(right, fill=OUT, fill_opacity=0.16))
    items.append(path(poly_d([P(-18, -30), P(18, -30), P(18, 26), P(-18, 26)]) + " " +
                      poly_d([P(-50, -34), P(-18, -30)], False) + " " +
                      poly_d([P(50, -34), P(18, -30)], False) + " " +
                      poly_d([P(-50, 28), P(-18, 26)], False) + " " +
                      poly_d([P(50, 28), P(18, 26)], False) + " " +
                      poly_d([P(0, -76), P(-18, -30)], False) + " " +
                      poly_d([P(0, -76), P(18, -30)], False) + " " +
                      poly_d([P(0, 78), P(-18, 26)], False) + " " +
                      poly_d([P(0, 78), P(18, 26)], False),
                      fill="none", stroke=WHITE, stroke_opacity=0.7, stroke_width=2.5 * s,
                      stroke_linejoin="round"))
    items.append(polygon([P(-40, -30), P(-26, -44), P(-26, 10), P(-40, 20)], fill=WHITE,
                         fill_opacity=0.85))
    items.append(path(poly_d(hexa), fill="none", stroke=OUT, stroke_width=sw * 0.6,
                      stroke_linejoin="round"))
    return items


def bone_items(cx, cy, length, thick, ang, sw):
    """A cartoon bone centred on (cx, cy), `length` end to end, rotated by ang degrees."""
    half = length / 2 - thick * 0.55
    r = thick * 0.62
    t = "rotate(%s %s %s)" % (num(ang), num(cx), num(cy))
    knobs = [(cx - half, cy - thick * 0.5), (cx - half, cy + thick * 0.5),
             (cx + half, cy - thick * 0.5), (cx + half, cy + thick * 0.5)]
    items = [rect(cx - half, cy - thick / 2, 2 * half, thick, **back(sw), transform=t)]
    items += [circle(x, y, r, **back(sw), transform=t) for x, y in knobs]
    items += [circle(x, y, r, fill=BONE_S, transform=t) for x, y in knobs]
    items.append(rect(cx - half, cy - thick / 2, 2 * half, thick, fill=BONE_S, transform=t))
    items += [circle(x - r * 0.12, y - r * 0.18, r * 0.78, fill=BONE, transform=t) for x, y in knobs]
    items.append(rect(cx - half, cy - thick / 2, 2 * half, thick * 0.62, fill=BONE, transform=t))
    return items


def make_pickups():
    svg = Svg(256, 256, "Rainbow glass: crystal centre at the view-box centre (128, 128).")
    svg.add(glass_items(128, 128, 1.0, SW_MID))
    svg.add(sparkle(186, 58, 18))
    svg.add(sparkle(70, 194, 11))
    save("world/glass.svg", svg, "Pick-ups and projectile", "rainbow glass (crystal in all rainbow colours)",
         "centre = crystal centre; put child 0 at (0, 0.35) above the root so it hovers over "
         "world/shadow.svg (size 0.45 x 0.22) at the foot; bob it by about 0.05", "`itemToSpawn` template, sprite on child 0")

    svg = Svg(256, 256, "Bone lying on the ground; centre (128, 128) = foot.")
    svg.add(ellipse(128, 150, 80, 14, **SHADOW))
    svg.add(bone_items(128, 128, 178, 34, -18, SW_MID))
    svg.add(sparkle(200, 78, 14))
    save("world/bone.svg", svg, "Pick-ups and projectile", "bone to carry to the dog (off-white)",
         "centre = foot = field centre", "bone template dropped by the game manager (`OnPlayerCollectingBone`)")

    svg = Svg(128, 128, "Enemy spit glob; centre (64, 64).")
    svg.add(circle(94, 88, 8, **back(SW_SMALL)), circle(94, 88, 8, fill=SPIT_S))
    svg.add(circle(30, 96, 6, **back(SW_SMALL)), circle(30, 96, 6, fill=SPIT_S))
    glob = smooth_d(blob_points(62, 60, 36, 34, 5, 0.08))
    svg.add(shaded(glob, SPIT, SPIT_S, SW_MID, (62, 60), k=0.82, size=(72, 68)))
    svg.add(ellipse(50, 46, 11, 7, fill=WHITE, transform="rotate(-30 50 46)"))
    save("world/spit.svg", svg, "Pick-ups and projectile", "enemy spit projectile (violet glob)",
         "centre", "spit template (`Spit`), its one sprite")

    svg = Svg(256, 128, "Soft contact shadow; centre (128, 64).")
    svg.add(ellipse(128, 64, 96, 30, fill=OUT, fill_opacity=0.22))
    save("world/shadow.svg", svg, "Pick-ups and projectile", "soft contact shadow for actors and the hovering glass",
         "centre = foot", "under the hero, enemies, the dog and the glass (lowest sorting order of the actor)")


def make_effects():
    svg = Svg(256, 256, "Puff of smoke; centre (128, 128). Scale up and fade out in about 0.5 s.")
    lobes = [(128, 96, 46), (84, 124, 40), (172, 124, 42), (106, 162, 42), (154, 164, 40),
             (128, 136, 48)]
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, **back(SW_BIG)))
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, fill="#cfd7e1"))
    for cx, cy, r in lobes:
        svg.add(circle(cx - r * 0.15, cy - r * 0.18, r * 0.8, fill="#f4f7fa"))
    svg.add(circle(54, 70, 14, **back(SW_MID)), circle(54, 70, 14, fill="#f4f7fa"))
    svg.add(circle(206, 196, 11, **back(SW_MID)), circle(206, 196, 11, fill="#f4f7fa"))
    save("world/fx_puff.svg", svg, "Effects", "puff of smoke (strike kill, hero vanishing)", "centre",
         "`puff` templates of `StrikeArea` and `UserInterface`")

    svg = Svg(256, 256, "Sword flash; centre (128, 128). Pop in, spin a little, fade in under 1 s.")
    big = star_points(128, 128, 120, 42, 8, rot=-90)
    svg.add(polygon(big, **back(SW_MID)), polygon(big, fill="#ffd83d"))
    inner = star_points(128, 128, 70, 30, 8, rot=-67.5)
    svg.add(polygon(inner, fill="#fff3a6"))
    svg.add(circle(128, 128, 26, fill=WHITE))
    svg.add(sparkle(40, 46, 16), sparkle(218, 214, 14), sparkle(212, 50, 10))
    save("world/fx_sword_flash.svg", svg, "Effects", "sword flash when the last glass is taken", "centre",
         "`SwordAchievedEffect` of `OnPlayerEntry`, spawned at the hand")

    svg = Svg(256, 256, "Heart; centre (128, 128). Rise, grow and fade in about 1.5 s.")
    svg.add(heart_items(128, 128, 1.0, SW_BIG))
    svg.add(sparkle(218, 48, 15), sparkle(36, 210, 11))
    save("world/fx_heart.svg", svg, "Effects", "heart shown when the dog gets the bone", "centre",
         "`heart` template of `Dog`, at the dog's child 3")

    svg = Svg(128, 128, "Small glint; centre (64, 64).")
    svg.add(sparkle(64, 64, 52, "#fff6b8", SW_SMALL))
    save("world/fx_sparkle.svg", svg, "Effects", "small glint (optional twinkle around glasses)", "centre",
         "optional decoration of the glass template")


# ----------------------------------------------------------------------------------------------
# Characters: parts drawn in one rig space (foot at 0, 0, y down, 256 units = one field), each
# written to its own file with its joint at the view-box centre, so rotating the part's object
# swings it about the joint.
# ----------------------------------------------------------------------------------------------

class Rig:
    """Collects the parts of one character and writes them as files with offsets."""

    def __init__(self, section, folder):
        self.section, self.folder = section, folder
        self.parts = []

    def part(self, name, what, box, pivot, items, order, slot, parent=None):
        self.parts.append(dict(name=name, what=what, box=box, pivot=pivot, items=items,
                               order=order, slot=slot, parent=parent))

    def find(self, name):
        return next(p for p in self.parts if p["name"] == name)

    def offset(self, p):
        px, py = p["pivot"]
        if p["parent"]:
            qx, qy = self.find(p["parent"])["pivot"]
        else:
            qx, qy = 0.0, 0.0
        return ((px - qx) / 256.0, -(py - qy) / 256.0)

    def save_all(self):
        for p in self.parts:
            box = p["box"]
            px, py = p["pivot"]
            svg = Svg(box, box, "%s. The view-box centre is the joint; drawn in the game's scale "
                      "(256 units = one field)." % p["what"])
            svg.add(group(p["items"], transform="translate(%s %s)" % (num(box / 2 - px),
                                                                    num(box / 2 - py))))
            ox, oy = self.offset(p)
            rel_to = "parent %s" % p["parent"] if p["parent"] else "root (foot)"
            pivot = "centre = %s; offset (%s, %s) from %s; order %d" % (
                p.get("joint", "joint"), "%.3f" % ox, "%.3f" % oy, rel_to, p["order"])
            save("%s/%s.svg" % (self.folder, p["name"]), svg, self.section, p["what"], pivot,
                 p["slot"])

    def preview_items(self, mirror=False):
        items = []
        for p in sorted(self.parts, key=lambda q: q["order"]):
            items.append(group(p["items"]))
        if mirror:
            return [group(items, transform="scale(-1 1)")]
        return items


def capsule(x1, y1, x2, y2, w, fill, sw):
    """A round-ended limb from (x1, y1) to (x2, y2), outlined."""
    return [line(x1, y1, x2, y2, stroke=OUT, stroke_width=w + 2 * sw, stroke_linecap="round"),
            line(x1, y1, x2, y2, stroke=fill, stroke_width=w, stroke_linecap="round")]


# Hero colours: sky-blue hood and tunic, sunny scarf; nothing else in the meadow is this blue.
HOOD, HOOD_S = "#3f97ea", "#2c76c6"
SKIN, SKIN_S = "#ffd7b8", "#f1b993"
SCARF, SCARF_S = "#ffcd38", "#e7a81a"
PANTS, PANTS_S = "#34508f", "#253b6d"
BOOT, BOOT_S = "#8a5530", "#663d21"
SW_HERO = 7.0


def hero_leg(hip, far):
    x, y = hip
    pants = PANTS_S if far else PANTS
    boot, boot_s = (BOOT_S, shade_of(BOOT_S, 0.8)) if far else (BOOT, BOOT_S)
    items = capsule(x, y, x + 1, y + 24, 19, pants, SW_HERO)
    shoe = "M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        num(x - 11), num(y + 38), num(x - 12), num(y + 22), num(x + 10), num(y + 20),
        num(x + 24), num(y + 32), num(x + 26), num(y + 40), num(x + 10), num(y + 41),
        num(x - 11), num(y + 38))
    items += shaded(shoe, boot, boot_s, SW_HERO, (x + 6, y + 32), k=0.8, size=(36, 20))
    return items


def hero_arm(shoulder, hand, far):
    sleeve = HOOD_S if far else HOOD
    skin, skin_s = (SKIN_S, shade_of(SKIN_S, 0.88)) if far else (SKIN, SKIN_S)
    items = capsule(shoulder[0], shoulder[1], hand[0], hand[1] - 8, 18, sleeve, SW_HERO)
    items += shaded_ellipse(hand[0], hand[1], 12, 12, skin, skin_s, SW_HERO, k=0.8)
    return items


def make_hero():
    rig = Rig("Hero", "hero")
    # Cape: the scarf's loose end, blowing back behind the torso.
    cape = "M -6 -104 C -26 -104 -48 -96 -60 -76 C -64 -68 -60 -58 -52 -60 C -46 -74 -34 -84 " \
           "-12 -88 Z"
    rig.part("cape", "Hero cape: the scarf's loose end (joint at the neck)", 128, (-8, -98),
             shaded(cape, SCARF, SCARF_S, SW_HERO, (-30, -84), k=0.78, size=(56, 44)), 1,
             "body child 4")
    rig.part("arm_back", "Hero far arm, darker (joint at the shoulder)", 128, (-20, -92),
             hero_arm((-20, -92), (-31, -58), True), 2, "body child 1")
    rig.part("leg_back", "Hero far leg, darker (joint at the hip)", 128, (-11, -40),
             hero_leg((-11, -40), True), 3, "body child 0")
    rig.part("leg_front", "Hero near leg (joint at the hip)", 128, (11, -40),
             hero_leg((11, -40), False), 4, "body child 2")
    tunic = "M -22 -104 C -8 -108 8 -108 22 -104 C 32 -86 38 -60 38 -42 C 38 -32 30 -28 0 -28 " \
            "C -30 -28 -38 -32 -38 -42 C -38 -60 -32 -86 -22 -104 Z"
    torso = shaded(tunic, HOOD, HOOD_S, SW_HERO, (0, -66), k=0.84, size=(76, 80))
    torso += [rect(-36.5, -56, 73, 10, fill=BOOT), rect(6, -58, 14, 14, 3, fill=SCARF,
                                                          stroke=OUT, stroke_width=3.5)]
    torso += [ellipse(0, -103, 26, 9, **back(SW_HERO * 0.8)), ellipse(0, -103, 26, 9, fill=SCARF)]
    rig.part("torso", "Hero torso: tunic with belt and scarf (joint at its middle)", 128, (0, -66),
             torso, 5, "body child 3")
    # Head: hood with a pompom tip pointing back, face opening towards the facing side.
    head = [circle(-80, -196, 12, **back(SW_HERO))]
    tip = "M -44 -190 C -58 -200 -70 -202 -80 -196 C -76 -182 -64 -168 -50 -160 Z"
    head += [path(tip, **back(SW_HERO))]
    head += shaded_ellipse(0, -150, 58, 56, HOOD, HOOD_S, SW_HERO, k=0.86)
    head += [path(tip, fill=HOOD_S), circle(-80, -196, 12, fill=SCARF),
             circle(-83, -199, 6, fill=shade_of(SCARF, 1.3))]
    head += [ellipse(17, -144, 45, 42, fill=HOOD_S)]
    head += shaded_ellipse(18, -143, 38, 36, SKIN, SKIN_S, 4.5, k=0.86)
    head += [circle(36, -127, 8, fill="#ff8f86", fill_opacity=0.6),
             path("M 30 -119 Q 38 -113 46 -120", fill="none", stroke=OUT, stroke_width=4,
                  stroke_linecap="round")]
    rig.part("head", "Hero head: hood with pompom and face (joint at the neck)", 256, (2, -104),
             head, 6, "body child 6 (its child 0 is the eye)")
    rig.part("eye", "Hero eye (centre of the eye; squash it vertically to blink)", 64, (34, -150),
             [ellipse(34, -150, 7, 10.5, fill=OUT), circle(31.5, -154, 3, fill=WHITE)], 7,
             "child 0 of head (body child 6)", parent="head")
    # Sword, drawn upright about the grip and leaned forward 35 degrees.
    sx, sy = 29, -58
    blade = [(-9, -15), (9, -15), (9, -100), (0, -120), (-9, -100)]
    sword = [group([
        polygon(blade, **back(SW_MID)),
        rect(-26, -19, 52, 11, 5, **back(SW_MID)),
        rect(-6, -10, 12, 26, 3, **back(SW_MID)),
        circle(0, 22, 8, **back(SW_MID)),
        polygon(blade, fill="#b9c6d6"),
        polygon([(-9, -15), (1, -15), (1, -108), (0, -120), (-9, -100)], fill="#eef3f8"),
        line(0, -22, 0, -96, stroke=WHITE, stroke_width=3, stroke_linecap="round"),
        rect(-6, -10, 12, 26, 3, fill="#7a4a2a"),
        rect(-26, -19, 52, 11, 5, fill="#e4a51e"),
        rect(-26, -19, 52, 6, 3, fill="#ffd24a"),
        circle(0, 22, 8, fill="#ffd24a"),
    ], transform="translate(%s %s) rotate(35)" % (num(sx), num(sy)))]
    rig.part("sword", "Hero sword, leaned forward (centre = grip)", 256, (sx, sy), sword, 8,
             "hand child 0 (hidden until all glasses are taken)", parent="hand")
    rig.part("bone", "Bone carried in the hand (centre = grip)", 128, (sx, sy),
             bone_items(sx, sy, 96, 19, -28, SW_SMALL + 0.5), 8,
             "hand child 1 (hidden until the bone is taken)", parent="hand")
    rig.part("hand", "Hero near arm with the hand that holds sword and bone (joint at the shoulder)",
             128, (20, -92), hero_arm((20, -92), (sx, sy), False), 9,
             "body child 5 (children: 0 sword, 1 bone)")
    for p in rig.parts:
        p["joint"] = {"cape": "neck", "arm_back": "shoulder", "leg_back": "hip",
                      "leg_front": "hip", "torso": "torso middle", "head": "neck",
                      "eye": "eye", "sword": "grip", "bone": "grip", "hand": "shoulder"}[p["name"]]
    rig.save_all()
    return rig


def make_enemy():
    rig = Rig("Enemy", "enemy")
    sw = SW_MID + 1
    body_pts = [(0, -150), (40, -144), (64, -118), (72, -78), (64, -38), (38, -14), (0, -8),
                (-38, -14), (-64, -38), (-72, -78), (-64, -118), (-40, -144)]
    body = smooth_d(body_pts)
    spikes = [[(-30, -140), (-34, -172), (-8, -148)], [(-10, -148), (2, -186), (14, -148)],
              [(12, -146), (36, -170), (32, -138)]]
    items = []
    for s in spikes:
        items.append(path(smooth_d(s, tension=0.2), **back(sw)))
    for s in spikes:
        items.append(path(smooth_d(s, tension=0.2), fill=ENEMY_S))
    items += shaded(body, ENEMY, ENEMY_S, sw, (0, -80), k=0.86, size=(144, 142))
    items += [ellipse(0, -48, 38, 26, fill=ENEMY_L)]
    rig.part("body", "Enemy body with its crest of spikes (joint at the body's middle)", 256,
             (0, -80), items, 2, "child 1")
    eyes = []
    for side in (-1, 1):
        ex = 25 * side
        eyes += [ellipse(ex, -104, 17, 19, **back(SW_SMALL)), ellipse(ex, -104, 17, 19, fill=WHITE),
                 ellipse(ex - 5 * side, -100, 8, 10, fill=OUT),
                 circle(ex - 7 * side, -104, 3, fill=WHITE)]
        eyes += [path("M %s -132 L %s -124" % (num(44 * side), num(10 * side)), fill="none",
                      stroke=OUT, stroke_width=8, stroke_linecap="round")]
    rig.part("eyes", "Enemy eyes with cross brows (joint between the eyes)", 128, (0, -104), eyes, 4,
             "child 2")
    mouth = [ellipse(0, -62, 17, 14, **back(SW_SMALL)), ellipse(0, -62, 17, 14, fill="#4a1642"),
             ellipse(0, -55, 10, 5.5, fill="#ff7aa8"),
             polygon([(-9, -75), (-4, -75), (-6.5, -68)], fill=WHITE),
             polygon([(4, -75), (9, -75), (6.5, -68)], fill=WHITE)]
    rig.part("mouth", "Enemy open mouth, the spit comes out here (centre of the mouth)", 64,
             (0, -62), mouth, 5, "child 0 (spit spawn point)")
    foot = shaded_ellipse(-32, -9, 23, 13, ENEMY_S, shade_of(ENEMY_S, 0.8), SW_SMALL + 1, k=0.8)
    rig.part("foot", "Enemy foot (centre of the foot); mirror it for the right foot", 64, (-32, -9),
             foot, 1, "children 3 (left) and 4 (right, mirrored, offset x negated)")
    arm = [ellipse(-76, -70, 17, 11, **back(SW_SMALL + 1), transform="rotate(35 -76 -70)"),
           ellipse(-76, -70, 17, 11, fill=ENEMY_S, transform="rotate(35 -76 -70)"),
           ellipse(-78, -72, 12, 7, fill=ENEMY, transform="rotate(35 -78 -72)")]
    rig.part("arm", "Enemy little arm (joint where it meets the body); mirror it for the right arm",
             64, (-66, -78), arm, 3, "children 5 (left) and 6 (right, mirrored, offset x negated)")
    for p in rig.parts:
        p["joint"] = {"body": "body middle", "eyes": "between the eyes", "mouth": "mouth",
                      "foot": "foot", "arm": "shoulder"}[p["name"]]
    rig.save_all()
    return rig


COAT, COAT_S = "#f6e2b5", "#dcc08e"
PATCH, PATCH_S = "#cf8b45", "#a96c2f"
COLLAR, COLLAR_S = "#2fb8d6", "#1e8fab"


def dog_leg(hip, far):
    x, y = hip
    coat = COAT_S if far else COAT
    items = capsule(x, y, x + 2, y + 30, 17, coat, SW_MID)
    items += shaded_ellipse(x + 6, y + 36, 13, 8, shade_of(coat, 1.2) if not far else coat,
                            shade_of(coat, 0.86), SW_MID, k=0.8)
    return items


def make_dog():
    rig = Rig("Dog", "dog")
    sw = SW_MID
    rig.part("leg_back_far", "Dog far hind leg, darker (joint at the hip)", 128, (-52, -48),
             dog_leg((-52, -48), True), 1, "suggested child 7")
    rig.part("leg_front_far", "Dog far front leg, darker (joint at the shoulder)", 128, (26, -48),
             dog_leg((26, -48), True), 1, "suggested child 6")
    tail = [path("M -60 -76 Q -92 -82 -96 -118", fill="none", stroke=OUT, stroke_width=17 + 2 * sw,
                 stroke_linecap="round"),
            path("M -60 -76 Q -92 -82 -96 -118", fill="none", stroke=COAT, stroke_width=17,
                 stroke_linecap="round"),
            circle(-96, -118, 9, fill=PATCH)]
    rig.part("tail", "Dog tail (joint at its root); wag by rotating", 128, (-60, -76), tail, 2,
             "suggested child 2")
    body = shaded_ellipse(-6, -64, 62, 32, COAT, COAT_S, sw, k=0.86)
    body += [ellipse(-24, -80, 24, 12, fill=PATCH, transform="rotate(-8 -24 -80)")]
    rig.part("body", "Dog body with a tan patch (joint at the body's middle)", 256, (-6, -64), body, 3,
             "suggested child 0")
    rig.part("leg_back", "Dog near hind leg (joint at the hip)", 128, (-40, -46),
             dog_leg((-40, -46), False), 4, "suggested child 5")
    rig.part("leg_front", "Dog near front leg (joint at the shoulder)", 128, (36, -46),
             dog_leg((36, -46), False), 4, "suggested child 4")
    neck = "M 30 -78 L 58 -74 L 74 -106 L 44 -116 Z"
    head = [path(neck, **back(sw)), path(neck, fill=COAT)]
    head += shaded_ellipse(60, -114, 33, 31, COAT, COAT_S, sw, k=0.86)
    head += [ellipse(92, -101, 24, 16, **back(sw)), ellipse(92, -101, 24, 16, fill=shade_of(COAT, 1.35))]
    head += [ellipse(60, -114, 31, 29, fill="none"),
             ellipse(110, -106, 8.5, 7, fill=OUT), circle(108, -108.5, 2.5, fill=WHITE),
             path("M 88 -92 Q 96 -86 104 -92", fill="none", stroke=OUT, stroke_width=4,
                  stroke_linecap="round"),
             ellipse(66, -122, 5.5, 7.5, fill=OUT), circle(64.5, -125, 2.2, fill=WHITE),
             circle(74, -104, 6, fill="#ff9c8c", fill_opacity=0.55)]
    head += [path("M 34 -98 Q 50 -86 62 -76", fill="none", stroke=OUT, stroke_width=12 + 2 * 4.5,
                  stroke_linecap="round"),
             path("M 34 -98 Q 50 -86 62 -76", fill="none", stroke=COLLAR, stroke_width=12,
                  stroke_linecap="round"),
             circle(54, -78, 7, **back(4)), circle(54, -78, 7, fill="#ffd24a")]
    rig.part("head", "Dog head with snout and cyan collar (joint at the neck), faces right", 256,
             (40, -88), head, 5, "suggested child 1")
    ear = "M 44 -140 C 34 -136 26 -118 30 -102 C 34 -96 42 -98 44 -106 C 48 -118 56 -128 58 -136 Z"
    rig.part("ear", "Dog floppy ear (joint at its root)", 128, (50, -136),
             shaded(ear, PATCH, PATCH_S, sw, (42, -118), k=0.8, size=(30, 40)), 6,
             "child 0 of head (suggested)", parent="head")
    for p in rig.parts:
        p["joint"] = {"leg_back_far": "hip", "leg_front_far": "shoulder", "tail": "tail root",
                      "body": "body middle", "leg_back": "hip", "leg_front": "shoulder",
                      "head": "neck", "ear": "ear root"}[p["name"]]
    rig.save_all()
    return rig


# ----------------------------------------------------------------------------------------------
# Interface: one view-box unit per reference pixel (1080 x 1920 portrait)
# ----------------------------------------------------------------------------------------------

PANEL, PANEL_BORDER = "#2b3a4a", "#e8f0f7"
BUTTONS = {
    "green": ("#45c35c", "#2f9a46"),
    "blue": ("#3a8fe3", "#2a6fb8"),
    "orange": ("#f7a234", "#d07f17"),
    "red": ("#ec4f4f", "#c23737"),
    "yellow": ("#ffcc33", "#dca11a"),
    "grey": ("#8e9aa8", "#6d7886"),
}


def rounded_top_d(x, y, w, h, r):
    """A rectangle with rounded top corners and a square bottom."""
    return "M %s %s A %s %s 0 0 1 %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s L %s %s Z" % (
        num(x), num(y + r), num(r), num(r), num(x + r), num(y), num(x + w - r), num(y),
        num(r), num(r), num(x + w), num(y + r), num(x + w), num(y + h), num(x), num(y + h))


def button_base(w, h, colour, sw=8.0):
    base, shade = BUTTONS[colour]
    x0 = y0 = sw + 2
    bw, bh = w - 2 * x0, h - 2 * y0
    r = min(44.0, bh * 0.27)
    return [rect(x0, y0, bw, bh, r, **back(sw)),
            rect(x0, y0, bw, bh, r, fill=shade),
            path(rounded_top_d(x0, y0, bw, bh * 0.74, r), fill=base),
            rect(x0 + r * 0.7, y0 + 9, bw - 1.4 * r, bh * 0.2, bh * 0.1, fill=WHITE,
                 fill_opacity=0.28)]


# Icons are lists of pieces in a 100 x 100 box: ("shape", d, round, evenodd), ("stroke", d, width),
# ("dot", cx, cy, r). They are drawn white with a dark rim: every rim first, then every fill.

def circle_d(cx, cy, r):
    return "M %s %s A %s %s 0 1 0 %s %s A %s %s 0 1 0 %s %s Z" % (
        num(cx + r), num(cy), num(r), num(r), num(cx - r), num(cy), num(r), num(r), num(cx + r),
        num(cy))


def music_pieces(k, ox, oy):
    def P(x, y):
        return (ox + x * k, oy + y * k)
    beam = poly_d([P(36, 24), P(84, 12), P(84, 26), P(36, 38)])
    stems = [poly_d([P(38, 26), P(38, 72)], False), poly_d([P(82, 14), P(82, 62)], False)]
    return [("shape", beam, 3 * k, False), ("stroke", stems[0], 8 * k), ("stroke", stems[1], 8 * k),
            ("dot",) + P(29, 74) + (12 * k,), ("dot",) + P(73, 64) + (12 * k,)]


def icon_pieces(name):
    if name == "play":
        return [("shape", poly_d([(34, 20), (80, 50), (34, 80)]), 6, False)]
    if name == "forward":
        return [("shape", poly_d([(86, 50), (54, 18), (54, 36), (14, 36), (14, 64), (54, 64),
                                  (54, 82)]), 3, False)]
    if name == "back":
        return [("shape", poly_d([(14, 50), (46, 18), (46, 36), (86, 36), (86, 64), (46, 64),
                                  (46, 82)]), 3, False)]
    if name == "gear":
        p = []
        for k in range(40):
            a = 2 * math.pi * (k + 0.5) / 40
            rr = 44 if k % 5 in (1, 2, 3) else 33
            p.append((50 + rr * math.cos(a), 50 + rr * math.sin(a)))
        return [("shape", poly_d(p) + " " + circle_d(50, 50, 13), 2, True)]
    if name == "home":
        house = poly_d([(50, 12), (90, 48), (79, 48), (79, 86), (21, 86), (21, 48), (10, 48)])
        return [("shape", house + " " + poly_d([(41, 58), (59, 58), (59, 80), (41, 80)]), 3, True)]
    if name == "help":
        from glyphs import QUESTION, _move
        return [("stroke", _move(QUESTION, 22, 8, 1.0), 15), ("dot", 48, 86, 9)]
    if name == "info":
        return [("dot", 50, 20, 10), ("stroke", "M 50 42 L 50 82", 17)]
    if name == "check":
        return [("stroke", poly_d([(18, 52), (40, 74), (82, 28)], False), 17)]
    if name == "cross":
        return [("stroke", "M 26 26 L 74 74 M 74 26 L 26 74", 17)]
    if name == "plus":
        return [("stroke", "M 50 18 L 50 82 M 18 50 L 82 50", 18)]
    if name == "minus":
        return [("stroke", "M 18 50 L 82 50", 18)]
    speaker = ("shape", poly_d([(8, 38), (26, 38), (48, 18), (48, 82), (26, 62), (8, 62)]), 4, False)
    if name == "sound_on":
        return [speaker, ("stroke", "M 60 36 Q 68 50 60 64", 8), ("stroke", "M 71 26 Q 86 50 71 74", 8)]
    if name == "sound_off":
        return [speaker, ("stroke", "M 62 38 L 86 62 M 86 38 L 62 62", 10)]
    if name == "music_on":
        return music_pieces(1.0, 0, 0)
    if name == "music_off":
        return music_pieces(0.74, 2, 2) + [("stroke", "M 64 58 L 88 82 M 88 58 L 64 82", 10)]
    if name == "joystick":
        return [("stroke", circle_d(50, 50, 34), 9), ("dot", 58, 42, 17)]
    if name == "reset":
        cx, cy, r = 50, 52, 30
        a0, a1 = -60, 230
        p = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))
             for a in range(a0, a1 + 1, 10)]
        tip = p[0]
        head = [(tip[0] + 20, tip[1] - 6), (tip[0] - 16, tip[1] - 14), (tip[0] - 2, tip[1] + 18)]
        return [("stroke", smooth_d(p[::-1], closed=False), 12), ("shape", poly_d(head), 3, False)]
    if name == "save":
        body = poly_d([(16, 16), (72, 16), (86, 30), (86, 86), (16, 86)])
        return [("shape", body + " " + poly_d([(30, 56), (72, 56), (72, 78), (30, 78)]) + " " +
                 poly_d([(32, 16), (62, 16), (62, 36), (32, 36)]), 3, True)]
    if name == "video":
        return [("shape", "M 10 34 Q 10 26 18 26 L 58 26 Q 66 26 66 34 L 66 66 Q 66 74 58 74 "
                 "L 18 74 Q 10 74 10 66 Z", 2, False),
                ("shape", poly_d([(70, 50), (90, 32), (90, 68)]), 3, False)]
    if name == "heart":
        return [("shape", heart_d(50, 50, 0.38), 0, False)]
    if name == "clock":
        return [("stroke", circle_d(50, 50, 34), 9), ("stroke", "M 50 50 L 50 30 M 50 50 L 64 58", 8)]
    raise KeyError(name)


def icon_items(name, x, y, size, rim=6.0, colour=WHITE, accent=None):
    """Icon `name` drawn in the square (x, y, size, size)."""
    s = size / 100.0
    rims, fills = [], []
    for piece in icon_pieces(name):
        kind = piece[0]
        fill = accent if (accent and name in ("heart",)) else colour
        if kind == "shape":
            _, d, rnd, evenodd = piece
            fr = "evenodd" if evenodd else None
            rims.append(path(d, fill=OUT, stroke=OUT, stroke_width=2 * (rim + rnd),
                             stroke_linejoin="round", fill_rule=fr))
            fills.append(path(d, fill=fill, stroke=fill if rnd else None,
                              stroke_width=2 * rnd if rnd else None, stroke_linejoin="round",
                              fill_rule=fr))
        elif kind == "stroke":
            _, d, w = piece
            rims.append(path(d, fill="none", stroke=OUT, stroke_width=w + 2 * rim,
                             stroke_linecap="round", stroke_linejoin="round"))
            fills.append(path(d, fill="none", stroke=fill, stroke_width=w, stroke_linecap="round",
                              stroke_linejoin="round"))
        else:
            _, cx, cy, r = piece
            rims.append(circle(cx, cy, r + rim, fill=OUT))
            fills.append(circle(cx, cy, r, fill=fill))
    return [group(rims + fills, transform="translate(%s %s) scale(%s)" % (num(x), num(y),
                                                                         ("%.4f" % s).rstrip("0")))]


ICON_BUTTONS = [
    ("settings", "blue", "gear", "settings button (`OnSettingsMenuButtonClick`)"),
    ("home", "orange", "home", "in-game home button `HomeButton` (`OnHomeButtonClick`)"),
    ("help", "blue", "help", "in-game help button `HelpButton` (`OnHelpButtonClick`)"),
    ("info", "blue", "info", "settings info buttons (`OnFixCameraInfoButtonClick`, `OnFixJoyStickInfoButtonClick`)"),
    ("yes", "green", "check", "home dialog yes (`BackToHomeMenuYes`); also OK / set level (`SetLevel`)"),
    ("no", "red", "cross", "home dialog no (`BackToHomeMenuNo`); close the help screen (`OnHelpButtonDeselect`) or settings"),
    ("back", "orange", "back", "back to the start menu (joystick placement screen, settings)"),
    ("sound_on", "blue", "sound_on", "`SoundOnButton`, shown while sound is on"),
    ("sound_off", "grey", "sound_off", "`SoundOffButton`, shown while sound is off"),
    ("music_on", "blue", "music_on", "`MusicOnButton`, shown while music is on"),
    ("music_off", "grey", "music_off", "`MusicOffButton`, shown while music is off"),
    ("plus", "green", "plus", "level + (level tools)"),
    ("minus", "orange", "minus", "level - (level tools)"),
    ("joystick", "blue", "joystick", "`changeFJSPositionButton` (`OnChangeJoystickPositionButtonClick`)"),
    ("reset", "orange", "reset", "joystick default position (`BackToDefaultValue`); level reset (`Destroyyyyy`)"),
    ("save", "green", "save", "save the joystick position (`SaveJoystickPosition`)"),
]

WIDE_BUTTONS = [
    ("start", "green", ["play"], "start button (`OnStartButtonClick`)"),
    ("revive", "yellow", ["video", "heart"], "`reviveButton` of the game-over menu (`OnReviveButtonClicked`)"),
    ("continue", "green", ["forward"], "continue button of `ContinuMenu` (`OnContinueButtonClick`)"),
]


def make_buttons():
    for name, colour, icon, used in ICON_BUTTONS:
        svg = Svg(192, 192, "Round-cornered icon button, %s." % name)
        svg.add(button_base(192, 192, colour))
        svg.add(icon_items(icon, 44, 38, 104))
        save("ui/btn_%s.svg" % name, svg, "Buttons", "%s icon button (%s)" % (name, colour),
             "centre", used)
    for name, colour, icons, used in WIDE_BUTTONS:
        svg = Svg(512, 192, "Wide button, %s." % name)
        svg.add(button_base(512, 192, colour))
        if len(icons) == 1:
            svg.add(icon_items(icons[0], 196, 36, 112))
        else:
            svg.add(icon_items(icons[0], 130, 40, 108))
            svg.add(icon_items(icons[1], 272, 40, 108, colour="#ef3b53"))
        save("ui/btn_%s.svg" % name, svg, "Buttons", "%s wide button (%s)" % (name, colour),
             "centre", used)
    for colour in ("green", "blue", "orange", "red", "grey"):
        svg = Svg(512, 192, "Wide blank button for a text label, %s." % colour)
        svg.add(button_base(512, 192, colour))
        save("ui/btn_wide_%s.svg" % colour, svg, "Buttons", "blank wide %s button for a label" % colour,
             "centre", "any labelled button (text widget on top, white with a dark outline)")


def panel_items(w, h, r, border=9.0, fill=PANEL, opacity=0.92, border_colour=PANEL_BORDER):
    x0 = border / 2 + 4
    return [rect(x0, x0, w - 2 * x0, h - 2 * x0, r, fill=fill, fill_opacity=opacity,
                 stroke=OUT, stroke_width=border + 7),
            rect(x0, x0, w - 2 * x0, h - 2 * x0, r, fill="none", stroke=border_colour,
                 stroke_width=border),
            rect(x0 + r * 0.6, x0 + border + 6, w - 2 * x0 - 1.2 * r, min(34.0, h * 0.16),
                 min(17.0, h * 0.08), fill=WHITE, fill_opacity=0.08)]


def clock_items(cx, cy, r):
    return [circle(cx, cy, r, **back(6)), circle(cx, cy, r, fill=WHITE),
            circle(cx, cy, r * 0.78, fill="none", stroke="#d6dee8", stroke_width=4),
            line(cx, cy, cx, cy - r * 0.62, stroke=OUT, stroke_width=7, stroke_linecap="round"),
            line(cx, cy, cx + r * 0.46, cy + r * 0.2, stroke=OUT, stroke_width=7,
                 stroke_linecap="round"),
            circle(cx, cy, 5, fill="#ef3b53"),
            rect(cx - 9, cy - r - 14, 18, 12, 4, fill=WHITE, stroke=OUT, stroke_width=5)]


def make_panels():
    specs = [
        ("task", 480, 150, 40, "HUD task panel (icon well on the left, counter text on the right)",
         "`RainbowglasTask`, `EnemyKillTask`, `DogFeedTask` panels; put the task icon in the well at (75, 75)"),
        ("life", 440, 150, 40, "life bar panel holding the three hearts",
         "`LifeBar`; hearts `Herzen_1..3` at x = 92, 220, 348, y = 75, 110 px each"),
        ("dialog", 900, 640, 56, "dialog panel", "home dialog `backToHomeMenu`, game-over `GameOverMenu`, "
         "continue `ContinuMenu`, level-up `LevelUpMenu`"),
        ("tall", 960, 1200, 60, "tall panel", "settings panel `settingsMenu`, joystick placement screen"),
        ("help", 960, 1500, 60, "help screen panel", "help screen `helpMenu`"),
        ("info", 900, 360, 48, "info text box", "`infoBoxText` box of the settings screen"),
    ]
    # The menus' panels carry words over the level and are solid; the heads-up display's stay a
    # little see-through, so the meadow shows behind them during a run.
    solid = ("dialog", "tall", "help", "info")
    for name, w, h, r, what, used in specs:
        svg = Svg(w, h, "Interface panel (%s): dark, light border, rounded." % name)
        svg.add(panel_items(w, h, r, opacity=1.0 if name in solid else 0.92))
        if name == "task":
            svg.add(circle(75, 75, 50, fill=WHITE, fill_opacity=0.14))
        if name == "life":
            for x in (92, 220, 348):
                svg.add(circle(x, 75, 50, fill=WHITE, fill_opacity=0.1))
        save("ui/panel_%s.svg" % name, svg, "Panels", what, "centre", used)

    for task, icon, member in [("glass", "icon_glass", "RainbowglasTask"),
                               ("enemy", "icon_enemy", "EnemyKillTask"),
                               ("dog", "icon_dog", "DogFeedTask")]:
        svg = Svg(480, 150, "HUD task panel with its icon: %s." % task)
        svg.add(panel_items(480, 150, 40))
        svg.add(circle(75, 75, 50, fill=WHITE, fill_opacity=0.14))
        svg.add(place_items("ui/%s.svg" % icon, 75, 75, 0.8))
        save("ui/panel_task_%s.svg" % task, svg, "Panels", "task panel with the %s icon" % task,
             "centre; counter text from x = 140 to 460", "`%s` panel (text `%sText`)" % (member, member))

    svg = Svg(400, 130, "Countdown panel with a clock on the left.")
    svg.add(panel_items(400, 130, 40))
    svg.add(clock_items(70, 69, 36))
    save("ui/panel_timer.svg", svg, "Panels", "countdown panel with a clock",
         "centre", "`Timer` label background; text from x = 124 to 380")

    svg = Svg(440, 150, "Level plaque for the start menu: golden border, star on the left.")
    svg.add(panel_items(440, 150, 44, border=10, fill="#3b2f4f", border_colour="#ffd24a"))
    star = star_points(78, 76, 44, 19, 5)
    svg.add(polygon(star, **back(6)), polygon(star, fill="#ffd24a"),
            polygon(star_points(76, 73, 30, 13, 5), fill="#ffe58a"))
    save("ui/panel_level.svg", svg, "Panels", "level plaque with a star",
         "centre", "`prestigeLevelText` background on the start menu; text from x = 136 to 420")

    svg = Svg(900, 220, "Title ribbon with folded ends.")
    for side in (-1, 1):
        cx = 450 + side * 330
        tail = [(cx, 70), (cx + side * 110, 70),
                (cx + side * 80, 130), (cx + side * 110, 190), (cx, 190)]
        svg.add(polygon(tail, **back(7)), polygon(tail, fill="#d49a12"))
    svg.add(rect(90, 30, 720, 140, 20, **back(7)), rect(90, 30, 720, 140, 20, fill="#dba21a"),
            rect(90, 30, 720, 104, 20, fill="#ffcc33"),
            rect(120, 42, 660, 22, 11, fill=WHITE, fill_opacity=0.3))
    save("ui/panel_ribbon.svg", svg, "Panels", "golden title ribbon",
         "centre", "titles over menus (\"Level up!\", \"Game over\"); text centred in 120..780 x 40..160")

    svg = Svg(560, 150, "Text entry field: light, dark border.")
    svg.add(rect(10, 10, 540, 130, 30, fill="#fbf7ee", stroke=OUT, stroke_width=8),
            path(rounded_top_d(14, 14, 532, 18, 26), fill="#d9d2c3"),
            rect(470, 40, 6, 70, 3, fill=OUT, fill_opacity=0.0))
    save("ui/input_field.svg", svg, "Panels", "level-entry text field",
         "centre", "`levelSetter` input field (dark text)")

    svg = Svg(648, 768, "Joystick placement area: 0.6 W x 0.4 H of the reference screen.")
    svg.add(rect(8, 8, 632, 752, 40, fill=WHITE, fill_opacity=0.12, stroke=OUT, stroke_width=14,
                 stroke_opacity=0.5),
            rect(8, 8, 632, 752, 40, fill="none", stroke=WHITE, stroke_width=7,
                 stroke_dasharray="30 20"))
    save("ui/placement_area.svg", svg, "Panels", "allowed box of the joystick placement screen",
         "centre", "joystick placement screen (x 0.2..0.8 W, y 0.1..0.5 H)")

    svg = Svg(64, 64, "Screen dimmer behind dialogs.")
    svg.add(rect(0, 0, 64, 64, fill=OUT, fill_opacity=0.6))
    save("ui/backdrop.svg", svg, "Panels", "translucent dark backdrop (stretch to the screen)",
         "centre", "behind dialogs and the help screen")


def make_controls():
    svg = Svg(256, 256, "Joystick outer ring with direction marks.")
    svg.add(circle(128, 128, 112, fill=WHITE, fill_opacity=0.16, stroke=OUT, stroke_width=26,
                   stroke_opacity=0.55),
            circle(128, 128, 112, fill="none", stroke=WHITE, stroke_width=14))
    for a in (0, 90, 180, 270):
        t = "rotate(%d 128 128)" % a
        svg.add(polygon([(128, 34), (146, 54), (110, 54)], fill=WHITE, fill_opacity=0.85,
                        stroke=OUT, stroke_width=4, stroke_linejoin="round", transform=t))
    save("ui/joystick_ring.svg", svg, "Controls", "joystick outer ring", "centre",
         "`outerCircle` of `FixedJoyStick` (`fJSoC`) and `Joystick`")
    svg = Svg(256, 256, "Joystick knob.")
    svg.add(circle(128, 128, 112, **back(8)), circle(128, 128, 112, fill="#c9d6e3"),
            circle(122, 120, 98, fill="#f4f8fb"),
            circle(128, 128, 62, fill="none", stroke="#c9d6e3", stroke_width=8),
            ellipse(98, 82, 34, 20, fill=WHITE, transform="rotate(-30 98 82)"))
    save("ui/joystick_knob.svg", svg, "Controls", "joystick knob", "centre",
         "`innerCircle` of `FixedJoyStick` (`fJSiC`) and `Joystick`")

    for state in ("on", "off"):
        svg = Svg(240, 128, "Toggle switch, %s." % state)
        base, shade = BUTTONS["green" if state == "on" else "grey"]
        svg.add(rect(12, 14, 216, 100, 50, **back(7)), rect(12, 14, 216, 100, 50, fill=shade),
                rect(18, 18, 204, 80, 40, fill=base))
        kx = 172 if state == "on" else 68
        svg.add(circle(kx, 64, 42, **back(6)), circle(kx, 64, 42, fill="#dfe7ef"),
                circle(kx - 4, 60, 36, fill=WHITE))
        if state == "on":
            svg.add(polyline([(kx - 18, 62), (kx - 6, 76), (kx + 18, 50)], fill="none", stroke=base,
                             stroke_width=11, stroke_linecap="round", stroke_linejoin="round"))
        else:
            svg.add(path("M %s 46 L %s 82 M %s 46 L %s 82" % (num(kx - 17), num(kx + 17),
                                                              num(kx + 17), num(kx - 17)),
                         fill="none", stroke=base, stroke_width=10, stroke_linecap="round"))
        save("ui/toggle_%s.svg" % state, svg, "Controls", "toggle switch %s" % state, "centre",
             "settings toggles `fixCamera`, `fixJoystick` and the left-handed layout (%s state)" % state)

    svg = Svg(720, 72, "Slider track.")
    svg.add(rect(8, 8, 704, 56, 28, fill=PANEL, fill_opacity=0.9, stroke=OUT, stroke_width=12),
            rect(8, 8, 704, 56, 28, fill="none", stroke=PANEL_BORDER, stroke_width=6))
    save("ui/slider_track.svg", svg, "Controls", "slider track", "centre",
         "revive countdown bar `slider` background; settings sliders")
    svg = Svg(720, 72, "Slider fill (stretch or crop horizontally by the value).")
    svg.add(rect(14, 14, 692, 44, 22, fill="#e29a12"), rect(14, 14, 692, 30, 15, fill="#ffc933"),
            rect(30, 19, 660, 8, 4, fill=WHITE, fill_opacity=0.45))
    save("ui/slider_fill.svg", svg, "Controls", "slider fill (golden)", "centre",
         "revive countdown bar fill, `sliderImage`; settings sliders")
    svg = Svg(120, 120, "Slider knob: a small heart medallion.")
    svg.add(circle(60, 60, 48, **back(6)), circle(60, 60, 48, fill="#dfe7ef"),
            circle(57, 57, 42, fill=WHITE))
    svg.add(heart_items(60, 62, 0.3, 4))
    save("ui/slider_knob.svg", svg, "Controls", "slider knob (heart medallion)", "centre",
         "revive countdown bar handle (optional)")


def make_hud_icons():
    svg = Svg(128, 128, "Full heart.")
    svg.add(heart_items(64, 66, 0.5, 5.5))
    save("ui/heart_full.svg", svg, "HUD icons", "full heart (red with a white highlight)", "centre",
         "`Herzen_1`, `Herzen_2`, `Herzen_3` of the life bar")
    svg = Svg(128, 128, "Empty heart: hollow, so it differs from a full one by shape too.")
    d = heart_d(64, 66, 0.5)
    svg.add(path(d, fill=OUT, fill_opacity=0.35, stroke=OUT, stroke_width=14, stroke_linejoin="round"),
            path(d, fill="none", stroke="#c6d0db", stroke_width=6, stroke_linejoin="round"))
    save("ui/heart_empty.svg", svg, "HUD icons", "empty heart slot (hollow, grey)", "centre",
         "behind each heart of the life bar, shows a lost heart")

    svg = Svg(128, 128, "Task icon: rainbow glass.")
    svg.add(glass_items(64, 64, 0.7, 5.5))
    save("ui/icon_glass.svg", svg, "HUD icons", "task icon: rainbow glass", "centre",
         "`RainbowglasTask` panel icon")
    svg = Svg(128, 128, "Task icon: enemy face.")
    b = smooth_d([(64, 14), (94, 24), (112, 56), (108, 92), (86, 114), (64, 118), (42, 114),
                  (20, 92), (16, 56), (34, 24)])
    svg.add(shaded(b, ENEMY, ENEMY_S, 5.5, (64, 66), k=0.86, size=(96, 104)))
    for side in (-1, 1):
        ex = 64 + 20 * side
        svg.add(ellipse(ex, 58, 13, 15, **back(4)), ellipse(ex, 58, 13, 15, fill=WHITE),
                ellipse(ex - 4 * side, 61, 6, 8, fill=OUT),
                path("M %s 36 L %s 42" % (num(64 + 36 * side), num(64 + 8 * side)), fill="none",
                     stroke=OUT, stroke_width=6.5, stroke_linecap="round"))
    svg.add(ellipse(64, 92, 12, 10, **back(4)), ellipse(64, 92, 12, 10, fill="#4a1642"),
            ellipse(64, 97, 7, 4, fill="#ff7aa8"))
    save("ui/icon_enemy.svg", svg, "HUD icons", "task icon: enemy", "centre", "`EnemyKillTask` panel icon")

    svg = Svg(128, 128, "Task icon: the dog's head.")
    svg.add(ellipse(36, 46, 14, 26, **back(5), transform="rotate(20 36 46)"))
    svg.add(ellipse(92, 46, 14, 26, **back(5), transform="rotate(-20 92 46)"))
    svg.add(ellipse(36, 46, 14, 26, fill=PATCH, transform="rotate(20 36 46)"),
            ellipse(92, 46, 14, 26, fill=PATCH, transform="rotate(-20 92 46)"))
    svg.add(shaded_ellipse(64, 66, 40, 38, COAT, COAT_S, 5.5, k=0.86))
    svg.add(ellipse(64, 86, 22, 16, fill=shade_of(COAT, 1.35), stroke=OUT, stroke_width=4),
            ellipse(64, 78, 9, 7, fill=OUT), circle(62, 76, 2.5, fill=WHITE),
            ellipse(48, 58, 5, 7, fill=OUT), ellipse(80, 58, 5, 7, fill=OUT),
            circle(47, 56, 2, fill=WHITE), circle(79, 56, 2, fill=WHITE),
            path("M 56 92 Q 64 98 72 92", fill="none", stroke=OUT, stroke_width=3.5,
                 stroke_linecap="round"))
    save("ui/icon_dog.svg", svg, "HUD icons", "task icon: dog", "centre", "`DogFeedTask` panel icon")

    svg = Svg(128, 128, "Task icon: bone.")
    svg.add(bone_items(64, 64, 104, 22, -30, 5))
    save("ui/icon_bone.svg", svg, "HUD icons", "task icon: bone", "centre",
         "`DogFeedTask` panel icon (with or instead of the dog)")

    svg = Svg(128, 128, "Clock icon.")
    svg.add(clock_items(64, 70, 44))
    save("ui/icon_clock.svg", svg, "HUD icons", "clock icon", "centre", "countdown, help screen")


# ----------------------------------------------------------------------------------------------
# Prestige boxes: 17 tiers; the shape grows with the rank and each carries its tier number
# ----------------------------------------------------------------------------------------------

METALS = [
    ("bronze", "#d88c4a", "#ad6a30", "#f0b27a"),
    ("silver", "#cfd8e2", "#a3b1c0", "#eef3f8"),
    ("gold", "#ffcb33", "#dca11a", "#ffe58a"),
    ("crystal", "#59c8f2", "#2e9bcf", "#a8e6fb"),
]


def emblem_d(shape, cx, cy, r):
    if shape == "disc":
        return circle_d(cx, cy, r)
    if shape == "rosette":
        return smooth_d(blob_points(cx, cy, r, r, 14, 0.07, steps=56))
    if shape == "shield":
        return ("M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s L %s %s C %s %s %s %s %s %s "
                "C %s %s %s %s %s %s Z" % (
                    num(cx - r * 0.86), num(cy - r * 0.62), num(cx - r * 0.86), num(cy - r * 0.86),
                    num(cx - r * 0.6), num(cy - r * 0.86), num(cx + r * 0.6), num(cy - r * 0.86),
                    num(cx + r * 0.86), num(cy - r * 0.86), num(cx + r * 0.86), num(cy - r * 0.62),
                    num(cx + r * 0.86), num(cy + r * 0.1), num(cx + r * 0.86), num(cy + r * 0.58),
                    num(cx + r * 0.4), num(cy + r * 0.86), num(cx), num(cy + r * 1.02),
                    num(cx - r * 0.4), num(cy + r * 0.86), num(cx - r * 0.86), num(cy + r * 0.58),
                    num(cx - r * 0.86), num(cy + r * 0.1)))
    if shape == "star":
        return poly_d(star_points(cx, cy, r * 1.1, r * 0.78, 10, rot=-90))
    raise KeyError(shape)


def laurel(cx, cy, r):
    items = []
    for side in (-1, 1):
        for i in range(6):
            a = math.radians(100 + i * 17)
            x = cx + side * abs(r * math.cos(a))
            y = cy + r * math.sin(a)
            rot = (math.degrees(a) + 90) * side
            items.append(("leaf", x, y, rot))
    out = [ellipse(x, y, 9, 17, **back(4), transform="rotate(%s %s %s)" % (num(rot), num(x), num(y)))
           for _, x, y, rot in items]
    out += [ellipse(x, y, 9, 17, fill="#5fb04a", transform="rotate(%s %s %s)" % (num(rot), num(x), num(y)))
            for _, x, y, rot in items]
    return out


def wings(cx, cy):
    items = []
    fills = []
    for side in (-1, 1):
        for i, (dx, dy, rx, ry) in enumerate([(86, -36, 36, 16), (94, -6, 38, 15), (86, 24, 32, 13)]):
            x = cx + side * dx
            y = cy + dy
            t = "rotate(%s %s %s)" % (num(-side * (20 - i * 18)), num(x), num(y))
            items.append(ellipse(x, y, rx, ry, **back(5), transform=t))
            fills.append(ellipse(x, y, rx, ry, fill="#ffffff", transform=t))
            fills.append(ellipse(x + side * 6, y + 3, rx * 0.75, ry * 0.55, fill="#dfe7ef", transform=t))
    return items + fills


def crown(cx, top, w, h, jewel_colours, big=False):
    p = [(cx - w / 2, top + h), (cx - w / 2, top + h * 0.25), (cx - w / 4, top + h * 0.6),
         (cx, top), (cx + w / 4, top + h * 0.6), (cx + w / 2, top + h * 0.25), (cx + w / 2, top + h)]
    items = [polygon(p, **back(5)), polygon(p, fill="#dca11a"),
             polygon(p[:-1] + [(cx + w / 2, top + h * 0.72), (cx - w / 2, top + h * 0.72)],
                     fill="#ffcb33")]
    for x, y in [(cx - w / 2, top + h * 0.25), (cx, top), (cx + w / 2, top + h * 0.25)]:
        items += [circle(x, y, 7 if big else 5.5, fill="#ffe58a", stroke=OUT, stroke_width=3.5)]
    for i, c in enumerate(jewel_colours):
        x = cx + (i - (len(jewel_colours) - 1) / 2) * (w / (len(jewel_colours) + 0.5))
        items.append(circle(x, top + h * 0.84, 5 if big else 4, fill=c, stroke=OUT, stroke_width=2.5))
    return items


def make_prestige():
    for t in range(1, 18):
        g, s = (t - 1) // 4, (t - 1) % 4
        if t == 17:
            shape, metal = "star", METALS[2]
        else:
            shape, metal = ["disc", "rosette", "shield", "star"][g], METALS[s]
        _, base, shade, light = metal
        cx, cy, r = 128, 150, 84
        svg = Svg(256, 320, "Prestige box of tier %d: %s %s%s." % (
            t, metal[0], shape, "" if t > 1 else ", plain"))
        if g >= 3 or t == 17:
            svg.add(wings(cx, cy))
        if g >= 2:
            svg.add(laurel(cx, cy + 6, r + 12))
        d = emblem_d(shape, cx, cy, r)
        svg.add(shaded(d, base, shade, 8, (cx, cy), k=0.88, size=(2 * r, 2 * r)))
        if t > 1:
            svg.add(path(emblem_d(shape, cx, cy, r * 0.78), fill="none", stroke=light,
                         stroke_width=7, stroke_linejoin="round"))
            svg.add(path(emblem_d(shape, cx, cy, r * 0.78), fill="none", stroke=shade,
                         stroke_width=2.5, stroke_linejoin="round",
                         transform="translate(1.5 2)"))
        if t == 17:
            for i, c in enumerate(RAINBOW):
                svg.add(circle(cx, cy, 60 - i * 3.2, fill="none", stroke=c, stroke_width=3.6))
            svg.add(circle(cx, cy, 37, fill=shade))
        # Small stars along the top edge count the steps within a shape group.
        if g == 1 or (g >= 2 and t < 17):
            n = s + 1
            for i in range(n):
                x = cx + (i - (n - 1) / 2) * 24
                st = star_points(x, cy - r * 0.5, 10, 4.2, 5)
                svg.add(polygon(st, fill=WHITE, stroke=OUT, stroke_width=3, stroke_linejoin="round"))
        if t >= 15:
            big = t == 17
            svg.add(crown(cx, 18 if big else 30, 120 if big else 92, 66 if big else 48,
                          RAINBOW[::2] if big else ["#ef3b53", "#35a8ff", "#4cd45a"], big))
        digits = str(t)
        h = 72 if len(digits) == 1 else 60
        svg.add(glyph_strokes(digits, cx, cy + 8, h, 13, 5))
        # Plaque for the level number (a text widget sits on it).
        svg.add(rect(40, 254, 176, 54, 22, fill=PANEL, stroke=OUT, stroke_width=12),
                rect(40, 254, 176, 54, 22, fill=PANEL, stroke=PANEL_BORDER, stroke_width=5))
        save("ui/prestige_%02d.svg" % t, svg, "Prestige boxes",
             "prestige tier %d: %s %s%s" % (t, metal[0], shape, {
                 1: ", plain", 17: " with wings, laurel, crown and rainbow ring"}.get(t, "")),
             "centre; level text on the plaque (x 40..216, y 254..308)",
             "`PrestigeBox`[%d] of the start menu and `PrestigePreview`[%d] of the level-up screen"
             % (t - 1, t - 1))


# ----------------------------------------------------------------------------------------------
# House advert card
# ----------------------------------------------------------------------------------------------

def place_items(rel, x, y, scale):
    """The items of a saved sprite, centred on (x, y) and scaled."""
    w, h, items = ITEMS[rel]
    return group(items, transform="translate(%s %s) scale(%s)" % (
        num(x - w * scale / 2), num(y - h * scale / 2), ("%.4f" % scale).rstrip("0")))


def place_rig(rig, x, y, scale, mirror=False, skip=()):
    items = []
    for p in sorted(rig.parts, key=lambda q: q["order"]):
        if p["name"] in skip:
            continue
        items.append(group(p["items"]))
    t = "translate(%s %s) scale(%s %s)" % (num(x), num(y), ("%.4f" % (-scale if mirror else scale)).rstrip("0"),
                                           ("%.4f" % scale).rstrip("0"))
    return group(items, transform=t)


def make_advert(hero, dog, enemy):
    svg = Svg(1080, 1920, "House advert card: the game's own full-screen advert background.")
    svg.add(rect(30, 30, 1020, 1860, 70, fill="#8fd3ff", stroke=OUT, stroke_width=16))
    svg.add(rect(38, 38, 1004, 1844, 64, fill="none", stroke=WHITE, stroke_width=10))
    # Sun and clouds.
    for a in range(0, 360, 30):
        svg.add(polygon([(820, 330), (820 + 170 * math.cos(math.radians(a - 6)), 330 + 170 * math.sin(math.radians(a - 6))),
                         (820 + 170 * math.cos(math.radians(a + 6)), 330 + 170 * math.sin(math.radians(a + 6)))],
                        fill="#fff3a6"))
    svg.add(circle(820, 330, 110, **back(10)), circle(820, 330, 110, fill="#ffd84a"),
            circle(805, 315, 92, fill="#ffe37a"))
    for cx, cy, s in [(250, 420, 1.0), (600, 560, 0.7)]:
        lobes = [(cx - 70 * s, cy, 50 * s), (cx, cy - 30 * s, 66 * s), (cx + 70 * s, cy, 50 * s),
                 (cx, cy + 14 * s, 56 * s)]
        svg.add([circle(x, y, r, **back(8)) for x, y, r in lobes])
        svg.add([circle(x, y, r, fill=WHITE) for x, y, r in lobes])
    # Rainbow over the meadow.
    for i, c in enumerate(RAINBOW):
        r = 470 - i * 26
        svg.add(path("M %s 1260 A %s %s 0 0 1 %s 1260" % (num(540 - r), num(r), num(r), num(540 + r)),
                     fill="none", stroke=c, stroke_width=27))
    svg.add(path("M 57 1260 A 483 483 0 0 1 1023 1260", fill="none", stroke=OUT, stroke_width=8))
    svg.add(path("M 240 1260 A 300 300 0 0 1 840 1260", fill="none", stroke=OUT, stroke_width=8))
    # Meadow hills.
    svg.add(path("M 38 1180 C 300 1080 520 1140 700 1200 C 860 1250 980 1200 1042 1170 L 1042 1830 "
                 "Q 1042 1882 990 1882 L 90 1882 Q 38 1882 38 1830 Z", fill=GRASS[1], stroke=OUT,
                 stroke_width=10))
    svg.add(path("M 38 1330 C 260 1270 520 1300 760 1360 C 900 1395 990 1380 1042 1360 L 1042 1830 "
                 "Q 1042 1882 990 1882 L 90 1882 Q 38 1882 38 1830 Z", fill=GRASS[0], stroke=OUT,
                 stroke_width=10))
    svg.add(place_items("world/obstacle_0_tree.svg", 190, 1140, 1.3))
    svg.add(place_items("world/obstacle_4_boulder.svg", 900, 1290, 0.9))
    for x, y in [(330, 1320), (620, 1240)]:
        svg.add(place_items("world/glass.svg", x, y, 0.55))
    svg.add(ellipse(420, 1570, 160, 36, **SHADOW), ellipse(760, 1580, 130, 30, **SHADOW))
    svg.add(place_rig(hero, 420, 1570, 1.75, skip=("bone",)))
    svg.add(place_rig(dog, 760, 1580, 1.6, mirror=True))
    svg.add(place_items("world/fx_heart.svg", 700, 1300, 0.45))
    # "AD" badge drawn as strokes, and bands for the advert's own text.
    svg.add(rect(80, 90, 200, 120, 30, **back(8)), rect(80, 90, 200, 120, 30, fill="#ffcc33"))
    svg.add(path("M 112 186 L 142 112 L 172 186 M 124 160 L 160 160", fill="none", stroke=OUT,
                 stroke_width=14, stroke_linecap="round", stroke_linejoin="round"))
    svg.add(path("M 198 112 L 198 186 L 214 186 C 260 186 260 112 214 112 Z", fill="none", stroke=OUT,
                 stroke_width=14, stroke_linecap="round", stroke_linejoin="round"))
    svg.add(rect(90, 640, 900, 200, 50, fill=PANEL, fill_opacity=0.85, stroke=PANEL_BORDER,
                 stroke_width=8))
    svg.add(rect(90, 1660, 900, 170, 50, fill=PANEL, fill_opacity=0.85, stroke=PANEL_BORDER,
                 stroke_width=8))
    save("ui/advert_card.svg", svg, "Advert", "house advert card background (meadow, rainbow, hero and dog)",
         "centre; text bands at y 640..840 (title) and 1660..1830 (countdown / close)",
         "full-screen card of the local advert service (interstitial and rewarded video)")


# ----------------------------------------------------------------------------------------------
# Catalogue and previews
# ----------------------------------------------------------------------------------------------

SECTION_ORDER = ["Fields", "Obstacles", "Decorative objects", "Pick-ups and projectile", "Effects",
                 "Hero", "Enemy", "Dog", "Buttons", "Panels", "Controls", "HUD icons",
                 "Prestige boxes", "Advert"]

INTRO = """# Sprite catalogue

Written by `tools/art/make_sprites.py` (Python 3, standard library only); edit the script and run
it again rather than editing the SVGs by hand. Every file is plain SVG that SDL_image's built-in
nanosvg draws: paths, rects, circles, ellipses, polygons, groups with transforms, no text, no
clipping, no filters. `--preview DIR` also writes assembled characters, a mock level, a phone
screen and a contact-sheet manifest to DIR for checking by eye.

## Conventions

- **World scale.** 256 view-box units are one world unit (one field). A world sprite's size in
  world units is its view box / 256 (column *size*). Render it with `IMG_LoadSizedSVG_RW` at
  size × pixels-per-field, so it stays sharp.
- **Pivot.** Every world sprite and every character part is drawn centred on its object's
  position: the view-box centre is the pivot. Placed objects have their foot (ground contact) at
  the centre, so an object at a field's centre stands on that field and the row draw order
  (lower rows in front) overlaps neighbours correctly. Obstacles are 256 × 384 (the tree
  256 × 512) so they can rise 0.75 field (the tree almost 1) above their foot; the lower half of
  the box holds only their ground shadow.
- **Character parts.** Each part's joint (hip, shoulder, neck, tail root ...) is at its view-box
  centre, so rotating the part's object swings it about the joint. *Offset* is the part object's
  local position in world units (x right, y up) from its parent: the character's root (its
  foot point) or, for nested parts, the parent part's joint. *Order* is the suggested sorting
  order within the character (the template's default order; add it to the field base as the
  draw-order rule does); all orders are below 30, the step between neighbouring fields.
- **Facing.** The hero and the dog are drawn facing right. The hero's left body uses the same
  files with the sprite mirror flag set and every offset's x negated (rotations negated too);
  the dog is turned by its own rotation. Enemies face the viewer and need no mirroring; their
  right foot and arm are the left ones mirrored.
- **Interface.** One view-box unit is one reference pixel of the 1080 × 1920 portrait layout;
  the view box is the suggested widget size (keep the aspect, the corners are drawn in). Touch
  targets are at least 128 px. Labels are text widgets (DejaVu Sans Bold, white with a dark
  outline) over the blank wide buttons and panels; the digits of the prestige boxes are paths.
- **Colour.** Outline `#1d2733` everywhere, about 4 % of a field for world objects (9 units at
  256), one step of shade toward the lower right. Greens for the fields, warm earth tones for
  obstacles; saturated colours only for what matters: rainbow glass (all seven), enemies and
  their spit (violet, used by no obstacle), hearts (red, white highlight), bone (off-white),
  hero (sky blue), dog (cream with a cyan collar). Each kind also has its own silhouette.
"""

TEMPLATES = """
## Character templates

### Hero (`Player`): root, then two bodies (children 0 left, 1 right)

Each body has these children (the right body as listed; the left body mirrored). The part lists
of the draw-order rule take children 0 to 6 of the body, then hand child 0, hand child 1 and head
child 0, so every one of them carries a sprite.

| body child | file | offset from the body (nested rows: from the parent part), world units | order |
|---|---|---|---|
{hero}
| 7 (last) | none: the strike zone (`StrikeArea`), inactive until all glasses are taken | (0, 0.3) | |

Put `world/shadow.svg` (size 0.6 × 0.3) on the hero root or under the bodies with order 0, and
the field detector a little above the foot (about (0, 0.1)).

### Enemy (`Enemy`), children by index

| child | file | offset from the root (nested rows: from the parent part), world units | order |
|---|---|---|---|
{enemy}
| 7, 8, 9 | chasing, shooting, fleeing zones (no sprite; the fleeing zone inactive at first) | (0, 0) | |
| 10 | field detector (no sprite) | (0, 0) | |
| 11 | world/shadow.svg (size 0.7 × 0.35) | (0, 0) | 0 |
| 12 | patrol steps (an audio source, no sprite) | | |

The states swap the eyes (child 2) and the mouth (child 0): idle `eyes_calm` with
`mouth_closed`, patrol `eyes_look`, chase `eyes` with the open `mouth`, shooting `eyes_aim` (the
mouth opens just before each spit), flight `eyes_scared` with `mouth_wobble`, the reviving break
`eyes_dazed` with `mouth_wobble`. The meadow's fence is a ring of `world/hedge_a` and
`world/hedge_b` clumps (scaled 1.3 × 1.2) over `world/grass_b`, one field outside the grid.

### Dog (`Dog`), suggested children

`allPartsOfDog` comes from the scene: list every part below that has a file. Child 3 must be
the heart's spawn point; the field detector sits about (0, 0.1) from the root.

| child | file | offset from the root (nested rows: from the parent part), world units | order |
|---|---|---|---|
{dog}
| 8 | flee zone (`DogFleeingArea`, no sprite) | (0, 0.3) | |
"""


def template_rows(rig, slots):
    rows = []
    for slot, name, nested in slots:
        p = rig.find(name)
        ox, oy = rig.offset(p)
        label = "%s/%s.svg" % (rig.folder, name)
        if nested:
            label += " (%s)" % nested
        rows.append("| %s | %s | (%.3f, %.3f) | %d |" % (slot, label, ox, oy, p["order"]))
    return "\n".join(rows)


def write_catalogue(hero, enemy, dog):
    lines = [INTRO]
    for section in SECTION_ORDER:
        rows = [r for r in CATALOGUE if r[0] == section]
        if not rows:
            continue
        lines.append("\n## %s\n" % section)
        lines.append("| file | what | view box | size | pivot / foot | used by |")
        lines.append("|---|---|---|---|---|---|")
        for _, rel, what, vb, size, pivot, used in rows:
            lines.append("| `%s` | %s | %s | %s | %s | %s |" % (rel, what, vb, size, pivot, used))
    hero_rows = template_rows(hero, [
        ("0", "leg_back", None), ("1", "arm_back", None), ("2", "leg_front", None),
        ("3", "torso", None), ("4", "cape", None), ("5", "hand", None),
        ("5 / 0", "sword", "hidden at first"), ("5 / 1", "bone", "hidden at first"),
        ("6", "head", None), ("6 / 0", "eye", None)])
    enemy_rows = template_rows(enemy, [
        ("0", "mouth", "spit spawn point"), ("1", "body", None), ("2", "eyes", None),
        ("3", "foot", "left"), ("4", "foot", "right: mirror flag, x negated"),
        ("5", "arm", "left"), ("6", "arm", "right: mirror flag, x negated")])
    enemy_rows = enemy_rows.split("\n")
    for i in (4, 6):
        cells = enemy_rows[i].split(" | ")
        x, y = cells[2].strip("()").split(", ")
        cells[2] = "(%.3f, %s)" % (-float(x), y)
        enemy_rows[i] = " | ".join(cells)
    dog_rows = template_rows(dog, [
        ("0", "body", None), ("1", "head", None), ("1 / 0", "ear", None), ("2", "tail", None)])
    dog_rows += "\n| 3 | heart spawn point (no sprite) | (0.200, 0.680) | |\n"
    dog_rows += template_rows(dog, [
        ("4", "leg_front", None), ("5", "leg_back", None), ("6", "leg_front_far", None),
        ("7", "leg_back_far", None)])
    lines.append(TEMPLATES.format(hero=hero_rows, enemy="\n".join(enemy_rows), dog=dog_rows))
    with open(os.path.join(SPRITES, "CATALOGUE.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines).rstrip() + "\n")


def write_previews(directory, hero, enemy, dog):
    os.makedirs(directory, exist_ok=True)
    # Characters, large, on grass.
    svg = Svg(1536, 512, "preview: characters")
    for i in range(6):
        for j in range(2):
            svg.add(rect(i * 256, j * 256, 256, 256, fill=GRASS[(i + j) % 2]))
    svg.add(place_items("world/shadow.svg", 128, 384, 0.6), place_rig(hero, 128, 384, 1.0, skip=("bone",)))
    svg.add(place_items("world/shadow.svg", 384, 384, 0.6),
            place_rig(hero, 384, 384, 1.0, mirror=True, skip=("sword",)))
    svg.add(place_items("world/shadow.svg", 640, 384, 0.6), place_rig(hero, 640, 384, 1.0, skip=("bone", "sword")))
    svg.add(place_items("world/shadow.svg", 896, 384, 0.7), place_rig(enemy, 896, 384, 1.0))
    svg.add(place_items("world/shadow.svg", 1152, 384, 0.8), place_rig(dog, 1152, 384, 1.0))
    svg.add(place_items("world/shadow.svg", 1408, 384, 0.8), place_rig(dog, 1408, 384, 1.0, mirror=True))
    with open(os.path.join(directory, "characters.svg"), "w") as f:
        f.write(svg.text())
    # A mock level: 9 x 7 fields, objects drawn row by row like the game's sorting order.
    cols, rows = 9, 7
    svg = Svg(cols * 256, rows * 256, "preview: mock level")
    for r in range(rows):
        for c in range(cols):
            v = "abc"[2 if (r * 7 + c * 3) % 11 == 0 else (r + c) % 2]
            svg.add(place_items("world/grass_%s.svg" % v, c * 256 + 128, r * 256 + 128, 1.0))
    things = {
        (1, 0): "o0", (0, 4): "o4", (0, 5): "o5", (1, 7): "o1", (1, 2): "d0", (2, 0): "o6",
        (2, 3): "g", (2, 6): "o7", (3, 1): "o2", (3, 4): "hero", (3, 8): "o3", (4, 2): "enemy",
        (4, 5): "o4", (4, 6): "d2", (5, 0): "o5", (5, 3): "bone", (5, 7): "dog", (6, 1): "d1",
        (6, 4): "o6", (6, 5): "d3", (1, 5): "d4", (5, 5): "d5", (4, 8): "enemy", (2, 8): "g",
        (0, 7): "spit",
    }
    obstacle_files = ["world/obstacle_%d_%s.svg" % (i, n) for i, (n, _, _) in enumerate(OBSTACLES)]
    decor_files = ["world/decor_%s.svg" % n for n, _, _ in DECORATIONS]
    for r in range(rows):
        for c in range(cols):
            k = things.get((r, c))
            if not k:
                continue
            x, y = c * 256 + 128, r * 256 + 128
            if k[0] == "o":
                svg.add(place_items(obstacle_files[int(k[1:])], x, y, 1.0))
            elif k[0] == "d" and k[1:].isdigit():
                svg.add(place_items(decor_files[int(k[1:])], x, y, 1.0))
            elif k == "g":
                svg.add(place_items("world/shadow.svg", x, y, 0.45), place_items("world/glass.svg", x, y - 90, 1.0))
            elif k == "bone":
                svg.add(place_items("world/bone.svg", x, y, 0.8))
            elif k == "spit":
                svg.add(place_items("world/spit.svg", x, y - 60, 1.0))
            elif k == "hero":
                svg.add(place_items("world/shadow.svg", x, y, 0.6), place_rig(hero, x, y, 1.0, skip=("bone",)))
            elif k == "enemy":
                svg.add(place_items("world/shadow.svg", x, y, 0.7), place_rig(enemy, x, y, 1.0))
            elif k == "dog":
                svg.add(place_items("world/shadow.svg", x, y, 0.8), place_rig(dog, x, y, 1.0, mirror=True))
    svg.add(place_items("world/fx_puff.svg", 4 * 256 + 128, 1 * 256 + 60, 0.8))
    svg.add(place_items("world/fx_sword_flash.svg", 6 * 256 + 128, 3 * 256 + 60, 0.6))
    svg.add(place_items("world/fx_heart.svg", 7 * 256 + 150, 4 * 256 + 150, 0.5))
    with open(os.path.join(directory, "mock_level.svg"), "w") as f:
        f.write(svg.text())
    ITEMS_MOCK[:] = [i for i in svg.items]
    # A phone screen: the level at 90 px per field with the in-game interface on top.
    svg = Svg(1080, 1920, "preview: phone screen")
    k = 90 / 256.0
    level = group(list(ITEMS_MOCK), transform="translate(-40 260) scale(%s)" % ("%.4f" % (k * 1.0)))
    svg.add(rect(0, 0, 1080, 1920, fill=GRASS[0]))
    for r in range(24):
        for c in range(13):
            svg.add(rect(c * 90 - 40, r * 90 - 20, 90, 90, fill=GRASS[(r + c) % 2]))
    svg.add(level)
    ui = [("ui/panel_task_glass.svg", 270, 110, 1.0), ("ui/panel_life.svg", 820, 110, 1.0),
          ("ui/heart_full.svg", 820 - 128, 110, 0.86), ("ui/heart_full.svg", 820, 110, 0.86),
          ("ui/heart_empty.svg", 820 + 128, 110, 0.86), ("ui/panel_timer.svg", 230, 270, 1.0),
          ("ui/btn_home.svg", 960, 290, 0.7), ("ui/btn_help.svg", 820, 290, 0.7),
          ("ui/joystick_ring.svg", 540, 1600, 1.4), ("ui/joystick_knob.svg", 590, 1560, 0.62)]
    for rel, x, y, sc in ui:
        svg.add(place_items(rel, x, y, sc))
    with open(os.path.join(directory, "phone.svg"), "w") as f:
        f.write(svg.text())
    # Contact-sheet manifest for the checker: world at 80 px per field, parts at 2x, UI at size.
    world_px = 80
    lines = []
    def sect(title, bg, entries, scale, cell=0):
        lines.append("# %s bg=%s cell=%d" % (title, bg, cell))
        for rel in entries:
            w, h, _ = ITEMS[rel]
            lines.append("%s %d %d %s" % (os.path.join(SPRITES, rel), round(w * scale), round(h * scale),
                                          os.path.basename(rel)))
    by_section = {}
    for row in CATALOGUE:
        by_section.setdefault(row[0], []).append(row[1])
    lines.append("# Mock level at 80 px per field bg=202228")
    lines.append("%s %d %d mock level" % (os.path.join(directory, "mock_level.svg"), cols * world_px, rows * world_px))
    lines.append("%s %d %d phone screen at half size" % (os.path.join(directory, "phone.svg"), 540, 960))
    lines.append("%s %d %d characters at 160 px per field" % (os.path.join(directory, "characters.svg"), 960, 320))
    lines.append("%s %d %d characters at 80 px per field" % (os.path.join(directory, "characters.svg"), 480, 160))
    for s in ["Fields", "Obstacles", "Decorative objects", "Pick-ups and projectile", "Effects"]:
        sect(s + " (80 px per field)", "8fd35f", by_section[s], world_px / 256.0, 150)
    for s in ["Hero", "Enemy", "Dog"]:
        sect(s + " parts (2x: 160 px per field)", "86cb58", by_section[s], 160 / 256.0, 150)
    for s in ["Buttons", "Controls", "HUD icons"]:
        sect(s + " (reference size x 0.5)", "5d7f95", by_section[s], 0.5, 120)
    sect("Panels (reference size x 0.3)", "5d7f95", by_section["Panels"], 0.3)
    sect("Prestige boxes (reference size x 0.5)", "5d7f95", by_section["Prestige boxes"], 0.5)
    sect("Advert card (x 0.25)", "5d7f95", by_section["Advert"], 0.25)
    with open(os.path.join(directory, "manifest.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--preview", metavar="DIR", help="also write previews and a contact-sheet manifest")
    args = parser.parse_args()
    make_fields()
    make_obstacles()
    make_decorations()
    make_pickups()
    make_effects()
    make_goal_art(save, sparkle)
    hero = make_hero()
    enemy = make_enemy()
    enemy_art.make(sys.modules[__name__])
    dog = make_dog()
    make_buttons()
    make_hud_icons()
    make_panels()
    make_controls()
    make_settings_art(save)
    make_prestige()
    make_advert(hero, dog, enemy)
    end_art.make_end_art(sys.modules[__name__])
    write_catalogue(hero, enemy, dog)
    if args.preview:
        write_previews(args.preview, hero, enemy, dog)
    print("wrote %d sprites under %s" % (len(CATALOGUE), SPRITES))


if __name__ == "__main__":
    main()
