"""The enemy's pose pictures, its death puff and the hedge that fences the meadow.

Called from make_sprites.py with that module, whose palette, rig and save() it uses. The enemy
tells its states apart by the eyes and the mouth (swapped by its animation states) and by posture
(the clips move the parts): calm half-closed eyes when idle, open eyes looking ahead on patrol,
cross brows with an open mouth in a chase, a squint along the aim while spitting, wide eyes with
raised brows and a wobbling mouth in flight, spiral eyes in the reviving break.
"""

import math

from svg import OUT, circle, ellipse, group, path, polygon, polyline, back, shaded, \
    shaded_ellipse, smooth_d, blob_points, star_points

EYE_JOINT = (0, -104)   # between the eyes, as enemy/eyes.svg
MOUTH_JOINT = (0, -62)  # the mouth's centre, as enemy/mouth.svg


def eye_whites(sw, rx=17, ry=19, dy=0):
    items = []
    for side in (-1, 1):
        items += [ellipse(25 * side, -104 + dy, rx, ry, **back(sw)),
                  ellipse(25 * side, -104 + dy, rx, ry, fill="#ffffff")]
    return items


def brow(side, inner, outer, width=8):
    """A brow from the outer end (x 44) to the inner end (x 10), heights given."""
    return path("M %d %d L %d %d" % (44 * side, outer, 10 * side, inner), fill="none",
                stroke=OUT, stroke_width=width, stroke_linecap="round")


def eyes_calm(ms):
    sw = ms.SW_SMALL
    items = eye_whites(sw)
    for side in (-1, 1):
        ex = 25 * side
        items += [ellipse(ex, -98, 7, 8, fill=OUT)]
        # The lid covers the upper half: sleepy, not watching.
        lid = "M %d -104 C %d -126 %d -126 %d -104 Z" % (ex - 18, ex - 12, ex + 12, ex + 18)
        items += [path(lid, fill=ms.ENEMY_S, stroke=OUT, stroke_width=sw, stroke_linejoin="round")]
    return items


def eyes_look(ms):
    sw = ms.SW_SMALL
    items = eye_whites(sw)
    for side in (-1, 1):
        ex = 25 * side
        items += [ellipse(ex, -99, 8, 10, fill=OUT), circle(ex - 3, -103, 3, fill="#ffffff")]
        items += [brow(side, -128, -130, 6)]
    return items


def eyes_aim(ms):
    sw = ms.SW_SMALL
    items = []
    # The left eye squints shut along the aim, the right one stares with a small pupil.
    items += [path("M -42 -104 Q -25 -112 -8 -102", fill="none", stroke=OUT, stroke_width=7,
                   stroke_linecap="round")]
    items += [ellipse(25, -104, 18, 20, **back(sw)), ellipse(25, -104, 18, 20, fill="#ffffff"),
              circle(25, -104, 6, fill=OUT), circle(25, -104, 11, fill="none", stroke="#e0457b",
                                                   stroke_width=3)]
    items += [brow(-1, -118, -126, 8), brow(1, -122, -134, 8)]
    return items


def eyes_scared(ms):
    sw = ms.SW_SMALL
    items = eye_whites(sw, rx=19, ry=22, dy=-2)
    for side in (-1, 1):
        ex = 25 * side
        items += [circle(ex, -104, 4.5, fill=OUT)]
        # Brows raised at the middle: worry.
        items += [brow(side, -136, -128, 6)]
    # A drop of sweat at the side of the head.
    drop = "M 50 -132 C 44 -120 44 -112 50 -110 C 56 -112 56 -120 50 -132 Z"
    items += [path(drop, fill="#7fd3ff", stroke=OUT, stroke_width=3.5)]
    return items


def spiral_points(cx, cy, r, turns=2.2, steps=40):
    pts = []
    for i in range(steps + 1):
        t = i / float(steps)
        a = t * turns * 2 * math.pi
        rr = r * t
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def eyes_dazed(ms):
    sw = ms.SW_SMALL
    items = eye_whites(sw)
    for side in (-1, 1):
        items += [polyline(spiral_points(25 * side, -104, 14, turns=2.0 if side < 0 else -2.0),
                           fill="none", stroke=OUT, stroke_width=3.5, stroke_linecap="round")]
    return items


def mouth_closed(ms):
    # A flat, slightly smug line with one fang.
    return [path("M -15 -62 Q -7 -56 0 -61 Q 7 -56 15 -62", fill="none", stroke=OUT,
                 stroke_width=6, stroke_linecap="round"),
            polygon([(3, -59.5), (9, -59.5), (6, -52)], fill="#ffffff", stroke=OUT,
                    stroke_width=2.5, stroke_linejoin="round")]


def mouth_wobble(ms):
    wave = "M -16 -60 Q -12 -70 -6 -64 Q 0 -58 6 -64 Q 12 -70 16 -60 Q 12 -50 6 -55 " \
           "Q 0 -60 -6 -55 Q -12 -50 -16 -60 Z"
    return [path(wave, **back(ms.SW_SMALL)), path(wave, fill="#4a1642")]


def make_poses(ms):
    rig = ms.Rig("Enemy", "enemy")
    poses = [
        ("eyes_calm", "Enemy eyes, idle: half-closed lids", eyes_calm, "child 2 in the idle state"),
        ("eyes_look", "Enemy eyes, patrol: open, looking ahead", eyes_look,
         "child 2 in the patrol state"),
        ("eyes_aim", "Enemy eyes, shooting: squinting along the aim", eyes_aim,
         "child 2 in the shooting state"),
        ("eyes_scared", "Enemy eyes, flight: wide, brows raised, a drop of sweat", eyes_scared,
         "child 2 in the flee state"),
        ("eyes_dazed", "Enemy eyes, reviving break: spirals", eyes_dazed,
         "child 2 in the break state"),
    ]
    for name, what, draw, slot in poses:
        rig.part(name, what + " (joint between the eyes)", 128, EYE_JOINT, draw(ms), 4, slot)
    rig.part("mouth_closed", "Enemy mouth shut, with one fang (centre of the mouth)", 64,
             MOUTH_JOINT, mouth_closed(ms), 5, "child 0 at rest, on patrol and winding up")
    rig.part("mouth_wobble", "Enemy mouth wobbling with fright (centre of the mouth)", 64,
             MOUTH_JOINT, mouth_wobble(ms), 5, "child 0 in flight and in the break")
    for p in rig.parts:
        p["joint"] = "mouth" if p["name"].startswith("mouth") else "between the eyes"
    rig.save_all()


def make_death_puff(ms):
    svg = ms.Svg(256, 256, "Enemy death puff; centre (128, 128). Swell and fade in about 0.7 s.")
    lobes = [(128, 92, 44), (82, 122, 40), (174, 120, 42), (104, 164, 42), (156, 166, 40),
             (128, 132, 48)]
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, **back(ms.SW_BIG)))
    for cx, cy, r in lobes:
        svg.add(circle(cx, cy, r, fill=ms.ENEMY_L))
    for cx, cy, r in lobes:
        svg.add(circle(cx - r * 0.15, cy - r * 0.18, r * 0.78, fill="#efd9fb"))
    # Little stars fly off: the silhouette says "defeated" without the colour.
    for cx, cy, r in [(40, 60, 18), (216, 58, 15), (214, 204, 13), (46, 198, 12)]:
        star = star_points(cx, cy, r, r * 0.45, 5)
        svg.add(polygon(star, **back(ms.SW_SMALL)), polygon(star, fill="#ffe23b"))
    ms.save("world/fx_enemy_puff.svg", svg, "Effects", "puff where an enemy is struck down (violet, "
            "with stars)", "centre", "`EnemyTemplate::DeathPuff`, the strike's puff at the enemy")


HEDGE, HEDGE_S, HEDGE_D = "#4f9a3c", "#3b7c2d", "#2d6122"


def make_hedge(ms):
    # One clump a field wide; clumps placed a field apart along the meadow's edge overlap into a
    # continuous hedge in any direction, corners included.
    for name, flowers, seed in (("hedge_a", False, 0.0), ("hedge_b", True, 0.7)):
        svg = ms.Svg(256, 256, "Hedge clump, one field of the meadow's fence; centre (128, 128) = "
                     "foot.")
        svg.add(ellipse(128, 200, 118, 30, fill=OUT, fill_opacity=0.2))
        clump = smooth_d(blob_points(128, 128, 128, 104, 9, 0.12, start=seed))
        svg.add(shaded(clump, HEDGE, HEDGE_S, ms.SW_BIG, (128, 128), k=0.84, size=(256, 208)))
        for cx, cy, r in [(84, 96, 30), (164, 88, 34), (124, 140, 36), (194, 140, 26),
                          (62, 150, 24)]:
            svg.add(shaded_ellipse(cx, cy, r, r * 0.86, ms.shade_of(HEDGE, 1.12), HEDGE,
                                   ms.SW_SMALL, k=0.82))
        for cx, cy in [(100, 70), (150, 118), (70, 126), (186, 104)]:
            svg.add(path("M %d %d q 6 -10 12 0" % (cx, cy), fill="none", stroke=HEDGE_D,
                         stroke_width=4, stroke_linecap="round"))
        if flowers:
            for cx, cy in [(92, 118), (172, 70), (204, 150), (132, 170)]:
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    svg.add(circle(cx + 7 * math.cos(a), cy + 7 * math.sin(a), 5, fill="#ffffff",
                                   stroke=OUT, stroke_width=1.5))
                svg.add(circle(cx, cy, 4, fill="#ffd24a"))
        ms.save("world/%s.svg" % name, svg, "Obstacles",
                "hedge clump of the meadow's fence%s" % (" with flowers" if flowers else ""),
                "centre = foot", "fence along the grid's outer edge (`LevelTemplates::Fence`)")


def make(ms):
    make_poses(ms)
    make_death_puff(ms)
    make_hedge(ms)
