"""Sprites of the settings panel and the joystick placement screen.

Called from make_sprites.py, which hands in its `save` so these land in the same catalogue.
Interface sprites use one view-box unit per reference pixel of the 1080 x 1920 layout.
"""

from svg import OUT, Svg, back, circle, ellipse, polygon

WHITE = "#ffffff"
GOLD, GOLD_DARK = "#ffc933", "#e29a12"
STEEL, STEEL_LIGHT = "#c9d6e3", "#f4f8fb"


def settings_knob():
    """A plain round grip for the comfort sliders: white with a golden centre, so it reads as
    the end of the golden fill and not as the revive bar's heart."""
    svg = Svg(120, 120, "Settings slider knob: white grip with a golden centre.")
    svg.add(circle(60, 60, 48, **back(6)), circle(60, 60, 48, fill="#dfe7ef"),
            circle(57, 57, 42, fill=WHITE),
            circle(60, 60, 18, fill=GOLD_DARK, stroke=OUT, stroke_width=4),
            circle(58, 57, 12, fill=GOLD),
            ellipse(44, 40, 12, 7, fill=WHITE, fill_opacity=0.9, transform="rotate(-30 44 40)"))
    return svg


def placement_circle():
    """The circle dragged on the placement screen: the knob with four arrows that say it moves,
    on a faint halo so it stands out from the fixed stick it will move."""
    svg = Svg(256, 256, "Joystick placement circle: knob with four drag arrows.")
    svg.add(circle(128, 128, 120, fill=WHITE, fill_opacity=0.18, stroke=OUT, stroke_width=6,
                   stroke_opacity=0.5))
    for a in (0, 90, 180, 270):
        t = "rotate(%d 128 128)" % a
        svg.add(polygon([(128, 10), (152, 38), (104, 38)], fill=GOLD, stroke=OUT, stroke_width=6,
                        stroke_linejoin="round", transform=t))
    svg.add(circle(128, 128, 78, **back(8)), circle(128, 128, 78, fill=STEEL),
            circle(124, 122, 68, fill=STEEL_LIGHT),
            circle(128, 128, 40, fill="none", stroke=STEEL, stroke_width=7),
            ellipse(106, 98, 24, 14, fill=WHITE, transform="rotate(-30 106 98)"))
    return svg


def make_settings_art(save):
    save("ui/settings_knob.svg", settings_knob(), "Controls", "settings slider knob (golden centre)",
         "centre", "handles of the music, effects, joystick size and opacity sliders")
    save("ui/placement_circle.svg", placement_circle(), "Controls",
         "joystick placement circle (knob with drag arrows)", "centre",
         "the dragged circle `innerCirlce` of the placement screen")
