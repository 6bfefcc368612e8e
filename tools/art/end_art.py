"""Art of the screens that end a run: the game-over menu (broken-heart emblem, revive countdown
bar with an hourglass), the continue menu (three restored hearts) and the level-up menu (the new
level's badge and the glow behind the next tier's box).

Called from make_sprites.py with that module, whose helpers (save, hearts, panels, sparkles) it
uses, so every screen keeps the one look.
"""

import math

from svg import OUT, Svg, back, circle, ellipse, line, num, path, polygon, rect, star_points

SECTION = "End screens"


def broken_heart(ms):
    svg = Svg(160, 160, "Broken heart: the two halves of a heart split by a crack, drifting apart.")
    # One heart drawn twice, each copy clipped to its side of the zigzag crack.
    crack = [(80, 40), (72, 64), (88, 84), (74, 104), (84, 124), (80, 150)]
    left = [(0, 0)] + [(x, y) for x, y in crack] + [(0, 160)]
    right = [(160, 0)] + [(x, y) for x, y in crack] + [(160, 160)]

    def clip_d(points):
        return "M " + " L ".join("%s %s" % (num(x), num(y)) for x, y in points) + " Z"

    svg.add('<defs><clipPath id="l"><path d="%s"/></clipPath>'
            '<clipPath id="r"><path d="%s"/></clipPath></defs>' % (clip_d(left), clip_d(right)))
    for clip, dx, rot in (("l", -7, -8), ("r", 7, 8)):
        items = ms.heart_items(80, 86, 0.62, 6, fill="#d8475b", shade="#a8313f",
                               highlight=(clip == "l"))
        body = "\n".join(items)
        svg.add('<g transform="translate(%d 0) rotate(%d 80 150)"><g clip-path="url(#%s)">\n%s\n'
                '</g></g>' % (dx, rot, clip, body))
    svg.add(path("M 80 40 L 72 64 L 88 84 L 74 104 L 84 124 L 80 150", fill="none", stroke=OUT,
                 stroke_width=5, stroke_linejoin="round", stroke_opacity=0.5))
    ms.save("ui/end_broken_heart.svg", svg, SECTION, "broken heart emblem", "centre",
            "game-over menu `GameOverMenu`, left of the revive offer")


def hourglass_items(cx, cy, h):
    w = h * 0.62
    top, bottom = cy - h / 2, cy + h / 2
    glass = [(cx - w / 2, top + 8), (cx + w / 2, top + 8), (cx + 5, cy), (cx + w / 2, bottom - 8),
             (cx - w / 2, bottom - 8), (cx - 5, cy)]
    sand_top = [(cx - w * 0.3, cy - h * 0.16), (cx + w * 0.3, cy - h * 0.16), (cx + 3, cy - 2),
                (cx - 3, cy - 2)]
    sand_bottom = [(cx - w * 0.38, bottom - 10), (cx + w * 0.38, bottom - 10), (cx, cy + h * 0.14)]
    return [polygon(glass, **back(5)), polygon(glass, fill="#e8f4ff"),
            polygon(sand_top, fill="#ffc933"), polygon(sand_bottom, fill="#ffc933"),
            line(cx, cy, cx, bottom - 14, stroke="#ffc933", stroke_width=3),
            rect(cx - w / 2 - 6, top, w + 12, 10, 5, fill="#a8713a", stroke=OUT, stroke_width=4),
            rect(cx - w / 2 - 6, bottom - 10, w + 12, 10, 5, fill="#a8713a", stroke=OUT,
                 stroke_width=4)]


def countdown_bar(ms):
    svg = Svg(760, 84, "Revive countdown track: a dark rounded bar with an hourglass well on the left.")
    svg.add(rect(8, 8, 744, 68, 34, fill=ms.PANEL, fill_opacity=0.94, stroke=OUT, stroke_width=12),
            rect(8, 8, 744, 68, 34, fill="none", stroke=ms.PANEL_BORDER, stroke_width=6),
            circle(42, 42, 30, fill=ms.WHITE, fill_opacity=0.12))
    svg.add(hourglass_items(42, 42, 52))
    ms.save("ui/end_countdown_track.svg", svg, SECTION, "revive countdown track with an hourglass",
            "centre; the fill runs from x = 88 to 728", "revive countdown bar `slider`")
    svg = Svg(640, 52, "Revive countdown fill: warm orange with a light top edge (stretched by the value).")
    svg.add(rect(2, 2, 636, 48, 24, fill="#e0562b"), rect(2, 2, 636, 32, 16, fill="#ff8a3d"),
            rect(18, 8, 604, 8, 4, fill=ms.WHITE, fill_opacity=0.45))
    ms.save("ui/end_countdown_fill.svg", svg, SECTION, "revive countdown fill (orange)", "centre",
            "revive countdown bar fill, `sliderImage`")


def hearts_restored(ms):
    svg = Svg(420, 150, "Three full hearts in a row with sparkles: the hearts a revive restores.")
    for i, x in enumerate((80, 210, 340)):
        svg.add(ms.heart_items(x, 80 - (10 if i == 1 else 0), 0.5, 5.5))
    for x, y, r in ((22, 30, 14), (150, 18, 11), (272, 22, 12), (400, 34, 15), (210, 138, 10)):
        svg.add(ms.sparkle(x, y, r, colour="#fff1a8"))
    ms.save("ui/end_hearts_restored.svg", svg, SECTION, "three restored hearts with sparkles",
            "centre", "continue menu `ContinuMenu`, above its text")


def level_badge(ms):
    svg = Svg(340, 340, "New level badge: a golden star burst around a dark disc for the number.")
    c = 170
    burst = star_points(c, c, 160, 128, 16)
    svg.add(polygon(burst, **back(7)), polygon(burst, fill="#e0a91c"),
            polygon(star_points(c, c - 4, 150, 122, 16), fill="#ffd24a"))
    svg.add(circle(c, c, 118, **back(7)), circle(c, c, 118, fill="#3b2f4f"),
            circle(c, c, 104, fill="none", stroke="#ffd24a", stroke_width=6),
            ellipse(c - 50, c - 62, 36, 18, fill=ms.WHITE, fill_opacity=0.18,
                    transform="rotate(-30 %s %s)" % (num(c - 50), num(c - 62))))
    for a in (-150, -30):
        x = c + 138 * math.cos(math.radians(a))
        y = c + 138 * math.sin(math.radians(a))
        svg.add(ms.sparkle(x, y, 18))
    ms.save("ui/end_level_badge.svg", svg, SECTION, "new level badge (golden star burst)",
            "centre; the number goes in the dark disc (about 230 x 170 px)",
            "level-up menu `LevelUpMenu`, behind the new level's text")


def tier_glow(ms):
    svg = Svg(340, 340, "Soft rays behind the next prestige tier's box.")
    c = 170
    for i in range(12):
        a = math.radians(i * 30)
        b = math.radians(i * 30 + 12)
        pts = [(c, c), (c + 168 * math.cos(a), c + 168 * math.sin(a)),
               (c + 168 * math.cos(b), c + 168 * math.sin(b))]
        svg.add(polygon(pts, fill="#fff1a8", fill_opacity=0.28))
    for r, o in ((120, 0.18), (90, 0.22), (60, 0.3)):
        svg.add(circle(c, c, r, fill="#fff6c8", fill_opacity=o))
    ms.save("ui/end_tier_glow.svg", svg, SECTION, "glow behind the next tier's box", "centre",
            "level-up menu `LevelUpMenu`, behind `PrestigePreview`")


def make_end_art(ms):
    if SECTION not in ms.SECTION_ORDER:
        ms.SECTION_ORDER.append(SECTION)
    broken_heart(ms)
    countdown_bar(ms)
    hearts_restored(ms)
    level_badge(ms)
    tier_glow(ms)
