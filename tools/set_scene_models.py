#!/usr/bin/env python3
"""Names the models and textures of the scenes' visuals (scenes/*.json, scenes/templates/*.json).

Edits the files' text in place and keeps their layout: only the visual keys of the objects listed
below change ("model", "texture", "color" and, for the soldiers, the material's name). Running it
again changes nothing. Run it from anywhere: python3 tools/set_scene_models.py

Soldiers: the model stands on the soldier's own object (its origin at the feet, as the object's),
so the figure's visual moves there and its head and body primitives go (the head keeps its
collider and hit location).
"""

import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")
WHITE = "#FFFFFF"

# visual changes by object path (from the scene's roots) for each file; None as a value removes a key
def gameplay(missions):
    """What the jungle and the desert share: the guns in the hand. Each mission's cover and guards
    are its battlefield's (tools/make_battlefields.py)."""
    return {"Player/Main Camera/Weapons/" + gun: {"model": "gun_" + gun.lower(), "color": WHITE}
            for gun in ("PISTOL", "SHOTGUN", "MP5", "M4", "SNIPER")}


EDITS = {
    "hut_testing.json": dict(gameplay(5), **{
        "World/Ground": {"model": "terrain_jungle", "texture": "jungle_ground", "color": WHITE},
        "Mission 0/Injured Hostage": {"model": "hostage", "color": WHITE},
        "Mission 4/Pilot Place/Injured Pilot": {"model": "pilot", "color": WHITE},
        **{"Training Course/Targets/Target %d" % k: {"model": "target", "color": WHITE} for k in range(1, 9)},
    }),
    "desert_testing.json": dict(gameplay(3), **{
        "World/Ground": {"model": "terrain_desert", "texture": "desert_sand", "color": WHITE},
        "Mission 0/Satellite": {"model": "satellite_station", "color": WHITE},
        "Props/Props 2/Watch Tower": {"model": "watch_tower", "texture": "wood_planks", "color": WHITE},
    }),
    "store.json": {
        "Hut/Ground": {"texture": "jungle_ground", "color": WHITE},
        "Hut/Hut Floor": {"texture": "wood_planks", "color": WHITE},
        "Hut/Hut Back Wall": {"texture": "bark", "color": WHITE},
        "Hut/Hut Left Wall": {"texture": "bark", "color": WHITE},
        "Hut/Hut Right Wall": {"texture": "bark", "color": WHITE},
        "Hut/Hut Roof": {"texture": "canvas", "color": WHITE},
        "Hut/Post Left": {"texture": "bark", "color": WHITE},
        "Hut/Post Right": {"texture": "bark", "color": WHITE},
        "Hut/Crate 1": {"model": "crate", "texture": "wood_planks", "color": WHITE},
        "Hut/Crate 2": {"model": "crate", "texture": "wood_planks", "color": WHITE},
        "Hut/Crate 3": {"model": "crate", "texture": "wood_planks", "color": WHITE},
        "Hut/Barrel": {"model": "barrel"},
        "Hut/Palm Trunk": {"texture": "bark", "color": WHITE},
        "Hut/Palm Leaves": {"texture": "leaves", "color": WHITE},
        "Hut/Bush": {"texture": "leaves", "color": WHITE},
    },
    "templates/grenade.json": {"Grenade": {"model": "grenade", "color": WHITE}},
}

# soldiers: path -> (model, material, texture)
JUNGLE = ("soldier_jungle", "Jungle Uniform", "camo_jungle")
DESERT = ("soldier_desert", "Desert Uniform", "camo_desert")
OFFICER_D = ("soldier_officer", "Officer Uniform", "camo_desert")
SOLDIERS = {
    "desert_testing.json": {
        "Mission 0/More Enemies/Satellite Guard": DESERT,
        "Mission 2/Tower Guard": OFFICER_D,
        **{"Mission 2/Searching Troops/Trooper %d" % k: DESERT for k in range(4)},
    },
    "templates/soldier.json": {"Soldier": JUNGLE},
}
VISUAL_ORDER = ("shape", "size", "model", "material", "color", "texture")


# ---------------------------------------------------------------- JSON with the places of its values

class Span:
    def __init__(self, value, start, end, members=None):
        self.value, self.start, self.end = value, start, end
        self.members = members  # objects: [(key, key_start, Span)]; arrays: [Span]


def parse(text):
    decoder = json.JSONDecoder()
    ws = re.compile(r"\s*")

    def skip(i):
        return ws.match(text, i).end()

    def value(i):
        i = skip(i)
        if text[i] == "{":
            members, j = [], skip(i + 1)
            if text[j] == "}":
                return Span({}, i, j + 1, members)
            while True:
                key_start = j
                key, j = decoder.raw_decode(text, j)
                j = skip(j)
                assert text[j] == ":"
                v = value(j + 1)
                members.append((key, key_start, v))
                j = skip(v.end)
                if text[j] == "}":
                    return Span({k: m.value for k, _, m in members}, i, j + 1, members)
                assert text[j] == ","
                j = skip(j + 1)
        if text[i] == "[":
            items, j = [], skip(i + 1)
            if text[j] == "]":
                return Span([], i, j + 1, items)
            while True:
                v = value(j)
                items.append(v)
                j = skip(v.end)
                if text[j] == "]":
                    return Span([m.value for m in items], i, j + 1, items)
                assert text[j] == ","
                j = skip(j + 1)
        v, j = decoder.raw_decode(text, i)
        return Span(v, i, j)

    return value(0)


def member(span, key):
    for k, key_start, v in span.members:
        if k == key:
            return key_start, v
    return None


def objects_by_path(root):
    out = {}

    def walk(items, prefix):
        for o in items.members:
            name = o.value.get("name", "")
            path = prefix + name
            out[path] = o
            kids = member(o, "children")
            if kids:
                walk(kids[1], path + "/")

    walk(member(root, "objects")[1], "")
    return out


# ---------------------------------------------------------------- writing visuals in the file's style

def line_indent(text, at):
    start = text.rfind("\n", 0, at) + 1
    return text[start:at] if text[start:at].strip() == "" else re.match(r"\s*", text[start:]).group(0)


def visual_members(visual):
    keys = sorted(visual, key=lambda k: VISUAL_ORDER.index(k) if k in VISUAL_ORDER else len(VISUAL_ORDER))
    return ['"%s": %s' % (k, json.dumps(visual[k])) for k in keys]


def multi_line(visual, indent):
    return "{\n" + ",\n".join(indent + "  " + p for p in visual_members(visual)) + "\n" + indent + "}"


def visual_changes(text, span, keys):
    """Text edits that set (or, with None, remove) keys of the visual at span and leave every
    other member as it was written: new keys go after "size" (a model) or last."""
    changes = []
    multi = "\n" in text[span.start:span.end]
    members = span.members
    for key, value in keys.items():
        found = member(span, key)
        if found:
            if value is None:
                changes.append((text.rfind(",", 0, found[0]), found[1].end, ""))
            elif found[1].value != value:
                changes.append((found[1].start, found[1].end, json.dumps(value)))
            continue
        if value is None:
            continue
        anchor = member(span, "size") if key == "model" else None
        end = anchor[1].end if anchor else members[-1][2].end
        if multi:
            new = ",\n" + line_indent(text, members[0][1]) + '"%s": %s' % (key, json.dumps(value))
        else:
            new = ', "%s": %s' % (key, json.dumps(value))
        changes.append((end, end, new))
    return changes


def edit(text, changes):
    """Applies [(start, end, new text)] from the back."""
    for start, end, new in sorted(changes, reverse=True):
        text = text[:start] + new + text[end:]
    return text


def set_visuals(name, text):
    root = parse(text)
    objects = objects_by_path(root)
    changes = []
    for path, keys in EDITS.get(name, {}).items():
        obj = objects.get(path)
        found = obj and member(obj, "visual")
        if not found:
            sys.exit("%s: no visual at %s" % (name, path))
        changes += visual_changes(text, found[1], keys)
    for path, (model, material, texture) in SOLDIERS.get(name, {}).items():
        obj = objects.get(path)
        if not obj:
            sys.exit("%s: no soldier at %s" % (name, path))
        visual = {"shape": "Capsule", "size": [0.8, 1.6, 0.8], "model": model, "material": material,
                  "color": WHITE, "texture": texture}
        own = member(obj, "visual")
        if own:
            changes += visual_changes(text, own[1], visual)
        else:
            # after the transform (or the name): the visual in the key order the files use
            after = member(obj, "transform") or member(obj, "name")
            indent = line_indent(text, after[0])
            changes.append((after[1].end, after[1].end, ",\n" + indent + '"visual": ' + multi_line(visual, indent)))
        kids = member(obj, "children")
        for child in kids[1].members if kids else []:
            if child.value.get("name") in ("Head", "Body"):
                v = member(child, "visual")
                if v:
                    line_start = text.rfind("\n", 0, v[0])
                    comma = re.compile(r"\s*,").match(text, v[1].end)
                    if comma:  # the member's line and the comma after it
                        changes.append((line_start, comma.end(), ""))
                    else:  # the last member: the comma before it
                        changes.append((text.rfind(",", 0, v[0]), v[1].end, ""))
    return edit(text, changes)


def main():
    names = sorted(set(EDITS) | set(SOLDIERS))
    for name in names:
        path = os.path.join(SCENES, name)
        with open(path) as f:
            text = f.read()
        new = set_visuals(name, text)
        json.loads(new)  # still a scene file
        if new != text:
            with open(path, "w") as f:
                f.write(new)
            print("changed", name)


if __name__ == "__main__":
    main()
