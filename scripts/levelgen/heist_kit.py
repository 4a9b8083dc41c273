"""The heist levels' pieces: loot and guards from the kit template, alarm fences, launch
pads, walls to fly to, cracked walls over pits, the run corridor, and mission entries."""
import copy
import json
import os

from levelgen import dressing
from levelgen.scene import ROOT, mesh

ITEM, HAND = 8, 9


def box(name, pos, scale, colour, shape="box", lit=True, rot=None):
    return mesh(name, shape, pos, scale, colour, rot=rot, lit=lit)


def heist_base():
    return json.load(open(os.path.join(ROOT, "templates/HeistKit.json")))["children"]


def by_name(objs, name):
    for o in objs:
        if o.get("name") == name or o.get("id") == name:
            return copy.deepcopy(o)
    raise KeyError(name)


def renamed_ids(o, suffix):
    """A copy of an object tree whose ids (and references to them inside) get a suffix."""
    text = json.dumps(o)
    ids = []

    def walk(x):
        if isinstance(x, dict):
            if isinstance(x.get("id"), str):
                ids.append(x["id"])
            for v in x.values():
                walk(v)
        elif isinstance(x, list):
            for v in x:
                walk(v)
    walk(o)
    for i in sorted(ids, key=len, reverse=True):
        text = text.replace('"@%s"' % i, '"@%s%s"' % (i, suffix)).replace('"@%s/' % i, '"@%s%s/' % (i, suffix))
        text = text.replace('"id": "%s"' % i, '"id": "%s%s"' % (i, suffix))
    return json.loads(text)


def loot(base, key, suffix, pos, layer=ITEM, **fields):
    o = renamed_ids(by_name(base, key), suffix)
    o["position"] = pos
    o["layer"] = layer
    for c in o["components"]:
        if c["type"] == "Item":
            c.update(fields)
    return o


def cond(title, entries):
    return {"nameCondition": title, "listTargetItem": [
        {"id": i, "nameItem": n, "numNeed": k, "listItem": ["@" + x for x in items]}
        for i, (n, k, items) in enumerate(entries)]}


def radar(name, pos, width, low=0, high=0, rays=1, posts=True):
    """An alarm fence of `rays` red beams between two emitters, from height `low` to `high`
    above `pos` (one beam at `pos` when rays is 1). Its trigger fills the whole band and is
    deeper than it looks, so a fast hand cannot step across it between two physics steps."""
    band = max(high - low, 0.12)
    mid = (low + high) / 2
    children = []
    for side, x in (("L", -width / 2 - 0.12), ("R", width / 2 + 0.12)):
        children.append(box("Emitter" + side, [x, mid, 0], [0.22, band + 0.3, 0.22], [0.25, 0.25, 0.3]))
        if posts and pos[1] + low > 0.3:
            children.append(box("Post" + side, [x, (low - pos[1]) / 2 - 0.15, 0], [0.1, pos[1] + low - 0.3, 0.1],
                                [0.35, 0.35, 0.4]))
    for i in range(rays):
        y = low + (high - low) * (i / (rays - 1) if rays > 1 else 0.5)
        children.append({"name": "Ray%d" % i, "position": [0, y, 0], "scale": [width, 0.05, 0.05], "components": [
            {"type": "MeshRenderer", "shape": "box", "material": {"color": [1, 0.15, 0.2, 0.85], "lit": False},
             "castShadows": False}]})
    return dressing.alarm_device({"name": name, "position": pos, "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, mid, 0], "size": [width, band, 0.4]},
        {"type": "Radar"}], "children": children})


def fence(name, z, x0, x1, low=0.3, high=3.9):
    """A laser fence from x0 to x1 across the corridor at depth z."""
    return radar(name, [(x0 + x1) / 2, 0, z], abs(x1 - x0), low, high, rays=6)


def dynamic(o, mass, drag=0.5):
    """An item that physics moves: it falls, and a launch pad throws it."""
    o["components"].append({"type": "Rigidbody", "mass": mass, "drag": drag, "useGravity": True,
                            "isKinematic": False, "freezeRotation": True})
    return o


def launch_pad(base, pos, yaw):
    pad = by_name(base, "JumpPad")
    pad["position"] = pos
    pad["rotation"] = [0, yaw, 0]
    return pad


def wall_item(id_, pos, breakable, point_y=None, size=(2.2, 3.2, 0.5)):
    if point_y is None:
        point_y = CRACKED_POINT_Y if breakable else 1.5
    colour = [0.62, 0.45, 0.35] if breakable else [0.55, 0.6, 0.7]
    mesh = {"name": "Mesh", "children": [box("Block", [0, 0, 0], list(size), colour)]}
    if breakable:
        for i, (x, y, r) in enumerate([(-0.3, 0.5, 30), (0.35, -0.2, -40), (0.0, -0.9, 65), (-0.5, -0.3, -15)]):
            mesh["children"].append(box("Crack%d" % i, [x, y, -size[2] / 2 - 0.01], [0.06, 0.9, 0.02],
                                        [0.2, 0.12, 0.08], rot=[0, 0, r]))
    else:
        for i, y in enumerate([-1.0, 0, 1.0]):
            mesh["children"].append(box("Band%d" % i, [0, y, -size[2] / 2 - 0.01], [size[0], 0.06, 0.02],
                                        [0.4, 0.45, 0.55]))
    comps = [{"type": "Item", "nameItem": "CrackedWall" if breakable else "Wall", "typeItem": 1,
              "canBroken": breakable, "pointY": point_y},
             {"type": "BoxCollider", "size": list(size)},
             {"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 5}]
    if breakable:
        comps.append({"type": "Animator", "controller": "anim/Wall.controller.json"})
    return {"id": id_, "name": "CrackedWall" if breakable else "Wall", "tag": "Wall", "layer": ITEM,
            "position": pos, "components": comps, "children": [mesh]}


PIT_DEPTH = 3.0
CRACKED_POINT_Y = -1.2


def pit_span(z):
    """The floor gives way under a cracked wall at depth z: the hand that flies to it drops
    in at A.z - 2, and the wall falls after it."""
    return (z - 3.2, z + 0.6)


def corridor(pits, length=44):
    z0, z1 = -4.0, length + 4.0
    cuts = sorted(pits)
    pieces, start = [], z0
    for a, b in cuts:
        if a > start:
            pieces.append((start, a))
        start = max(start, b)
    pieces.append((start, z1))
    parts = []
    for i, (a, b) in enumerate(pieces):
        parts.append({"name": "Floor%d" % i, "tag": "Wall", "position": [0, -0.05, (a + b) / 2],
                      "scale": [9, 0.1, b - a],
                      "components": [{"type": "MeshRenderer", "shape": "box",
                                      "material": {"color": [0.86, 0.82, 0.74, 1]}}, {"type": "BoxCollider"}]})
        parts.append(box("Lane%d" % i, [0, 0.005, (a + b) / 2], [1.2, 0.01, b - a], [0.95, 0.7, 0.3]))
    for i, (a, b) in enumerate(cuts):
        parts.append({"name": "PitBottom%d" % i, "tag": "Wall", "position": [0, -PIT_DEPTH - 0.05, (a + b) / 2],
                      "scale": [9, 0.1, b - a],
                      "components": [{"type": "MeshRenderer", "shape": "box", "material": {"color": [0.12, 0.1, 0.1, 1]}},
                                     {"type": "BoxCollider"}]})
        for j, z in enumerate((a, b)):
            parts.append(box("PitEdge%d_%d" % (i, j), [0, -PIT_DEPTH / 2, z], [9, PIT_DEPTH, 0.05], [0.3, 0.26, 0.24]))
    parts += [box("LeftWall", [-4.6, 2.5, length / 2], [0.2, 5, length + 8], [0.7, 0.78, 0.9]),
              box("RightWall", [4.6, 2.5, length / 2], [0.2, 5, length + 8], [0.7, 0.78, 0.9])]
    return {"name": "Corridor", "children": parts}


def statue(suffix, pos):
    """A statue on the floor: the rope that hits it comes back empty."""
    return {"id": "statue" + suffix, "name": "Statue", "layer": ITEM, "position": pos, "components": [
        {"type": "Item", "nameItem": "Statue", "typeItem": 2},
        {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [0.6, 1.1, 0.6]}],
        "children": [box("Base", [0, 0.1, 0], [0.7, 0.2, 0.7], [0.4, 0.4, 0.45]),
                     box("Body", [0, 0.6, 0], [0.36, 0.8, 0.36], [0.75, 0.75, 0.8], "capsule"),
                     box("Head", [0, 1.1, 0], [0.3, 0.3, 0.3], [0.75, 0.75, 0.8], "sphere")]}


def first_fit(place, fits, attempts, fault):
    """The first layout that `place(attempt)` makes (it raises LookupError when one runs out
    of room) and `fits` accepts; `fault` is the generator's error when none does."""
    for attempt in range(attempts):
        try:
            lay = place(attempt)
        except LookupError:
            continue
        if fits(lay):
            return lay
    raise SystemExit(fault)
