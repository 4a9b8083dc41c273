#!/usr/bin/env python3
"""Writes the runner characters, their animation controllers and the two runner levels.
   scripts/make_runner_levels.py     (rewrites content/templates, content/anim, Level_2 and Level_5)"""
from levelgen import courses
from levelgen import scene
from levelgen.looks import PANTS, SHOES, SKIN_TONE, SUITS
from levelgen.scene import SKINS, write_json as write


def mesh(name, shape, pos, scale, color, rot=None, lit=True, shadows=True):
    return scene.mesh(name, shape, pos, scale, color, rot=rot, lit=lit, shadows=shadows)


def node(name, pos, children, components=None, rot=None, oid=None, active=True):
    o = {"name": name, "position": pos, "children": children}
    if components:
        o["components"] = components
    if rot:
        o["rotation"] = rot
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


HEAD_Y = 0.78


def feature(kind):
    h = HEAD_Y
    if kind == "badge":
        return [mesh("Badge", "box", [0, 0.42, 0.17], [0.18, 0.14, 0.02], [1, 1, 1, 1])]
    if kind == "helmet_gold":
        return [mesh("Helmet", "sphere", [0, h + 0.03, 0], [0.44, 0.44, 0.44], [0.95, 0.75, 0.15, 1]),
                mesh("Faceplate", "box", [0, h, 0.19], [0.26, 0.18, 0.04], [0.8, 0.1, 0.1, 1])]
    if kind == "mask_red":
        return [mesh("Mask", "sphere", [0, h + 0.01, 0], [0.41, 0.41, 0.41], [0.75, 0.05, 0.1, 1]),
                mesh("EyeL", "box", [-0.08, h + 0.04, 0.19], [0.09, 0.07, 0.03], [0.05, 0.05, 0.05, 1]),
                mesh("EyeR", "box", [0.08, h + 0.04, 0.19], [0.09, 0.07, 0.03], [0.05, 0.05, 0.05, 1])]
    if kind == "crest":
        return [mesh("Crest", "cone", [0, h + 0.3, 0], [0.25, 0.3, 0.25], [0.95, 0.75, 0.15, 1])]
    if kind == "visor":
        return [mesh("Visor", "box", [0, h + 0.04, 0.16], [0.4, 0.09, 0.12], [0.1, 0.3, 0.9, 1])]
    if kind == "horns":
        return [mesh("HornL", "cone", [-0.15, h + 0.24, 0], [0.09, 0.25, 0.09], [0.9, 0.85, 0.7, 1], rot=[0, 0, 20]),
                mesh("HornR", "cone", [0.15, h + 0.24, 0], [0.09, 0.25, 0.09], [0.9, 0.85, 0.7, 1], rot=[0, 0, -20])]
    if kind == "headband":
        return [mesh("Band", "cylinder", [0, h + 0.07, 0], [0.42, 0.04, 0.42], [0.9, 0.1, 0.1, 1])]
    if kind == "antenna":
        return [mesh("Stick", "cylinder", [0, h + 0.3, 0], [0.03, 0.12, 0.03], [0.3, 0.3, 0.3, 1]),
                mesh("Tip", "sphere", [0, h + 0.44, 0], [0.09, 0.09, 0.09], [1, 0.2, 0.2, 1], lit=False)]
    if kind == "pirate_hat":
        return [mesh("Brim", "cylinder", [0, h + 0.17, 0], [0.55, 0.02, 0.45], [0.08, 0.08, 0.1, 1]),
                mesh("Crown", "cylinder", [0, h + 0.25, 0], [0.32, 0.08, 0.32], [0.08, 0.08, 0.1, 1])]
    if kind == "cap":
        return [mesh("Cap", "sphere", [0, h + 0.1, 0], [0.4, 0.25, 0.4], [0.1, 0.3, 0.8, 1]),
                mesh("Peak", "box", [0, h + 0.08, 0.22], [0.3, 0.03, 0.18], [0.1, 0.3, 0.8, 1])]
    if kind == "cape":
        return [mesh("Cape", "box", [0, 0.25, -0.2], [0.5, 0.75, 0.03], [0.35, 0.1, 0.1, 1], rot=[8, 0, 0])]
    return []


def skins(prefix):
    out = []
    for name in SKINS:
        color, kind = SUITS.get(name, ([0.5, 0.5, 0.5, 1], "badge"))
        out.append({"name": name, "id": prefix + name, "active": name == "Default",
                    "children": [mesh("Suit", "box", [0, 0.3, 0], [0.52, 0.62, 0.32], color)] + feature(kind)})
    return out


def skeleton(prefix, physics):
    """The body: Hip > Spine > Head, ArmL, ArmR; Hip > LegL, LegR. With physics each bone
    has its own body and joint, for the ragdoll."""
    def body(mass, collider, joint=None):
        comps = [{"type": "Rigidbody", "mass": mass, "drag": 0.1, "angularDrag": 0.5}, collider]
        if joint:
            comps.append(joint)
        return comps if physics else None

    def cone(connected, anchor, axis):
        return {"type": "ConeTwistJoint", "connectedBody": "@" + prefix + connected, "anchor": anchor,
                "axis": axis, "swingSpan1": 50, "swingSpan2": 50, "twistSpan": 20}

    head = node("Head", [0, HEAD_Y, 0], [
        mesh("Skull", "sphere", [0, 0, 0], [0.38, 0.38, 0.38], SKIN_TONE),
        mesh("Hair", "sphere", [0, 0.06, -0.04], [0.39, 0.33, 0.36], [0.15, 0.1, 0.08, 1])])
    arm = lambda side, x: node("Arm" + side, [x, 0.58, 0], [
        mesh("Sleeve", "box", [0, -0.14, 0], [0.15, 0.3, 0.15], [0.85, 0.85, 0.85, 1]),
        mesh("Hand", "box", [0, -0.4, 0], [0.12, 0.24, 0.12], SKIN_TONE)],
        components=body(0.5, {"type": "BoxCollider", "center": [0, -0.27, 0], "size": [0.15, 0.55, 0.15]},
                        cone("Spine", [0, 0, 0], [0, -1, 0])), oid=prefix + "Arm" + side)
    leg = lambda side, x: node("Leg" + side, [x, -0.02, 0], [
        mesh("Thigh", "box", [0, -0.3, 0], [0.18, 0.6, 0.18], PANTS),
        mesh("Shoe", "box", [0, -0.78, 0.04], [0.18, 0.12, 0.28], SHOES)],
        components=body(0.8, {"type": "BoxCollider", "center": [0, -0.42, 0], "size": [0.18, 0.84, 0.18]},
                        cone("Hip", [0, 0, 0], [0, -1, 0])), oid=prefix + "Leg" + side)
    spine = node("Spine", [0, 0.05, 0], [
        mesh("Torso", "box", [0, 0.3, 0], [0.5, 0.6, 0.3], [0.9, 0.9, 0.9, 1]),
        node("Skins", [0, 0, 0], skins(prefix)), head, arm("L", -0.33), arm("R", 0.33)],
        components=body(2, {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [0.5, 1.0, 0.35]},
                        cone("Hip", [0, 0, 0], [0, 1, 0])), oid=prefix + "Spine")
    hip = node("Hip", [0, 0.9, 0], [
        mesh("Pelvis", "box", [0, 0, 0], [0.48, 0.2, 0.3], PANTS), spine, leg("L", -0.13), leg("R", 0.13)],
        components=body(2.5, {"type": "BoxCollider", "center": [0, 0, 0], "size": [0.48, 0.22, 0.3]}),
        oid=prefix + "Hip")
    for part in (hip,):
        if not physics:
            part.pop("components", None)
    return hip


BONES = ["Hip", "Hip/Spine", "Hip/Spine/Head", "Hip/Spine/ArmL", "Hip/Spine/ArmR", "Hip/LegL", "Hip/LegR"]


def runner_body():
    """What the player's runner and a rival share: the body, its ragdoll and its skins."""
    ragdoll = node("RagDoll", [0, 0, 0], [skeleton("rd_", True)], components=[
        {"type": "Ragdoll",
         "mainBones": ["@model/" + b for b in BONES], "ragdollBones": ["@ragdoll/" + b for b in BONES],
         "hipRigid": "@rd_Hip", "soundFalling": "@cry", "clipsDie": ["sounds/cry.ogg"], "audioSource": "@cry"},
        {"type": "LoadSkin", "listSkins": ["@rd_" + s for s in SKINS], "currentSkin": "@rd_Default"}], oid="ragdoll", active=False)
    ragdoll["children"].append({"name": "Cry", "id": "cry", "components": [{"type": "AudioSource", "volume": 0.8}]})
    return {"name": "RunnerBody", "id": "self", "tag": "Player",
            "components": [
                {"type": "AudioSource", "clip": "sounds/run.ogg", "loop": True, "volume": 0.6},
                {"type": "Rigidbody", "mass": 60, "freezeRotation": True, "angularDrag": 1, "useGravity": False},
                {"type": "CapsuleCollider", "center": [0, 0.85, 0], "radius": 0.32, "height": 1.7},
                {"type": "Animator", "controller": "anim/Runner.controller.json"}],
            "children": [node("Model", [0, 0, 0], [skeleton("m_", False)], oid="model"), ragdoll,
                         mesh("Shadow", "cylinder", [0, 0.01, 0], [0.7, 0.005, 0.7], [0, 0, 0, 0.25], lit=False,
                              shadows=False)]}


MARKER_YELLOW_SKINS = ("Ironman", "Thanos", "X_man")


def runner_template(rival):
    """The player's runner or a rival: the shared body with its controllers."""
    player = {"type": "PlayerAI" if rival else "Player", "mRigidbody": "@self", "mAnimator": "@self",
              "posGoal": 57, "moveCharacter": "@self", "ragDoll": "@self/RagDoll", "isRunningGame": not rival,
              "mRender": "@self/Model/Hip/Pelvis", "originColor": PANTS,
              "reviveColor": [1, 1, 1, 1], "reviveColor_2": [1, 0.25, 0.25, 1]}
    if rival:
        player["percentForDie"] = 2
    move = {"type": "MoveCharacterAI" if rival else "MoveCharacter", "mAnimator": "@self", "mRigidbody": "@self",
            "speed": 250, "audioRun": "@self"}
    if rival:
        move.update({"minSpeed": 180, "maxSpeed": 260})
    skins = "@self/Model/Hip/Spine/Skins/"
    # The worn skin dresses the player's runner; rivals wear looks of their own, none
    # with the yellow of the player's marker.
    looks = [s for s in SKINS if s not in MARKER_YELLOW_SKINS]
    dress = ({"type": "RivalLook", "listSkins": [skins + s for s in looks],
              "ragdollSkins": ["@self/RagDoll/Hip/Spine/Skins/" + s for s in looks]} if rival else
             {"type": "LoadSkin", "listSkins": [skins + s for s in SKINS], "currentSkin": skins + "Default"})
    out = {"template": "RunnerBody", "name": "Rival" if rival else "Runner", "id": "self",
           "components": [move, player, dress] + ([] if rival else [{"type": "RunnerMarker"}])}
    if rival:
        # Only the player's runner is heard running.
        out["set"] = {"": {"AudioSource": {"volume": 0.0}}, "RagDoll": {"LoadSkin": {"enabled": False}}}
    return out


# ---- animation ----

def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": keys}


M = "Model/Hip"
SP, HD, AL, AR, LL, LR = M + "/Spine", M + "/Spine/Head", M + "/Spine/ArmL", M + "/Spine/ArmR", M + "/LegL", M + "/LegR"


def pose(hip_y=0.9, spine=(0, 0, 0), head=(0, 0, 0), al=(0, 0, 0), ar=(0, 0, 0), ll=(0, 0, 0), lr=(0, 0, 0)):
    return {"length": 0.5, "loop": True, "tracks": [
        track(M, "position", [[0, [0, hip_y, 0]]]), track(SP, "rotation", [[0, list(spine)]]),
        track(HD, "rotation", [[0, list(head)]]), track(AL, "rotation", [[0, list(al)]]),
        track(AR, "rotation", [[0, list(ar)]]), track(LL, "rotation", [[0, list(ll)]]),
        track(LR, "rotation", [[0, list(lr)]])]}


def run_clip(lean, arm_swing, arm_out, length):
    h = length / 2
    q = length / 4
    return {"length": length, "loop": True, "tracks": [
        track(M, "position", [[0, [0, 0.92, 0]], [q, [0, 0.99, 0]], [h, [0, 0.92, 0]], [h + q, [0, 0.99, 0]],
                              [length, [0, 0.92, 0]]]),
        track(SP, "rotation", [[0, [lean, 0, 0]], [h, [lean, 0, 0]], [length, [lean, 0, 0]]]),
        track(AL, "rotation", [[0, [arm_swing, 0, -arm_out]], [h, [-arm_swing, 0, -arm_out]], [length, [arm_swing, 0, -arm_out]]]),
        track(AR, "rotation", [[0, [-arm_swing, 0, arm_out]], [h, [arm_swing, 0, arm_out]], [length, [-arm_swing, 0, arm_out]]]),
        track(LL, "rotation", [[0, [-40, 0, 0]], [h, [40, 0, 0]], [length, [-40, 0, 0]]]),
        track(LR, "rotation", [[0, [40, 0, 0]], [h, [-40, 0, 0]], [length, [40, 0, 0]]]),
        track(HD, "rotation", [[0, [-lean / 2, 0, 0]]])]}


def idle_clip(al, ar, head_turn, sway):
    return {"length": 2, "loop": True, "tracks": [
        track(M, "position", [[0, [0, 0.9, 0]], [1, [0, 0.885, 0]], [2, [0, 0.9, 0]]]),
        track(M, "rotation", [[0, [0, 0, -sway]], [1, [0, 0, sway]], [2, [0, 0, -sway]]]),
        track(SP, "rotation", [[0, [0, 0, 0]], [1, [3, 0, 0]], [2, [0, 0, 0]]]),
        track(HD, "rotation", [[0, [0, -head_turn, 0]], [1, [0, head_turn, 0]], [2, [0, -head_turn, 0]]]),
        track(AL, "rotation", [[0, list(al)]]), track(AR, "rotation", [[0, list(ar)]]),
        track(LL, "rotation", [[0, [0, 0, 0]]]), track(LR, "rotation", [[0, [0, 0, 0]]])]}


def runner_controller():
    clips = {
        "Idle0": idle_clip((0, 0, -6), (0, 0, 6), 5, 1),
        "Idle1": idle_clip((-20, 0, -10), (-20, 0, 10), 15, 0),
        "Idle2": idle_clip((20, 0, -35), (20, 0, 35), 0, 2),
        "Idle3": idle_clip((0, 0, -4), (-150, 0, 10), 25, 1),
        "Idle4": idle_clip((-70, 30, -10), (-70, -30, 10), 8, 3),
        "Run0": run_clip(12, 50, 6, 0.5),
        "Run1": run_clip(22, 65, 12, 0.44),
        "Run2": run_clip(6, 35, 40, 0.56),
        "Pose0": pose(ll=(-70, 0, 0), al=(0, 0, -85), ar=(0, 0, 85), spine=(0, 0, 5)),
        "Pose1": pose(ll=(-35, 0, 0), lr=(35, 0, 0), al=(45, 0, -5), ar=(-50, 0, 5), spine=(10, 0, 0)),
        "Pose2": pose(al=(-170, 0, -10), ar=(-170, 0, 10), head=(-15, 0, 0)),
        "Pose3": pose(hip_y=0.7, ll=(-70, 0, -5), lr=(-70, 0, 5), spine=(25, 0, 0), al=(-60, 0, -10), ar=(-60, 0, 10)),
        "Pose4": pose(lr=(-45, 0, 0), al=(-90, 0, -30), ar=(-90, 0, 30), spine=(-5, 0, -8), head=(0, 30, 0)),
        "JumpGoal": {"length": 1.0, "loop": False, "tracks": [
            track(M, "position", [[0, [0, 0.9, 0]], [0.35, [0, 1.7, 0]], [0.7, [0, 0.9, 0]], [1.0, [0, 0.9, 0]]]),
            track(AL, "rotation", [[0, [0, 0, 0]], [0.3, [-170, 0, -20]], [1.0, [-170, 0, -20]]]),
            track(AR, "rotation", [[0, [0, 0, 0]], [0.3, [-170, 0, 20]], [1.0, [-170, 0, 20]]]),
            track(LL, "rotation", [[0, [0, 0, 0]], [0.35, [-50, 0, 0]], [0.7, [0, 0, 0]]]),
            track(LR, "rotation", [[0, [0, 0, 0]], [0.35, [-20, 0, 0]], [0.7, [0, 0, 0]]])]},
        "Cheer": {"length": 0.6, "loop": True, "tracks": [
            track(M, "position", [[0, [0, 0.9, 0]], [0.3, [0, 1.05, 0]], [0.6, [0, 0.9, 0]]]),
            track(AL, "rotation", [[0, [-170, 0, -25]], [0.3, [-150, 0, -40]], [0.6, [-170, 0, -25]]]),
            track(AR, "rotation", [[0, [-170, 0, 25]], [0.3, [-150, 0, 40]], [0.6, [-170, 0, 25]]]),
            track(LL, "rotation", [[0, [0, 0, 0]]]), track(LR, "rotation", [[0, [0, 0, 0]]])]},
    }
    return {
        "parameters": {"Blend": "float", "Speed": {"type": "float", "default": -1}, "PoseValue": "float",
                       "RunPose": "float", "Pose": "trigger", "JumpGoal": "trigger", "Idle": "trigger",
                       "Run": "trigger"},
        "clips": clips,
        "states": [
            {"name": "Idle", "variants": {"parameter": "Blend", "clips": ["Idle%d" % i for i in range(5)]}},
            {"name": "Run", "variants": {"parameter": "RunPose", "clips": ["Run%d" % i for i in range(3)]}},
            {"name": "Pose", "variants": {"parameter": "PoseValue", "clips": ["Pose%d" % i for i in range(5)]}},
            {"name": "JumpGoal", "clip": "JumpGoal"},
            {"name": "Cheer", "clip": "Cheer"}],
        "default": "Idle",
        "transitions": [
            {"from": "any", "to": "JumpGoal", "when": [{"trigger": "JumpGoal"}], "duration": 0.1},
            {"from": "Idle", "to": "Run", "when": [{"trigger": "Run"}], "duration": 0.12},
            {"from": "Pose", "to": "Run", "when": [{"trigger": "Run"}], "duration": 0.12},
            {"from": "Run", "to": "Run", "when": [{"trigger": "Run"}], "duration": 0.05},
            {"from": "Run", "to": "Pose", "when": [{"trigger": "Pose"}], "duration": 0.06},
            {"from": "Idle", "to": "Pose", "when": [{"trigger": "Pose"}], "duration": 0.06},
            {"from": "Run", "to": "Idle", "when": [{"trigger": "Idle"}], "duration": 0.15},
            {"from": "Pose", "to": "Idle", "when": [{"trigger": "Idle"}], "duration": 0.3},
            {"from": "JumpGoal", "to": "Cheer", "exitTime": 1, "duration": 0.2}]}


def doll_controller():
    return {"parameters": {"CloseEyes": "trigger"},
            "clips": {
                "Sway": {"length": 3, "loop": True, "tracks": [
                    track("Body", "rotation", [[0, [0, 0, -2]], [1.5, [0, 0, 2]], [3, [0, 0, -2]]])]},
                "CloseEyes": {"length": 0.6, "loop": False, "tracks": [
                    track("Body/Head/Turn/Face/EyeL", "scale", [[0, [0.16, 0.16, 0.05]], [0.15, [0.16, 0.02, 0.05]],
                                                      [0.45, [0.16, 0.02, 0.05]], [0.6, [0.16, 0.16, 0.05]]]),
                    track("Body/Head/Turn/Face/EyeR", "scale", [[0, [0.16, 0.16, 0.05]], [0.15, [0.16, 0.02, 0.05]],
                                                      [0.45, [0.16, 0.02, 0.05]], [0.6, [0.16, 0.16, 0.05]]])]}},
            "states": [{"name": "Idle", "clip": "Sway"}, {"name": "CloseEyes", "clip": "CloseEyes"}],
            "default": "Idle",
            "transitions": [
                {"from": "any", "to": "CloseEyes", "when": [{"trigger": "CloseEyes"}], "duration": 0.05},
                {"from": "CloseEyes", "to": "Idle", "exitTime": 1, "duration": 0.1}]}


# How far a sliding saw travels either side of its mount.
SLIDE = 5


def saw_controller(slide):
    tracks = [track("Blade", "rotation", [[0, [0, 0, 0]], [0.5, [0, 0, -180]], [1, [0, 0, -360]]])]
    clip = {"length": 1, "loop": True, "tracks": tracks}
    if slide:
        clip = {"length": 4, "loop": True, "tracks": [
            track("Blade", "rotation", [[0, [0, 0, 0]], [4, [0, 0, -1440]]]),
            track("", "position", [[0, [-slide, 0, 0]], [2, [slide, 0, 0]], [4, [-slide, 0, 0]]])]}
    return {"clips": {"Spin": clip}, "states": [{"name": "Spin", "clip": "Spin"}]}


# ---- levels ----

def ui(name, anchor, size, comps, children=None, oid=None, active=True, pos=(0, 0)):
    o = {"name": name, "components": [{"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor,
                                        "anchoredPosition": list(pos), "sizeDelta": size}] + comps}
    if children:
        o["children"] = children
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def text(t, size, color=(1, 1, 1, 1), font="bold", outline=3):
    return {"type": "Text", "text": t, "font": font, "fontSize": size, "color": list(color), "outlineWidth": outline,
            "outlineColor": [0, 0, 0, 0.7]}


def stretch_label(t, size, color):
    return {"name": "Label", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        text(t, size, color, outline=0)]}


def hud(level):
    # Fitted like every portrait canvas: the 720x1280 layout whole on any phone, the
    # bar under the top row and the stick above the banner's strip (100 units).
    # Each lamp carries its shape, dark on the lit colour: a runner for go, a hand for stop.
    shape = lambda sprite: ui("Shape", [0.5, 0.5], [64, 64], [
        {"type": "Image", "color": [0.04, 0.05, 0.08, 1], "sprite": "atlases/ui.json#" + sprite}])
    lamp = lambda name, x, color, oid, sprite: ui(name, [0.5, 0.5], [96, 96], [
        {"type": "Image", "color": color, "cornerRadius": 48}], oid=oid, pos=(x, 0), children=[shape(sprite)])
    icon = lambda name, sprite, oid, active=True: ui(name, [0.5, 0.5], [34, 34], [
        {"type": "Image", "color": [1, 1, 1, 1], "sprite": "atlases/ui.json#" + sprite}], oid=oid, active=active)
    red_at = 5.0 / 6.008  # where the red lamp lights, as a part of the song
    band = lambda name, lo, hi, color: {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [lo, 0], "anchorMax": [hi, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": color}]}
    # The song seen: it fills while the doll sings; red comes where the fill meets the
    # hand at its end.
    song = ui("SongBar", [0.5, 0.5], [364, 36], [
        {"type": "SongCue", "fill": "@song_fill", "singing": "@song_note", "stop": "@song_stop",
         "goColor": [0.5, 1, 0.8, 1], "stopColor": [0.93, 0.16, 0.16, 1]}], pos=(0, -50),
        children=[
            ui("Icon", [0, 0.5], [36, 36], [], pos=(18, 0), children=[
                icon("Note", "Note", "song_note"), icon("Hand", "Stop", "song_stop", False)]),
            ui("SongTrack", [0, 0.5], [318, 30], [{"type": "Image", "color": [0, 0, 0, 0.92], "cornerRadius": 0}],
               pos=(205, 0), children=[
                   band("RedComes", red_at, 1, [0.32, 0.03, 0.05, 1]),
                   {"name": "Fill", "id": "song_fill", "components": [
                       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                       {"type": "Image", "color": [0.5, 1, 0.8, 1], "fillAmount": 0}]},
                   band("Mark", red_at - 0.006, red_at + 0.006, [1, 1, 1, 1]),
                   {"name": "HandMark", "components": [
                       {"type": "RectTransform", "anchorMin": [(red_at + 1) / 2, 0.5], "anchorMax": [(red_at + 1) / 2, 0.5],
                        "sizeDelta": [24, 24]},
                       {"type": "Image", "color": [1, 1, 1, 1], "sprite": "atlases/ui.json#Stop"}]}])])
    rim = lambda name, x: ui(name, [0.5, 0.5], [110, 110], [{"type": "Image", "color": [0.05, 0.05, 0.05, 0.9],
                                                             "cornerRadius": 55}], pos=(x, 0))
    return {"name": "RunnerHud", "components": [
        {"type": "Canvas", "sortingOrder": 1},
        {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 1},
        {"type": "ScaleCanvas", "baseAspectRatio": [9, 16]}],
        "children": [
            ui("TopBar", [0.5, 1], [620, 160], [{"type": "Image", "color": [0.08, 0.07, 0.12, 0.6],
                                               "cornerRadius": 40}], pos=(0, -228), children=[
                rim("GreenRim", -230), rim("RedRim", 230),
                lamp("GreenLamp", -230, [0.15, 0.95, 0.6, 1], "green", "Run"),
                lamp("RedLamp", 230, [0, 0, 0, 1], "red", "Stop"),
                ui("Time", [0.5, 0.5], [300, 90], [text("01:00", 64), {"type": "TimeLabel", "label": "@self_time",
                                                                         "ticktak": "@tick"}], oid="self_time",
                   pos=(0, 20)),
                song]),
            ui("Joystick", [0.5, 0], [640, 160], [
                {"type": "Image", "color": [1, 1, 1, 0.0], "cornerRadius": 0},
                {"type": "Joystick", "background": "@joy_bg", "handle": "@joy_handle", "handleRange": 1,
                 "floating": True}],
               oid="joystick", pos=(0, 200), children=[
                   ui("Background", [0.5, 0.5], [150, 150], [{"type": "Image", "color": [1, 1, 1, 0.3],
                                                             "cornerRadius": 75}], oid="joy_bg", children=[
                       ui("Handle", [0.5, 0.5], [70, 70], [{"type": "Image", "color": [1, 1, 1, 0.85],
                                                             "cornerRadius": 35}], oid="joy_handle")])]),
        ]}


def box(name, pos, scale, color, collider=True, rot=None, oid=None, lit=True):
    o = mesh(name, "box", pos, scale, color, rot=rot, lit=lit)
    if collider:
        o["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    if oid:
        o["id"] = oid
    return o


def doll(z):
    pink = [0.98, 0.55, 0.2, 1]
    dress = [0.98, 0.62, 0.1, 1]
    face = {"name": "Face", "children": [
        mesh("EyeL", "sphere", [-0.28, 0.1, 0.72], [0.16, 0.16, 0.05], [0.05, 0.05, 0.08, 1]),
        mesh("EyeR", "sphere", [0.28, 0.1, 0.72], [0.16, 0.16, 0.05], [0.05, 0.05, 0.08, 1]),
        mesh("Mouth", "box", [0, -0.3, 0.7], [0.3, 0.06, 0.05], [0.8, 0.1, 0.2, 1]),
        mesh("CheekL", "sphere", [-0.45, -0.15, 0.6], [0.2, 0.12, 0.05], [1, 0.55, 0.6, 1]),
        mesh("CheekR", "sphere", [0.45, -0.15, 0.6], [0.2, 0.12, 0.05], [1, 0.55, 0.6, 1])]}
    # At rest the face looks along +z, away from the runners; red light turns it round.
    head = {"name": "Head", "id": "doll_head", "position": [0, 5.0, 0], "children": [
        {"name": "Turn", "children": [
            mesh("Skull", "sphere", [0, 0, 0], [1.5, 1.5, 1.5], [1, 0.86, 0.72, 1]),
            mesh("Hair", "sphere", [0, 0.18, -0.18], [1.56, 1.4, 1.45], [0.12, 0.08, 0.06, 1]),
            mesh("BunL", "sphere", [-0.7, 0.1, -0.2], [0.55, 0.55, 0.55], [0.12, 0.08, 0.06, 1]),
            mesh("BunR", "sphere", [0.7, 0.1, -0.2], [0.55, 0.55, 0.55], [0.12, 0.08, 0.06, 1]),
            face]}]}
    body = {"name": "Body", "children": [
        mesh("Dress", "cone", [0, 2.0, 0], [2.6, 3.4, 2.6], dress),
        mesh("Shirt", "cylinder", [0, 3.9, 0], [1.2, 0.55, 0.9], [1, 0.85, 0.2, 1]),
        mesh("ArmL", "capsule", [-0.85, 3.4, 0], [0.32, 0.7, 0.32], [1, 0.86, 0.72, 1], rot=[0, 0, -12]),
        mesh("ArmR", "capsule", [0.85, 3.4, 0], [0.32, 0.7, 0.32], [1, 0.86, 0.72, 1], rot=[0, 0, 12]),
        mesh("LegL", "cylinder", [-0.35, 0.3, 0], [0.28, 0.3, 0.28], [1, 0.86, 0.72, 1]),
        mesh("LegR", "cylinder", [0.35, 0.3, 0], [0.28, 0.3, 0.28], [1, 0.86, 0.72, 1]),
        head]}
    # The head node the controller turns is Body/Head; the face lives under it.
    return {"name": "Doll", "id": "doll", "position": [0, 0, z], "components": [
        {"type": "Animator", "controller": "anim/Doll.controller.json"},
        {"type": "Doll", "head": "@doll_head", "mAnimator": "@doll"}],
        "children": [body, mesh("Stand", "cylinder", [0, 0.05, 0], [3.2, 0.05, 3.2], [0.5, 0.35, 0.25, 1])]}


def gun(i, x, y, z):
    """A turret looking down the course; its Head is what is seen swinging round to aim."""
    gid = "gun%d" % i
    return {"name": "Gun_%d" % i, "id": gid, "position": [x, y, z], "rotation": [0, 180, 0], "components": [
        {"type": "Gun", "bullet": "@bullet"}], "children": [{"name": "Head", "children": [
            mesh("Turret", "sphere", [0, 0, 0], [1.1, 1.0, 1.1], [0.22, 0.22, 0.27, 1]),
            mesh("Band", "cylinder", [0, 0, 0], [1.16, 0.08, 1.16], [0.95, 0.75, 0.1, 1]),
            mesh("Barrel", "cylinder", [0, 0, 0.75], [0.28, 0.5, 0.28], [0.1, 0.1, 0.12, 1], rot=[90, 0, 0]),
            mesh("Muzzle", "cylinder", [0, 0, 1.22], [0.38, 0.06, 0.38], [1, 0.75, 0.1, 1], rot=[90, 0, 0], lit=False),
            mesh("Light", "sphere", [0, 0.5, 0], [0.26, 0.26, 0.26], [1, 0.15, 0.1, 1], lit=False)]}]}


def gun_post(i, x, y, z):
    h = (y - 0.4) / 2
    return mesh("GunPost_%d" % i, "cylinder", [x, h, z], [0.42, h, 0.42], [0.3, 0.3, 0.35, 1])


def gun_places(per_side, goal):
    """Two rows of turrets either side of the doll, just in front of her, low enough to stay
    under the lamps: wherever a phone shows the doll, it shows the guns."""
    out = []
    for s in (-1, 1):
        for k in range(per_side):
            out.append((s * (2.6 + 1.1 * k), 2.4 if k % 2 == 0 else 3.4, goal + 3.0 + 0.9 * (k % 2)))
    return out


def mine(i):
    return {"name": "Mine_%d" % i, "id": "mine%d" % i, "active": False, "components": [
        {"type": "SphereCollider", "isTrigger": True, "radius": 0.55, "center": [0, 0.3, 0]},
        {"type": "Mine", "mine": "@mine%d_body" % i, "effectExplosion": "@mine%d_fx" % i, "force": 14}],
        "children": [
            {"name": "Body", "id": "mine%d_body" % i, "children": [
                mesh("Case", "cylinder", [0, 0.04, 0], [0.8, 0.06, 0.8], [0.25, 0.25, 0.22, 1]),
                mesh("Cap", "sphere", [0, 0.1, 0], [0.35, 0.16, 0.35], [0.9, 0.1, 0.05, 1], lit=False)]},
            {"name": "Blast", "id": "mine%d_fx" % i, "active": False, "position": [0, 0.5, 0], "components": [
                {"type": "Effect", "kind": "blast", "size": 2.2},
                {"type": "AudioSource", "clip": "sounds/blast.ogg", "playOnAwake": True}]}]}


def saw(i, slide=0, pos=None, oid=None):
    o = {"name": ("Saw_%d" % i) if not slide else ("SlidingSaw_%d" % i), "id": oid or ("saw%d" % i),
         "components": [
             {"type": "BoxCollider", "isTrigger": True, "size": [1.7, 1.0, 0.4], "center": [0, 0.5, 0]},
             {"type": "Animator", "controller": "anim/SawSlide.controller.json" if slide else "anim/Saw.controller.json"},
             {"type": "TrapObject", "audioSource": "@%s_snd" % (oid or ("saw%d" % i))}],
         "children": [
             {"name": "Blade", "position": [0, 0.3, 0], "children": [
                 mesh("Disc", "cylinder", [0, 0, 0], [1.8, 0.03, 1.8], [0.78, 0.8, 0.85, 1], rot=[90, 0, 0]),
                 mesh("Hub", "cylinder", [0, 0, 0], [0.4, 0.06, 0.4], [0.9, 0.15, 0.1, 1], rot=[90, 0, 0]),
                 mesh("ToothA", "box", [0, 0.9, 0], [0.25, 0.25, 0.05], [0.6, 0.6, 0.65, 1], rot=[0, 0, 45]),
                 mesh("ToothB", "box", [0, -0.9, 0], [0.25, 0.25, 0.05], [0.6, 0.6, 0.65, 1], rot=[0, 0, 45]),
                 mesh("ToothC", "box", [0.9, 0, 0], [0.25, 0.25, 0.05], [0.6, 0.6, 0.65, 1], rot=[0, 0, 45]),
                 mesh("ToothD", "box", [-0.9, 0, 0], [0.25, 0.25, 0.05], [0.6, 0.6, 0.65, 1], rot=[0, 0, 45])]},
             mesh("Slot", "box", [0, 0.02, 0], [2.0, 0.04, 0.25], [0.15, 0.15, 0.15, 1]),
             {"name": "Hit", "id": "%s_snd" % (oid or ("saw%d" % i)),
              "components": [{"type": "AudioSource", "clip": "sounds/cry.ogg"}]}]}
    if slide:
        # The clip slides its own node; that node rides on a fixed mount, so the slide
        # is about the mount's place on the course.
        o["name"] = "Slider"
        o["children"] = [c for c in o["children"] if c["name"] != "Slot"]
        o = {"name": "SlidingSaw_%d" % i, "children": [
            mesh("Rail", "box", [0, 0.02, 0], [2 * SLIDE + 2, 0.04, 0.25], [0.15, 0.15, 0.15, 1]), o]}
    if pos:
        o["position"] = pos
    else:
        o["active"] = False
    return o


def level(number, rivals, max_time, num_mine, mines, saws, guns_per_side, traps, goal, green, red):
    course = []
    # Ground, start and goal lines, the walls.
    course.append(box("Ground", [0, -0.5, 35], [40, 1, 90], [0.93, 0.8, 0.55, 1]))
    course.append(box("StartLine", [0, 0.005, 13], [35, 0.01, 0.3], [1, 1, 1, 1], collider=False))
    for k in range(18):
        course.append(box("Goal_%d" % k, [-17 + 2 * k + 1, 0.01, goal], [2, 0.02, 0.5],
                          [0.95, 0.1, 0.15, 1] if k % 2 == 0 else [1, 1, 1, 1], collider=False))
    wall = [0.96, 0.45, 0.6, 1]
    course.append(box("WallL", [-18, 2, 35], [1, 4, 90], wall))
    course.append(box("WallR", [18, 2, 35], [1, 4, 90], wall))
    course.append(box("WallBack", [0, 2, -10], [37, 4, 1], wall))
    course.append(box("WallFar", [0, 3, 72], [37, 6, 1], [0.35, 0.65, 0.85, 1]))
    for k, x in enumerate([-12, -7, 7, 12]):
        course.append(mesh("TreeTrunk_%d" % k, "cylinder", [x, 1.5, 68], [0.6, 1.5, 0.6], [0.45, 0.3, 0.15, 1]))
        course.append(mesh("TreeTop_%d" % k, "cone", [x, 4.5, 68], [3, 4, 3], [0.25, 0.6, 0.25, 1]))
    # Guns on posts by the doll, facing the runners.
    guns = []
    for i, (x, y, z) in enumerate(gun_places(guns_per_side, goal)):
        course.append(gun_post(i, x, y, z))
        guns.append(gun(i, x, y, z))
    course += guns
    course.append(doll(goal + 5))
    objects = [
        {"name": "Directional Light", "rotation": [50, -30, 0], "components": [
            {"type": "Light", "color": [1, 0.95, 0.85, 1], "intensity": 1.05, "ambientColor": [0.6, 0.65, 0.75, 1]}]},
        {"name": "GameController", "id": "glrl", "components": [
            {"type": "AudioSource", "clip": "sounds/song.ogg", "id": "song"},
            {"type": "GreenLightRedLight", "listGun": ["@" + g["id"] for g in guns],
             "listPlayers": ["@player"] + ["@rival%d" % i for i in range(rivals)], "audioSource": "@song",
             "clipWin": "sounds/win.ogg", "clipLose": "sounds/lose.ogg",
             "timeGreenMax": green[1], "timeGreenMin": green[0], "timeRedMax": red[1], "timeRedMin": red[0],
             "numMine": num_mine, "poolMine": ["@mine%d" % i for i in range(mines)],
             "poolSaw": ["@saw%d" % i for i in range(saws)], "maxTime": max_time, "doll": "@doll",
             "greenLight": "@green", "redLight": "@red"}]},
        {"name": "Tick", "id": "tick", "components": [{"type": "AudioSource", "clip": "sounds/tick.ogg", "loop": True}]},
        {"template": "LevelHud", "name": "LevelHud"},
        {"name": "Main Camera", "id": "camera", "position": [0, 9, 0], "rotation": [18, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 60, "backgroundColor": [0.62, 0.82, 0.96, 1]},
            {"type": "CameraControl", "durationChangeMode": 1.0, "confetti": "@confetti",
             "homeMode": {"camPos": [0, 9, 0], "camRotate": [18, 0, 0], "fiewOfView": 60},
             # Low and looking a little down: the runner stands above the stick and the
             # doll below the lamps on every screen shape from 4:3 to 21:9.
             "playingMode": {"isFollow": True, "height": 4.5, "distance": 8, "angle": 15, "fiewOfView": 60},
             "victoryMode": {"isFollow": True, "height": 3, "distance": 6, "angle": 15, "fiewOfView": 60},
             "loseMode": {"isFollow": True, "height": 7, "distance": 9, "angle": 35, "fiewOfView": 60}}],
         "children": [{"name": "Confetti", "id": "confetti", "active": False, "position": [0, 1.5, 6],
                       "components": [{"type": "Effect", "kind": "confetti", "size": 1.5, "loop": True,
                                       "duration": 1.5}]}]},
        {"name": "Course", "children": course},
        {"name": "Bullet", "id": "bullet", "active": False, "components": [
            {"type": "Bullet", "speed": 30, "renderObject": "@bullet_model", "speedRotate": 720, "timeLife": 2,
             "isFollow": True, "flySound": "@bullet"},
            {"type": "AudioSource", "clip": "sounds/shot.ogg", "volume": 0.7}],
         "children": [{"name": "Model", "id": "bullet_model", "children": [
             mesh("Slug", "capsule", [0, 0, 0], [0.32, 0.28, 0.32], [1, 0.85, 0.1, 1], rot=[90, 0, 0], lit=False),
             mesh("Trail", "cone", [0, 0, -0.85], [0.3, 1.1, 0.3], [1, 0.45, 0.05, 0.6], rot=[-90, 0, 0], lit=False)]}]},
        {"name": "Mines", "position": [0, 0, 0], "children": [mine(i) for i in range(mines)]},
        {"name": "Saws", "position": [0, 0, 0], "children": [saw(i) for i in range(saws)]},
        {"template": "Runner", "id": "player", "name": "Player", "position": [0, 0, 12.5],
         "set": {"": {"Player": {"joystick": "@joystick", "posGoal": goal}}}},
    ]
    for i in range(rivals):
        objects.append({"template": "Rival", "id": "rival%d" % i, "name": "Rival_%d" % i,
                        "position": [0, 0, 15], "set": {"": {"PlayerAI": {"posGoal": goal}}}})
    for k, (x, z, slide) in enumerate(traps):
        objects.append(saw(100 + k, slide=slide, pos=[x, -0.054, z], oid="trap%d" % k))
    objects.append(hud(number))
    # The two runner levels of a round wear different themes.
    return courses.themed(scene.scene("Runner level %d: green light, red light." % number, __file__, objects),
                          offset={2: 0, 5: 2}.get(number, 0))


write("templates/RunnerBody.json", runner_body())
write("templates/Runner.json", runner_template(False))
write("templates/Rival.json", runner_template(True))
write("anim/Runner.controller.json", runner_controller())
write("anim/Doll.controller.json", doll_controller())
write("anim/Saw.controller.json", saw_controller(0))
write("anim/SawSlide.controller.json", saw_controller(SLIDE))
write("scenes/Level_2.json", level(2, rivals=12, max_time=60, num_mine=4, mines=50, saws=6, guns_per_side=4,
                                   traps=[], goal=57, green=(4.5, 7), red=(2, 4)))
write("scenes/Level_5.json", level(5, rivals=20, max_time=75, num_mine=8, mines=50, saws=10, guns_per_side=5,
                                   traps=[(0, 30, True), (-6, 42, True), (6, 50, True)], goal=62, green=(4.5, 6.5), red=(2, 4)))
