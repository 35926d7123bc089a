#!/usr/bin/env python3
"""Paints the on-screen touch controls' pictures into assets/textures/ as PNG files: the move stick,
the look area and the buttons (white on clear; the controls tint them see-through and write their
names over them); the Grenade button shows the grenade's own picture of tools/make_textures.py,
whose painting helpers this uses.

    python3 tools/make_touch_textures.py [OUTPUT_FOLDER]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_textures  # noqa: E402
from make_textures import Picture, circle, polygon, rect, ring, segment  # noqa: E402

WHITE = (1, 1, 1, 1)
S = 128  # the square buttons' size in pixels


def button_face(pic):
    """The thumb's target: a filled disc with a brighter rim."""
    c = pic.w / 2
    pic.shape(circle(c, c, c - 3), (1, 1, 1, 0.55))
    pic.shape(ring(c, c, c - 4, 5), WHITE)
    return c


def move_stick():
    pic = Picture(S, S)
    c = S / 2
    pic.shape(ring(c, c, c - 4, 5), WHITE)
    pic.shape(circle(c, c, c * 0.38), (1, 1, 1, 0.8))
    for angle in range(0, 360, 90):  # the four ways
        a = math.radians(angle)
        tip = (c + math.cos(a) * (c - 12), c + math.sin(a) * (c - 12))
        side = (math.cos(a + math.pi / 2) * 9, math.sin(a + math.pi / 2) * 9)
        back = (c + math.cos(a) * (c - 26), c + math.sin(a) * (c - 26))
        pic.shape(polygon([tip, (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1])]), WHITE)
    return pic


def look_area():
    return Picture(4, 4)  # felt, not seen


def fire():
    pic = Picture(S, S)
    c = button_face(pic)
    pic.shape(ring(c, c, 22, 6), (0.2, 0.2, 0.2, 1))
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        pic.shape(segment(c + dx * 14, c + dy * 14, c + dx * 36, c + dy * 36, 6), (0.2, 0.2, 0.2, 1))
    return pic


def aim():
    pic = Picture(S, S)
    c = button_face(pic)
    pic.shape(ring(c, c, 30, 5), (0.2, 0.2, 0.2, 1))
    pic.shape(segment(c - 30, c, c + 30, c, 3), (0.2, 0.2, 0.2, 1))
    pic.shape(segment(c, c - 30, c, c + 30, 3), (0.2, 0.2, 0.2, 1))
    return pic


def jump():
    pic = Picture(S, S)
    c = button_face(pic)
    pic.shape(polygon([(c, c - 34), (c + 28, c), (c + 11, c), (c + 11, c + 30), (c - 11, c + 30), (c - 11, c), (c - 28, c)]),
              (0.2, 0.2, 0.2, 1))
    return pic


def reload():
    pic = Picture(S, S)
    c = button_face(pic)
    dark = (0.2, 0.2, 0.2, 1)
    arc = ring(c, c, 26, 8)
    # Three quarters of a ring, the open quarter top right, an arrow head at its end.
    pic.shape(lambda x, y: arc(x, y) if not (x > c and y < c) else 0, dark)
    pic.shape(polygon([(c + 26, c - 16), (c + 42, c + 4), (c + 10, c + 4)]), dark)
    return pic


def heal():
    pic = Picture(S, S)
    c = button_face(pic)
    red = (0.8, 0.1, 0.1, 1)
    pic.shape(rect(c - 10, c - 32, c + 10, c + 32), red)
    pic.shape(rect(c - 32, c - 10, c + 32, c + 10), red)
    return pic


def switch_weapon():
    pic = Picture(S, S // 2)
    w, h = pic.w, pic.h
    pic.shape(lambda x, y: rect(6, 4, w - 6, h - 4)(x, y), (1, 1, 1, 0.55))
    pic.shape(lambda x, y: max(rect(4, 2, w - 4, 7)(x, y), rect(4, h - 7, w - 4, h - 2)(x, y),
                               rect(4, 2, 9, h - 2)(x, y), rect(w - 9, 2, w - 4, h - 2)(x, y)), WHITE)
    dark = (0.2, 0.2, 0.2, 1)
    # Two arrows, one each way.
    pic.shape(polygon([(24, h / 2 - 8), (44, h / 2 - 20), (44, h / 2 + 4)]), dark)
    pic.shape(rect(44, h / 2 - 12, 70, h / 2 - 4), dark)
    pic.shape(polygon([(w - 24, h / 2 + 8), (w - 44, h / 2 - 4), (w - 44, h / 2 + 20)]), dark)
    pic.shape(rect(w - 70, h / 2 + 4, w - 44, h / 2 + 12), dark)
    return pic


TEXTURES = {"move_stick": move_stick, "look_area": look_area, "fire": fire, "aim": aim, "jump": jump,
            "reload": reload, "heal": heal, "switch_weapon": switch_weapon}


def main(argv):
    """Paints them through make_textures' writer (which checks each file it writes)."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "textures")
    make_textures.TEXTURES.update({name: (make, True) for name, make in TEXTURES.items()})
    make_textures.main([argv[0], out] + sorted(TEXTURES))


if __name__ == "__main__":
    main(sys.argv)
