"""Sprites of the run's goals and blows: the flash of a struck enemy and the off-screen pointer.

Called from make_sprites.py, which passes its `save` (writes the file and its catalogue row).
"""

from svg import OUT, Svg, back, circle, path, polygon, star_points, num

WHITE = "#ffffff"
HIT, HIT_S = "#fff4b0", "#ffd23d"
POINTER, POINTER_S = "#ffd23d", "#e0a81c"


def make_goal_art(save, sparkle):
    # A jagged burst, brightest at the heart, drawn over the enemy for a tenth of a second.
    svg = Svg(256, 256, "Strike flash; centre (128, 128). Held for an instant, then gone.")
    outer = star_points(128, 128, 118, 46, 9, rot=-78)
    svg.add(polygon(outer, **back(7.0)), polygon(outer, fill=HIT_S))
    inner = star_points(128, 128, 84, 38, 9, rot=-58)
    svg.add(polygon(inner, fill=HIT))
    svg.add(circle(128, 128, 30, fill=WHITE))
    # Two slash streaks across the burst: the sword's path.
    for dy, width in ((-16, 16), (18, 10)):
        svg.add(path("M 34 %s L 222 %s" % (num(176 + dy), num(80 + dy)), fill="none",
                     stroke=OUT, stroke_width=width + 10, stroke_linecap="round"),
                path("M 34 %s L 222 %s" % (num(176 + dy), num(80 + dy)), fill="none",
                     stroke=WHITE, stroke_width=width, stroke_linecap="round"))
    svg.add(sparkle(44, 52, 14), sparkle(214, 206, 12))
    save("world/fx_hit.svg", svg, "Effects", "flash of a struck enemy (burst with the blade's streak)",
         "centre", "`puff` template of `StrikeArea`, over the puff of smoke")

    # The pointer points right at rotation 0; the interface turns it toward the goal.
    svg = Svg(160, 160, "Goal pointer; centre (80, 80) = pivot; points right (+x) at rotation 0.")
    arrow = [(150, 80), (86, 30), (86, 56), (22, 56), (22, 104), (86, 104), (86, 130)]
    svg.add(polygon(arrow, **back(8.0)), polygon(arrow, fill=POINTER_S))
    lit = [(138, 80), (92, 44), (92, 62), (30, 62), (30, 96), (92, 96), (92, 100)]
    svg.add(polygon(lit, fill=POINTER))
    svg.add(circle(46, 72, 7, fill=WHITE, fill_opacity=0.85))
    save("ui/goal_pointer.svg", svg, "Controls", "pointer at the screen edge toward the next goal "
         "(yellow arrow)", "centre = pivot; points right at rotation 0",
         "`GoalPointer`, on the in-game display")
