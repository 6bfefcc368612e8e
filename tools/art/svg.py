"""Small SVG writing helpers for the sprite generator (Python 3 standard library only).

Only what SDL_image's built-in nanosvg draws is used: path, rect, circle, ellipse, line,
polyline, polygon, <g> with transform/opacity, presentation attributes, no text, no clipping.
"""

import math

# One dark outline colour for everything that stands in the world or on the interface.
OUT = "#1d2733"


def num(v):
    """Shortest decimal text for a coordinate (one decimal place at most)."""
    s = "%.1f" % v
    if s.endswith(".0"):
        s = s[:-2]
    if s == "-0":
        s = "0"
    return s


def _attrs(kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        name = key.rstrip("_").replace("_", "-")
        if isinstance(value, float):
            value = num(value)
        parts.append('%s="%s"' % (name, value))
    return (" " + " ".join(parts)) if parts else ""


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s"%s/>' % (num(cx), num(cy), num(r), _attrs(kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (
        num(cx), num(cy), num(rx), num(ry), _attrs(kw))


def rect(x, y, w, h, r=0, **kw):
    rr = ' rx="%s" ry="%s"' % (num(r), num(r)) if r else ""
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
        num(x), num(y), num(w), num(h), rr, _attrs(kw))


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, _attrs(kw))


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def polygon(points, **kw):
    return '<polygon points="%s"%s/>' % (pts(points), _attrs(kw))


def polyline(points, **kw):
    return '<polyline points="%s"%s/>' % (pts(points), _attrs(kw))


def line(x1, y1, x2, y2, **kw):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
        num(x1), num(y1), num(x2), num(y2), _attrs(kw))


def group(items, **kw):
    inner = "\n".join("  " + i for i in items)
    return "<g%s>\n%s\n</g>" % (_attrs(kw), inner)


def poly_d(points, closed=True):
    """Path data for a polygon or polyline."""
    d = "M " + " L ".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + (" Z" if closed else "")


def smooth_d(points, closed=True, tension=0.5):
    """Path data for a smooth closed (or open) curve through points (Catmull-Rom as cubics)."""
    n = len(points)
    if n < 3:
        return poly_d(points, closed)
    d = "M %s %s" % (num(points[0][0]), num(points[0][1]))
    count = n if closed else n - 1
    for i in range(count):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i % n]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        k = tension / 3.0 * 2.0
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 2, p1[1] + (p2[1] - p0[1]) * k / 2)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 2, p2[1] - (p3[1] - p1[1]) * k / 2)
        d += " C %s %s %s %s %s %s" % (num(c1[0]), num(c1[1]), num(c2[0]), num(c2[1]),
                                       num(p2[0]), num(p2[1]))
    return d + (" Z" if closed else "")


def blob_points(cx, cy, rx, ry, bumps, depth, start=0.0, steps=None):
    """Points of a bumpy round outline (clouds, bushes, crowns of trees)."""
    steps = steps or bumps * 6
    out = []
    for i in range(steps):
        a = start + 2 * math.pi * i / steps
        k = 1 + depth * (0.5 + 0.5 * math.cos(bumps * (a - start)))
        out.append((cx + rx * k * math.cos(a) / (1 + depth), cy + ry * k * math.sin(a) / (1 + depth)))
    return out


def star_points(cx, cy, r_out, r_in, n, rot=-90.0):
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / n)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def clip_convex(poly, a, b, c):
    """Keeps the part of a polygon where a*x + b*y <= c (one Sutherland-Hodgman step)."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def outline(sw):
    """Paint of an outline stroke drawn on top of a fill."""
    return dict(fill="none", stroke=OUT, stroke_width=sw, stroke_linejoin="round",
                stroke_linecap="round")


def back(sw):
    """Paint of an outline drawn behind a fill: the fill covers the inner half of the stroke."""
    return dict(fill=OUT, stroke=OUT, stroke_width=2 * sw, stroke_linejoin="round",
                stroke_linecap="round")


def lit_transform(cx, cy, k, dx, dy):
    """Transform that shrinks a shape by k about (cx, cy) and moves it by (dx, dy)."""
    return "translate(%s %s) scale(%s) translate(%s %s)" % (
        num(cx + dx), num(cy + dy), ("%.3f" % k).rstrip("0"), num(-cx), num(-cy))


def shaded(d, base, shade, sw, centre, k=0.86, light=(-0.55, -0.75), size=None):
    """A filled path with an outline behind it and one step of shade at the lower right.

    The shape is painted in the shade colour, then a shrunken copy moved towards the light
    in the base colour, so a crescent of shade stays on the far side.
    """
    cx, cy = centre
    if size is None:
        size = (100.0, 100.0)
    dx = light[0] * (1 - k) * size[0] * 0.5 * 1.2
    dy = light[1] * (1 - k) * size[1] * 0.5 * 1.2
    return [
        path(d, **back(sw)),
        path(d, fill=shade),
        path(d, fill=base, transform=lit_transform(cx, cy, k, dx, dy)),
    ]


def shaded_ellipse(cx, cy, rx, ry, base, shade, sw, k=0.84, light=(-0.6, -0.8)):
    """Ellipse with an outline behind it and a crescent of shade at the lower right."""
    dx = light[0] * (1 - k) * rx
    dy = light[1] * (1 - k) * ry
    return [
        ellipse(cx, cy, rx, ry, **back(sw)),
        ellipse(cx, cy, rx, ry, fill=shade),
        ellipse(cx + dx, cy + dy, rx * k, ry * k, fill=base),
    ]


class Svg:
    """One SVG document with a view box of w x h user units."""

    def __init__(self, w, h, note):
        self.w, self.h, self.note = w, h, note
        self.items = []

    def add(self, *items):
        for i in items:
            if isinstance(i, (list, tuple)):
                self.items.extend(i)
            else:
                self.items.append(i)

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (
            num(self.w), num(self.h), num(self.w), num(self.h))
        body = "\n".join("  " + line for item in self.items for line in item.split("\n"))
        return "%s\n  <!-- %s -->\n%s\n</svg>\n" % (head, self.note, body)
