#!/usr/bin/env python3
"""Builds the game's low-poly models into assets/models/ as binary glTF 2.0 (.glb).

Only the standard library; every random draw comes from a fixed seed, so a run writes the same
bytes every time. Run it from anywhere:

    python3 tools/make_models.py [OUTPUT_FOLDER] [NAME...]

Units are metres, +Y up, the model faces +Z. Each primitive carries POSITION, NORMAL and
TEXCOORD_0 and a material whose baseColorFactor tints it; the object's texture repeats over the
texture coordinates (about one repeat per TILE metres). Soldiers are a hierarchy of nodes named for
their joints (hips, torso, head, arm_l, arm_r, leg_l, leg_r, weapon), each node's origin at its
joint, so the game can pose them. Every file is read back and checked before it is written.
"""

import json
import math
import os
import random
import struct
import sys

TILE = 2.0  # metres of surface per texture repeat on scenery

# The uniform textures (camo_*) keep a plain light square in their corner (u 0.75..1, v 0..0.25):
# parts that are not cloth (skin, boots, gear) take their texture coordinates from it, so one
# texture per soldier still leaves the face and the gun their own colours.
PLAIN_UV = (0.875, 0.125)
CLOTH_UV = (0.02, 0.27, 0.72, 0.98)  # u0, v0, u1, v1: the camouflage area


# ---------------------------------------------------------------- small vector helpers

def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def normalize(a):
    n = math.sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2])
    return (0.0, 1.0, 0.0) if n < 1e-12 else (a[0] / n, a[1] / n, a[2] / n)


def rotation(rx=0.0, ry=0.0, rz=0.0):
    """A 3x3 matrix: rotate about X, then Y, then Z (degrees)."""
    def mx(a):
        c, s = math.cos(a), math.sin(a)
        return ((1, 0, 0), (0, c, -s), (0, s, c))

    def my(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, 0, s), (0, 1, 0), (-s, 0, c))

    def mz(a):
        c, s = math.cos(a), math.sin(a)
        return ((c, -s, 0), (s, c, 0), (0, 0, 1))

    def mul(a, b):
        return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))

    return mul(mz(math.radians(rz)), mul(my(math.radians(ry)), mx(math.radians(rx))))


def apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


def quaternion(rx=0.0, ry=0.0, rz=0.0):
    """The quaternion [x, y, z, w] of rotation(rx, ry, rz)."""
    def q(axis, deg):
        h = math.radians(deg) / 2
        s = math.sin(h)
        return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return (aw * bx + ax * bw + ay * bz - az * by,
                aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw,
                aw * bw - ax * bx - ay * by - az * bz)

    r = mul(q((0, 0, 1), rz), mul(q((0, 1, 0), ry), q((1, 0, 0), rx)))
    return [round(c, 6) for c in r]


# ---------------------------------------------------------------- geometry

class Part:
    """Triangles of one colour: positions, normals and texture coordinates, three per triangle
    corner (flat faces keep their own normals)."""

    def __init__(self, color):
        self.color = color
        self.positions, self.normals, self.uvs = [], [], []

    def triangle(self, a, b, c, na=None, nb=None, nc=None, uva=(0, 0), uvb=(0, 0), uvc=(0, 0)):
        n = normalize(cross(sub(b, a), sub(c, a)))
        self.positions += [a, b, c]
        self.normals += [na or n, nb or n, nc or n]
        self.uvs += [uva, uvb, uvc]

    def transformed(self, m=None, offset=(0, 0, 0)):
        out = Part(self.color)
        m = m or rotation()
        out.positions = [add(apply(m, p), offset) for p in self.positions]
        out.normals = [normalize(apply(m, n)) for n in self.normals]
        out.uvs = list(self.uvs)
        return out


def planar_uv(p, n, uv_mode):
    """Texture coordinates for a point on a face of normal n: world-scaled planar mapping on
    scenery; on soldiers the camouflage area or the plain square."""
    ax = max(range(3), key=lambda i: abs(n[i]))
    s, t = [(2, 1), (0, 2), (0, 1)][ax]
    if uv_mode == "plain":
        return PLAIN_UV
    u, v = p[s] / TILE, -p[t] / TILE
    if uv_mode == "cloth":
        u0, v0, u1, v1 = CLOTH_UV
        return (u0 + (u1 - u0) * ((u * 1.6) % 1.0), v0 + (v1 - v0) * ((v * 1.6) % 1.0))
    return (u, v)


def quad(part, a, b, c, d, uv_mode="world"):
    n = normalize(cross(sub(b, a), sub(c, a)))
    if uv_mode == "cloth":
        # cloth spans the camouflage area once per face: no seam inside a triangle
        u0, v0, u1, v1 = CLOTH_UV
        ua, ub, uc, ud = (u0, v1), (u1, v1), (u1, v0), (u0, v0)
    else:
        ua, ub, uc, ud = (planar_uv(p, n, uv_mode) for p in (a, b, c, d))
    part.triangle(a, b, c, uva=ua, uvb=ub, uvc=uc)
    part.triangle(a, c, d, uva=ua, uvb=uc, uvc=ud)


def box(color, size, center=(0, 0, 0), rot=None, uv="world", taper=(1.0, 1.0)):
    """A box of size (x, y, z) around center; taper scales the top face's x and z."""
    sx, sy, sz = size[0] / 2, size[1] / 2, size[2] / 2
    tx, tz = sx * taper[0], sz * taper[1]
    c = [(-sx, -sy, -sz), (sx, -sy, -sz), (sx, -sy, sz), (-sx, -sy, sz),
         (-tx, sy, -tz), (tx, sy, -tz), (tx, sy, tz), (-tx, sy, tz)]
    part = Part(color)
    for f in ((3, 2, 6, 7), (1, 0, 4, 5), (2, 1, 5, 6), (0, 3, 7, 4), (7, 6, 5, 4), (0, 1, 2, 3)):
        quad(part, *[c[i] for i in f], uv_mode=uv)
    return part.transformed(rot, center)


def cylinder(color, radius, height, center=(0, 0, 0), rot=None, sides=8, top_radius=None, uv="world",
             caps=True):
    """A cylinder (a cone or frustum with top_radius) along Y, smooth sides."""
    r0, r1 = radius, radius if top_radius is None else top_radius
    h = height / 2
    part = Part(color)
    slope = (r0 - r1) / height
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        p = [(math.cos(a) * r, y, math.sin(a) * r) for a, r, y in ((a0, r0, -h), (a1, r0, -h), (a1, r1, h), (a0, r1, h))]
        n0 = normalize((math.cos(a0), slope, math.sin(a0)))
        n1 = normalize((math.cos(a1), slope, math.sin(a1)))
        if uv == "plain":
            uvs = [PLAIN_UV] * 4
        elif uv == "cloth":
            u0, v0, u1, v1 = CLOTH_UV
            uvs = [(u0 + (u1 - u0) * i / sides, v1), (u0 + (u1 - u0) * (i + 1) / sides, v1),
                   (u0 + (u1 - u0) * (i + 1) / sides, v0), (u0 + (u1 - u0) * i / sides, v0)]
        else:
            circ = 2 * math.pi * max(r0, r1)
            uvs = [(circ * i / sides / TILE, height / TILE), (circ * (i + 1) / sides / TILE, height / TILE),
                   (circ * (i + 1) / sides / TILE, 0), (circ * i / sides / TILE, 0)]
        part.triangle(p[0], p[2], p[1], n0, n1, n1, uvs[0], uvs[2], uvs[1])
        part.triangle(p[0], p[3], p[2], n0, n0, n1, uvs[0], uvs[3], uvs[2])
        if caps:
            cu = PLAIN_UV if uv in ("plain", "cloth") else None
            for y, r, up in ((h, r1, True), (-h, r0, False)):
                if r <= 0:
                    continue
                q0, q1, mid = (math.cos(a0) * r, y, math.sin(a0) * r), (math.cos(a1) * r, y, math.sin(a1) * r), (0, y, 0)
                uvq = [cu or (q[0] / TILE, q[2] / TILE) for q in (mid, q0, q1)]
                if up:
                    part.triangle(mid, q1, q0, uva=uvq[0], uvb=uvq[2], uvc=uvq[1])
                else:
                    part.triangle(mid, q0, q1, uva=uvq[0], uvb=uvq[1], uvc=uvq[2])
    return part.transformed(rot, center)


def ellipsoid(color, radii, center=(0, 0, 0), rot=None, rings=6, sides=8, uv="world", top_only=False,
              jitter=0.0, rng=None):
    """A low-poly ellipsoid (top_only: the upper half, a dome closed below); jitter roughens it into
    flat facets (rocks, foliage)."""
    part = Part(color)
    bumps = {(i, j): rng.uniform(-1, 1) for i in range(rings + 1) for j in range(sides)} if jitter else {}

    def point(i, j):
        th = math.pi * i / rings
        ph = 2 * math.pi * (j % sides) / sides
        d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
        k = 1.0 + (jitter * bumps[(i, j % sides)] if jitter and 0 < i < rings else 0.0)
        n = normalize((d[0] / radii[0], d[1] / radii[1], d[2] / radii[2]))
        return (d[0] * radii[0] * k, d[1] * radii[1] * k, d[2] * radii[2] * k), n

    def uvf(p):
        return PLAIN_UV if uv == "plain" else (math.atan2(p[2], p[0]) / math.pi, p[1] / TILE)

    def face(a, b, c, na, nb, nc):
        if jitter:  # flat facets; still facing outwards
            na = nb = nc = None
            if sum(x * y for x, y in zip(cross(sub(b, a), sub(c, a)), add(add(a, b), c))) <= 0:
                raise ValueError("ellipsoid facet facing inwards")
        part.triangle(a, b, c, na, nb, nc, uvf(a), uvf(b), uvf(c))

    last = rings // 2 if top_only else rings
    for i in range(last):
        for j in range(sides):
            (a, na), (b, nb) = point(i, j), point(i, j + 1)
            (c, nc), (d, nd) = point(i + 1, j + 1), point(i + 1, j)
            if i > 0:
                face(a, b, c, na, nb, nc)
            if i < rings - 1:
                face(a, c, d, na, nc, nd)
    if top_only:
        y = point(last, 0)[0][1]
        for j in range(sides):
            a, b = point(last, j)[0], point(last, j + 1)[0]
            part.triangle((0, y, 0), a, b, uva=uvf(a), uvb=uvf(a), uvc=uvf(b))
    return part.transformed(rot, center)


def prism(color, width, height, depth, center=(0, 0, 0), rot=None, uv="world"):
    """A triangular prism along Z (a roof): base width on X, ridge height on Y."""
    w, d = width / 2, depth / 2
    part = Part(color)
    l0, r0, t0 = (-w, 0, -d), (w, 0, -d), (0, height, -d)
    l1, r1, t1 = (-w, 0, d), (w, 0, d), (0, height, d)
    quad(part, l0, l1, t1, t0, uv)
    quad(part, r1, r0, t0, t1, uv)
    quad(part, l1, l0, r0, r1, uv)
    part.triangle(l1, r1, t1, uva=planar_uv(l1, (0, 0, 1), uv), uvb=planar_uv(r1, (0, 0, 1), uv),
                  uvc=planar_uv(t1, (0, 0, 1), uv))
    part.triangle(r0, l0, t0, uva=planar_uv(r0, (0, 0, 1), uv), uvb=planar_uv(l0, (0, 0, 1), uv),
                  uvc=planar_uv(t0, (0, 0, 1), uv))
    return part.transformed(rot, center)


def blade(color, base, tip, width, bend=(0, 0, 0), uv="world"):
    """A thin leaf or grass blade seen from both sides: a strip from base to tip, bent sideways."""
    part = Part(color)
    axis = sub(tip, base)
    side = normalize(cross(axis, (0, 1, 0) if abs(axis[1]) < 0.9 * math.sqrt(sum(c * c for c in axis)) else (1, 0, 0)))
    mid = add(add(base, scale(axis, 0.5)), bend)
    pts = [add(base, scale(side, width / 2)), add(base, scale(side, -width / 2)),
           add(mid, scale(side, -width / 2)), add(mid, scale(side, width / 2)), tip]
    uvs = [(0, 0), (1, 0), (1, 0.5), (0, 0.5), (0.5, 1)] if uv != "plain" else [PLAIN_UV] * 5
    for (i, j, k) in ((0, 1, 2), (0, 2, 3), (3, 2, 4)):
        part.triangle(pts[i], pts[j], pts[k], uva=uvs[i], uvb=uvs[j], uvc=uvs[k])
        part.triangle(pts[i], pts[k], pts[j], uva=uvs[i], uvb=uvs[k], uvc=uvs[j])
    return part


# ---------------------------------------------------------------- the glTF writer and its check

class Node:
    def __init__(self, name, translation=(0, 0, 0), rotation=None, parts=None, children=None):
        self.name = name
        self.translation = translation
        self.rotation = rotation
        self.parts = parts or []
        self.children = children or []


def rgba(hex_colour):
    h = hex_colour.lstrip("#")
    c = [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)]
    # baseColorFactor is linear; the colours here are written as display colours
    return [round(((v + 0.055) / 1.055) ** 2.4 if v > 0.04045 else v / 12.92, 4) for v in c] + [1.0]


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def build_glb(root):
    """The .glb bytes of the node tree under root (one scene whose only root is root)."""
    materials, material_index = [], {}
    meshes, nodes, accessors, views = [], [], [], []
    binary = bytearray()

    def view(data, target):
        while len(binary) % 4:
            binary.append(0)
        views.append({"buffer": 0, "byteOffset": len(binary), "byteLength": len(data), "target": target})
        binary.extend(data)
        return len(views) - 1

    def accessor(values, kind, component=5126, target=34962, bounds=False):
        width = {"VEC2": 2, "VEC3": 3, "SCALAR": 1}[kind]
        flat = [c for v in values for c in (v if width > 1 else (v,))]
        fmt = {5126: "f", 5123: "H", 5125: "I"}[component]
        data = struct.pack("<%d%s" % (len(flat), fmt), *flat)
        acc = {"bufferView": view(data, target), "componentType": component, "count": len(values), "type": kind}
        if bounds:
            cols = [[f32(v[i]) for v in values] for i in range(width)]
            acc["min"] = [min(c) for c in cols]
            acc["max"] = [max(c) for c in cols]
        accessors.append(acc)
        return len(accessors) - 1

    def material(colour):
        if colour not in material_index:
            material_index[colour] = len(materials)
            materials.append({"name": colour, "pbrMetallicRoughness": {
                "baseColorFactor": rgba(colour), "metallicFactor": 0.0, "roughnessFactor": 0.9}})
        return material_index[colour]

    def mesh(name, parts):
        by_colour = {}
        for p in parts:
            by_colour.setdefault(p.color, []).append(p)
        primitives = []
        for colour in sorted(by_colour):
            pos, nor, uv, idx, seen = [], [], [], [], {}
            for p in by_colour[colour]:
                for v in zip(p.positions, p.normals, p.uvs):
                    key = tuple(round(c, 5) for c in v[0] + v[1] + v[2])
                    if key not in seen:
                        seen[key] = len(pos)
                        pos.append(tuple(f32(c) for c in v[0]))
                        nor.append(v[1])
                        uv.append(v[2])
                    idx.append(seen[key])
            big = len(pos) > 65535
            primitives.append({
                "attributes": {"POSITION": accessor(pos, "VEC3", bounds=True),
                               "NORMAL": accessor(nor, "VEC3"),
                               "TEXCOORD_0": accessor(uv, "VEC2")},
                "indices": accessor(idx, "SCALAR", 5125 if big else 5123, 34963),
                "material": material(colour), "mode": 4})
        meshes.append({"name": name, "primitives": primitives})
        return len(meshes) - 1

    def node(n):
        out = {"name": n.name}
        nodes.append(out)
        if any(n.translation):
            out["translation"] = [round(c, 6) for c in n.translation]
        if n.rotation:
            out["rotation"] = n.rotation
        if n.parts:
            out["mesh"] = mesh(n.name, n.parts)
        if n.children:
            out["children"] = [node(c) for c in n.children]
        return nodes.index(out)

    node(root)
    while len(binary) % 4:
        binary.append(0)
    doc = {"asset": {"version": "2.0", "generator": "commando tools/make_models.py"},
           "scene": 0, "scenes": [{"nodes": [0]}], "nodes": nodes, "meshes": meshes,
           "materials": materials, "accessors": accessors, "bufferViews": views,
           "buffers": [{"byteLength": len(binary)}]}
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text
            + struct.pack("<I4s", len(binary), b"BIN\0") + bytes(binary))


def check_glb(data, name, joints=()):
    """Reads a .glb back and checks what a loader relies on; raises ValueError naming the fault."""
    def need(ok, what):
        if not ok:
            raise ValueError("%s: %s" % (name, what))

    need(len(data) >= 28, "too short")
    magic, version, total = struct.unpack_from("<4sII", data, 0)
    need(magic == b"glTF" and version == 2 and total == len(data), "bad header")
    jlen, jtype = struct.unpack_from("<I4s", data, 12)
    need(jtype == b"JSON" and jlen % 4 == 0, "bad JSON chunk")
    doc = json.loads(data[20:20 + jlen])
    at = 20 + jlen
    blen, btype = struct.unpack_from("<I4s", data, at)
    need(btype == b"BIN\0" and blen % 4 == 0 and at + 8 + blen == len(data), "bad BIN chunk")
    binary = data[at + 8:]
    need(doc["buffers"][0]["byteLength"] <= blen, "buffer longer than its chunk")
    for v in doc["bufferViews"]:
        need(v["byteOffset"] % 4 == 0 and v["byteOffset"] + v["byteLength"] <= blen, "bad buffer view")
    sizes = {5126: 4, 5123: 2, 5125: 4}
    widths = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}

    def read(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        n = a["count"] * widths[a["type"]]
        need(n * sizes[a["componentType"]] <= v["byteLength"], "accessor %d overruns its view" % i)
        fmt = {5126: "f", 5123: "H", 5125: "I"}[a["componentType"]]
        flat = struct.unpack_from("<%d%s" % (n, fmt), binary, v["byteOffset"])
        return a, flat

    for m in doc["meshes"]:
        for p in m["primitives"]:
            a, pos = read(p["attributes"]["POSITION"])
            need(a["type"] == "VEC3" and "min" in a and "max" in a, "POSITION without bounds")
            for k in range(3):
                col = pos[k::3]
                need(min(col) == a["min"][k] and max(col) == a["max"][k], "POSITION bounds do not match")
            na, nor = read(p["attributes"]["NORMAL"])
            need(na["count"] == a["count"], "NORMAL count")
            for k in range(0, len(nor), 3):
                length = math.sqrt(nor[k] ** 2 + nor[k + 1] ** 2 + nor[k + 2] ** 2)
                need(abs(length - 1) < 1e-3, "NORMAL not of unit length")
            ta, _ = read(p["attributes"]["TEXCOORD_0"])
            need(ta["count"] == a["count"] and ta["type"] == "VEC2", "TEXCOORD_0 count")
            _, idx = read(p["indices"])
            need(len(idx) % 3 == 0 and max(idx) < a["count"], "indices out of range")
            for k in range(0, len(idx), 3):  # faces wind counter-clockwise seen from their front
                c = [pos[3 * i:3 * i + 3] for i in idx[k:k + 3]]
                n = [nor[3 * i:3 * i + 3] for i in idx[k:k + 3]]
                face = cross(sub(c[1], c[0]), sub(c[2], c[0]))
                need(sum(face[i] * (n[0][i] + n[1][i] + n[2][i]) for i in range(3)) > 0,
                     "a face wound against its normals")
            need(0 <= p["material"] < len(doc["materials"]), "bad material")
    for m in doc["materials"]:
        need(all(0 <= c <= 1 for c in m["pbrMetallicRoughness"]["baseColorFactor"]), "colour out of range")
    names = set()
    for n in doc["nodes"]:
        need("mesh" not in n or 0 <= n["mesh"] < len(doc["meshes"]), "bad mesh of node")
        need("rotation" not in n or abs(sum(c * c for c in n["rotation"]) - 1) < 1e-5, "rotation not a unit quaternion")
        for c in n.get("children", []):
            need(0 <= c < len(doc["nodes"]), "bad child")
        names.add(n["name"])
    for j in joints:
        need(j in names, "no node named %s" % j)
    return doc


# ---------------------------------------------------------------- guns (shared with the store's pictures)

# Each gun is a list of (shape, colour, size, centre) in metres: the grip at the origin, the muzzle
# towards +Z. tools/make_textures.py draws the store's pictures from the same lists.
METAL, DARK, WOOD, POLY, STEEL = "#3C3F42", "#22252A", "#7A4A26", "#2D2F2B", "#6E737A"
GUNS = {
    "pistol": [
        ("box", DARK, (0.032, 0.036, 0.19), (0, 0.075, 0.065)),      # slide
        ("box", POLY, (0.03, 0.026, 0.16), (0, 0.045, 0.055)),       # frame
        ("box", POLY, (0.03, 0.11, 0.045), (0, -0.01, -0.005)),      # grip
        ("box", METAL, (0.008, 0.03, 0.05), (0, 0.018, 0.03)),       # trigger guard
        ("box", DARK, (0.008, 0.01, 0.012), (0, 0.098, 0.15)),       # front sight
    ],
    "mp5": [
        ("box", DARK, (0.05, 0.07, 0.3), (0, 0.07, 0.08)),           # receiver
        ("cyl", METAL, (0.012, 0.12), (0, 0.075, 0.29)),             # barrel
        ("box", POLY, (0.055, 0.05, 0.11), (0, 0.05, 0.19)),         # handguard
        ("box", POLY, (0.035, 0.1, 0.04), (0, -0.01, 0.0)),          # grip
        ("box", DARK, (0.025, 0.13, 0.035), (0, -0.01, 0.09)),       # magazine
        ("box", METAL, (0.02, 0.03, 0.18), (0, 0.07, -0.14)),        # stock
        ("box", METAL, (0.02, 0.07, 0.02), (0, 0.05, -0.23)),        # butt plate
        ("box", DARK, (0.01, 0.025, 0.02), (0, 0.115, 0.2)),         # front sight
    ],
    "shotgun": [
        ("box", METAL, (0.045, 0.06, 0.22), (0, 0.06, 0.06)),        # receiver
        ("cyl", STEEL, (0.011, 0.55), (0, 0.085, 0.44)),             # barrel
        ("cyl", METAL, (0.01, 0.45), (0, 0.058, 0.39)),              # magazine tube
        ("box", WOOD, (0.05, 0.05, 0.17), (0, 0.055, 0.32)),         # pump
        ("box", WOOD, (0.035, 0.09, 0.04), (0, -0.005, -0.01)),      # grip
        ("box", WOOD, (0.04, 0.07, 0.3), (0, 0.02, -0.18)),          # stock
        ("box", WOOD, (0.042, 0.12, 0.03), (0, 0.0, -0.33)),         # butt
    ],
    "m4": [
        ("box", POLY, (0.045, 0.075, 0.24), (0, 0.07, 0.06)),        # receiver
        ("box", DARK, (0.03, 0.03, 0.18), (0, 0.12, 0.06)),          # carry rail
        ("box", POLY, (0.055, 0.055, 0.2), (0, 0.07, 0.28)),         # handguard
        ("cyl", METAL, (0.01, 0.2), (0, 0.075, 0.47)),               # barrel
        ("box", DARK, (0.012, 0.06, 0.02), (0, 0.115, 0.36)),        # front sight
        ("box", POLY, (0.035, 0.1, 0.04), (0, -0.01, 0.0)),          # grip
        ("box", DARK, (0.028, 0.14, 0.06), (0, -0.01, 0.1)),         # magazine
        ("cyl", METAL, (0.014, 0.16), (0, 0.07, -0.12)),             # buffer tube
        ("box", POLY, (0.04, 0.09, 0.1), (0, 0.045, -0.23)),         # stock
    ],
    "sniper": [
        ("box", METAL, (0.05, 0.065, 0.26), (0, 0.065, 0.07)),       # receiver
        ("cyl", STEEL, (0.012, 0.62), (0, 0.075, 0.5)),              # barrel
        ("cyl", DARK, (0.022, 0.3), (0, 0.135, 0.08)),               # scope
        ("cyl", DARK, (0.03, 0.05), (0, 0.135, 0.25)),               # scope's objective
        ("cyl", DARK, (0.026, 0.04), (0, 0.135, -0.085)),            # scope's eyepiece
        ("box", DARK, (0.015, 0.03, 0.1), (0, 0.1, 0.08)),           # scope mount
        ("box", POLY, (0.055, 0.05, 0.3), (0, 0.045, 0.3)),          # fore-end
        ("box", POLY, (0.035, 0.1, 0.045), (0, -0.01, 0.0)),         # grip
        ("box", POLY, (0.045, 0.09, 0.3), (0, 0.03, -0.19)),         # stock
        ("box", POLY, (0.04, 0.04, 0.12), (0, 0.09, -0.15)),         # cheek rest
        ("box", DARK, (0.015, 0.02, 0.04), (0.035, 0.085, 0.0)),     # bolt handle
    ],
}


def gun_parts(kind, scale_by=1.0):
    parts = []
    for shape, colour, size, centre in GUNS[kind]:
        c = scale(centre, scale_by)
        if shape == "box":
            parts.append(box(colour, scale(size, scale_by), c))
        else:
            parts.append(cylinder(colour, size[0] * scale_by, size[1] * scale_by, c, rotation(rx=90), sides=6))
    return parts


def gun(kind):
    return Node("gun_" + kind, parts=gun_parts(kind))


def grenade():
    olive, grey = "#4A5A32", "#8A8C80"
    parts = [ellipsoid(olive, (0.034, 0.042, 0.034), (0, 0, 0), sides=8, rings=6)]
    for y in (-0.015, 0.015):
        parts.append(cylinder(olive, 0.036, 0.006, (0, y, 0), sides=8))
    parts += [cylinder(grey, 0.012, 0.02, (0, 0.048, 0), sides=6),
              box(grey, (0.012, 0.008, 0.07), (0, 0.05, -0.02), rotation(rx=-55)),
              cylinder(grey, 0.012, 0.003, (0.016, 0.05, 0.0), rotation(rz=90), sides=6)]
    return Node("grenade", parts=parts)


# ---------------------------------------------------------------- people

JOINTS = ("hips", "torso", "head", "arm_l", "arm_r", "leg_l", "leg_r", "weapon")
SKIN = "#C68E62"


def humanoid(name, look, pose=None, weapon=None, root_offset=(0, 0, 0)):
    """A person of about 1.8 m, feet at the origin (plus root_offset), facing +Z. look sets the
    colours and the headgear; pose gives joints a baked rotation (degrees about X, Y, Z)."""
    pose = pose or {}
    cloth, trousers, boots, gear = look["shirt"], look["trousers"], look["boots"], look["gear"]
    skin = look.get("skin", SKIN)
    cu = look.get("uv", "cloth")

    def q(j):
        return quaternion(*pose[j]) if j in pose else None

    legs = []
    for side, x in (("l", 0.1), ("r", -0.1)):
        legs.append(Node("leg_" + side, (x, 0, 0), q("leg_" + side), [
            box(trousers, (0.15, 0.45, 0.17), (0, -0.22, 0), uv=cu, taper=(1.08, 1.08)),
            box(trousers, (0.13, 0.4, 0.14), (0, -0.63, 0), uv=cu, taper=(1.1, 1.1)),
            box(boots, (0.13, 0.12, 0.24), (0, -0.89, 0.04), uv="plain"),
        ]))
    head_parts = [
        cylinder(skin, 0.055, 0.1, (0, 0.03, 0), sides=6, uv="plain"),
        box(skin, (0.18, 0.22, 0.2), (0, 0.17, 0.01), uv="plain", taper=(0.9, 0.9)),
        box("#2A1E16", (0.12, 0.02, 0.01), (0, 0.2, 0.112), uv="plain"),  # the eyes' shadow
        box(skin, (0.03, 0.05, 0.03), (0, 0.15, 0.12), uv="plain"),        # nose
    ]
    hat = look["hat"]
    if hat == "helmet":
        head_parts += [ellipsoid(look["hat_colour"], (0.13, 0.12, 0.14), (0, 0.23, 0), top_only=True, rings=6, uv=cu),
                       cylinder(look["hat_colour"], 0.14, 0.02, (0, 0.23, 0), sides=8, uv="plain")]
    elif hat == "cap":
        head_parts += [box(look["hat_colour"], (0.2, 0.07, 0.21), (0, 0.3, 0.0), uv=cu),
                       box(look["hat_colour"], (0.18, 0.015, 0.09), (0, 0.27, 0.13), uv="plain"),
                       box(look["hat_colour"], (0.19, 0.12, 0.04), (0, 0.2, -0.11), uv=cu)]  # neck cloth
    elif hat == "beret":
        head_parts += [ellipsoid(look["hat_colour"], (0.12, 0.045, 0.12), (0.02, 0.29, 0), rot=rotation(rz=-12),
                                 rings=4, uv="plain"),
                       box("#D8B040", (0.03, 0.03, 0.01), (0.05, 0.29, 0.11), uv="plain")]
    elif hat == "flight":
        head_parts += [ellipsoid(look["hat_colour"], (0.135, 0.135, 0.145), (0, 0.19, -0.005), top_only=True,
                                 rings=6, uv="plain"),
                       box("#303840", (0.16, 0.05, 0.02), (0, 0.21, 0.12), uv="plain")]  # visor
    elif hat == "hair":
        head_parts += [box(look["hat_colour"], (0.19, 0.06, 0.21), (0, 0.29, 0.0), uv="plain"),
                       box(look["hat_colour"], (0.19, 0.12, 0.04), (0, 0.22, -0.095), uv="plain")]
    if look.get("beard"):
        head_parts.append(box(look["hat_colour"], (0.16, 0.06, 0.04), (0, 0.09, 0.1), uv="plain"))
    # the head sits where the enemies' head collider is (1.65 m up): what a head shot aims at
    head = Node("head", (0, 0.47, 0), q("head"), head_parts)

    arms = []
    for side, x in (("l", 0.25), ("r", -0.25)):
        parts = [box(cloth, (0.12, 0.3, 0.13), (0.0, -0.13, 0), uv=cu),
                 box(cloth if look.get("long_sleeves", True) else skin, (0.1, 0.27, 0.11), (0.0, -0.41, 0.0),
                     uv=cu if look.get("long_sleeves", True) else "plain"),
                 box(skin, (0.08, 0.1, 0.1), (0.0, -0.6, 0.01), uv="plain")]
        children = []
        if side == "r":
            children.append(Node("weapon", (0, -0.6, 0.03), q("weapon"), weapon or []))
        arms.append(Node("arm_" + side, (x, 0.44, 0), q("arm_" + side), parts, children))

    torso_parts = [box(cloth, (0.4, 0.5, 0.23), (0, 0.25, 0), uv=cu, taper=(1.1, 1.0)),
                   cylinder(skin, 0.06, 0.06, (0, 0.5, 0), sides=6, uv="plain")]
    if gear:
        torso_parts += [box(gear, (0.42, 0.3, 0.25), (0, 0.26, 0.005), uv="plain"),          # vest
                        box(gear, (0.09, 0.1, 0.05), (0.1, 0.2, 0.14), uv="plain"),          # pouches
                        box(gear, (0.09, 0.1, 0.05), (-0.1, 0.2, 0.14), uv="plain"),
                        box(gear, (0.3, 0.3, 0.1), (0, 0.25, -0.16), uv="plain")]            # pack
    if look.get("badge"):
        torso_parts.append(box(look["badge"], (0.06, 0.04, 0.01), (0.1, 0.4, 0.12), uv="plain"))
    torso = Node("torso", (0, 0.1, 0), q("torso"), torso_parts, [head] + arms)
    hips = Node("hips", add((0, 0.95, 0), root_offset), q("hips"), [
        box(trousers, (0.36, 0.2, 0.21), (0, 0.0, 0), uv=cu),
        box(look.get("belt", "#2B2418"), (0.37, 0.05, 0.22), (0, 0.08, 0), uv="plain"),
    ], [torso] + legs)
    return Node(name, children=[hips])


def rifle_in_hand():
    # the enemies' rifle, held at the grip: it points forward when the arm is raised to aim
    return [p.transformed(rotation(rx=90), (0, 0, 0)) for p in gun_parts("m4")]


LOOKS = {
    "soldier_jungle": {"shirt": "#FFFFFF", "trousers": "#FFFFFF", "boots": "#1E1A16", "gear": "#3E4A2A",
                       "hat": "helmet", "hat_colour": "#FFFFFF"},
    "soldier_desert": {"shirt": "#FFFFFF", "trousers": "#FFFFFF", "boots": "#6A5234", "gear": "#8A7650",
                       "hat": "cap", "hat_colour": "#FFFFFF", "skin": "#B07850"},
    "soldier_officer": {"shirt": "#4A4F3A", "trousers": "#3A3F2E", "boots": "#141210", "gear": None,
                        "hat": "beret", "hat_colour": "#7A1F1F", "badge": "#D8B040", "uv": "plain",
                        "belt": "#4A3620", "beard": False},
    "hostage": {"shirt": "#D8D2C4", "trousers": "#3C4E6E", "boots": "#4A3A2A", "gear": None,
                "hat": "hair", "hat_colour": "#2E2218", "uv": "plain", "long_sleeves": False, "beard": True},
    "pilot": {"shirt": "#5A6240", "trousers": "#5A6240", "boots": "#1E1A16", "gear": "#3A3E2C",
              "hat": "flight", "hat_colour": "#C8CCC8", "uv": "plain"},
}


def soldier(name):
    # arms forward, the rifle pointing low ahead: a guard's stance until the game poses it (raising
    # the right arm to the horizontal aims the rifle)
    pose = {"arm_r": (-50, 0, 0), "arm_l": (-60, 0, -25)}
    return humanoid(name, LOOKS[name], pose, rifle_in_hand())


def hostage():
    # sitting on the ground, legs out in front, hands tied behind: the object's origin is 0.5 m above
    # the ground, as the box it replaces stood
    pose = {"leg_l": (-90, 0, 4), "leg_r": (-90, 0, -4), "arm_l": (25, 0, 8), "arm_r": (25, 0, -8),
            "torso": (-8, 0, 0), "head": (10, 0, 0)}
    return humanoid("hostage", LOOKS["hostage"], pose, root_offset=(0, -0.5 - 0.95 + 0.13, -0.35))


def pilot():
    # the origin at the middle of the body, as the capsule it replaces: the scene lays him down
    pose = {"arm_l": (0, 0, 12), "arm_r": (-20, 0, -20), "leg_l": (0, 0, 5), "head": (0, 20, 0)}
    return humanoid("pilot", LOOKS["pilot"], pose, root_offset=(0, -0.9, 0))


def player_arms():
    """The player's forearms and hands, seen from the eye (the origin), reaching for a gun held at
    (0.25, -0.25, 0.5) in the right hand."""
    sleeve, glove = "#4E5A38", "#2A2A26"
    right = [box(sleeve, (0.09, 0.09, 0.36), (0, 0, -0.16), uv="plain", taper=(0.85, 0.85)),
             box(glove, (0.07, 0.08, 0.1), (0, -0.01, 0.05), uv="plain")]
    left = [box(sleeve, (0.09, 0.09, 0.4), (0, 0, -0.18), uv="plain", taper=(0.85, 0.85)),
            box(glove, (0.07, 0.06, 0.1), (0, 0.0, 0.05), uv="plain")]
    arm_r = Node("arm_r", (0.25, -0.27, 0.45), quaternion(8, -12, 0), right,
                 [Node("weapon", (0, 0.02, 0.05))])
    arm_l = Node("arm_l", (0.06, -0.3, 0.62), quaternion(10, 30, 0), left)
    torso = Node("torso", children=[Node("head"), arm_l, arm_r])
    hips = Node("hips", children=[torso, Node("leg_l"), Node("leg_r")])
    return Node("player_arms", children=[hips])


# ---------------------------------------------------------------- scenery

def crate():
    """1.2 m, its origin at the centre (as the box it replaces): planks and a frame."""
    wood, frame = "#F0E0C8", "#B89870"
    parts = [box(wood, (1.16, 1.16, 1.16))]
    for axis in range(3):
        for a in (-1, 1):
            for b in (-1, 1):
                size = [0.1, 0.1, 0.1]
                size[axis] = 1.2
                pos = [0, 0, 0]
                others = [i for i in range(3) if i != axis]
                pos[others[0]], pos[others[1]] = a * 0.55, b * 0.55
                parts.append(box(frame, tuple(size), tuple(pos)))
    for z in (-1, 1):  # a diagonal brace on two sides
        parts.append(box(frame, (1.45, 0.1, 0.04), (0, 0, z * 0.59), rotation(rz=45)))
    return Node("crate", parts=parts)


def hut():
    """6 x 3 x 5 m, its origin at the centre (the ground 1.5 m below): plank walls on a footing, a
    door and windows on the +Z side, a metal roof."""
    # light tints: the object's texture (wood planks) gives the grain and the brown
    plank, dark, stone, roof, trim = "#F4E8D8", "#3E3228", "#C8C4BC", "#B8C0C8", "#A08060"
    g = -1.5
    parts = [box(stone, (6.0, 0.3, 5.0), (0, g + 0.15, 0)),
             box(plank, (5.8, 2.1, 4.8), (0, g + 0.3 + 1.05, 0)),
             box(dark, (1.0, 1.8, 0.06), (-1.2, g + 0.3 + 0.9, 2.41)),
             box(trim, (1.15, 0.1, 0.1), (-1.2, g + 2.15, 2.43)),
             box(dark, (0.9, 0.6, 0.06), (1.3, g + 1.6, 2.41)),
             box(trim, (1.0, 0.08, 0.12), (1.3, g + 1.27, 2.43)),
             box(dark, (0.06, 0.6, 0.9), (2.91, g + 1.6, 0)),
             box(dark, (0.06, 0.6, 0.9), (-2.91, g + 1.6, 0))]
    for x in (-2.9, 2.9):
        for z in (-2.4, 2.4):
            parts.append(box(trim, (0.16, 2.1, 0.16), (x, g + 1.35, z)))
    parts.append(prism(roof, 6.6, 0.6, 5.6, (0, g + 2.4, 0), rotation(ry=90)))
    parts.append(box(trim, (6.4, 0.12, 5.4), (0, g + 2.42, 0)))
    return Node("hut", parts=parts)


def wall():
    """6 x 2 x 0.5 m, origin at the centre: concrete blocks with a coping."""
    block, seam, cap = "#E6E2DA", "#9A968E", "#C8C4BC"
    parts = [box(block, (6.0, 1.84, 0.46), (0, -0.08, 0)),
             box(cap, (6.1, 0.16, 0.54), (0, 0.92, 0))]
    for row in range(1, 4):
        parts.append(box(seam, (6.02, 0.03, 0.48), (0, -1 + row * 0.46, 0)))
    for row in range(4):
        for k in range(7):
            x = -3 + (k + (0.5 if row % 2 else 0)) * 6 / 6.0
            if -2.98 < x < 2.98:
                parts.append(box(seam, (0.03, 0.44, 0.48), (x, -1 + row * 0.46 + 0.23, 0)))
    return Node("wall", parts=parts)


def target():
    """A training target: a person's outline on a board, on two legs; origin at the board's centre,
    1.6 m above the ground (as the box it replaces)."""
    board, ring, white, leg = "#E87A30", "#F4F0E8", "#FFFFFF", "#6A4A2A"
    parts = [box(board, (1.0, 1.1, 0.06), (0, -0.3, 0)),                 # body
             box(board, (0.5, 0.45, 0.06), (0, 0.5, 0)),                  # head
             box(board, (0.3, 0.12, 0.06), (0, 0.22, 0)),                 # neck
             cylinder(ring, 0.3, 0.02, (0, -0.25, 0.035), rotation(rx=90), sides=12),
             cylinder(board, 0.2, 0.022, (0, -0.25, 0.036), rotation(rx=90), sides=12),
             cylinder(white, 0.08, 0.024, (0, -0.25, 0.037), rotation(rx=90), sides=10),
             cylinder(white, 0.08, 0.024, (0, 0.5, 0.037), rotation(rx=90), sides=10)]
    for x in (-0.35, 0.35):
        parts.append(box(leg, (0.08, 0.9, 0.08), (x, -1.2, -0.05)))
        parts.append(box(leg, (0.1, 0.06, 0.6), (x, -1.57, -0.05)))
    return Node("target", parts=parts)


def tent():
    """A ridge tent, 3 m wide, 4 m long, 2.1 m high; origin at the ground in the middle."""
    canvas, pole, rope = "#B0A070", "#5A4A32", "#D8D0B8"
    parts = [prism(canvas, 3.0, 2.1, 4.0, (0, 0, 0)),
             box("#2A241A", (0.8, 1.5, 0.02), (0, 0.6, 2.005), taper=(0.1, 1.0)),
             cylinder(pole, 0.04, 2.2, (0, 1.1, 2.05), sides=5),
             cylinder(pole, 0.04, 2.2, (0, 1.1, -2.05), sides=5)]
    for z in (2.05, -2.05):
        for x in (-1, 1):
            parts.append(box(rope, (0.015, 0.015, 1.4), (x * 0.55, 1.5, z + 0.6 * (1 if z > 0 else -1)),
                             rotation(rx=(35 if z > 0 else -35), ry=x * 20)))
    return Node("tent", parts=parts)


def rock(seed=3):
    rng = random.Random(seed)
    return Node("rock", parts=[
        ellipsoid("#E0DCD4", (1.0, 0.7, 0.8), (0, 0.45, 0), rings=5, sides=7, jitter=0.18, rng=rng),
        ellipsoid("#C8C4BC", (0.5, 0.4, 0.45), (0.8, 0.2, 0.4), rings=4, sides=6, jitter=0.2, rng=rng)])


def tree_palm():
    """About 7 m, its origin at the foot of the trunk."""
    rng = random.Random(11)
    bark, frond, nut = "#9A7A54", "#3E7A2E", "#5A4020"
    parts, x, y = [], 0.0, 0.0
    for i in range(7):  # a gently curving trunk of tapering segments
        h = 0.95
        lean = 4 + i * 2.5
        c = (x + math.sin(math.radians(lean)) * h / 2, y + h / 2, 0)
        parts.append(cylinder(bark, 0.2 - i * 0.014, h + 0.04, c, rotation(rz=-lean), sides=6,
                              top_radius=0.19 - i * 0.014))
        x += math.sin(math.radians(lean)) * h
        y += math.cos(math.radians(lean)) * h
    top = (x, y, 0)
    for k in range(9):
        a = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        length = rng.uniform(2.2, 2.8)
        tip = add(top, (math.cos(a) * length, -rng.uniform(0.6, 1.2), math.sin(a) * length))
        parts.append(blade(frond, top, tip, 0.7, bend=(0, 0.5, 0)))
    for k in range(3):
        a = 2 * math.pi * k / 3
        parts.append(ellipsoid(nut, (0.12, 0.12, 0.12), add(top, (math.cos(a) * 0.2, -0.2, math.sin(a) * 0.2)),
                               rings=3, sides=5))
    return Node("tree_palm", parts=parts)


def tree_jungle():
    """About 9 m, a thick trunk with buttress roots and three crowns; origin at the foot."""
    rng = random.Random(17)
    bark, leaf, leaf2 = "#8A7050", "#2E6A2A", "#3F7E34"
    parts = [cylinder(bark, 0.45, 6.0, (0, 3.0, 0), sides=7, top_radius=0.3)]
    for k in range(4):
        a = 90 * k + 20
        parts.append(box(bark, (0.12, 1.2, 1.2), (math.cos(math.radians(a)) * 0.45, 0.5, math.sin(math.radians(a)) * 0.45),
                         rotation(ry=-a), taper=(1.0, 0.1)))
    for (dx, dy, dz, r), colour in zip(((0, 7.2, 0, 2.6), (1.6, 6.0, 0.8, 1.8), (-1.3, 6.3, -1.0, 1.9)), (leaf, leaf2, leaf)):
        parts.append(ellipsoid(colour, (r, r * 0.7, r), (dx, dy, dz), rings=5, sides=8, jitter=0.15, rng=rng))
    parts.append(box(bark, (0.14, 0.14, 2.0), (0.7, 5.5, 0.3), rotation(rx=20, ry=60)))
    return Node("tree_jungle", parts=parts)


def grass():
    """A clump of blades about 0.6 m high; origin at the ground."""
    rng = random.Random(5)
    parts = []
    for k in range(12):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(0, 0.2)
        base = (math.cos(a) * r, 0, math.sin(a) * r)
        lean = rng.uniform(0.1, 0.3)
        tip = add(base, (math.cos(a) * lean, rng.uniform(0.4, 0.7), math.sin(a) * lean))
        parts.append(blade("#5E8C3A" if k % 2 else "#7AA04A", base, tip, rng.uniform(0.05, 0.09)))
    return Node("grass", parts=parts)


def heli_wreck():
    """A crashed helicopter on its side in a scorched patch, rotor blades broken; origin at the
    ground under the cabin."""
    hull, dark, glass, char, metal = "#5A6644", "#2E3426", "#3A4A5A", "#3A3024", "#70747A"
    lie = rotation(rz=18, ry=10)
    def on(p):
        return p.transformed(lie, (0, 0.2, 0))
    parts = [box(char, (4.5, 0.04, 7.0), (0, 0.02, -1.0)),
             on(box(hull, (2.2, 2.0, 4.0), (0, 1.1, 0.5), taper=(0.8, 0.9))),
             on(box(glass, (1.8, 1.0, 0.1), (0, 1.4, 2.55), rotation(rx=-30))),
             on(box(hull, (1.9, 1.2, 0.9), (0, 0.9, 2.7), taper=(0.8, 0.6))),
             on(box(hull, (0.6, 0.6, 5.0), (0, 1.5, -3.8), taper=(0.6, 1.0))),
             on(box(hull, (0.12, 1.3, 0.8), (0, 2.0, -6.1))),
             on(box(dark, (0.8, 0.4, 1.0), (0, 2.3, 0.0))),
             on(cylinder(metal, 0.1, 0.4, (0, 2.6, 0.0), sides=6)),
             on(box(metal, (0.1, 0.1, 3.0), (-1.1, 0.05, 0.5))),
             on(box(metal, (0.1, 0.1, 3.0), (1.1, 0.05, 0.5))),
             box(dark, (0.3, 0.04, 4.5), (2.8, 0.06, 1.5), rotation(ry=35)),
             box(dark, (0.3, 0.04, 3.0), (-2.4, 0.06, -2.5), rotation(ry=-60)),
             box(dark, (0.3, 0.04, 2.0), (0.8, 2.9, 0.8), rotation(rx=8, ry=100))]
    return Node("heli_wreck", parts=parts)


def satellite_station():
    """A ground station: an equipment cabin of 2 x 2 x 2 m with a dish above it; origin at the
    cabin's centre, 1 m above the ground (as the box it replaces)."""
    white, grey, dark = "#E8E8E4", "#A0A4A8", "#4A4E52"
    parts = [box(grey, (2.0, 2.0, 2.0), (0, 0, 0)),
             box(dark, (0.7, 1.5, 0.04), (0.4, -0.2, 1.01)),
             box(dark, (1.6, 0.1, 0.04), (0, 0.7, 1.01)),
             box(white, (2.1, 0.1, 2.1), (0, 1.02, 0)),
             cylinder(grey, 0.12, 1.4, (0, 1.7, 0), sides=6)]
    tilt = rotation(rx=-35)
    dish = cylinder(white, 1.5, 0.5, (0, 0.25, 0), sides=12, top_radius=0.15, caps=False)
    back = cylinder(grey, 1.45, 0.48, (0, 0.22, 0), sides=12, top_radius=0.12, caps=False)
    flipped = Part(grey)  # the dish's back, facing the other way
    for k in range(0, len(back.positions), 3):
        a, b, c = back.positions[k:k + 3]
        flipped.triangle(a, c, b, uva=back.uvs[k], uvb=back.uvs[k + 2], uvc=back.uvs[k + 1])
    for p in (dish, flipped):
        parts.append(p.transformed(rotation(rx=180), (0, 0.5, 0)).transformed(tilt, (0, 2.5, 0)))
    parts.append(cylinder(dark, 0.03, 1.3, (0, 0, 0), sides=4).transformed(tilt, (0, 2.5 + 0.6, 0.0)))
    parts.append(box(dark, (0.2, 0.2, 0.2), (0, 0.7, 0)).transformed(tilt, (0, 2.5 + 0.0, 0.0)))
    return Node("satellite_station", parts=parts)


def watch_tower():
    """A wooden tower 12 m high on a 3 x 3 m footing: a platform at 9 m with a rail, a roof and a
    ladder; origin at the ground in the middle."""
    wood, dark, roof = "#F0E4D4", "#A88C70", "#B8C0C8"  # tints over the wood texture
    parts = []
    for x in (-1.3, 1.3):
        for z in (-1.3, 1.3):
            parts.append(box(wood, (0.22, 9.2, 0.22), (x * 0.92, 4.6, z * 0.92), rotation(rx=z * -1.0, rz=x * 1.0)))
            parts.append(box(wood, (0.16, 3.0, 0.16), (x, 10.5, z)))
    for y in (2.5, 5.5, 8.0):
        for a in (0, 90):
            for s in (-1, 1):
                m = rotation(ry=a)
                parts.append(box(dark, (3.0, 0.12, 0.12), (0, 0, 0), rotation(rz=30)).transformed(
                    m, apply(m, (0, y, s * 1.25))))
    parts += [box(wood, (3.2, 0.2, 3.2), (0, 9.1, 0))]
    for a in (0, 90, 180, 270):
        m = rotation(ry=a)
        parts.append(box(dark, (3.2, 0.1, 0.1), (0, 0, 0)).transformed(m, apply(m, (0, 10.1, 1.55))))
        parts.append(box(wood, (3.2, 0.5, 0.05), (0, 0, 0)).transformed(m, apply(m, (0, 9.5, 1.58))))
    parts.append(box(roof, (3.6, 0.6, 3.6), (0, 12.2, 0), taper=(0.15, 0.15)))
    for y in range(1, 9):  # the ladder on the +Z side
        parts.append(box(dark, (0.5, 0.05, 0.05), (0, y * 1.0, 1.45)))
    for x in (-0.25, 0.25):
        parts.append(box(dark, (0.06, 9.0, 0.06), (x, 4.5, 1.45)))
    parts.append(box("#D8D4C8", (0.35, 0.3, 0.4), (1.2, 10.4, 1.2)))      # the searchlight
    return Node("watch_tower", parts=parts)


def train_engine():
    """A diesel engine 14 m long, 3 m wide; origin at the rails' level in the middle."""
    paint, dark, stripe, glass, metal = "#F0F0F0", "#2A2A2A", "#E0B030", "#3A4A5A", "#5A5E62"
    parts = [box(dark, (2.6, 0.3, 14.0), (0, 1.15, 0)),
             box(paint, (2.2, 2.1, 9.5), (0, 2.35, -2.0)),
             box(paint, (2.9, 2.8, 3.5), (0, 2.7, 4.9)),
             box(paint, (2.9, 0.3, 3.7), (0, 4.2, 4.9)),
             box(glass, (2.4, 0.8, 0.05), (0, 3.3, 6.68)),
             box(glass, (0.05, 0.8, 1.5), (1.46, 3.3, 4.9)),
             box(glass, (0.05, 0.8, 1.5), (-1.46, 3.3, 4.9)),
             box(stripe, (2.92, 0.25, 14.0), (0, 1.5, 0)),
             box(metal, (0.8, 0.5, 1.2), (0, 3.6, -3.5)),
             cylinder(dark, 0.15, 0.6, (0, 3.7, -1.0), sides=6)]
    for z in (-4.5, 4.5):  # bogies and wheels
        parts.append(box(dark, (2.4, 0.6, 3.0), (0, 0.7, z)))
        for dz in (-1.0, 1.0):
            for x in (-1.05, 1.05):
                parts.append(cylinder(metal, 0.45, 0.15, (x, 0.45, z + dz), rotation(rz=90), sides=10))
    for z in (-7.1, 7.1):
        for x in (-0.9, 0.9):
            parts.append(cylinder(metal, 0.15, 0.3, (x, 1.2, z), rotation(rx=90), sides=6))
    return Node("train_engine", parts=parts)


def train_carriage():
    """A box car 12 m long, 2.9 m wide, with sliding doors; origin at the rails' level in the middle."""
    paint, dark, metal = "#F0F0F0", "#2A2A2A", "#5A5E62"
    parts = [box(dark, (2.6, 0.3, 12.0), (0, 1.15, 0)),
             box(paint, (2.9, 2.8, 11.8), (0, 2.7, 0)),
             box("#C8C8C8", (2.95, 0.15, 11.9), (0, 4.15, 0)),
             box(dark, (0.06, 2.2, 2.0), (1.48, 2.5, 0)),
             box(dark, (0.06, 2.2, 2.0), (-1.48, 2.5, 0))]
    for k in range(-5, 6):
        parts.append(box("#B8B8B8", (2.96, 2.6, 0.08), (0, 2.7, k * 1.05)))
    for z in (-4.0, 4.0):
        parts.append(box(dark, (2.4, 0.6, 2.8), (0, 0.7, z)))
        for dz in (-0.9, 0.9):
            for x in (-1.05, 1.05):
                parts.append(cylinder(metal, 0.42, 0.15, (x, 0.42, z + dz), rotation(rz=90), sides=10))
    for z in (-6.1, 6.1):
        for x in (-0.9, 0.9):
            parts.append(cylinder(metal, 0.15, 0.3, (x, 1.2, z), rotation(rx=90), sides=6))
    return Node("train_carriage", parts=parts)


def menu_hut():
    """The main menu's jungle hut: a plank floor of 8 x 6 m raised 0.5 m, bamboo walls on three sides,
    posts in front and a thatched roof; origin at the ground in the middle."""
    plank, bamboo, thatch, post = "#9A7450", "#B89A60", "#C0A060", "#6A4A2A"
    parts = [box(plank, (8.0, 0.5, 6.0), (0, 0.25, 0)),
             box(bamboo, (8.0, 3.5, 0.2), (0, 2.25, 2.9)),
             box(bamboo, (0.2, 3.5, 6.0), (-3.9, 2.25, 0)),
             box(bamboo, (0.2, 3.5, 6.0), (3.9, 2.25, 0))]
    for x in range(-7, 8):  # bamboo canes on the back wall
        parts.append(cylinder(post, 0.05, 3.5, (x * 0.5, 2.25, 2.78), sides=5))
    for x in (-3.9, 3.9):
        parts.append(cylinder(post, 0.15, 3.5, (x, 2.25, -2.9), sides=6))
    parts.append(prism(thatch, 9.5, 1.6, 7.4, (0, 4.0, 0)))
    for k in range(6):
        parts.append(box(post, (0.06, 0.1, 7.4), (-3.5 + k * 1.4, 4.05, 0)))
    return Node("menu_hut", parts=parts)


def sandbag():
    """A low wall of sandbags, 2 m long, 0.8 m high, in three rows; origin at the ground."""
    rng = random.Random(23)
    parts = []
    for row in range(3):
        n = 4 if row % 2 == 0 else 3
        for k in range(n):
            x = -0.75 + k * 0.5 + (0.25 if row % 2 else 0)
            c = "#C8B888" if (row + k) % 2 else "#B8A878"
            parts.append(ellipsoid(c, (0.27, 0.14, 0.22), (x, 0.13 + row * 0.26, rng.uniform(-0.02, 0.02)),
                                   rot=rotation(ry=rng.uniform(-6, 6)), rings=4, sides=8))
    return Node("sandbag", parts=parts)


def barrel():
    """An oil drum, 0.8 m across and 1.2 m high, origin at its centre (as the cylinder it replaces)."""
    paint, rib, top = "#FFFFFF", "#C8C8C8", "#9A9A9A"
    parts = [cylinder(paint, 0.4, 1.18, (0, 0, 0), sides=12)]
    for y in (-0.25, 0.25):
        parts.append(cylinder(rib, 0.41, 0.05, (0, y, 0), sides=12))
    parts += [cylinder(rib, 0.41, 0.04, (0, 0.58, 0), sides=12), cylinder(top, 0.06, 0.03, (0.2, 0.6, 0.1), sides=6)]
    return Node("barrel", parts=parts)


def lamp_post():
    """A 4 m post with an arm and a hooded lamp; origin at the foot."""
    pole, lamp, glass = "#3A3E42", "#2A2E32", "#FFE8A0"
    return Node("lamp_post", parts=[
        cylinder(pole, 0.1, 0.3, (0, 0.15, 0), sides=6, top_radius=0.07),
        cylinder(pole, 0.06, 4.0, (0, 2.0, 0), sides=6),
        box(pole, (0.06, 0.06, 0.9), (0, 3.95, 0.42)),
        cylinder(lamp, 0.25, 0.2, (0, 3.85, 0.85), sides=8, top_radius=0.06),
        cylinder(glass, 0.14, 0.06, (0, 3.72, 0.85), sides=8)])


def terrain(name, ground_y, seed, hills):
    """A 400 m square of ground made of a grid, its surface at ground_y (the ground box's top, above
    the origin the box had). Flat wherever the missions are laid out (within 150 m of the centre and
    along the training range), rising into hills towards the edge."""
    rng = random.Random(seed)
    n, half = 64, 200.0
    waves = [(rng.uniform(0.01, 0.04), rng.uniform(0.01, 0.04), rng.uniform(0, 6.28), rng.uniform(0.5, 1.0))
             for _ in range(6)]

    def height(x, z):
        edge = max(abs(x), abs(z))
        ramp = min(1.0, max(0.0, (edge - 150.0) / 40.0))
        if abs(x) < 30 and z > 120:  # the training range runs up to the north edge
            ramp *= min(1.0, max(0.0, (abs(x) - 25.0) / 5.0))
        if ramp <= 0:
            return 0.0
        h = sum(a * (0.5 + 0.5 * math.sin(kx * x + kz * z + ph)) for kx, kz, ph, a in waves) / 4.0
        return hills * ramp * ramp * (3 - 2 * ramp) * (0.4 + h)

    grid = [[(-half + 2 * half * i / n, -half + 2 * half * j / n) for i in range(n + 1)] for j in range(n + 1)]
    hs = [[height(x, z) for x, z in row] for row in grid]
    part = Part("#FFFFFF")
    step = 2 * half / n

    def vertex(i, j):
        x, z = grid[j][i]
        hl = hs[j][max(i - 1, 0)]
        hr = hs[j][min(i + 1, n)]
        hd = hs[max(j - 1, 0)][i]
        hu = hs[min(j + 1, n)][i]
        normal = normalize((hl - hr, 2 * step, hd - hu))
        return (x, ground_y + hs[j][i], z), normal, (x / 4.0, z / 4.0)

    for j in range(n):
        for i in range(n):
            (a, na, ua), (b, nb, ub) = vertex(i, j), vertex(i + 1, j)
            (c, nc, uc), (d, nd, ud) = vertex(i + 1, j + 1), vertex(i, j + 1)
            part.triangle(a, d, c, na, nd, nc, ua, ud, uc)
            part.triangle(a, c, b, na, nc, nb, ua, uc, ub)
    return Node(name, parts=[part])


# ---------------------------------------------------------------- the list

MODELS = {
    "soldier_jungle": lambda: soldier("soldier_jungle"),
    "soldier_desert": lambda: soldier("soldier_desert"),
    "soldier_officer": lambda: soldier("soldier_officer"),
    "hostage": hostage,
    "pilot": pilot,
    "player_arms": player_arms,
    "gun_pistol": lambda: gun("pistol"),
    "gun_mp5": lambda: gun("mp5"),
    "gun_shotgun": lambda: gun("shotgun"),
    "gun_m4": lambda: gun("m4"),
    "gun_sniper": lambda: gun("sniper"),
    "grenade": grenade,
    "hut": hut,
    "tent": tent,
    "wall": wall,
    "crate": crate,
    "rock": rock,
    "tree_palm": tree_palm,
    "tree_jungle": tree_jungle,
    "grass": grass,
    "heli_wreck": heli_wreck,
    "satellite_station": satellite_station,
    "train_engine": train_engine,
    "train_carriage": train_carriage,
    "watch_tower": watch_tower,
    "menu_hut": menu_hut,
    "sandbag": sandbag,
    "barrel": barrel,
    "lamp_post": lamp_post,
    "target": target,
    # the ground boxes of the gameplay scenes are 1 m thick, centred 0.5 m below the ground
    "terrain_jungle": lambda: terrain("terrain_jungle", 0.5, 31, 14.0),
    "terrain_desert": lambda: terrain("terrain_desert", 0.5, 37, 9.0),
}
PEOPLE = ("soldier_jungle", "soldier_desert", "soldier_officer", "hostage", "pilot", "player_arms")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = argv[1] if len(argv) > 1 else os.path.join(here, "..", "assets", "models")
    names = argv[2:] or sorted(MODELS)
    unknown = [n for n in names if n not in MODELS]
    if unknown:
        sys.exit("unknown model(s): " + ", ".join(unknown))
    os.makedirs(out, exist_ok=True)
    for name in names:
        data = build_glb(MODELS[name]())
        doc = check_glb(data, name, JOINTS if name in PEOPLE else ())
        with open(os.path.join(out, name + ".glb"), "wb") as f:
            f.write(data)
        tris = sum(doc["accessors"][p["indices"]]["count"] // 3 for m in doc["meshes"] for p in m["primitives"])
        print("%-20s %6d bytes %6d triangles" % (name + ".glb", len(data), tris))


if __name__ == "__main__":
    main(sys.argv)
