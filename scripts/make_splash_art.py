#!/usr/bin/env python3
"""Writes content/templates/SplashArt.json, the picture behind the first screens' title
and bar: the hand throwing its rope at a gem while a runner dashes past, on a podium
under a warm sky. The runner is the runners' own model, posed mid-stride; the glove is
the heist hand's.
Run from the repo root: python3 scripts/make_splash_art.py
"""
import copy
import json
import os

from levelgen.scene import ROOT, mesh, write_json
from make_heist_levels import glove

SKY = [1.0, 0.86, 0.45, 1]


def runner_model():
    """The runner's mesh model (no physics, no controller), in a running pose."""
    body = json.load(open(os.path.join(ROOT, "templates", "RunnerBody.json")))
    model = copy.deepcopy(next(c for c in body["children"] if c.get("id") == "model"))

    def strip(o):
        o.pop("id", None)
        for c in o.get("children", []):
            strip(c)
    strip(model)
    pose = {"LegL": [-50, 0, 0], "LegR": [45, 0, 0], "ArmL": [55, 0, -8], "ArmR": [-60, 0, 8], "Spine": [14, 0, 0],
            "Head": [-8, 0, 0]}

    def walk(o):
        if o.get("name") in pose:
            o["rotation"] = pose[o["name"]]
        for c in o.get("children", []):
            walk(c)
    walk(model)
    return model


def gem(pos):
    colour = [0.2, 0.85, 0.95]
    return {"name": "Gem", "position": pos, "rotation": [0, 20, 0], "children": [
        mesh("Top", "cone", [0, 0.22, 0], [1.1, 0.45, 1.1], colour),
        mesh("Bottom", "cone", [0, -0.3, 0], [1.1, 0.65, 1.1], colour, rot=[180, 0, 0]),
        mesh("Glint", "sphere", [-0.2, 0.25, -0.35], [0.16, 0.16, 0.16], [1, 1, 1], lit=False, shadows=False)]}


def art():
    hand_to_gem = [1.2, 3.2, 6.0]
    wrist = [-1.35, 1.0, 2.6]
    d = [hand_to_gem[i] - wrist[i] for i in range(3)]
    length = sum(x * x for x in d) ** 0.5
    mid = [(hand_to_gem[i] + wrist[i]) / 2 for i in range(3)]
    import math
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = -math.degrees(math.asin(d[1] / length))
    hand = {"name": "Hand", "position": wrist, "rotation": [pitch, yaw, 0], "scale": [1.8, 1.8, 1.8],
            "children": [glove([1, 1, 1], [0.95, 0.3, 0.25])]}
    rope = mesh("Rope", "box", mid, [0.07, 0.07, length], [1, 0.95, 0.3], rot=[pitch, yaw, 0], lit=False, shadows=False)
    runner = {"name": "Runner", "position": [1.9, 0, 3.6], "rotation": [0, -140, 0], "scale": [1.25, 1.25, 1.25],
              "children": [runner_model()]}
    stage = [mesh("Podium", "cylinder", [0, -0.15, 5], [9, 0.15, 9], [0.98, 0.5, 0.4]),
             mesh("PodiumRim", "cylinder", [0, -0.34, 5], [9.6, 0.05, 9.6], [1, 1, 1]),
             mesh("Ray0", "box", [-5, 8, 14], [1.4, 30, 0.05], [1, 0.93, 0.62], rot=[0, 0, 30], lit=False, shadows=False),
             mesh("Ray1", "box", [5, 8, 14], [1.4, 30, 0.05], [1, 0.93, 0.62], rot=[0, 0, -30], lit=False, shadows=False),
             mesh("Ray2", "box", [0, 10, 14.1], [1.4, 30, 0.05], [1, 0.93, 0.62], lit=False, shadows=False)]
    for k, (x, y, _) in enumerate([(-3.0, 4.6, None), (3.3, 5.0, None), (-0.6, 5.6, None), (3.4, 1.6, None)]):
        stage.append(mesh("Coin%d" % k, "cylinder", [x, y, 7], [0.55, 0.06, 0.55], [1, 0.78, 0.1], rot=[-75, 20 * k, 0],
                          shadows=False))
    return {"name": "SplashArt", "children": [
        {"name": "Splash Camera", "position": [0, 3.2, -6.5], "rotation": [8, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": SKY}]},
        {"name": "Splash Light", "rotation": [45, -25, 0], "components": [
            {"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1.1, "ambientColor": [0.7, 0.66, 0.66, 1],
             "shadows": False}]},
        hand, rope, gem(hand_to_gem), runner] + stage}


if __name__ == "__main__":
    write_json("templates/SplashArt.json", art())
