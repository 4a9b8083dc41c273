#!/usr/bin/env python3
"""Writes the heist hand templates and the heist levels Level_1, Level_3 and Level_4.

The room, loot and guards are the pieces of the template content/templates/HeistKit.json;
everything the hand needs (models per skin, rope, catch point, touch area) is built here.
Run from the repo root: python3 scripts/make_heist_levels.py
"""
import json

from levelgen.heist_kit import (HAND, ITEM, box, statue, by_name, cond, corridor, dynamic, fence,
                                heist_base, launch_pad, loot, pit_span, radar, renamed_ids, wall_item)
from levelgen import dressing, poke, run, thief, titles
from levelgen.looks import FIST, GLOVES, ROPE_COLOURS
from levelgen.scene import SKINS, scene, write_json


def glove(colour, cuff, metal=False):
    """Palm, four fingers and a thumb, seen from behind: fingers point along +z."""
    parts = [box("Cuff", [0, 0, -0.16], [0.42, 0.3, 0.16], cuff, "cylinder", rot=[90, 0, 0]),
             box("Palm", [0, 0, 0.05], [0.4, 0.16, 0.34], colour)]
    for i, x in enumerate([-0.14, -0.05, 0.05, 0.14]):
        length = [0.2, 0.26, 0.27, 0.23][i]
        parts.append(box("Finger%d" % i, [x, 0.01, 0.22 + length / 2], [0.085, 0.1, length], colour, "capsule",
                         rot=[90, 0, 0]))
    parts.append(box("Thumb", [-0.24, 0.0, 0.08], [0.09, 0.1, 0.2], colour, "capsule", rot=[90, -40, 0]))
    if metal:
        parts.append(box("Knuckles", [0, 0.06, 0.2], [0.42, 0.06, 0.1], [0.9, 0.9, 0.95]))
    return {"name": "Glove", "children": parts}


def rope_assembly(colour, fist):
    """The rope (its length is its z-scale, tip at local z 0.55) and the catch point."""
    rope = {"id": "rope", "name": "Rope", "position": [0, 0, 0.3], "scale": [1, 1, 0],
            "children": [{"id": "tip", "name": "Tip", "position": [0, 0, 0.55]}]}
    if not fist:
        rope["children"].append(box("Line", [0, 0, 0.275], [0.035, 0.035, 0.55], colour, lit=False))
    return {"id": "ropeRoot", "name": "RopeRoot", "active": False, "children": [
        rope,
        {"id": "catch", "name": "mang_nhen", "layer": HAND, "components": [
            {"type": "Anchor", "id": "anchor", "pointAnchor": "@fistTip" if fist else "@tip",
             "layerMask": [0, ITEM]},
            {"type": "SphereCollider", "radius": 0.12, "isTrigger": True},
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
         "children": [box("Glow", [0, 0, 0], [0.12, 0.12, 0.12], colour, "sphere", lit=False)] if not fist else []},
    ]}


def hand_template(fist):
    colour, cuff = [1, 1, 1], [0.95, 0.3, 0.25]
    children = [{"id": "ray", "name": "PointRay", "position": [0, 0, 0.45]}]
    if fist:
        g = glove(colour, cuff, metal=True)
        children.append({"id": "fist", "name": "Fist", "position": [0, 0, 0.1], "children": [
            g, {"id": "fistTip", "name": "Tip", "position": [0, 0, 0.35]}]})
    else:
        children.append(glove(colour, cuff))
    children.append(rope_assembly([1, 0.95, 0.3], fist))
    comps = [{"type": "Animator", "controller": "anim/Hand.controller.json"},
             {"type": "Hand", "pointRay": "@ray", "spiderRope": "@rope", "spiderRopeCatchPoint": "@anchor",
              "jointHand": "@fist" if fist else None}]
    return {"name": "HandFist" if fist else "HandRope", "id": "model", "active": False, "layer": HAND,
            "components": comps, "children": children}


def hand_controller():
    def fingers(angle):
        return [{"path": "Glove/Finger%d" % i, "property": "rotation",
                 "keys": [[0, [90, 0, 0]], [0.12, [90 + angle, 0, 0]], [0.35, [90, 0, 0]]]} for i in range(4)]
    fist_path = "Fist/Glove"
    return {
        "parameters": {"Fire": "trigger", "Idle": "trigger"},
        "clips": {
            "Idle": {"length": 2, "loop": True, "tracks": [
                {"path": "Glove", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.02, 0]], [2, [0, 0, 0]]]}]},
            "Fire": {"length": 0.35, "loop": False, "tracks": fingers(70) + [
                {"path": "Glove", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.1, [-12, 0, 0]], [0.35, [0, 0, 0]]]},
                {"path": fist_path, "property": "rotation", "keys": [[0, [0, 0, 0]], [0.1, [0, 0, 25]], [0.35, [0, 0, 0]]]}]},
        },
        "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Fire", "clip": "Fire"}],
        "default": "Idle",
        "transitions": [{"from": "any", "to": "Fire", "when": [{"trigger": "Fire"}], "duration": 0.05},
                        {"from": "any", "to": "Idle", "when": [{"trigger": "Idle"}], "duration": 0.1},
                        {"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0.1}],
    }


def wall_controller():
    return {"parameters": {"Broken": "trigger"},
            "clips": {"Still": {"length": 1, "loop": True, "tracks": [
                {"path": "Mesh", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]},
                "Broken": {"length": 0.4, "loop": False, "tracks": [
                    {"path": "Mesh", "property": "rotation",
                     "keys": [[0, [0, 0, 0]], [0.1, [0, 0, 4]], [0.2, [0, 0, -4]], [0.3, [3, 0, 2]], [0.4, [6, 0, 0]]]}]}},
            "states": [{"name": "Still", "clip": "Still"}, {"name": "Broken", "clip": "Broken"}],
            "default": "Still",
            "transitions": [{"from": "any", "to": "Broken", "when": [{"trigger": "Broken"}], "duration": 0}]}


def skin_models(fist_template_ok=True):
    models = []
    for name in SKINS:
        colour, cuff = GLOVES.get(name, ([1, 1, 1], [0.9, 0.3, 0.3]))
        fist = name in FIST
        glove_path = "Fist/Glove" if fist else "Glove"
        sets = {glove_path + "/Palm": {"MeshRenderer": {"color": colour + [1]}},
                glove_path + "/Thumb": {"MeshRenderer": {"color": colour + [1]}},
                glove_path + "/Cuff": {"MeshRenderer": {"color": cuff + [1]}}}
        for i in range(4):
            sets[glove_path + "/Finger%d" % i] = {"MeshRenderer": {"color": colour + [1]}}
        rc = ROPE_COLOURS.get(name)
        if rc and not fist:
            sets["RopeRoot/Rope/Line"] = {"MeshRenderer": {"color": rc + [1]}}
            sets["RopeRoot/mang_nhen/Glow"] = {"MeshRenderer": {"color": rc + [1]}}
        models.append({"template": "HandFist" if fist else "HandRope", "id": "skin_" + name, "name": name,
                       "set": sets})
    return models


def touch_layer(target):
    return {"name": "TouchLayer", "components": [
        {"type": "Canvas", "sortingOrder": -1},
        {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0.5}],
        "children": [{"name": "TouchArea", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "TouchArea", "onPointerDown": [{"target": target, "method": "OnPointerDown"}],
             "onPointerUp": [{"target": target, "method": "OnPointerUp"}],
             "onPointerCancel": [{"target": target, "method": "OnPointerCancel"}]}]}]}


def aim_props():
    return [
        {"id": "line", "name": "AimLine", "components": [
            {"type": "LineRenderer", "width": 0.03, "color": [1, 1, 1, 0.85]}]},
        # A small steady reticle: four red ticks round a white dot, facing the camera and
        # drawn a little in front of the surface (AimMarker), so the target stays visible.
        {"id": "cross", "name": "CrossHair", "active": False,
         "components": [{"type": "AimMarker", "eye": "@cam", "referenceDistance": 6}], "children": [
            box("Dot", [0, 0, -0.6], [0.06, 0.06, 0.06], [1, 1, 1], "sphere", lit=False),
            box("TickUp", [0, 0.16, -0.6], [0.045, 0.13, 0.01], [1, 0.2, 0.15], lit=False),
            box("TickDown", [0, -0.16, -0.6], [0.045, 0.13, 0.01], [1, 0.2, 0.15], lit=False),
            box("TickLeft", [-0.16, 0, -0.6], [0.13, 0.045, 0.01], [1, 0.2, 0.15], lit=False),
            box("TickRight", [0.16, 0, -0.6], [0.13, 0.045, 0.01], [1, 0.2, 0.15], lit=False)]},
    ]


def player_hand(camera_id="cam"):
    return {"id": "hand", "name": "Hand", "position": [0, 1.5, 0], "layer": HAND, "components": [
        {"type": "PlayerControl", "id": "pc", "maxRaycast": 40, "layer": [0, ITEM], "mCamera": "@" + camera_id,
         "line": "@line", "crossHair": "@cross", "takeItemSound": "@takeSound", "fireEffect": "FireEffect",
         "listSkins": ["@skin_" + n for n in SKINS]},
        {"type": "BoxCollider", "size": [0.5, 0.4, 0.6]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "AudioSource", "id": "takeSound", "clip": "sounds/take.ogg", "playOnAwake": False}],
        "children": skin_models()}


def level_manager(type_game, conditions, envs, slots=4, **extra):
    lm = {"type": "LevelManager", "maxLoop": extra.pop("maxLoop", 3), "typeGame": type_game, "listCondition": conditions,
          "listEnviroment": envs}
    if slots:
        lm["listItemUIState"] = ["@hud/PanelItem/Slots/Slot%d" % i for i in range(slots)]
    lm.update(extra)
    return {"name": "LevelManager", "components": [lm]}


def camera(pos, rot):
    return {"id": "cam", "name": "Main Camera", "position": pos, "rotation": rot,
            "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.72, 0.86, 1, 1]}]}


def hud():
    """The level's HUD, its mission title on two lines."""
    return {"template": "LevelHud", "id": "hud", "set": {"MissionTitle": {"Text": dict(titles.LABEL)}}}


def write(name, objs, comment):
    for o in objs:
        for c in o.get("components", []):
            if c["type"] == "LevelManager":
                titles.distinct(name, [v["nameCondition"] for v in c["listCondition"]])
    write_json("scenes/%s.json" % name, scene(comment, __file__, objs))


# ---------------------------------------------------------------- Level_1: Thief

def level_1():
    base = heist_base()
    room = dressing.finish_room(by_name(base, "Room"))
    def statue_at(s, pos):
        return statue(s, pos)

    # Round 0 teaches: three pieces of loot in the open.
    env0 = {"id": "env0", "name": "Environment_1", "active": False, "children": [
        loot(base, "gem", "_0", [-2.2, 1.42, 7]),
        loot(base, "watch", "_0", [2.4, 1.3, 6], handSlap=None),
        loot(base, "gold0", "_0", [-0.5, 1.06, 11]),
        statue_at("_0", [0.9, 0, 8.5]),
        renamed_ids(by_name(base, "guardA"), "_0")]}
    # Round 1: two of three gold bars; the nearest lies behind an alarm fence.
    guard_b = renamed_ids(by_name(base, "guardB"), "_1")
    slap = renamed_ids(by_name(base, "slap"), "_1")
    slap["set"][""]["HandSlap"]["target"] = "@guardB_1"
    env1 = {"id": "env1", "name": "Environment_2", "active": False, "children": [
        loot(base, "gold0", "_1", [-0.5, 1.06, 11]), loot(base, "gold1", "_1", [0.4, 1.06, 11.1]),
        loot(base, "gold2", "_1", [-2.2, 1.22, 7]),
        radar("AlarmFence", [-2.6, 0, 5.2], 3.2, 0.5, 2.3, rays=4),
        loot(base, "phone", "_1", [3.0, 1.05, 11.9], handSlap="@slap_1", charAnimator="@guardB_1"),
        guard_b, slap, renamed_ids(by_name(base, "guardA"), "_1")]}
    # Round 2: the gem waits in the fenced corner; taking the watch drops it on the pad,
    # which throws it out into the open.
    gem = dynamic(loot(base, "gem", "_2", [-2.6, 1.6, 12.5]), mass=1.6)
    gem["active"] = False
    env2 = {"id": "env2", "name": "Environment_3", "active": False, "children": [
        gem, loot(base, "watch", "_2", [2.4, 1.3, 6], handSlap=None, nextItem="@gem_2"),
        loot(base, "gold0", "_2", [0.3, 1.06, 11]),
        statue_at("_2", [1.4, 0, 8.8]),
        radar("AlarmFence", [-2.55, 0, 9.6], 3.5, 0.3, 2.6, rays=5),
        launch_pad(base, [-2.6, 0.02, 12.5], 90),
        dict(renamed_ids(by_name(base, "guardA"), "_2"), position=[-4.6, 0, 14.5])]}
    conds = [cond(thief.title([("gem", 1), ("watch", 1), ("gold0", 1)], ["statue"]),
                  [("Gem", 1, ["gem_0"]), ("Watch", 1, ["watch_0"]), ("Gold", 1, ["gold0_0"])]),
             cond(thief.title([("gold0", 2), ("phone", 1)], ["beam", "slap"]),
                  [("Gold", 2, ["gold0_1", "gold1_1", "gold2_1"]), ("Phone", 1, ["phone_1"])]),
             cond(thief.title([("gem", 1), ("watch", 1), ("gold0", 1)], ["beam", "pad", "statue"]),
                  [("Gem", 1, ["gem_2"]), ("Watch", 1, ["watch_2"]), ("Gold", 1, ["gold0_2"])])]
    envs = [env0, env1, env2]
    for env, c in thief.later_rounds(base, room):
        envs.append(env)
        conds.append(c)
    for k, env in enumerate(envs):
        dressing.dress_variant(env, k)
    objs = [level_manager(0, conds, ["@" + e["id"] for e in envs], maxLoop=len(envs)),
            hud(),
            camera([0, 3.4, -2.4], [18, 0, 0]), dressing.room_light(by_name(base, "Directional Light")), room] + \
        aim_props() + \
        [player_hand(), touch_layer("@pc")] + envs
    write("Level_1", objs, "Heist level 1: steal the listed loot from the tables, the pedestals and the guards.")


# ---------------------------------------------------------------- Level_3: Run

def door(z):
    return {"name": "Door", "position": [0, 0, z], "components": [
        {"type": "Animator", "controller": {
            "parameters": {"Open": "trigger"},
            "clips": {"Shut": {"length": 1, "loop": True, "tracks": [
                {"path": "Leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]},
                "Open": {"length": 0.8, "loop": False, "tracks": [
                    {"path": "Leaf", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.8, [0, -100, 0]]]}]}},
            "states": [{"name": "Shut", "clip": "Shut"}, {"name": "Open", "clip": "Open"}],
            "default": "Shut",
            "transitions": [{"from": "any", "to": "Open", "when": [{"trigger": "Open"}], "duration": 0}]}}],
        "children": [
            box("Frame", [0, 3.1, 0], [3.2, 0.3, 0.4], [0.35, 0.25, 0.2]),
            box("PostL", [-1.5, 1.5, 0], [0.25, 3.1, 0.4], [0.35, 0.25, 0.2]),
            box("PostR", [1.5, 1.5, 0], [0.25, 3.1, 0.4], [0.35, 0.25, 0.2]),
            {"name": "Leaf", "position": [-1.35, 0, 0], "children": [
                box("Panel", [1.35, 1.45, 0], [2.7, 2.9, 0.15], [0.2, 0.7, 0.35]),
                box("Knob", [2.4, 1.4, -0.12], [0.14, 0.14, 0.14], [0.98, 0.8, 0.2], "sphere")]},
            box("GoalLine", [0, 0.02, -3], [8.8, 0.03, 0.4], [1, 1, 1], lit=False),
        ]}


# Run level: the hand's aim reaches RUN_REACH units, so the door takes several pulls. Walls
# stand beside the lane (the hand keeps x = 0); cracked walls hang over pits; laser fences
# beside the lane cut the rope's line to a tempting far wall from too far back.
RUN_REACH = 14
RUN_GOAL = 28.5
RUN_LAYOUTS = [
    # (walls: (x, z, cracked)), (fences: (z, x0, x1))
    ([(-1.8, 9, False), (2.2, 12.5, True), (1.8, 18, False), (-2.2, 21.5, True), (-1.6, 27, False)], []),
    ([(1.8, 8, False), (-2.0, 13, False), (-2.2, 18.5, True), (1.8, 21, False), (2.0, 27.5, False)],
     [(10.5, -4.4, -1.0), (24, 1.0, 4.4)]),
    ([(1.8, 7.5, False), (-2.2, 11, True), (-1.9, 14, False), (2.2, 18, True), (1.8, 21, False),
      (2.0, 25, True), (-1.8, 27.5, False)],
     [(10.5, -4.4, -1.4), (24, -4.4, -1.1)]),
]


def level_3():
    base = heist_base()
    envs, pits = [], []
    layouts = list(RUN_LAYOUTS) + [(walls, fences) for _, walls, fences in run.later_rounds(len(RUN_LAYOUTS))]
    for k, (walls, fences) in enumerate(layouts):
        children = [wall_item("w%d_%d" % (k, i), [x, 1.6, z], br) for i, (x, z, br) in enumerate(walls)]
        children += [fence("AlarmFence%d" % i, z, x0, x1) for i, (z, x0, x1) in enumerate(fences)]
        k_pits = [pit_span(z) for _, z, br in walls if br]
        pits.append(k_pits)
        envs.append({"id": "env%d" % k, "name": "Environment_%d" % (k + 1), "active": False,
                     "children": [dressing.finish_corridor(corridor(k_pits))] + children})
    conds = [cond(run.title(walls, fences), []) for walls, fences in layouts]
    hand = player_hand()
    hand["components"][0]["maxRaycast"] = RUN_REACH
    objs = [level_manager(2, conds, ["@" + e["id"] for e in envs], slots=0, pointToGoal=RUN_GOAL,
                          maxLoop=len(envs)),
            hud(),
            camera([0, 3.2, -2.6], [15, 0, 0]), dressing.room_light(by_name(base, "Directional Light")),
            door(RUN_GOAL + 3.5)] + \
        aim_props() + [hand, touch_layer("@pc")] + envs
    write("Level_3", objs, "Heist level 3: swing from wall to wall down the corridor to the door.")


# ---------------------------------------------------------------- Level_4: Poke

def level_4():
    base = heist_base()
    room = dressing.finish_room(by_name(base, "Room"))

    guard = poke.guard
    vase = poke.vase("vase_1", [0, 2.0, 9.0])
    layouts = [
        # Two of three guards; the nearest stands behind an alarm fence.
        ([("g0_0", [-1.2, 0, 10]), ("g0_1", [2.2, 0, 10]), ("g0_2", [-2.0, 0, 6.0])], 2,
         [("gem", [2.4, 1.3, 6], {})],
         [radar("AlarmFence", [-2.7, 0, 4.2], 3.4, 0.3, 2.6, rays=5)]),
        # All three: the one behind the fence falls to the vase that the watch held, once
        # the pad throws it.
        ([("g1_0", [0, 0, 10.65]), ("g1_1", [-3.0, 0, 9], 160), ("g1_2", [3.0, 0, 9], 200)], 3,
         [("watch", [2.4, 1.3, 6], {"nextItem": "@vase_1"})],
         [radar("AlarmFence", [0, 0, 6.5], 3.4, 0.3, 2.6, rays=5), launch_pad(base, [0, 0.02, 9.0], 0), vase]),
        # Two of three guards, the gem and the watch; the far guard stands behind a fence,
        # and a guard knocked into a fence trips it too.
        ([("g2_0", [-1.5, 0, 11]), ("g2_1", [0.8, 0, 8], 190), ("g2_2", [3.5, 0, 12.5])], 2,
         [("gem", [-2.2, 1.42, 7], {}), ("watch", [2.4, 1.3, 6], {})],
         [radar("AlarmFence", [3.5, 0, 10.6], 2.2, 0.3, 2.6, rays=5)]),
    ]
    envs, conds = [], []
    for k, (guards, need, items, props) in enumerate(layouts):
        children = [guard(*g) for g in guards]
        entries = [("Guard", need, [g[0] for g in guards])]
        for key, pos, extra in items:
            children.append(loot(base, key, "_%d" % k, pos, handSlap=None, **extra))
            entries.append((by_name(base, key)["name"], 1, ["%s_%d" % (key, k)]))
        children += props
        envs.append({"id": "env%d" % k, "name": "Environment_%d" % (k + 1), "active": False, "children": children})
        conds.append(cond(titles.poke(need, [key for key, _, _ in items], [["beam"], ["pad"], ["beam"]][k]), entries))
    for env, c in poke.later_rounds(base, room, len(envs)):
        envs.append(env)
        conds.append(c)
    for k, env in enumerate(envs):
        dressing.dress_variant(env, k)
    colour = [1, 1, 1]
    body = {"id": "body", "name": "Body", "layer": HAND, "components": [
        {"type": "BoxCollider", "size": [0.6, 0.5, 0.8]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False}],
        "children": [glove(colour, [0.95, 0.3, 0.25])]}
    rope = {"id": "rope", "name": "Rope", "children": [
        box("Line", [0, 0, 0.5], [0.04, 0.04, 1], [1, 0.95, 0.3], lit=False),
        {"id": "tip", "name": "Tip", "position": [0, 0, 1]}]}
    catch = {"name": "mang_nhen", "layer": HAND, "components": [
        {"type": "Anchor", "id": "anchor", "pointAnchor": "@tip", "layerMask": [ITEM]},
        {"type": "SphereCollider", "radius": 0.12, "isTrigger": True},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]}
    controller = {"id": "ctrl", "name": "Hand", "position": [0, 1.4, 0], "components": [
        {"type": "PlayerControl_2", "id": "pc", "mCamera": "@cam", "player": "@body", "layer": [0, ITEM],
         "line": "@line", "crossHair": "@cross", "maxRaycast": 40, "spiderRope": "@rope",
         "spiderRopeCatchPoint": "@anchor"}],
        "children": [body, rope, catch]}
    cam = camera([0, 3.4, -2.6], [20, 0, 0])
    cam["components"][0]["type"] = "Camera"
    objs = [level_manager(1, conds, ["@" + e["id"] for e in envs], slots=0, maxLoop=len(envs)),
            hud(),
            cam, dressing.room_light(by_name(base, "Directional Light")), room] + aim_props() + \
        [controller, touch_layer("@pc")] + envs
    # Poke levels show the mission title, so no target panel slots.
    write("Level_4", objs, "Heist level 4: fly at the guards to knock them out and take what they guard.")


def main():
    for fist in (False, True):
        t = hand_template(fist)
        write_json("templates/%s.json" % t["name"], t)
    write_json("anim/Hand.controller.json", hand_controller())
    write_json("anim/Wall.controller.json", wall_controller())
    level_1()
    level_3()
    level_4()


if __name__ == "__main__":
    main()
