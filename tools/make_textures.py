#!/usr/bin/env python3
"""Paints the game's textures and UI pictures into assets/textures/ as PNG files.

Only the standard library (the PNG is written with zlib); every random draw comes from a fixed
seed, so a run writes the same bytes every time. Run it from anywhere:

    python3 tools/make_textures.py [OUTPUT_FOLDER] [NAME...]

Surface textures tile seamlessly (their noise repeats with the picture). The uniform textures keep a
plain light square in their top right corner for the parts of a soldier that are not cloth (see
tools/make_models.py). A scene's picture "damage arrow" is the file damage_arrow.png.
"""

import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_models  # noqa: E402  (the guns' shapes, for the store's pictures)


# ---------------------------------------------------------------- pictures and the PNG file

class Picture:
    """RGBA floats in 0..1, row 0 at the top."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = [list(fill) for _ in range(w * h)]

    def get(self, x, y):
        return self.px[(y % self.h) * self.w + (x % self.w)]

    def blend(self, x, y, colour, alpha):
        """Paints colour (RGB or RGBA) over the pixel with coverage alpha."""
        if not (0 <= x < self.w and 0 <= y < self.h) or alpha <= 0:
            return
        p = self.px[y * self.w + x]
        a = min(1.0, alpha * (colour[3] if len(colour) > 3 else 1.0))
        out_a = a + p[3] * (1 - a)
        for i in range(3):
            p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a if out_a > 0 else 0
        p[3] = out_a

    def shape(self, coverage, colour, box=None):
        """Paints colour where coverage(x, y) > 0 (an anti-aliased shape: coverage of the pixel centre
        from a signed distance); box limits the pixels visited."""
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        for y in range(max(0, int(y0)), min(self.h, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.w, int(x1) + 1)):
                c = coverage(x + 0.5, y + 0.5)
                if c > 0:
                    self.blend(x, y, colour, c)

    def png(self, alpha=True):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                vals = p if alpha else p[:3]
                raw.extend(max(0, min(255, int(round(v * 255)))) for v in vals)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 6 if alpha else 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


def check_png(data, name):
    """Reads a PNG back: signature, chunks and their checksums, a power-of-two size, the rows."""
    def need(ok, what):
        if not ok:
            raise ValueError("%s: %s" % (name, what))

    need(data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature")
    at, idat, header = 8, b"", None
    while at < len(data):
        n, kind = struct.unpack_from(">I4s", data, at)
        body = data[at + 8:at + 8 + n]
        need(struct.unpack_from(">I", data, at + 8 + n)[0] == zlib.crc32(kind + body) & 0xFFFFFFFF, "bad checksum")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + n
    need(header is not None, "no header")
    w, h, depth, kind = header[:4]
    need(depth == 8, "not 8 bits a channel")
    need(w & (w - 1) == 0 and h & (h - 1) == 0, "size not a power of two")
    raw = zlib.decompress(idat)
    need(len(raw) == h * (1 + w * (4 if kind == 6 else 3)), "rows of the wrong length")
    return w, h


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(min(len(a), len(b))))


def smooth(edge, d):
    """Coverage of a pixel at signed distance d (negative inside) of an edge one pixel wide."""
    return max(0.0, min(1.0, 0.5 - d / max(edge, 1e-6)))


# ---------------------------------------------------------------- noise that tiles

class Noise:
    """Value noise on a lattice that repeats every `period` cells, summed over octaves."""

    def __init__(self, seed, period=8):
        rng = random.Random(seed)
        self.period = period
        self.table = [rng.random() for _ in range(256 * 256)]

    def value(self, u, v, period):
        x, y = u * period, v * period
        xi, yi = int(math.floor(x)), int(math.floor(y))
        fx, fy = x - xi, y - yi
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

        def at(i, j):
            return self.table[(j % period) * 256 + (i % period)]

        top = at(xi, yi) + (at(xi + 1, yi) - at(xi, yi)) * fx
        bottom = at(xi, yi + 1) + (at(xi + 1, yi + 1) - at(xi, yi + 1)) * fx
        return top + (bottom - top) * fy

    def fbm(self, u, v, octaves=4, stretch=(1, 1)):
        total, amp, norm = 0.0, 1.0, 0.0
        for o in range(octaves):
            p = self.period * (2 ** o)
            total += amp * self.value(u * stretch[0], v * stretch[1], p)
            norm += amp
            amp *= 0.5
        return total / norm


def surface(size, paint):
    """A square texture whose pixel (u, v in 0..1) is paint(u, v) -> RGB."""
    pic = Picture(size, size)
    for y in range(size):
        for x in range(size):
            c = paint(x / size, y / size)
            pic.px[y * size + x] = [c[0], c[1], c[2], 1.0]
    return pic


# ---------------------------------------------------------------- surface textures

def jungle_ground():
    n, d, g = Noise(101, 4), Noise(102, 16), Noise(103, 32)
    soil, moss, dark, litter = hexc("#4E3C26"), hexc("#486E2C"), hexc("#2E2A1C"), hexc("#7A6238")

    def paint(u, v):
        t = n.fbm(u, v, 4)
        c = mix(soil, moss, (t - 0.35) * 3.0)
        c = mix(c, dark, (d.fbm(u, v, 2) - 0.6) * 2.5)
        c = mix(c, litter, (g.value(u, v, 32) - 0.8) * 5.0)
        k = 0.85 + 0.3 * g.fbm(u, v, 2)
        return tuple(ch * k for ch in c)
    return surface(256, paint)


def desert_sand():
    n, fine = Noise(201, 4), Noise(202, 64)
    light, shade = hexc("#E2C48E"), hexc("#B8955E")

    def paint(u, v):
        warp = n.fbm(u, v, 3)
        ripple = 0.5 + 0.5 * math.sin(2 * math.pi * (12 * v + 2 * u + 1.6 * warp))
        c = mix(shade, light, 0.35 + 0.5 * ripple ** 2 + 0.3 * (n.fbm(u, v, 2) - 0.5))
        k = 0.94 + 0.12 * fine.value(u, v, 64)
        return tuple(ch * k for ch in c)
    return surface(256, paint)


def camouflage(seed, colours):
    ns = [Noise(seed + i, 4) for i in range(3)]

    def paint(u, v):
        if u >= 0.75 and v < 0.25:  # the plain square for skin, boots and gear
            return (0.93, 0.93, 0.93)
        c = colours[0]
        for i, noise in enumerate(ns):
            if noise.fbm(u, v, 3) > 0.56 - 0.02 * i:
                c = colours[i + 1]
        k = 0.92 + 0.1 * ns[0].value(u, v, 64)
        return tuple(ch * k for ch in c)
    return surface(128, paint)


def camo_jungle():
    return camouflage(301, [hexc("#5A6B34"), hexc("#3B4A24"), hexc("#6E5A36"), hexc("#22281A")])


def camo_desert():
    return camouflage(311, [hexc("#C8B080"), hexc("#A88E5E"), hexc("#8A6E46"), hexc("#D8C8A0")])


def wood_planks():
    grain, knots = Noise(401, 4), Noise(402, 8)
    base = [hexc("#A07448"), hexc("#946A40"), hexc("#A87C50"), hexc("#8E6440")]

    def paint(u, v):
        row = int(v * 4)
        local = v * 4 - row
        shift = (row * 0.37) % 1.0
        g = grain.fbm((u + shift) % 1.0, v, 3, stretch=(1, 8))
        c = mix(base[row], hexc("#5A3A20"), (g - 0.45) * 1.5)
        c = mix(c, hexc("#4A2E18"), (knots.value((u + shift) % 1.0, v, 8) - 0.9) * 8)
        if local < 0.05 or local > 0.96:  # the gap between planks
            c = mix(c, hexc("#2A1A0E"), 0.8)
        if 0.45 < local < 0.55 and (abs(((u + shift) % 0.5) - 0.05) < 0.012):  # nails
            c = hexc("#404040")
        return c
    return surface(128, paint)


def corrugated_metal():
    rust, spots = Noise(501, 4), Noise(502, 16)

    def paint(u, v):
        ridge = 0.5 + 0.5 * math.cos(2 * math.pi * 10 * u)
        c = mix(hexc("#6E7478"), hexc("#B8BEC2"), ridge)
        c = mix(c, hexc("#8A4E2A"), (rust.fbm(u, v, 4) - 0.55) * 3 + (spots.value(u, v, 16) - 0.85) * 4)
        return c
    return surface(128, paint)


def canvas():
    n = Noise(601, 4)

    def paint(u, v):
        weave = 0.5 + 0.25 * (math.sin(2 * math.pi * 64 * u) * math.sin(2 * math.pi * 64 * v))
        c = mix(hexc("#9A8C62"), hexc("#B8AA7A"), weave + 0.4 * (n.fbm(u, v, 3) - 0.5))
        return mix(c, hexc("#6A5E40"), (n.fbm(v, u, 2) - 0.65) * 3)
    return surface(128, paint)


def concrete():
    n, fine = Noise(701, 4), Noise(702, 64)

    def paint(u, v):
        c = mix(hexc("#8E8A84"), hexc("#B4B0A8"), n.fbm(u, v, 4))
        c = mix(c, hexc("#5E5A54"), (fine.value(u, v, 64) - 0.88) * 6)
        if min(v % 0.5, 0.5 - v % 0.5) < 0.008:  # a seam between pours
            c = mix(c, hexc("#6A665E"), 0.6)
        return c
    return surface(128, paint)


def rock():
    n, cracks = Noise(801, 4), Noise(802, 8)

    def paint(u, v):
        c = mix(hexc("#6E6A62"), hexc("#A8A298"), n.fbm(u, v, 5))
        ridge = abs(cracks.fbm(u, v, 3) - 0.5)
        c = mix(c, hexc("#3E3A34"), (0.03 - ridge) * 25)
        return mix(c, hexc("#5E6A3E"), (n.fbm(v, u, 2) - 0.68) * 3)  # a little moss
    return surface(128, paint)


def bark():
    n = Noise(901, 4)

    def paint(u, v):
        g = n.fbm(u, v, 4, stretch=(4, 1))
        c = mix(hexc("#3E2C1C"), hexc("#7A5E40"), g * 1.3 - 0.1)
        groove = 0.5 + 0.5 * math.sin(2 * math.pi * (8 * u + 0.6 * n.fbm(u, v, 2)))
        return mix(c, hexc("#2A1E12"), (groove - 0.8) * 3)
    return surface(128, paint)


def leaves():
    pic = surface(128, lambda u, v: mix(hexc("#1E3E18"), hexc("#2A4E20"), Noise(1001, 4).value(u, v, 4)))
    rng = random.Random(1002)
    greens = [hexc(c) for c in ("#3E7A2E", "#4F8C36", "#2F6A28", "#5E9A3E", "#386E2A")]
    for _ in range(140):
        cx, cy = rng.uniform(0, 128), rng.uniform(0, 128)
        a, length, width = rng.uniform(0, math.pi), rng.uniform(8, 16), rng.uniform(3, 6)
        colour = rng.choice(greens)
        ca, sa = math.cos(a), math.sin(a)

        def leaf(x, y, cx=cx, cy=cy, ca=ca, sa=sa, length=length, width=width):
            best = -1.0
            for ox in (-128, 0, 128):  # wrap round the edges: the texture tiles
                for oy in (-128, 0, 128):
                    dx, dy = x - cx - ox, y - cy - oy
                    p, q = dx * ca + dy * sa, -dx * sa + dy * ca
                    d = (p / length) ** 2 + (q / width) ** 2
                    best = max(best, smooth(0.15, d - 1.0))
            return best
        pic.shape(leaf, colour)
    return pic


def metal_dark():
    n, streak = Noise(1101, 4), Noise(1102, 8)

    def paint(u, v):
        c = mix(hexc("#26292C"), hexc("#40444A"), n.fbm(u, v, 3))
        c = mix(c, hexc("#5A5E64"), (streak.fbm(u, v, 2, stretch=(16, 1)) - 0.6) * 2)
        return c
    return surface(128, paint)


def train_paint():
    n = Noise(1201, 4)

    def paint(u, v):
        c = mix(hexc("#6A1E1A"), hexc("#8A2A22"), n.fbm(u, v, 3))
        if 0.62 < v < 0.7:
            c = hexc("#D8A030")
        if abs(((u * 8) % 1.0) - 0.5) < 0.05 and (0.08 < v < 0.12 or 0.88 < v < 0.92):
            c = hexc("#3A1210")  # rivets
        return mix(c, hexc("#3A3028"), (n.fbm(v, u, 3) - 0.6) * 2 + max(0, v - 0.85) * 3)  # grime below
    return surface(128, paint)


# ---------------------------------------------------------------- drawing helpers for pictures

def circle(cx, cy, r):
    return lambda x, y: smooth(1.0, math.hypot(x - cx, y - cy) - r)


def ring(cx, cy, r, width):
    return lambda x, y: smooth(1.0, abs(math.hypot(x - cx, y - cy) - r) - width / 2)


def rect(x0, y0, x1, y1):
    return lambda x, y: smooth(1.0, max(x0 - x, x - x1, y0 - y, y - y1))


def segment(ax, ay, bx, by, width):
    def cov(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
        return smooth(1.0, math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2)
    return cov


def polygon(points):
    """Coverage of a polygon (any simple outline)."""
    def cov(x, y):
        inside, best = False, 1e9
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
            best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        return smooth(1.0, -best if inside else best)
    return cov


def bounds(points, pad=2):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


def sky(pic, top, bottom, horizon):
    for y in range(pic.h):
        c = mix(hexc(top), hexc(bottom), y / max(1, horizon))
        for x in range(pic.w):
            pic.px[y * pic.w + x] = [c[0], c[1], c[2], 1.0]


def ground(pic, horizon, near, far, seed):
    n = Noise(seed, 4)
    for y in range(horizon, pic.h):
        t = (y - horizon) / max(1, pic.h - horizon)
        for x in range(pic.w):
            c = mix(hexc(far), hexc(near), t)
            k = 0.85 + 0.3 * n.fbm(x / pic.w, y / pic.h, 3)
            pic.px[y * pic.w + x] = [c[0] * k, c[1] * k, c[2] * k, 1.0]


def palm(pic, x, base, height, colour="#16301A"):
    c = hexc(colour)
    top = (x + height * 0.15, base - height)
    pic.shape(segment(x, base, top[0], top[1], max(2, height * 0.06)), c, bounds([(x, base), top], 6))
    for k in range(7):
        a = math.pi * (0.1 + 0.8 * k / 6) + math.pi
        tip = (top[0] + math.cos(a) * height * 0.45, top[1] - math.sin(a) * height * 0.25 + height * 0.12)
        mid = ((top[0] + tip[0]) / 2, min(top[1], tip[1]) - height * 0.06)
        pts = [top, mid, tip, (mid[0], mid[1] + height * 0.05)]
        pic.shape(polygon(pts), c, bounds(pts))


def person(pic, x, base, height, colour, kneel=False):
    c = hexc(colour)
    h = height
    pic.shape(circle(x, base - h * 0.9, h * 0.1), c, (x - h, base - h * 1.1, x + h, base))
    body = [(x - h * 0.13, base - h * 0.78), (x + h * 0.13, base - h * 0.78), (x + h * 0.11, base - h * 0.42),
            (x - h * 0.11, base - h * 0.42)]
    pic.shape(polygon(body), c, bounds(body))
    if kneel:
        pic.shape(segment(x - h * 0.06, base - h * 0.42, x + h * 0.2, base - h * 0.25, h * 0.1), c,
                  bounds([(x, base - h), (x + h, base)], h * 0.3))
        pic.shape(segment(x + h * 0.2, base - h * 0.25, x + h * 0.2, base - h * 0.02, h * 0.09), c,
                  bounds([(x, base - h), (x + h, base)], h * 0.3))
    else:
        for s in (-1, 1):
            pic.shape(segment(x + s * h * 0.06, base - h * 0.42, x + s * h * 0.1, base - h * 0.02, h * 0.09), c,
                      bounds([(x - h, base - h), (x + h, base)]))
    for s in (-1, 1):
        pic.shape(segment(x + s * h * 0.13, base - h * 0.75, x + s * h * 0.2, base - h * 0.45, h * 0.07), c,
                  bounds([(x - h, base - h), (x + h, base)]))


def hut_shape(pic, x, base, w, h, colour, roof):
    pic.shape(rect(x - w / 2, base - h, x + w / 2, base), hexc(colour))
    pts = [(x - w * 0.62, base - h), (x, base - h * 1.6), (x + w * 0.62, base - h)]
    pic.shape(polygon(pts), hexc(roof), bounds(pts))
    pic.shape(rect(x - w * 0.12, base - h * 0.6, x + w * 0.12, base), hexc("#1E140C"))


def gun_side(pic, kind, cx, cy, length_px, colour=None, outline=None):
    """The gun's side view (Z to the right, Y up) from its model's parts, scaled so that it is
    length_px long, centred on (cx, cy)."""
    parts = make_models.GUNS[kind]
    zs = [c[2] - (s[2] if sh == "box" else s[1]) / 2 for sh, _, s, c in parts] + \
         [c[2] + (s[2] if sh == "box" else s[1]) / 2 for sh, _, s, c in parts]
    ys = [c[1] - (s[1] if sh == "box" else s[0]) for sh, _, s, c in parts] + \
         [c[1] + (s[1] if sh == "box" else s[0]) for sh, _, s, c in parts]
    k = length_px / (max(zs) - min(zs))
    z0, y0 = (max(zs) + min(zs)) / 2, (max(ys) + min(ys)) / 2
    order = sorted(parts, key=lambda p: p[0] == "cyl")
    for grow, paint_outline in ((2.5, True), (0.0, False)):
        if paint_outline and not outline:
            continue
        for shape, col, size, centre in order:
            if shape == "box":
                hz, hy = size[2] / 2, size[1] / 2
            else:
                hz, hy = size[1] / 2, size[0]
            x0, x1 = cx + (centre[2] - z0 - hz) * k - grow, cx + (centre[2] - z0 + hz) * k + grow
            ya, yb = cy - (centre[1] - y0 + hy) * k - grow, cy - (centre[1] - y0 - hy) * k + grow
            c = hexc(outline) if paint_outline else (colour or mix(hexc(col), (1, 1, 1), 0.25))
            pic.shape(rect(x0, ya, x1, yb), c, (x0 - 2, ya - 2, x1 + 2, yb + 2))


# ---------------------------------------------------------------- mission pictures (256 x 128)

def picture_frame(pic):
    for x in range(pic.w):
        for y in (0, 1, pic.h - 2, pic.h - 1):
            pic.blend(x, y, hexc("#101010"), 0.8)
    for y in range(pic.h):
        for x in (0, 1, pic.w - 2, pic.w - 1):
            pic.blend(x, y, hexc("#101010"), 0.8)
    return pic


def mission_0():  # the hostage in the enemy's compound, within a time limit
    pic = Picture(256, 128)
    sky(pic, "#6FA8D8", "#D8E8C8", 80)
    ground(pic, 80, "#3E6A26", "#5E8A3A", 1301)
    for x, h in ((20, 60), (60, 48), (225, 66), (250, 50)):
        palm(pic, x, 84, h)
    hut_shape(pic, 150, 96, 70, 34, "#7A5230", "#5A5E60")
    person(pic, 110, 112, 30, "#C8B8A0", kneel=True)
    person(pic, 88, 114, 40, "#2E3A1E")
    pic.shape(circle(226, 26, 17), hexc("#F4F0E0"))
    pic.shape(ring(226, 26, 17, 3), hexc("#202020"))
    pic.shape(segment(226, 26, 226, 14, 3), hexc("#202020"))
    pic.shape(segment(226, 26, 235, 30, 3), hexc("#C02020"))
    return picture_frame(pic)


def mission_1():  # copy the data of two computers
    pic = Picture(256, 128)
    sky(pic, "#2A3440", "#3A4656", 128)
    pic.shape(rect(0, 90, 256, 128), hexc("#4A4238"))
    for x in (50, 150):
        pic.shape(rect(x - 4, 82, x + 74, 92), hexc("#6A5A46"))
        pic.shape(rect(x + 8, 30, x + 62, 72), hexc("#1A1C20"))
        pic.shape(rect(x + 12, 34, x + 58, 68), hexc("#3BA3FF"))
        for k in range(5):
            pic.shape(rect(x + 16, 38 + k * 6, x + 16 + (30 - k * 5) + (k % 2) * 8, 41 + k * 6), hexc("#D8F0FF"))
        pic.shape(rect(x + 31, 72, x + 39, 82), hexc("#1A1C20"))
    pic.shape(rect(40, 104, 216, 114), hexc("#202428"))
    pic.shape(rect(42, 106, 160, 112), hexc("#40D060"))
    return picture_frame(pic)


def mission_2():  # two bombs in the military compound, then the way out
    pic = Picture(256, 128)
    sky(pic, "#E8A060", "#F4D8A0", 78)
    ground(pic, 78, "#4A5A2E", "#6A7440", 1321)
    for x in range(0, 256, 16):
        pic.shape(rect(x, 50, x + 3, 82), hexc("#3A3A3A"))
    for y in (54, 66, 78):
        pic.shape(rect(0, y, 256, y + 1.5), hexc("#3A3A3A"))
    for cx in (80, 176):
        pic.shape(rect(cx - 30, 86, cx + 30, 114), hexc("#3A3A36"))
        for dx in (-20, 0, 20):
            pic.shape(rect(cx + dx - 7, 80, cx + dx + 7, 88), hexc("#5A6A3A"))
        pic.shape(rect(cx - 14, 92, cx + 14, 104), hexc("#101010"))
        pic.shape(rect(cx - 12, 94, cx + 12, 102), hexc("#E02020"))
        pic.shape(segment(cx + 28, 88, cx + 40, 72, 2), hexc("#C02020"))
    return picture_frame(pic)


def helicopter(pic, x, y, k, colour, rotor=True, tilt=0.0):
    c = hexc(colour)
    ca, sa = math.cos(tilt), math.sin(tilt)

    def at(px, py):
        return (x + (px * ca - py * sa) * k, y + (px * sa + py * ca) * k)
    body = [at(-20, -8), at(12, -10), at(24, -2), at(22, 8), at(-16, 8)]
    pic.shape(polygon(body), c, bounds(body))
    tail = [at(-18, -4), at(-60, -6), at(-60, 0), at(-18, 4)]
    pic.shape(polygon(tail), c, bounds(tail))
    fin = [at(-58, -4), at(-66, -16), at(-62, -16), at(-54, -4)]
    pic.shape(polygon(fin), c, bounds(fin))
    win = [at(10, -8), at(20, -2), at(10, -1)]
    pic.shape(polygon(win), hexc("#8AB8D8"), bounds(win))
    a, b = at(-14, 12), at(16, 12)  # the skid
    pic.shape(segment(a[0], a[1], b[0], b[1], 2), c)
    if rotor:
        a, b = at(-40, -14), at(40, -14)
        pic.shape(segment(a[0], a[1], b[0], b[1], 2), c)


def mission_3():  # hold out until the chopper comes
    pic = Picture(256, 128)
    sky(pic, "#7AB0D8", "#E0E8D0", 86)
    ground(pic, 86, "#3E6A26", "#5A7E36", 1331)
    for x, h in ((12, 50), (240, 56)):
        palm(pic, x, 90, h)
    helicopter(pic, 170, 36, 0.9, "#2E3A26")
    for k in range(7):
        x = 30 + k * 24
        pic.shape(lambda px, py, x=x: smooth(1.0, ((px - x) / 13) ** 2 + ((py - 104) / 7) ** 2 - 1),
                  hexc("#B8A878"), (x - 15, 95, x + 15, 113))
    for k in range(6):
        x = 42 + k * 24
        pic.shape(lambda px, py, x=x: smooth(1.0, ((px - x) / 13) ** 2 + ((py - 94) / 7) ** 2 - 1),
                  hexc("#C8B888"), (x - 15, 85, x + 15, 103))
    for x in (60, 150, 200):
        person(pic, x, 84, 22, "#2E3A1E")
    return picture_frame(pic)


def smoke(pic, x, y, seed):
    rng = random.Random(seed)
    for k in range(12):
        r = 6 + k * 1.6
        cx, cy = x + rng.uniform(-4, 4) + k * 2.5, y - k * 6
        pic.shape(circle(cx, cy, r), hexc("#505050", 0.35), (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))


def mission_4():  # find the pilot of the crashed helicopter
    pic = Picture(256, 128)
    sky(pic, "#8AAEC8", "#D8DCC8", 80)
    ground(pic, 80, "#3A6024", "#56783A", 1341)
    for x, h in ((16, 62), (58, 44), (232, 60)):
        palm(pic, x, 84, h)
    smoke(pic, 140, 86, 1342)
    helicopter(pic, 140, 96, 0.85, "#3E4A30", rotor=False, tilt=0.35)
    pic.shape(segment(100, 112, 130, 118, 2.5), hexc("#202020"))
    person(pic, 200, 114, 30, "#5A6240", kneel=True)
    pic.shape(circle(200, 79, 5), hexc("#E8E8E0"))
    return picture_frame(pic)


def dish(pic, x, base, k):
    pic.shape(rect(x - 14 * k, base - 22 * k, x + 14 * k, base), hexc("#9A9EA2"))
    pic.shape(segment(x, base - 22 * k, x, base - 36 * k, 4 * k), hexc("#7A7E82"))
    pts = [(x - 30 * k, base - 58 * k), (x + 24 * k, base - 28 * k), (x + 12 * k, base - 22 * k),
           (x - 6 * k, base - 26 * k), (x - 24 * k, base - 40 * k)]
    pic.shape(polygon(pts), hexc("#E8E8E4"), bounds(pts))
    pic.shape(segment(x - 6 * k, base - 36 * k, x + 6 * k, base - 56 * k, 2 * k), hexc("#4A4E52"))


def mission_5():  # a bomb on the satellite station in the desert
    pic = Picture(256, 128)
    sky(pic, "#5EA0E0", "#F0E0B8", 78)
    ground(pic, 78, "#C8A468", "#E0C890", 1351)
    for k in range(4):
        pts = [(k * 80 - 30, 80), (k * 80 + 20, 62 - k % 2 * 6), (k * 80 + 70, 80)]
        pic.shape(polygon(pts), hexc("#D4B47C"), bounds(pts))
    dish(pic, 120, 104, 1.3)
    pic.shape(rect(104, 88, 120, 98), hexc("#202020"))
    pic.shape(rect(106, 90, 118, 96), hexc("#E02020"))
    pic.shape(circle(225, 22, 12), hexc("#FFF4C0"))
    person(pic, 200, 112, 28, "#8A7650")
    return picture_frame(pic)


def tower(pic, x, base, h, colour):
    c = hexc(colour)
    w = h * 0.22
    for s in (-1, 1):
        pic.shape(segment(x + s * w, base, x + s * w * 0.6, base - h * 0.75, 2.5), c)
    for k in range(3):
        y0, y1 = base - h * (0.05 + k * 0.23), base - h * (0.27 + k * 0.23)
        pic.shape(segment(x - w * 0.9, y0, x + w * 0.9, y1, 1.5), c)
        pic.shape(segment(x + w * 0.9, y0, x - w * 0.9, y1, 1.5), c)
    pic.shape(rect(x - w * 0.8, base - h * 0.84, x + w * 0.8, base - h * 0.74), c)
    pts = [(x - w, base - h * 0.9), (x, base - h), (x + w, base - h * 0.9)]
    pic.shape(polygon(pts), c, bounds(pts))
    pic.shape(rect(x - w * 0.8, base - h * 0.9, x + w * 0.8, base - h * 0.88), c)


def mission_6():  # the watch tower at night: keep out of its light
    pic = Picture(256, 128)
    sky(pic, "#0A0C20", "#2A2448", 90)
    ground(pic, 90, "#2E2618", "#3E3424", 1361)
    rng = random.Random(1362)
    for _ in range(40):
        x, y = rng.uniform(2, 254), rng.uniform(2, 70)
        pic.blend(int(x), int(y), hexc("#FFFFFF"), rng.uniform(0.4, 1.0))
    pic.shape(circle(40, 26, 12), hexc("#F0F0D8"))
    pic.shape(circle(46, 22, 11), hexc("#0C0E24"))
    beam = [(168, 38), (250, 116), (200, 124)]
    pic.shape(polygon(beam), hexc("#FFF4B0", 0.35), bounds(beam))
    tower(pic, 160, 112, 84, "#0A0A0C")
    pic.shape(circle(168, 38, 3), hexc("#FFF8D0"))
    person(pic, 70, 116, 26, "#0A0A0C")
    return picture_frame(pic)


def mission_7():  # the fight on the moving train
    pic = Picture(256, 128)
    sky(pic, "#E89850", "#F8D898", 84)
    ground(pic, 84, "#B8905A", "#D4AE74", 1371)
    for k in range(3):
        pts = [(k * 110 - 20, 86), (k * 110 + 40, 58 + k * 4), (k * 110 + 100, 86)]
        pic.shape(polygon(pts), hexc("#B07840"), bounds(pts))
    pic.shape(rect(0, 110, 256, 113), hexc("#4A3A2A"))
    for x in range(0, 256, 10):
        pic.shape(rect(x, 112, x + 5, 116), hexc("#3A2A1A"))
    for x0, x1 in ((4, 84), (90, 170)):
        pic.shape(rect(x0, 76, x1, 104), hexc("#7A2420"))
        pic.shape(rect(x0 + 26, 82, x0 + 54, 102), hexc("#3A1210"))
    pic.shape(rect(176, 70, 252, 104), hexc("#8A2A22"))
    pic.shape(rect(220, 56, 250, 76), hexc("#8A2A22"))
    pic.shape(rect(226, 60, 244, 70), hexc("#8AB8D8"))
    pic.shape(rect(176, 92, 252, 96), hexc("#D8A030"))
    for x in range(12, 250, 22):
        pic.shape(circle(x, 106, 5), hexc("#202020"))
    smoke(pic, 192, 62, 1372)
    person(pic, 120, 76, 22, "#8A7650")
    return picture_frame(pic)


def mission_training():  # the range: targets to shoot
    pic = Picture(256, 128)
    sky(pic, "#7AB8E0", "#D8E8D0", 70)
    pic.shape(rect(0, 70, 256, 128), hexc("#8A7A5A"))
    pic.shape(rect(0, 52, 256, 72), hexc("#5D4E37"))
    for x, y, s in ((50, 100, 1.0), (110, 90, 0.8), (160, 96, 0.9), (210, 86, 0.7)):
        pic.shape(rect(x - 2 * s, y, x + 2 * s, y + 22 * s), hexc("#5A4028"))
        pic.shape(rect(x - 14 * s, y - 26 * s, x + 14 * s, y + 4 * s), hexc("#E87A30"))
        pic.shape(circle(x, y - 34 * s, 8 * s), hexc("#E87A30"))
        pic.shape(ring(x, y - 12 * s, 8 * s, 3 * s), hexc("#F4F0E8"))
        pic.shape(circle(x, y - 12 * s, 3 * s), hexc("#F4F0E8"))
    pic.shape(ring(128, 60, 12, 2), hexc("#FFFFFF"))
    pic.shape(rect(127, 42, 129, 78), hexc("#FFFFFF"))
    pic.shape(rect(110, 59, 146, 61), hexc("#FFFFFF"))
    return picture_frame(pic)


# ---------------------------------------------------------------- icons

def coin():
    pic = Picture(64, 64)
    pic.shape(circle(32, 33, 28), hexc("#8A5A10"))
    pic.shape(circle(32, 31, 28), hexc("#E8A820"))
    pic.shape(circle(32, 31, 22), hexc("#F8D040"))
    pic.shape(ring(32, 31, 22, 2), hexc("#C08010"))
    star = []
    for k in range(10):
        r = 14 if k % 2 == 0 else 6
        a = -math.pi / 2 + k * math.pi / 5
        star.append((32 + math.cos(a) * r, 31 + math.sin(a) * r))
    pic.shape(polygon(star), hexc("#C88A10"), bounds(star))
    pic.shape(circle(22, 20, 5), hexc("#FFFFFF", 0.5))
    return pic


def gun_store(kind):
    def make():
        pic = Picture(256, 128)
        gun_side(pic, kind, 128, 64, 200 if kind != "pistol" else 120, outline="#101010")
        return pic
    return make


def damage_arrow():
    pic = Picture(128, 128)
    pts = [(64, 6), (104, 58), (78, 50), (64, 62), (50, 50), (24, 58)]
    pic.shape(polygon(pts), hexc("#FF2020", 0.9), bounds(pts))
    inner = [(64, 18), (90, 52), (64, 44), (38, 52)]
    pic.shape(polygon(inner), hexc("#FF8060", 0.8), bounds(inner))
    return pic


def scope():
    size = 256
    pic = Picture(size, size)
    c, r = size / 2, size / 2 - 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - c, y + 0.5 - c)
            outside = 1.0 - smooth(1.5, d - r)  # opaque outside the lens
            rim = max(0.0, min(1.0, (d - r * 0.9) / (r * 0.1))) * 0.9  # the lens's dark rim
            pic.px[y * size + x] = [0, 0, 0, max(outside, rim)]
    black = hexc("#000000")
    pic.shape(rect(c - 1, 8, c + 1, c - 10), black)
    pic.shape(rect(c - 1, c + 10, c + 1, size - 8), black)
    pic.shape(rect(8, c - 1, c - 10, c + 1), black)
    pic.shape(rect(c + 10, c - 1, size - 8, c + 1), black)
    pic.shape(rect(c - 2.5, c + 50, c + 2.5, size - 8), black)
    pic.shape(rect(8, c - 2.5, c - 50, c + 2.5), black)
    pic.shape(rect(c + 50, c - 2.5, size - 8, c + 2.5), black)
    for k in range(1, 5):
        for s in (-1, 1):
            pic.shape(circle(c + s * k * 10, c, 1.6), black)
            pic.shape(circle(c, c + s * k * 10, 1.6), black)
    pic.shape(circle(c, c, 1.5), hexc("#D02020"))
    return pic


def reward_day():
    pic = Picture(128, 128)
    pic.shape(rect(14, 22, 114, 116), hexc("#2A2E36"))
    pic.shape(rect(16, 24, 112, 114), hexc("#F0ECE0"))
    pic.shape(rect(16, 24, 112, 46), hexc("#C83A2A"))
    for x in (36, 92):
        pic.shape(rect(x - 4, 14, x + 4, 32), hexc("#5A5E66"))
    for k in range(3):
        y = 96 - k * 10
        pic.shape(lambda px, py, y=y: smooth(1.0, ((px - 64) / 24) ** 2 + ((py - y) / 8) ** 2 - 1), hexc("#8A5A10"),
                  (36, y - 10, 92, y + 10))
        pic.shape(lambda px, py, y=y: smooth(1.0, ((px - 64) / 24) ** 2 + ((py - y + 2) / 7) ** 2 - 1),
                  hexc("#F8C830"), (36, y - 10, 92, y + 10))
    return pic


# ---------------------------------------------------------------- the pictures the scenes' widgets name
# Drawn light on clear (a widget's colour tints its picture) unless they carry their own colours.

WHITE = hexc("#FFFFFF")


def icon(size=64):
    return Picture(size, size)


def crosshair():
    pic = icon()
    for a, b in (((32, 6), (32, 24)), ((32, 40), (32, 58)), ((6, 32), (24, 32)), ((40, 32), (58, 32))):
        pic.shape(segment(a[0], a[1], b[0], b[1], 6), hexc("#000000", 0.5))
        pic.shape(segment(a[0], a[1], b[0], b[1], 3), WHITE)
    pic.shape(circle(32, 32, 2), WHITE)
    return pic


def hitmark():
    pic = icon()
    for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        pic.shape(segment(32 + sx * 8, 32 + sy * 8, 32 + sx * 22, 32 + sy * 22, 5), WHITE)
    return pic


def skull_shape(pic, eye):
    pic.shape(circle(32, 27, 20), WHITE)
    pic.shape(rect(20, 34, 44, 52), WHITE)
    for x in (24, 40):
        pic.shape(circle(x, 28, 6), eye)
    nose = [(32, 34), (28, 41), (36, 41)]
    pic.shape(polygon(nose), eye, bounds(nose))
    for x in (26, 32, 38):
        pic.shape(rect(x - 1, 45, x + 1, 52), eye)
    return pic


def skull():
    return skull_shape(icon(), hexc("#202020"))


def headshotskull():
    pic = skull_shape(icon(), hexc("#C01818"))
    pic.shape(ring(32, 27, 26, 3), hexc("#E02020"))
    return pic


def firstaid():
    pic = icon()
    pic.shape(rect(8, 14, 56, 54), hexc("#F0F0F0"))
    pic.shape(rect(24, 8, 40, 14), hexc("#B0B0B0"))
    pic.shape(rect(28, 20, 36, 48), hexc("#D02020"))
    pic.shape(rect(18, 30, 46, 38), hexc("#D02020"))
    return pic


def grenade_icon():
    pic = icon()
    pic.shape(lambda x, y: smooth(1.0, ((x - 32) / 16) ** 2 + ((y - 38) / 20) ** 2 - 1), hexc("#4A5A32"))
    for y in (32, 44):
        pic.shape(rect(16, y - 1, 48, y + 1), hexc("#2E3A1E"))
    pic.shape(rect(27, 12, 37, 20), hexc("#8A8C80"))
    pic.shape(segment(37, 14, 48, 30, 4), hexc("#8A8C80"))
    pic.shape(ring(24, 14, 5, 2), hexc("#B0B2A8"))
    return pic


def healing():
    pic = icon()
    pic.shape(circle(32, 32, 28), hexc("#FFFFFF", 0.25))
    pic.shape(rect(26, 12, 38, 52), WHITE)
    pic.shape(rect(12, 26, 52, 38), WHITE)
    return pic


def health_fill():
    pic = Picture(128, 16)
    for y in range(16):
        k = 1.0 - 0.35 * abs(y - 5) / 10
        for x in range(128):
            pic.px[y * 128 + x] = [k, k, k, 1.0]
    return pic


def gun_characteristics():
    pic = Picture(128, 16)
    for y in range(16):
        for x in range(128):
            k = 0.8 + 0.2 * (1 - y / 15)
            notch = 0.75 if x % 16 == 15 else 1.0
            pic.px[y * 128 + x] = [k * notch, k * notch, k * notch, 1.0]
    return pic


def padlock():
    pic = icon()
    pic.shape(ring(32, 24, 12, 5), hexc("#C8C8C8"))
    pic.shape(rect(14, 26, 50, 56), hexc("#E0B030"))
    pic.shape(circle(32, 38, 4), hexc("#3A2A10"))
    pic.shape(rect(30, 38, 34, 48), hexc("#3A2A10"))
    return pic


def pause():
    pic = icon()
    pic.shape(rect(16, 12, 27, 52), WHITE)
    pic.shape(rect(37, 12, 48, 52), WHITE)
    return pic


def sparkle():
    pic = icon()
    pts = []
    for k in range(8):
        r = 28 if k % 2 == 0 else 6
        a = k * math.pi / 4
        pts.append((32 + math.cos(a) * r, 32 + math.sin(a) * r))
    pic.shape(circle(32, 32, 12), hexc("#FFFFFF", 0.4))
    pic.shape(polygon(pts), WHITE, bounds(pts))
    return pic


def smoke_puff():
    """A soft, ragged round puff, white: particles tint it (dust, smoke, the fire of an explosion)."""
    noise = Noise(1501, period=4)
    pic = Picture(64, 64)
    for y in range(64):
        for x in range(64):
            u, v = (x + 0.5) / 64, (y + 0.5) / 64
            d = math.hypot(u - 0.5, v - 0.5) * 2
            body = max(0.0, 1 - d) ** 1.4
            pic.px[y * 64 + x] = [1, 1, 1, max(0.0, min(1.0, body * (0.45 + 0.9 * noise.fbm(u, v, 3))))]
    return pic


def sky_picture(seed, cloud, shade, cover, stars=0, w=256, h=128):
    """The sky round the view, 360 degrees across and from straight up (top row) to straight down:
    clouds of colour cloud (their undersides shade) where the noise passes 1 - cover, fading out
    towards the horizon, and stars; clear elsewhere, where the sky's own colours show."""
    noise = Noise(seed, period=4)
    rng = random.Random(seed)
    pic = Picture(w, h)
    for y in range(h):
        latitude = 90 - 180 * (y + 0.5) / h
        if latitude <= 0:
            continue
        # Near the horizon clouds are further off: flattened, and faded into the haze.
        fade = max(0.0, min(1.0, (latitude - 2) / 12))
        for x in range(w):
            u, v = (x + 0.5) / w, (y + 0.5) / h
            n = noise.fbm(u, v * (1 + 2 * (1 - latitude / 90)), 4, stretch=(2, 1))
            a = max(0.0, min(1.0, (n - (1 - cover)) * 5)) * fade
            if a > 0:
                pic.px[y * w + x] = list(mix(cloud, shade, 1 - n)[:3]) + [a]
    for _ in range(stars):
        x, y = rng.randrange(w), rng.randrange(int(h * 0.45))
        glow = 0.6 + 0.4 * rng.random()
        p = pic.px[y * w + x]
        p[0], p[1], p[2], p[3] = glow, glow, min(1.0, glow + 0.1), 1.0
    return pic


def screen_flash():
    """White at the edges fading to clear in the middle: tinted red, the flash when hurt."""
    pic = Picture(128, 128)
    for y in range(128):
        for x in range(128):
            d = math.hypot((x + 0.5 - 64) / 64, (y + 0.5 - 64) / 64)
            pic.px[y * 128 + x] = [1, 1, 1, max(0.0, min(1.0, (d - 0.45) / 0.6)) ** 1.5]
    return pic


def cash():
    pic = Picture(64, 64)
    for dy in (8, 4, 0):
        pic.shape(rect(6, 18 + dy, 58, 46 + dy), hexc("#2E6A2E"))
        pic.shape(rect(8, 20 + dy, 56, 44 + dy), hexc("#6AB86A"))
        pic.shape(circle(32, 32 + dy, 8), hexc("#3E8A3E"))
    return pic


def coin_pile(count):
    """A pile of count coins (one to seven), more for the later days of the calendar."""
    def make():
        pic = Picture(64, 64)
        spots = [(32, 48), (20, 50), (44, 50), (32, 40), (20, 42), (44, 42), (32, 32)]
        for x, y in sorted(spots[:count], key=lambda p: p[1]):
            pic.shape(lambda px, py, x=x, y=y: smooth(1.0, ((px - x) / 12) ** 2 + ((py - y - 2) / 5) ** 2 - 1),
                      hexc("#8A5A10"), (x - 14, y - 8, x + 14, y + 10))
            pic.shape(lambda px, py, x=x, y=y: smooth(1.0, ((px - x) / 12) ** 2 + ((py - y) / 5) ** 2 - 1),
                      hexc("#F8C830"), (x - 14, y - 8, x + 14, y + 10))
        return pic
    return make


def backdrop(top, bottom, ground_near, ground_far, seed):
    """A wide jungle view for the screens behind the menus."""
    def make():
        pic = Picture(256, 128)
        sky(pic, top, bottom, 84)
        ground(pic, 84, ground_near, ground_far, seed)
        rng = random.Random(seed)
        for _ in range(9):
            palm(pic, rng.uniform(0, 256), 88 + rng.uniform(-2, 6), rng.uniform(40, 76), "#10241A")
        return pic
    return make


# ---------------------------------------------------------------- the list

TEXTURES = {
    "jungle_ground": (jungle_ground, False), "desert_sand": (desert_sand, False),
    "camo_jungle": (camo_jungle, False), "camo_desert": (camo_desert, False),
    "wood_planks": (wood_planks, False), "corrugated_metal": (corrugated_metal, False),
    "canvas": (canvas, False), "concrete": (concrete, False), "rock": (rock, False), "bark": (bark, False),
    "leaves": (leaves, False), "metal_dark": (metal_dark, False), "train_paint": (train_paint, False),
    # the mission cards' pictures, by the names the level selection gives them
    "mission_hostage": (mission_0, False), "mission_data": (mission_1, False), "mission_bombs": (mission_2, False),
    "mission_hold": (mission_3, False), "mission_pilot": (mission_4, False), "mission_satellite": (mission_5, False),
    "mission_tower": (mission_6, False), "mission_train": (mission_7, False),
    "mission_training": (mission_training, False),
    "coin": (coin, True),
    "gun_store_pistol": (gun_store("pistol"), True), "gun_store_mp5": (gun_store("mp5"), True),
    "gun_store_shotgun": (gun_store("shotgun"), True), "gun_store_m4": (gun_store("m4"), True),
    "gun_store_sniper": (gun_store("sniper"), True),
    "damage_arrow": (damage_arrow, True), "scope": (scope, True), "reward_day": (reward_day, True),
    # the pictures the scenes' widgets already name
    "crosshair": (crosshair, True), "hitmark": (hitmark, True), "skull": (skull, True),
    "headshotskull": (headshotskull, True), "firstaid": (firstaid, True), "grenade": (grenade_icon, True),
    "healing": (healing, True), "health_fill": (health_fill, False), "gun_characteristics": (gun_characteristics, False),
    "padlock": (padlock, True), "pause": (pause, True), "sparkle": (sparkle, True), "screen_flash": (screen_flash, True),
    "cash": (cash, True), "coins": (coin_pile(5), True), "smoke_puff": (smoke_puff, True),
    # the skies: clouds and stars over the sky's colours, turned by the sky's rotation
    "sky_jungle_day": (lambda: sky_picture(1601, hexc("#FFFFFF"), hexc("#C8D2DC"), 0.45), True),
    "sky_desert_dusk": (lambda: sky_picture(1602, hexc("#FFD2B0"), hexc("#9A5A5A"), 0.38), True),
    # stars a pixel each: a finer picture, so that they stay points on the screen
    "sky_night": (lambda: sky_picture(1603, hexc("#3A3450"), hexc("#1C1828"), 0.3, stars=900, w=1024, h=512), True),
    **{"coins_day_%d" % d: (coin_pile(d), True) for d in range(1, 8)},
    "start_background": (backdrop("#F0C890", "#F8E8C0", "#C8D8B0", "#A0B890", 1401), False),
    "day_background": (backdrop("#8CC4E8", "#E0F0F0", "#6A9A4A", "#8AB06A", 1402), False),
    # the loading screen's backgrounds, one drawn at random each time
    "loading_jungle": (backdrop("#5A8AB0", "#C8E0E0", "#3A6A2A", "#5A8A3A", 1403), False),
    "loading_desert": (mission_5, False), "loading_hut": (mission_training, False),
}


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "textures")
    names = argv[2:] or sorted(TEXTURES)
    unknown = [n for n in names if n not in TEXTURES]
    if unknown:
        sys.exit("unknown texture(s): " + ", ".join(unknown))
    os.makedirs(out, exist_ok=True)
    for name in names:
        make, alpha = TEXTURES[name]
        data = make().png(alpha)
        w, h = check_png(data, name)
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(data)
        print("%-24s %4dx%-4d %7d bytes" % (name + ".png", w, h, len(data)))


if __name__ == "__main__":
    main(sys.argv)
