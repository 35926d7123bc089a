"""Writes the missions' battlefields and the pieces they are built from, and moves the mission objects
of the two gameplay scenes to where the battlefields put them.

  scenes/templates/pieces/*.json       one template per piece of scenery (a hut, a wall, a tree ...),
                                       its colliders sized to its model (tools/make_models.py), and
                                       the enemy soldiers and the pickups
  scenes/templates/battlefields/*.json one template per mission: cover, heights, scenery and guards,
                                       written from the compact description below
  scenes/hut_testing.json, desert_testing.json
                                       each mission's props hold its battlefield as one object; start
                                       points, zones, spawners, the pilot, the train and the tower stand
                                       where the battlefield has them (text edits: the files keep their
                                       layout)

Positions below are world positions in metres (y up, the ground at 0); a battlefield's objects are
written relative to its anchor. Running it again changes nothing. Run: python3 tools/make_battlefields.py
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from set_scene_models import edit, member, objects_by_path, parse  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "scenes")
WHITE = "#FFFFFF"


def box(size, center=(0, 0, 0), trigger=False):
    return {"class": "BoxCollider", "fields": {"isTrigger": trigger, "center": list(center), "size": list(size)}}


def capsule(radius, height, center):
    return {"class": "CapsuleCollider",
            "fields": {"isTrigger": False, "radius": radius, "height": height, "direction": 1, "center": list(center)}}


def visual(model, size, material, texture=None, shape="Box"):
    v = {"shape": shape, "size": list(size), "model": model, "material": material, "color": WHITE}
    if texture:
        v["texture"] = texture
    return v


# ---------------------------------------------------------------- pieces

# name: (model, visual size, material, texture, colliders, lift): lift is the model's origin above the
# ground (the models of boxes have it at their centre), so a battlefield places every piece by its foot.
PIECES = {
    "hut": ("hut", (6, 3, 5), "Hut", "wood_planks", [box((6, 3, 5))], 1.5),
    "tent": ("tent", (3, 2.1, 4), "Tent", "canvas", [box((2.4, 1.6, 4.0), (0, 0.8, 0))], 0),
    "wall": ("wall", (6, 2, 0.5), "Wall", "concrete", [box((6, 2, 0.5))], 1),
    "crate": ("crate", (1.2, 1.2, 1.2), "Crate", "wood_planks", [box((1.2, 1.2, 1.2))], 0.6),
    "rock": ("rock", (2, 1.2, 1.6), "Rock", "rock", [box((2.1, 1.1, 1.6), (0.1, 0.5, 0.1))], 0),
    "barrel": ("barrel", (0.8, 1.2, 0.8), "Barrel", "metal_dark", [capsule(0.4, 1.2, (0, 0, 0))], 0.6),
    "sandbag": ("sandbag", (2, 0.8, 0.5), "Sandbag", "canvas", [box((2.0, 0.8, 0.5), (0, 0.4, 0))], 0),
    "tree jungle": ("tree_jungle", (5, 9, 5), "Jungle Tree", "bark", [capsule(0.45, 6, (0, 3, 0))], 0),
    "tree palm": ("tree_palm", (5, 7, 5), "Palm", "bark", [capsule(0.22, 6, (0.5, 3, 0))], 0),
    "grass": ("grass", (0.8, 0.6, 0.8), "Grass", "leaves", [], 0),
    "heli wreck": ("heli_wreck", (4.5, 3, 9), "Helicopter Wreck", "metal_dark",
                   [box((2.6, 2.4, 4.4), (0, 1.2, 0.6)), box((0.9, 1.0, 5.0), (0, 1.3, -3.8))], 0),
    "satellite station": ("satellite_station", (2, 2, 2), "Satellite Station", "metal_dark", [box((2, 2, 2))], 1),
    "train engine": ("train_engine", (3, 4.4, 14), "Train Engine", "train_paint",
                     [box((2.6, 0.3, 14), (0, 1.15, 0)), box((2.2, 2.1, 9.5), (0, 2.35, -2.0)),
                      box((2.9, 3.0, 3.7), (0, 2.8, 4.9))], 0),
}

# Pieces whose colliders sit on children: a tower's legs, platform and rail, a box car's walls with
# their doorways, a flat wagon's deck.
def watch_tower_children():
    kids = []
    for i, (x, z) in enumerate(((-1.2, -1.2), (1.2, -1.2), (-1.2, 1.2), (1.2, 1.2))):
        kids.append({"name": "Leg %d" % i, "transform": {"position": [x, 4.6, z]},
                     "components": [box((0.25, 9.2, 0.25))]})
    kids.append({"name": "Platform", "transform": {"position": [0, 9.1, 0]}, "components": [box((3.2, 0.2, 3.2))]})
    for i, (x, z, sx, sz) in enumerate(((0, 1.58, 3.2, 0.1), (0, -1.58, 3.2, 0.1), (1.58, 0, 0.1, 3.2),
                                        (-1.58, 0, 0.1, 3.2))):
        kids.append({"name": "Rail %d" % i, "transform": {"position": [x, 9.6, z]}, "components": [box((sx, 0.8, sz))]})
    kids.append({"name": "Roof", "transform": {"position": [0, 12.2, 0]}, "components": [box((3.6, 0.6, 3.6))]})
    return kids


def box_car_children():
    """A box car walked through from end to end: floor, roof and the two sides with their doorways."""
    kids = [{"name": "Floor", "transform": {"position": [0, 1.15, 0]}, "components": [box((2.9, 0.3, 12))]},
            {"name": "Roof", "transform": {"position": [0, 4.15, 0]}, "components": [box((2.95, 0.15, 11.9))]}]
    for side, x in (("Left", -1.4), ("Right", 1.4)):
        for part, z, length in (("Back", -3.5, 5), ("Front", 3.5, 5)):
            kids.append({"name": "%s Side %s" % (side, part), "transform": {"position": [x, 2.7, z]},
                         "components": [box((0.1, 2.8, length))]})
        kids.append({"name": "%s Door Lintel" % side, "transform": {"position": [x, 3.85, 0]},
                     "components": [box((0.1, 0.5, 2.0))]})
    return kids


def lookout_children():
    """A wooden deck 2.5 m up on four posts, a ramp of 14.5 degrees up to it from -z, sandbags round
    its front: a height a player walks up to and shoots from."""
    wood = {"shape": "Box", "material": "Lookout Wood", "color": WHITE, "texture": "wood_planks"}
    kids = [{"name": "Deck", "transform": {"position": [0, 2.3, 0]}, "visual": dict(wood, size=[5, 0.4, 5]),
             "components": [box((5, 0.4, 5))]},
            {"name": "Ramp", "transform": {"position": [0, 1.0, -7.5], "rotation": [-14.5, 0, 0]},
             "visual": dict(wood, size=[2, 0.5, 10.3]), "components": [box((2, 0.5, 10.3))]}]
    for k, (x, z) in enumerate(((-2.3, -2.3), (2.3, -2.3), (-2.3, 2.3), (2.3, 2.3))):
        kids.append({"name": "Post %d" % k, "transform": {"position": [x, 1.05, z]},
                     "visual": dict(wood, size=[0.25, 2.1, 0.25]), "components": [box((0.25, 2.1, 0.25))]})
    for k, (x, z, ry) in enumerate(((-1.1, 2.2, 0), (1.1, 2.2, 0), (-2.2, 0.7, 90), (2.2, 0.7, 90))):
        kids.append({"name": "Sandbag %d" % k, "template": "sandbag",
                     "transform": {"position": [x, 2.5, z], "rotation": [0, ry, 0]}})
    return kids


def template_file(name, root):
    return {"template": name, "objects": [root]}


def piece_template(name):
    if name == "watch tower":
        root = {"name": "Watch Tower", "visual": visual("watch_tower", (3, 12, 3), "Wood", "wood_planks"),
                "children": watch_tower_children()}
        return template_file(name, root)
    if name == "lookout":
        return template_file(name, {"name": "Lookout", "children": lookout_children()})
    if name == "watch tower frame":  # a tower the scene shows itself: its colliders only
        return template_file(name, {"name": "Watch Tower Frame", "children": watch_tower_children()})
    if name == "box car":
        root = {"name": "Box Car", "visual": visual("train_carriage", (2.9, 4.2, 12), "Train Carriage", "train_paint"),
                "children": box_car_children()}
        return template_file(name, root)
    if name == "flat wagon":
        root = {"name": "Flat Wagon",
                "visual": {"shape": "Box", "size": [2.9, 0.3, 12], "material": "Wagon Deck", "color": WHITE,
                           "texture": "wood_planks"},
                "transform": {"position": [0, 0, 0]},
                "components": [box((2.9, 0.3, 12))],
                "children": [{"name": "Chassis", "transform": {"position": [0, -0.55, 0]},
                              "visual": {"shape": "Box", "size": [2.4, 0.8, 10], "material": "Wagon Chassis",
                                         "color": "#2A2A2A"}}]}
        return template_file(name, root)
    if name == "lamp post":
        root = {"name": "Lamp Post", "visual": visual("lamp_post", (0.3, 4, 0.3), "Lamp Post", None),
                "components": [capsule(0.1, 4, (0, 2, 0))],
                "children": [{"name": "Lamp Light", "transform": {"position": [0, 3.6, 0.85]},
                              "components": [{"class": "Light", "fields": {"type": "Point", "color": "#FFC878",
                                                                           "intensity": 1.8, "range": 16}}]}]}
        return template_file(name, root)
    model, size, material, texture, colliders, _ = PIECES[name]
    root = {"name": name.title(), "visual": visual(model, size, material, texture), "components": colliders}
    return template_file(name, root)


# Pieces with visuals of their own around their centre.
LIFTS = {"ammo box": 0.2, "first aid kit": 0.15}


def lift(name):
    return PIECES[name][5] if name in PIECES else LIFTS.get(name, 0)


# Enemy soldiers: the soldier template's AI with a uniform of their own. The fields a battlefield
# sets per enemy (its difficulty) go over these.
def soldier_template(name, model, material, texture):
    with open(os.path.join(SCENES, "templates", "soldier.json")) as f:
        soldier = json.load(f)
    root = soldier["objects"][0]
    root["name"] = name.title()
    root["visual"] = visual(model, (0.8, 1.6, 0.8), material, texture, shape="Capsule")
    return template_file(name, root)


SOLDIERS = {
    "soldier desert": ("soldier_desert", "Desert Uniform", "camo_desert"),
    "officer jungle": ("soldier_officer", "Officer Uniform", "camo_jungle"),
    "officer desert": ("soldier_officer", "Officer Uniform", "camo_desert"),
}


# A pickup: (its look, its component, its mark on the mini-map, its top: name, size, height, colour).
PICKUPS = {
    "ammo box": (((0.6, 0.4, 0.4), "#4E5A34"), {"class": "AmmoPickup", "fields": {"rounds": 30}}, "ammo",
                 ("Lid", (0.62, 0.04, 0.42), 0.21, "#C8A030")),
    "first aid kit": (((0.5, 0.3, 0.4), "#F0F0F0"), {"class": "FirstAidKit", "fields": {"healAmount": 50}},
                      "first aid", ("Cross", (0.3, 0.02, 0.1), 0.16, "#D02020")),
}


def pickup_template(name):
    """A small box the player walks into; its trigger reaches round it, its mark is on the mini-map."""
    (size, colour), component, icon, (top, top_size, top_y, top_colour) = PICKUPS[name]
    title = name.title()
    root = {"name": title,
            "visual": {"shape": "Box", "size": list(size), "material": title, "color": colour},
            "components": [box((1.6, 2, 1.6), (0, 0.8, 0), trigger=True), component,
                           {"class": "MiniMapMarker", "fields": {"icon": icon}}],
            "children": [{"name": top, "transform": {"position": [0, top_y, 0]},
                          "visual": {"shape": "Box", "size": list(top_size), "material": title + " " + top,
                                     "color": top_colour}}]}
    return template_file(name, root)


def sentry_template():
    """The sentry of the satellite station: it turns to a player inside its range and throws balls
    from the scene's pool; a pool of its own balls comes with it."""
    root = {"name": "Sentry", "tag": "Enemy",
            "visual": {"shape": "Box", "size": [1, 2, 1], "material": "Sentry", "color": "#8B1A1A"},
            "components": [box((1, 2, 1)),
                           {"class": "SphereCollider", "fields": {"isTrigger": True, "center": [0, 0, 0], "radius": 24}},
                           {"class": "Animator"},
                           {"class": "Enemy", "fields": {"weapon": "Sentry Ball", "enemyTag": "Player",
                                                         "weaponSpawnPoint": "Sentry/Muzzle", "attackDistance": 20,
                                                         "minAttackRate": 1, "maxAttackRate": 3, "minDamage": 5,
                                                         "maxDamage": 10}},
                           {"class": "EnemyHealth", "fields": {"Health": 60, "anim": {"path": "Sentry",
                                                                                      "component": "Animator"}}}],
            "children": [{"name": "Muzzle", "transform": {"position": [0, 0.2, 0.8]},
                          "visual": {"shape": "Box", "size": [0.3, 0.3, 0.6], "material": "Sentry Muzzle",
                                     "color": "#333333"}},
                         {"name": "Ball Pool",
                          "components": [{"class": "Spawner", "fields": {"caches": [
                              {"objectTemplate": "Sentry Ball", "cacheSize": 8},
                              {"objectTemplate": "Ball Splash", "cacheSize": 8}]}}]}]}
    return template_file("sentry", root)


# ---------------------------------------------------------------- the difficulty curve

# Per mission in campaign order (0 the hostage camp ... 7 the watch tower): the enemies' fields. They
# see further and wider, hear further, react sooner, hit more often and harder, in longer bursts and
# with shorter pauses as the campaign goes on.
CURVE_FIELDS = ("sightRange", "sightAngle", "hearingRadius", "alertTime", "attackRange", "accuracy",
                "halfAccuracyRange", "burstShots", "burstPause", "damage", "hitPoints")
CURVE = [
    (26, 120, 30, 1.0, 16, 0.40, 18, 2, 1.6, 3.0, 100),
    (28, 125, 32, 0.9, 17, 0.55, 19, 2, 1.5, 3.0, 100),
    (30, 130, 34, 0.85, 18, 0.5, 20, 3, 1.4, 3.5, 100),
    (32, 135, 36, 0.8, 19, 0.6, 22, 3, 1.3, 3.5, 110),
    (33, 140, 38, 0.7, 20, 0.6, 24, 3, 1.2, 4.0, 110),
    (34, 140, 40, 0.65, 21, 0.65, 25, 3, 1.1, 4.0, 120),
    (36, 145, 42, 0.6, 22, 0.7, 27, 4, 1.0, 4.5, 120),
    (38, 150, 45, 0.5, 22, 0.75, 30, 4, 0.9, 5.0, 130),
]


def enemy_fields(mission, role):
    fields = dict(zip(CURVE_FIELDS, CURVE[mission]))
    if role == "sniper":  # on a height: sees and hits far, one slow heavy shot at a time, never leaves
        fields.update(sightRange=fields["sightRange"] + 20, sightAngle=90, attackRange=60, burstShots=1,
                      burstPause=2.5, accuracy=min(0.95, fields["accuracy"] + 0.15), halfAccuracyRange=70,
                      damage=fields["damage"] * 2.5, holdPosition=True, alertTime=min(fields["alertTime"], 0.4))
    elif role == "watcher":  # a tower's lookout: sees all round and far, shoots first at whoever comes
        fields.update(sightRange=120, sightAngle=360, attackRange=120, burstShots=1,
                      burstPause=2.5, accuracy=fields["accuracy"], halfAccuracyRange=70,
                      damage=fields["damage"] * 1.5, holdPosition=True)
    elif role == "officer":  # tougher and quicker to act
        fields.update(hitPoints=fields["hitPoints"] + 50, alertTime=round(fields["alertTime"] * 0.7, 2),
                      burstShots=fields["burstShots"] + 1)
    return fields


# ---------------------------------------------------------------- the battlefields

class Field:
    """One mission's battlefield, its objects in world positions."""

    def __init__(self, name, mission, anchor, jungle):
        self.name, self.mission, self.anchor, self.jungle = name, mission, anchor, jungle
        self.objects, self.counts = [], {}
        self.waves = []  # the spawners: they start with the mission, not with its opening flight

    def _name(self, base):
        n = self.counts.get(base, 0)
        self.counts[base] = n + 1
        return "%s %d" % (base, n)

    def _entry(self, template, name, x, z, ry=0, y=0, scale=None):
        ax, ay, az = self.anchor
        entry = {"name": name, "template": template,
                 "transform": {"position": [round(x - ax, 2), round(y + lift(template) - ay, 2), round(z - az, 2)]}}
        if ry:
            entry["transform"]["rotation"] = [0, ry, 0]
        if scale:
            entry["transform"]["scale"] = list(scale)
        self.objects.append(entry)
        return entry

    def put(self, template, x, z, ry=0, y=0, scale=None):
        return self._entry(template, self._name(template.title()), x, z, ry, y, scale)

    def row(self, template, x0, z0, x1, z1, step, ry=None, y=0):
        """Pieces along a line, each turned along it."""
        length = math.hypot(x1 - x0, z1 - z0)
        n = max(1, int(round(length / step)))
        turn = ry if ry is not None else round(math.degrees(math.atan2(x1 - x0, z1 - z0)) - 90, 1)
        for k in range(n + 1 if n > 1 else 1):
            t = k / n if n > 1 else 0.5
            self.put(template, x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, turn, y)

    def scatter(self, template, points, ry_step=47):
        for k, (x, z) in enumerate(points):
            self.put(template, x, z, (k * ry_step) % 360)

    def enemy(self, x, z, facing, role="guard", y=0):
        template = ("officer " if role == "officer" else "soldier ") + ("jungle" if self.jungle else "desert")
        if template == "soldier jungle":
            template = "soldier"
        entry = self._entry(template, self._name("Guard"), x, z, facing, y)
        entry["overrides"] = [{"class": "EnemyCharacter", "fields": enemy_fields(self.mission, role)}]

    def sniper(self, x, z, facing, y):
        self.enemy(x, z, facing, "sniper", y)

    def route(self, points, loop=True, pause=2):
        """A patrol route through the points (x, z) at the ground (or y, when given as a third)."""
        ax, ay, az = self.anchor
        name = self._name("Route")
        kids = [{"name": "Point %d" % k, "transform": {"position": [p[0] - ax, (p[2] if len(p) > 2 else 0) - ay,
                                                                      p[1] - az]}}
                for k, p in enumerate(points)]
        self.objects.append({"name": name, "components": [{"class": "PatrolRoute", "fields": {
            "loop": loop, "pauseSeconds": pause}}], "children": kids})
        return "Battlefield/" + name

    def patrol(self, points, loop=True, role="guard", y=0):
        """An enemy walking a route, starting at its first point."""
        path = self.route(points, loop)
        x, z = points[0][0], points[0][1]
        nx, nz = points[1][0], points[1][1]
        facing = round(math.degrees(math.atan2(nx - x, nz - z)), 1)
        self.enemy(x, z, facing, role, y)
        self.objects[-1]["overrides"][0]["fields"]["route"] = path

    def reinforcements(self, points, interval, count, wave=1):
        """A spawner of alerted soldiers at the points (x, z, facing[, y]) in turn: they come for the
        player wherever the player is, so that standing still loses."""
        template = "soldier" if self.jungle else "soldier desert"
        ax, ay, az = self.anchor
        name = self._name("Reinforcements")
        kids = [{"name": "Point %d" % k, "transform": {"position": [p[0] - ax, (p[3] if len(p) > 3 else 0) - ay,
                                                                      p[1] - az], "rotation": [0, p[2], 0]}}
                for k, p in enumerate(points)]
        refs = ["Waves/%s/Point %d" % (name, k) for k in range(len(points))]
        self.waves.append({"name": name, "components": [{"class": "EnemySpawner", "fields": {
            "templates": [template], "spawnPoints": refs, "interval": interval, "count": count,
            "waveSize": wave, "alertSpawned": True}}], "children": kids})

    def enemies(self):
        return sum(1 for o in self.objects if o["name"].startswith("Guard "))

    def template(self):
        return {"template": self.name, "objects": [{"name": "Battlefield", "children": self.objects}]}

    def waves_template(self):
        """The mission's own reinforcements, placed in the mission's objects: they come once the
        briefing is dismissed."""
        return {"template": self.name + " waves", "objects": [{"name": "Waves", "children": self.waves}]}


def hostage_camp():
    """Jungle 0: through the trees to a fenced camp; the hostage among tents and guards."""
    f = Field("battlefield hostage camp", 0, (0, 0, -100), True)
    f.scatter("tree jungle", [(-14, -140), (12, -136), (-6, -128), (16, -120), (-18, -116), (6, -112), (-10, -104),
                              (20, -104), (-24, -130), (26, -128), (-30, -100), (30, -96)])
    f.scatter("rock", [(-3, -134), (8, -124), (-12, -110), (4, -100), (-20, -92), (16, -94)])
    f.scatter("tree jungle", [(-8, -146), (9, -147), (3, -118), (-16, -126), (22, -114), (-26, -108)], ry_step=83)
    f.scatter("grass", [(-2, -140), (4, -132), (-8, -122), (10, -116), (0, -108), (-16, -98), (14, -94)])
    # the open clearing before the fence: no cover from z -95 to -86
    f.row("wall", -22, -84, -6, -84, 6)
    f.row("wall", 6, -84, 22, -84, 6)
    f.row("sandbag", -4, -86, 4, -86, 2)
    f.row("wall", -24, -81, -24, -45, 6)
    f.row("wall", 24, -81, 24, -45, 6)
    f.put("watch tower", 18, -78)
    f.put("hut", -14, -70)
    f.put("hut", 13, -66, 90)
    f.put("tent", -7, -52)
    f.put("tent", 7, -52)
    f.scatter("crate", [(-4, -74), (5, -72), (-2, -58), (16, -54)])
    f.scatter("barrel", [(-18, -60), (-17, -58), (19, -72)])
    f.put("ammo box", -8, -112)
    f.put("first aid kit", -19, -64)
    f.enemy(-5, -82, 180, "post")
    f.enemy(5, -82, 180, "post")
    f.sniper(18, -78, 200, 9.2)
    f.patrol([(-20, -90), (20, -90)], loop=False)  # along the clearing before the fence
    f.enemy(16, -58, 200)
    f.enemy(-4, -64, 180)
    f.enemy(4, -62, 180)
    f.enemy(2.5, -50, 180, "officer")  # beside the line straight ahead of the start: no free shot
    f.patrol([(-10, -60), (10, -60), (9, -77), (-10, -77)])
    f.enemy(12, -48, 210)
    f.enemy(-12, -118, 170)  # in the trees on the way
    f.enemy(14, -110, 200)
    f.patrol([(-20, -128), (18, -124)], loop=False)
    return f


def computer_base():
    """Jungle 1: two computer buildings 40 m apart across an open yard, a tower between them."""
    f = Field("battlefield computer base", 1, (-120, 0, -30), True)
    f.put("tree jungle", -120, -62)
    f.scatter("tree jungle", [(-132, -70), (-108, -72), (-138, -56), (-100, -58), (-126, -50), (-146, -40),
                              (-94, -40), (-150, -20), (-90, -18)])
    f.scatter("rock", [(-116, -62), (-126, -60), (-112, -48)])
    f.scatter("grass", [(-120, -70), (-130, -64), (-110, -56), (-122, -46)])
    # west building: walls round computer 1 with a door to the south
    f.row("wall", -146, -14, -146, 4, 6)
    f.row("wall", -146, 6, -128, 6, 6)
    f.row("wall", -146, -16, -140, -16, 6)
    f.row("wall", -132, -16, -128, -16, 4)
    f.row("wall", -128, -16, -128, 6, 6)
    # east building round computer 2
    f.row("wall", -108, -6, -108, 14, 6)
    f.row("wall", -108, 16, -90, 16, 6)
    f.row("wall", -98, -6, -90, -6, 4)
    f.row("wall", -90, -6, -90, 16, 6)
    f.put("hut", -118, -28)
    f.put("tent", -100, -30, 90)
    f.put("watch tower", -118, 10)
    f.scatter("crate", [(-124, -20), (-113, -18), (-118, -8), (-102, -14), (-134, 12)])
    f.scatter("sandbag", [(-120, -34), (-112, -2), (-126, 0)])
    f.scatter("barrel", [(-104, -24), (-103, -22)])
    f.put("ammo box", -119, -35)
    f.put("first aid kit", -96, -2)
    f.enemy(-124, -32, 180, "post")
    f.enemy(-112, -32, 180, "post")
    f.enemy(-136, -4, 150)
    f.enemy(-140, -10, 180)
    f.enemy(-130, 2, 180)
    f.enemy(-100, 4, 210)
    f.enemy(-96, 10, 180)
    f.enemy(-104, 12, 200, "officer")
    f.sniper(-118, 10, 180, 9.2)
    f.patrol([(-124, -22), (-110, -22), (-110, 12), (-124, 12)])  # the yard between the buildings
    f.enemy(-110, 22, 180)
    f.patrol([(-140, -32), (-96, -32)], loop=False)
    f.enemy(-132, -60, 160)  # in the trees on the way
    f.patrol([(-140, -48), (-102, -50)], loop=False)
    return f


def bomb_depot():
    """Jungle 2: a fuel depot: bomb sites at two tank rows, the way out over open ground."""
    f = Field("battlefield bomb depot", 2, (120, 0, -30), True)
    f.put("tree jungle", 120, -61)
    f.scatter("tree jungle", [(108, -72), (132, -70), (98, -58), (142, -56), (114, -50), (150, -36), (90, -40),
                              (150, 30), (90, 28)])
    f.scatter("rock", [(118, -62), (126, -56), (110, -44)])
    f.scatter("grass", [(120, -68), (112, -60), (130, -48)])
    f.row("sandbag", 104, -26, 114, -26, 2)
    f.row("sandbag", 126, -26, 136, -26, 2)
    for x in (102, 106, 110, 134, 138, 142):
        for z in (-8, -4):
            f.put("barrel", x, z)
    f.row("wall", 98, -14, 98, 8, 6)
    f.row("wall", 144, -14, 144, 8, 6)
    f.put("hut", 120, 0)
    f.put("watch tower", 120, -14)
    f.put("tent", 110, 16)
    f.put("tent", 132, 18)
    f.put("lookout", 140, -40)  # above the yard, east of the way in
    f.sniper(140, -40, 210, 2.5)
    f.scatter("crate", [(116, -20), (125, -18), (104, 4), (138, 6), (121, 22)])
    f.put("ammo box", 121, -36)
    f.put("first aid kit", 131, 2)
    f.enemy(110, -22, 180, "post")
    f.enemy(130, -22, 180, "post")
    f.sniper(120, -14, 180, 9.2)
    f.patrol([(101, -16), (112, -16), (112, 0), (101, 0)])  # round the west tanks
    f.patrol([(130, -16), (141, -16), (141, 0), (130, 0)])  # round the east tanks
    f.enemy(112, 6, 180)
    f.enemy(130, 8, 180)
    f.enemy(120, 10, 180, "officer")
    f.enemy(104, 20, 160)
    f.enemy(136, 24, 200)
    f.enemy(120, 34, 180)
    f.enemy(112, 40, 170)
    f.enemy(128, 44, 190)
    return f


def held_position():
    """Jungle 3: a sandbagged hilltop post among rocks; enemies come from three sides."""
    f = Field("battlefield held position", 3, (-110, 0, 70), True)
    f.put("tree jungle", -103, 70)
    for a in range(0, 360, 45):
        r = 8
        x, z = -110 + r * math.sin(math.radians(a)), 70 + r * math.cos(math.radians(a))
        f.put("sandbag", x, z, a)
    f.put("tent", -113, 72)
    f.put("lookout", -116, 66, 90)  # the post's height, its ramp from the west
    f.scatter("crate", [(-107, 68), (-106, 73)])
    f.put("watch tower", -110, 80)
    f.scatter("rock", [(-90, 60), (-86, 78), (-96, 92), (-126, 94), (-132, 58), (-112, 44), (-94, 48), (-80, 66)])
    f.scatter("tree jungle", [(-74, 50), (-72, 88), (-96, 104), (-140, 100), (-146, 64), (-128, 40), (-100, 36),
                              (-70, 70)])
    f.scatter("grass", [(-100, 62), (-118, 60), (-104, 84), (-120, 82)])
    f.put("ammo box", -111, 66)
    f.put("first aid kit", -109, 74)
    f.put("ammo box", -116, 70)
    f.enemy(-84, 60, 270, "post")
    f.put("rock", -90, 100, scale=(2.5, 2.7, 2.5))
    f.sniper(-90, 100, 215, 3.0)  # on a rock north-east, the post in view
    f.put("rock", -124, 44, scale=(2.5, 2.7, 2.5))
    f.sniper(-124, 44, 28, 3.0)  # and two south, behind whoever watches the east
    f.put("rock", -104, 38, scale=(2.5, 2.7, 2.5))
    f.sniper(-104, 38, 349, 3.0)
    # the rest of the fight comes in waves (the mission's spawner), one soldier at a time
    return f


def crash_site():
    """Jungle 4: the helicopter down in a clearing 110 m from the landing point, the way to it through
    guarded trees, the wreck itself held."""
    f = Field("battlefield crash site", 4, (110, 0, 90), True)
    d = 40  # the wreck's clearing, this far beyond the old one
    f.put("tree jungle", 110, 44)
    f.scatter("tree jungle", [(86, 40), (104, 46), (120, 52), (90, 60), (130, 64), (96, 80), (82, 96), (140, 84),
                              (136, 112), (92, 118), (112, 132 + d), (124, 130 + d), (100, 104), (122, 100),
                              (86, 130), (132, 138), (106, 122)])
    f.scatter("tree palm", [(100, 54), (116, 66), (88, 74), (118, 116), (96, 140)])
    f.scatter("rock", [(108, 58), (96, 68), (120, 78), (104, 86), (114, 110), (92, 128), (126, 124), (104, 136)])
    f.scatter("grass", [(110, 48), (100, 62), (114, 72), (92, 88)])
    f.put("heli wreck", 108, 104 + d, 30)
    f.put("lookout", 80, 50)  # a hunter's stand in the trees west of the landing
    f.sniper(126, 116 + d, 200, 3.0)  # on the tent-side rocks behind the wreck
    f.put("rock", 126, 116 + d, scale=(2.5, 2.7, 2.5))
    f.row("sandbag", 98, 96 + d, 104, 94 + d, 2)
    f.row("sandbag", 116, 96 + d, 122, 98 + d, 2)
    f.put("tent", 96, 112 + d, 20)
    f.scatter("crate", [(100, 108 + d), (118, 110 + d), (114, 92 + d)])
    f.put("ammo box", 102, 70)
    f.put("first aid kit", 118, 88)
    f.put("ammo box", 112, 118)
    f.enemy(100, 92 + d, 200, "officer")
    f.patrol([(86, 62), (134, 58)], loop=False)  # across the way in
    f.sniper(80, 50, 100, 2.5)  # on the hunter's stand, the landing and the way in below
    return f


def satellite_station():
    """Desert 0: the station on open sand behind rock cover, guarded, a sentry on the pad by its door."""
    f = Field("battlefield satellite station", 5, (0, 0, -100), False)
    f.put("rock", 0, -138, scale=(2, 2.2, 2))
    f.scatter("rock", [(-10, -138), (8, -132), (-16, -124), (14, -120), (-4, -116), (20, -108), (-22, -104)],
              ry_step=71)
    f.scatter("tree palm", [(-26, -140), (24, -136), (-30, -112), (30, -118)])
    for x in (-13, -7, 7, 13, 16):  # the compound's front, its gate from -4 to 4
        f.put("wall", x, -86)
    f.row("wall", -16, -84, -16, -42, 6)
    f.row("wall", 18, -84, 18, -42, 6)
    f.row("wall", -16, -40, 18, -40, 6)
    f.put("hut", -8, -72)
    f.sniper(-8, -72, 180, 3.0)  # on the hut's roof
    f.put("tent", 10, -70, 90)
    f.scatter("crate", [(-4, -92), (4, -90), (6, -80), (-6, -80)])
    f.scatter("barrel", [(12, -78), (13, -76), (-12, -90)])
    f.scatter("sandbag", [(-2, -99), (2, -99)])
    # the sentry's pad, a low concrete block by the station's door
    f.objects.append({"name": "Sentry Pad", "transform": {"position": [4, 0.2, 43]},
                      "visual": {"shape": "Box", "size": [1.6, 0.4, 1.6], "material": "Concrete", "color": WHITE,
                                 "texture": "concrete"},
                      "components": [box((1.6, 0.4, 1.6))]})
    f._entry("sentry", "Sentry", 4, -57, 180, 1.4)
    f.put("ammo box", 0, -120)
    f.put("first aid kit", -8, -82)
    f.enemy(-8, -90, 180, "post")
    f.enemy(10, -88, 180, "post")
    f.patrol([(-13, -101), (13, -101), (13, -89), (-13, -89)])  # before the compound's gate
    f.enemy(14, -102, 190)
    f.patrol([(-24, -121), (24, -121)], loop=False)
    f.enemy(8, -112, 180)
    f.enemy(0, -80, 180, "officer")
    f.enemy(-12, -74, 160)
    f.enemy(12, -74, 200)
    f.enemy(0, -68, 180)
    f.enemy(-22, -92, 140)
    f.enemy(24, -90, 220)
    f.enemy(-4, -60, 180)
    f.enemy(8, -62, 180)
    f.enemy(-20, -80, 150)
    f.enemy(22, -78, 210)
    f.enemy(-2, -52, 180)
    f.enemy(16, -56, 200)
    f.enemy(-12, -58, 160)
    f.reinforcements([(-30, -150, 60), (30, -150, 300)], 30, 3)  # from the dunes behind the way in
    return f


TRAIN_X = -120
WAGONS = [("flat wagon", -30), ("box car", -17.5), ("flat wagon", -5), ("box car", 7.5), ("flat wagon", 20)]


def train():
    """Desert 1: a train of five wagons and its engine running through the desert; the fight goes
    from the last wagon forward, enemies come through the box cars' doors."""
    f = Field("battlefield train", 6, (TRAIN_X, 0, 0), False)
    f.put("crate", TRAIN_X, -26, y=1.3)
    f.put("crate", TRAIN_X, -26, y=2.5)
    for kind, z in WAGONS:
        f.put(kind, TRAIN_X, z, y=0 if kind == "box car" else 1.15)
    f.put("train engine", TRAIN_X, 33.5)
    for k, (_, z) in enumerate(WAGONS):  # the plates between wagons
        f.objects.append({"name": "Coupling %d" % k, "transform": {"position": [0, 1.15, z + 6.25]},
                          "components": [box((2.0, 0.3, 0.6))]})
    for z in (-24, -10, -1, 15, 24):
        f.put("crate", TRAIN_X + (0.6 if z % 2 else -0.6), z, y=1.3)
    f.put("barrel", TRAIN_X - 0.8, -2, y=1.3)
    f.put("barrel", TRAIN_X + 0.8, 23, y=1.3)
    f.put("ammo box", TRAIN_X, -7, y=1.3)
    # the back box car's door on the left opens for whoever comes through, as the scene's door does
    f.objects.append({"name": "Back Door", "transform": {"position": [-1.4, 1.3, -17.5]},
                      "components": [box((1, 2.5, 3), (0, 1, 0), trigger=True),
                                     {"class": "Animator", "fields": {"speed": 1, "states": [
                                         {"name": "!doorTrainAnimation", "length": 1.5, "loop": False,
                                          "events": []}]}},
                                     {"class": "trainDoor", "fields": {"doorOpen": False}}]})
    f.put("first aid kit", TRAIN_X + 0.8, 18, y=1.3)
    # running boards along each flat wagon, two steps down to the sand on either side: whoever steps
    # off the deck in a fight climbs back on
    for k, (kind, z) in enumerate(WAGONS):
        if kind != "flat wagon":
            continue
        for side, sign in (("Left", -1), ("Right", 1)):
            for step, (offset, top) in enumerate(((1.95, 0.9), (2.95, 0.45))):
                f.objects.append({"name": "Running Board %d %s %d" % (k, side, step),
                                  "transform": {"position": [sign * offset, top / 2, z]},
                                  "visual": {"shape": "Box", "size": [1.0, top, 12], "material": "Wagon Step",
                                             "color": "#3A3A3A"},
                                  "components": [box((1.0, top, 12))]})
    # a few guards on the way, watching ahead and the desert, not the wagons behind; the fight is
    # the soldiers who come through the box cars' doors behind the player, over time
    f.enemy(TRAIN_X, 12, 180, "officer", y=1.3)
    f.sniper(TRAIN_X, 7.5, 180, 4.25)  # on the front box car's roof, watching the wagons behind
    f.reinforcements([(TRAIN_X - 1.3, -17.5, 90, 1.3), (TRAIN_X + 1.3, 7.5, 270, 1.3)], 35, 8, wave=2)
    return f


def scenery():
    """The desert passing the train: rocks, palms and posts that the train mission's scroller moves."""
    items = []
    for k in range(24):
        z = -100 + k * 8.7
        side = -1 if k % 2 else 1
        x = side * (9 + (k * 7) % 23)
        kind = ("rock", "tree palm", "rock", "lamp post")[k % 4]
        items.append((kind, x, z, (k * 53) % 360))
    return items


def watch_tower_compound():
    """Desert 2 at night: a compound round the tower; its detection zones lie in the guards' sight."""
    f = Field("battlefield watch tower", 7, (90, 0, 80), False)
    # the way in from the south-east, over open sand past dunes that hide the compound from the start
    for x, z in ((150, -68), (156, -64), (162, -60), (168, -56)):
        f.put("rock", x, z, 30, scale=(3, 3, 2))
    f.put("rock", 90, 24, scale=(2, 2.2, 2))
    f.row("wall", 66, 56, 82, 56, 5)  # the gate from 85 to 91, a wall behind it
    f.row("wall", 94, 56, 114, 56, 6)
    f.put("wall", 85, 61)
    f.put("wall", 91, 61)
    f.row("wall", 66, 56, 66, 104, 6)
    f.row("wall", 114, 56, 114, 104, 6)
    f.row("wall", 66, 106, 114, 106, 6)
    f.put("watch tower frame", 80, 80)
    f.put("lookout", 126, 24, 0)  # outside the wall: the compound's east side below
    f.put("hut", 74, 96)
    f.put("hut", 106, 96, 90)
    f.put("tent", 104, 74, 90)
    f.scatter("crate", [(88, 64), (96, 70), (84, 88), (100, 86), (72, 70), (108, 64)])
    f.scatter("barrel", [(110, 80), (110, 82), (70, 84)])
    f.scatter("sandbag", [(88, 52), (96, 52)])
    f.scatter("rock", [(80, 40), (98, 36), (110, 44), (70, 44), (88, 30), (120, 60), (60, 64)], ry_step=67)
    f.scatter("tree palm", [(60, 40), (124, 40), (126, 90), (56, 96)])
    f.put("ammo box", 90, 36)
    f.put("first aid kit", 72, 62)
    f.enemy(80, 80, 150, "watcher", 9.2)  # the tower's lookout sees the way in over the walls
    # the gate's guards stand inside the walls either side of it: the way in is walked, not shot from the sand
    f.enemy(72, 72, 150, "post")
    f.enemy(108, 78, 210, "post")
    f.patrol([(72, 66), (84, 66)], loop=False)  # past the first detection zone
    f.patrol([(90, 84), (101, 84), (101, 96), (90, 96)])  # round the second
    f.enemy(92, 98, 180)
    f.enemy(76, 102, 160, "officer")
    f.enemy(72, 80, 120)
    f.enemy(108, 70, 220)
    f.enemy(86, 72, 180)
    f.enemy(96, 80, 180)
    f.enemy(70, 92, 140)
    f.enemy(110, 102, 200)
    f.enemy(90, 104, 180)
    f.enemy(84, 92, 180)
    f.enemy(100, 100, 190)
    f.patrol([(60, 110), (120, 110)], loop=False)  # outside the back wall
    f.enemy(108, 88, 210)
    f.enemy(90, 110, 180)
    f.enemy(78, 66, 160)
    f.enemy(102, 58, 200)
    f.enemy(98, 108, 180)
    f.reinforcements([(195, -175, 330), (165, -185, 20)], 60, 3)  # a patrol's troops on the player's tracks
    return f


FIELDS = {"hut_testing.json": [hostage_camp, computer_base, bomb_depot, held_position, crash_site],
          "desert_testing.json": [satellite_station, train, watch_tower_compound]}


# ---------------------------------------------------------------- the mission objects

def pos(*p):
    return [float(v) if isinstance(v, float) else v for v in p]


# (object path, what, value): what is "position", "rotation" or "Class.field".
JUNGLE_MOVES = [
    ("Start Points/Start 0", "position", [0, 1, -175]), ("Start Points/Start 0", "rotation", [0, 0, 0]),
    ("Mission 0/Hostage Zone", "position", [0, 1, -48]), ("Mission 0/Injured Hostage", "position", [0, 0.5, -48]),
    ("Mission 0/Hostage Zone", "SavingHostage.timeToSaveHostage", 150),
    ("Props/Props 0/Reinforcements", "position", [0, 0, -40]),
    ("Props/Props 0/Reinforcements", "EnemySpawner.interval", 35),
    ("Start Points/Start 1", "position", [-120, 1, -95]), ("Start Points/Start 1", "rotation", [0, 0, 0]),
    ("Mission 1/Computer 1", "position", [-139, 1, 1]), ("Mission 1/Computer 2", "position", [-96, 1, 11]),
    ("Props/Props 1/Reinforcements", "position", [-120, 0, -125]),  # from the jungle behind the way in
    ("Props/Props 1/Reinforcements", "EnemySpawner.interval", 35),
    ("Start Points/Start 2", "position", [120, 1, -72]), ("Start Points/Start 2", "rotation", [0, 0, 0]),
    ("Mission 2/Bomb Site 1", "position", [106, 1, -6]), ("Mission 2/Bomb Site 2", "position", [138, 1, -6]),
    ("Mission 2/Shield Circle", "position", [120, 1, 48]),
    ("Props/Props 2/Reinforcements", "position", [120, 0, -60]),  # from the jungle either side of the way in
    ("Props/Props 2/Reinforcements/Point 0", "position", [-26, 0, 0]),
    ("Props/Props 2/Reinforcements/Point 1", "position", [26, 0, 0]),
    ("Props/Props 2/Reinforcements", "EnemySpawner.interval", 30),
    ("Start Points/Start 3", "position", [-110, 1, 70]), ("Start Points/Start 3", "rotation", [0, 90, 0]),
    ("Mission 3/Resisting Enemies", "position", [-110, 1, 70]),
    ("Mission 3/Enemy Spawner/Point 0", "position", [-56, 0, 60]),
    ("Mission 3/Enemy Spawner/Point 1", "position", [-110, 0, 126]),
    ("Mission 3/Enemy Spawner/Point 2", "position", [-164, 0, 76]),
    ("Mission 3/Enemy Spawner", "EnemySpawner.count", 12),
    ("Mission 3/Enemy Spawner", "EnemySpawner.waveSize", 2),
    ("Mission 3/Enemy Spawner", "EnemySpawner.templates", ["soldier", "soldier", "officer jungle"]), ("Mission 3/Enemy Spawner", "EnemySpawner.interval", 68),
    ("Start Points/Start 4", "position", [110, 1, 34]), ("Start Points/Start 4", "rotation", [0, 0, 0]),
    ("Mission 4/Pilot Place", "position", [111, 0, 140]),
    ("Mission 4/Rescue Spawner/Point 0", "position", [80, 0, 170]),
    ("Mission 4/Rescue Spawner/Point 1", "position", [140, 0, 170]),
    ("Mission 4/Rescue Spawner/Point 2", "position", [110, 0, 180]),
    ("Mission 4/Rescue Spawner", "EnemySpawner.count", 14),
    ("Mission 4/Rescue Spawner", "EnemySpawner.waveSize", 1),
    ("Mission 4/Rescue Spawner", "EnemySpawner.interval", 22),
    ("Mission 4/Rescue Spawner", "EnemySpawner.templates", ["soldier", "officer jungle"]),
]

DESERT_MOVES = [
    ("Start Points/Start 0", "position", [0, 1, -168]), ("Start Points/Start 0", "rotation", [0, 0, 0]),
    ("Mission 0/Satellite", "position", [0, 1, -56]),
    ("Mission 0/More Enemies/Satellite Guard", "position", [-14, 0, -60]),
    ("Start Points/Start 1", "position", [TRAIN_X, 2.4, -33]), ("Start Points/Start 1", "rotation", [0, 0, 0]),
    ("Props/Props 1/Train", "position", [TRAIN_X, 1.3, 20.5]),  # the trigger on the front wagon, clear of its crate
    ("Mission 1/Train Door", "position", [TRAIN_X + 1.4, 1.3, 7.5]),
    # in the box cars' doorways: each comes in through a door
    ("Mission 1/Gate Spawner/Point 0", "position", [TRAIN_X + 1.3, 1.3, 7.5]),
    ("Mission 1/Gate Spawner/Point 1", "position", [TRAIN_X - 1.3, 1.3, -17.5]),
    ("Mission 1/Gate Spawner", "EnemySpawner.count", 14),
    ("Mission 1/Gate Spawner", "EnemySpawner.waveSize", 2),
    ("Mission 1/Gate Spawner", "EnemySpawner.templates", ["soldier desert", "soldier desert", "officer desert"]), ("Mission 1/Gate Spawner", "EnemySpawner.interval", 40),
    ("Start Points/Start 2", "position", [185, 1, -150]), ("Start Points/Start 2", "rotation", [0, 335, 0]),
    ("Props/Props 2/Watch Tower", "position", [80, 0, 80]),
    ("Mission 2/Detection Zone 0", "position", [77, 0, 64]), ("Mission 2/Detection Zone 1", "position", [96, 0, 90]),
    ("Mission 2/Tower Guard", "position", [92, 0, 84]),
    ("Mission 2/Searching Troops/Trooper 0", "position", [70, 0, 40]),
    ("Mission 2/Searching Troops/Trooper 1", "position", [110, 0, 40]),
    ("Mission 2/Searching Troops/Trooper 2", "position", [70, 0, 110]),
    ("Mission 2/Searching Troops/Trooper 3", "position", [110, 0, 110]),
]

def flyover(mission, start, yaw, goal):
    """The opening flight of a mission: from above behind the start, over the way, to the goal."""
    fx, fz = math.sin(math.radians(yaw)), math.cos(math.radians(yaw))
    sx, sz = start
    gx, gz = goal
    points = [[round(sx - 12 * fx + 6 * fz, 1), 14, round(sz - 12 * fz - 6 * fx, 1)],
              [round((sx + gx) / 2 + 4 * fz, 1), 10, round((sz + gz) / 2 - 4 * fx, 1)],
              [round(gx - 16 * fx, 1), 6, round(gz - 16 * fz, 1)]]
    angles = [[30, yaw, 0], [22, yaw, 0], [12, yaw, 0]]
    camera = "Cut Scenes/Cut Scene %d/Flythrough Camera %d" % (mission, mission)
    return [(camera, "position", points[0]), (camera, "rotation", angles[0]),
            (camera, "FlythroughCamera.positions", points), (camera, "FlythroughCamera.angles", angles)]


JUNGLE_MOVES += (flyover(0, (0, -175), 0, (0, -48)) + flyover(1, (-120, -95), 0, (-118, 0)) +
                 flyover(2, (120, -72), 0, (120, 0)) + flyover(3, (-110, 70), 90, (-80, 70)) +
                 flyover(4, (110, 34), 0, (110, 140)))
DESERT_MOVES += (flyover(0, (0, -168), 0, (0, -56)) + flyover(1, (TRAIN_X, -33), 0, (TRAIN_X, 20)) +
                 flyover(2, (185, -150), 335, (88, 70)))

# Ammunition per mission: the fight's kills at about three rounds each, twice over for misses.
BULLETS = {"hut_testing.json": [70, 80, 90, 110, 110], "desert_testing.json": [120, 130, 140]}
MOVES = {"hut_testing.json": JUNGLE_MOVES, "desert_testing.json": DESERT_MOVES}


def set_value(text, span, value, changes):
    new = json.dumps(value)
    if "\n" in text[span.start:span.end] and isinstance(value, list):  # a list written one item a line
        inner = text[span.start:span.end].split("\n")[1]
        inner = inner[:len(inner) - len(inner.lstrip())]
        new = "[\n" + ",\n".join(inner + json.dumps(v) for v in value) + "\n" + inner[:-2] + "]"

    if text[span.start:span.end] != new and span.value != value:
        changes.append((span.start, span.end, new))


def move_changes(text, objects, path, what, value):
    obj = objects.get(path)
    if not obj:
        sys.exit("no object %s" % path)
    changes = []
    if what in ("position", "rotation"):
        t = member(obj, "transform")
        if not t:
            name = member(obj, "name")
            changes.append((name[1].end, name[1].end, ', "transform": {"%s": %s}' % (what, json.dumps(value))))
            return changes
        found = member(t[1], what)
        if found:
            set_value(text, found[1], value, changes)
        else:
            last = t[1].members[-1][2]
            changes.append((last.end, last.end, ', "%s": %s' % (what, json.dumps(value))))
        return changes
    cls, field = what.split(".")
    comps = member(obj, "components")
    for c in comps[1].members:
        if c.value.get("class") == cls:
            fields = member(c, "fields")
            found = member(fields[1], field)
            if found:
                set_value(text, found[1], value, changes)
                return changes
            # a field the file does not write yet: after the last one, in the file's layout
            _, key_start, last = fields[1].members[-1]
            line = text.rfind("\n", 0, key_start) + 1
            gap = ",\n" + text[line:key_start] if "\n" in text[fields[1].start:fields[1].end] else ", "
            changes.append((last.end, last.end, gap + '"%s": %s' % (field, json.dumps(value))))
            return changes
    sys.exit("%s: no %s" % (path, cls))


def props_changes(text, objects, mission, field):
    """The mission's props hold its battlefield in place of the old cover and guards."""
    path = "Props/Props %d" % mission
    props = objects[path]
    changes = []
    kids = member(props, "children")[1]
    entry = '{"name": "Battlefield", "template": "%s", "transform": {"position": %s}}' % (
        field.name, json.dumps(list(field.anchor)))
    done = any(k.value.get("name") == "Battlefield" for k in kids.members)
    old = [k for k in kids.members if k.value.get("name") in ("Cover", "Guards")]
    if done:
        bf = [k for k in kids.members if k.value.get("name") == "Battlefield"][0]
        if text[bf.start:bf.end] != entry:
            changes.append((bf.start, bf.end, entry))
        return changes
    if not old:
        sys.exit("%s: neither a battlefield nor the old cover" % path)
    # the first old child becomes the battlefield; the others go with the comma before them
    changes.append((old[0].start, old[0].end, entry))
    for k in old[1:]:
        changes.append((text.rfind(",", 0, k.start), k.end, ""))
    return changes


def waves_changes(text, objects, mission, field):
    """The mission's objects hold its battlefield's reinforcements, last."""
    kids = member(objects["Mission %d" % mission], "children")[1]
    entry = '{"name": "Waves", "template": "%s waves", "transform": {"position": %s}}' % (
        field.name, json.dumps(list(field.anchor)))
    for k in kids.members:
        if k.value.get("name") == "Waves":
            return [] if text[k.start:k.end] == entry else [(k.start, k.end, entry)]
    last = kids.members[-1]
    line = text.rfind("\n", 0, last.start) + 1
    return [(last.end, last.end, ",\n" + text[line:last.start] + entry)]


def bullets_change(text, objects, counts):
    gm = objects["Game Manager"]
    for c in member(gm, "components")[1].members:
        if c.value.get("class") == "gameManager":
            found = member(member(c, "fields")[1], "levelWiseBulletsCount")
            changes = []
            set_value(text, found[1], counts, changes)
            return changes
    return []


def scenery_object(items):
    kids = []
    for k, (kind, x, z, ry) in enumerate(items):
        kids.append({"name": "%s %d" % (kind.title(), k), "template": kind,
                     "transform": {"position": [x, lift(kind), z], "rotation": [0, ry, 0]}})
    return kids


def write_json(path, data):
    text = json.dumps(data, indent=2) + "\n"
    old = open(path).read() if os.path.exists(path) else None
    if old != text:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote", os.path.relpath(path, SCENES))


def main():
    pieces = os.path.join(SCENES, "templates", "pieces")
    for name in list(PIECES) + ["watch tower", "watch tower frame", "lookout", "box car", "flat wagon", "lamp post"]:
        write_json(os.path.join(pieces, name.replace(" ", "_") + ".json"), piece_template(name))
    for name, look in SOLDIERS.items():
        write_json(os.path.join(pieces, name.replace(" ", "_") + ".json"), soldier_template(name, *look))
    for name in PICKUPS:
        write_json(os.path.join(pieces, name.replace(" ", "_") + ".json"), pickup_template(name))
    write_json(os.path.join(pieces, "sentry.json"), sentry_template())

    fields = os.path.join(SCENES, "templates", "battlefields")
    for scene, makers in FIELDS.items():
        made = [m() for m in makers]
        for field in made:
            data = field.template()
            if field.name == "battlefield train":
                data["objects"][0]["children"].append(
                    {"name": "Passing Desert", "components": [{"class": "PassingScenery",
                                                               "fields": {"speed": 14, "length": 208}}],
                     "children": scenery_object(scenery())})
            base = os.path.join(fields, field.name.replace("battlefield ", "").replace(" ", "_"))
            write_json(base + ".json", data)
            if field.waves:
                write_json(base + "_waves.json", field.waves_template())
            print("  %s: %d enemies" % (field.name, field.enemies()))
        path = os.path.join(SCENES, scene)
        text = open(path).read()
        root = parse(text)
        objects = objects_by_path(root)
        changes = []
        for mission, field in enumerate(made):
            changes += props_changes(text, objects, mission, field)
            if field.waves:
                changes += waves_changes(text, objects, mission, field)
        for path_, what, value in MOVES[scene]:
            changes += move_changes(text, objects, path_, what, value)
        changes += bullets_change(text, objects, BULLETS[scene])
        new = edit(text, changes)
        json.loads(new)
        if new != text:
            with open(path, "w") as f:
                f.write(new)
            print("changed", scene)


if __name__ == "__main__":
    main()
