"""The finish of the heist rooms: boards, carpet, wallpaper and trim; props that set the
scene (paintings, plants, lamps, shelves, a safe); alarm emitters that look like devices.

Everything added here is looks only: no collider, no component but a renderer, so a
variant plays exactly as it did bare. Props stand against the walls, clear of what the
variant places, and never in front of the play.

    room = dressing.finish_room(by_name(base, "Room"))
    light = dressing.room_light(by_name(base, "Directional Light"))
    dressing.dress_variant(env, seed=k)      # after the variant's children are placed
    fence = dressing.alarm_device(radar(...))
    corridor = dressing.finish_corridor(corridor(...))
"""
import random

from levelgen.scene import mesh, rgba

# The room's inner faces: the side walls' and the back wall's, as the kit places them.
ROOM_X = 6.3
ROOM_BACK = 17.8
ROOM_FRONT = -5.0
WALL_H = 5.0

BOARDS = {"color": [0.86, 0.6, 0.36, 1], "pattern": "wood", "patternColor": [0.66, 0.42, 0.24, 1],
          "patternScale": 0.32, "edgeShade": 1.1}
RUG = {"color": [0.78, 0.16, 0.22, 1], "pattern": "carpet", "patternColor": [0.98, 0.78, 0.3, 1],
       "patternScale": 0.55}
WALLPAPER = {"color": [0.66, 0.74, 0.96, 1], "pattern": "stripes", "patternColor": [0.6, 0.68, 0.92, 1],
             "patternScale": 0.5, "edgeShade": 1.0}
PANELLING = {"color": [0.42, 0.5, 0.78, 1], "pattern": "wood", "patternColor": [0.38, 0.45, 0.72, 1],
             "patternScale": 0.4, "edgeShade": 0.25}
TRIM = [0.97, 0.96, 0.92, 1]
MARBLE = {"color": [0.93, 0.93, 0.97, 1], "pattern": "noise", "patternColor": [0.8, 0.8, 0.88, 1],
          "patternScale": 0.18}
TABLE_WOOD = {"color": [0.62, 0.38, 0.22, 1], "pattern": "wood", "patternColor": [0.5, 0.3, 0.17, 1],
              "patternScale": 0.25}


def part(name, shape, pos, scale, material, rot=None, shadows=True):
    """A mesh with a full material (pattern, edge shade), or a plain colour."""
    if isinstance(material, dict):
        o = mesh(name, shape, pos, scale, material["color"], rot=rot, shadows=shadows)
        o["components"][0]["material"] = dict(material, lit=material.get("lit", True))
        return o
    return mesh(name, shape, pos, scale, rgba(material), rot=rot, shadows=shadows)


def glow(name, shape, pos, scale, colour, rot=None):
    """A part that shines in its own colour (lamp shades, lenses, LEDs)."""
    return mesh(name, shape, pos, scale, rgba(colour), rot=rot, lit=False, shadows=False)


def _renderer(o):
    for c in o.get("components", []):
        if c["type"] == "MeshRenderer":
            return c
    return None


def _restyle(o, material):
    r = _renderer(o)
    if r is not None:
        r.pop("color", None)
        r["material"] = dict(material, lit=True)


def _drop_renderer(o):
    o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]


# ---------------------------------------------------------------- the room

def room_light(light):
    """The kit's light, with the contact shading that seats furniture on the boards."""
    for c in light["components"]:
        if c["type"] == "Light":
            c["groundShade"] = 0.7
            c["groundHeight"] = 0
    return light


def _walls():
    """Boards, papered walls with panelling below a rail, skirting and a cornice, fitted
    to the inner faces so the corners shade where they meet."""
    depth = ROOM_BACK - ROOM_FRONT
    mid_z = (ROOM_BACK + ROOM_FRONT) / 2
    out = [part("Boards", "plane", [0, 0, mid_z], [2 * ROOM_X, 1, depth], BOARDS)]
    faces = [("Back", [0, WALL_H / 2, ROOM_BACK + 0.2], [2 * ROOM_X, WALL_H, 0.4], [0, 0, -1]),
             ("Left", [-ROOM_X - 0.2, WALL_H / 2, mid_z], [0.4, WALL_H, depth], [1, 0, 0]),
             ("Right", [ROOM_X + 0.2, WALL_H / 2, mid_z], [0.4, WALL_H, depth], [-1, 0, 0])]
    for name, pos, scale, inward in faces:
        out.append(part("Paper" + name, "box", pos, scale, WALLPAPER))

        def along(h, height, thick, material, label):
            # A strip on the face at height h, standing `thick` out of it.
            p = [pos[0] + inward[0] * (0.2 + thick / 2), h, pos[2] + inward[2] * (0.2 + thick / 2)]
            s = [scale[0] if inward[0] == 0 else thick, height, scale[2] if inward[2] == 0 else thick]
            out.append(part(label + name, "box", p, s, material, shadows=False))
        along(0.6, 1.2, 0.03, PANELLING, "Panel")
        along(1.22, 0.08, 0.07, TRIM, "Rail")
        along(0.09, 0.18, 0.06, TRIM, "Skirting")
        along(WALL_H - 0.12, 0.24, 0.1, TRIM, "Cornice")
    return out


def finish_room(room):
    """The kit's room finished: its walls and floor keep their colliders and lose their
    plain faces to the fitted finish; the furniture gets wood and marble."""
    for o in room["children"]:
        name = o["name"]
        if name in ("Floor", "BackWall", "LeftWall", "RightWall"):
            _drop_renderer(o)
        elif name == "Carpet":
            _restyle(o, RUG)
        elif name.startswith("Pedestal"):
            for c in o["children"]:
                _restyle(c, MARBLE)
        elif name in ("Table", "Chair"):
            for c in o["children"]:
                _restyle(c, TABLE_WOOD)
        elif name == "Painting":
            _restyle(o, {"color": [0.95, 0.72, 0.22, 1], "edgeShade": 0.08})
    room["children"] += _walls() + _back_wall_pieces()
    return room


def _back_wall_pieces():
    """What always hangs on the back wall beside the kit's painting: two sconces."""
    out = []
    for x in (-2.6, 2.6):
        out += [part("SconcePlate", "box", [x, 2.9, ROOM_BACK - 0.03], [0.22, 0.34, 0.05], [0.85, 0.7, 0.3]),
                glow("SconceShade", "cone", [x, 3.15, ROOM_BACK - 0.18], [0.34, 0.3, 0.34], [1, 0.9, 0.6])]
    return out


# ---------------------------------------------------------------- props

def painting(name, pos, facing, look):
    """A framed picture on a side wall (`facing` +1: hung on the left wall, facing right)."""
    frame_colour, sky, sun, ground = look
    x = pos[0]
    def on_wall(dx, p, s, colour, shape="box", lit=True):
        o = (part if lit else glow)(name + p, shape, [x + facing * dx, pos[1] + s[3], pos[2] + s[4]],
                                    [s[0], s[1], s[2]], colour, rot=[0, 90, 0])
        return o
    return [
        on_wall(0.04, "Frame", (1.9, 1.3, 0.08, 0, 0), frame_colour),
        on_wall(0.085, "Sky", (1.64, 1.04, 0.02, 0, 0), sky, lit=False),
        on_wall(0.1, "Sun", (0.34, 0.34, 0.02, 0.22, 0.42), sun, "sphere", lit=False),
        on_wall(0.11, "Land", (1.64, 0.42, 0.02, -0.31, 0), ground, lit=False),
    ]


PAINTINGS = [
    ([0.95, 0.72, 0.22], [0.55, 0.8, 1], [1, 0.85, 0.25], [0.35, 0.72, 0.35]),
    ([0.35, 0.22, 0.14], [1, 0.6, 0.45], [1, 0.95, 0.6], [0.5, 0.32, 0.6]),
    ([0.9, 0.9, 0.92], [0.2, 0.3, 0.6], [0.95, 0.95, 0.85], [0.15, 0.45, 0.55]),
]


def plant(name, pos, rnd):
    leaf = [0.2 + 0.1 * rnd.random(), 0.62 + 0.1 * rnd.random(), 0.3]
    parts = [part(name + "Pot", "cylinder", [pos[0], 0.3, pos[2]], [0.6, 0.3, 0.6], [0.85, 0.45, 0.28]),
             part(name + "Rim", "cylinder", [pos[0], 0.62, pos[2]], [0.68, 0.04, 0.68], [0.75, 0.38, 0.22]),
             part(name + "Soil", "cylinder", [pos[0], 0.63, pos[2]], [0.56, 0.02, 0.56], [0.3, 0.2, 0.12])]
    for i, (dx, y, dz, s) in enumerate([(0, 1.25, 0, 0.8), (-0.22, 1.0, 0.1, 0.55), (0.2, 1.05, -0.12, 0.6),
                                        (0.05, 1.65, 0.05, 0.5)]):
        parts.append(part(name + "Leaves%d" % i, "sphere", [pos[0] + dx, y, pos[2] + dz], [s, s * 1.1, s], leaf))
    return parts


def floor_lamp(name, pos):
    return [part(name + "Foot", "cylinder", [pos[0], 0.03, pos[2]], [0.45, 0.03, 0.45], [0.2, 0.2, 0.24]),
            part(name + "Pole", "cylinder", [pos[0], 0.9, pos[2]], [0.06, 0.88, 0.06], [0.85, 0.7, 0.3]),
            glow(name + "Shade", "cone", [pos[0], 1.95, pos[2]], [0.7, 0.5, 0.7], [1, 0.92, 0.66]),
            glow(name + "Bulb", "sphere", [pos[0], 1.72, pos[2]], [0.2, 0.2, 0.2], [1, 1, 0.85])]


def safe(name, pos, facing):
    """A squat steel safe with a dial and a handle on its door, the door to the room."""
    x, z = pos[0], pos[2]
    fx, fz = facing
    def front(d, p, s, colour, shape="box", rot=None, lit=True):
        return (part if lit else glow)(name + p, shape, [x + fx * d, s[3], z + fz * d], s[:3], colour, rot=rot)
    yaw = 90 if fx else 0
    return [
        part(name + "Body", "box", [x, 0.55, z], [1.0, 1.1, 0.9] if fz else [0.9, 1.1, 1.0],
             {"color": [0.3, 0.36, 0.38, 1], "edgeShade": 0.12}),
        front(0.46, "Door", [0.8, 0.86, 0.04, 0.57] if fz else [0.04, 0.86, 0.8, 0.57], [0.38, 0.44, 0.47]),
        front(0.5, "Dial", [0.26, 0.03, 0.26, 0.68], [0.85, 0.8, 0.7], "cylinder", rot=[90, yaw, 0]),
        front(0.52, "Knob", [0.08, 0.03, 0.08, 0.68], [0.2, 0.2, 0.2], "cylinder", rot=[90, yaw, 0]),
        front(0.5, "Handle", [0.06, 0.3, 0.06, 0.38], [0.85, 0.8, 0.7], "cylinder"),
        front(0.49, "Light", [0.06, 0.06, 0.02, 0.95], [0.2, 1, 0.35], lit=False),
    ]


def shelf(name, pos, facing, rnd):
    """A bookcase against a side wall, books in saturated colours."""
    x, z = pos[0], pos[2]
    out = [part(name + "Case", "box", [x, 1.1, z], [0.5, 2.2, 1.6], TABLE_WOOD)]
    colours = [[0.9, 0.25, 0.25], [0.2, 0.5, 0.9], [0.95, 0.75, 0.2], [0.3, 0.7, 0.4], [0.6, 0.35, 0.75]]
    for row, y in enumerate([0.45, 1.15, 1.85]):
        out.append(part(name + "Board%d" % row, "box", [x + facing * 0.02, y - 0.3, z], [0.5, 0.05, 1.5],
                        [0.5, 0.3, 0.17], shadows=False))
        zz = z - 0.65
        k = 0
        while zz < z + 0.6:
            w = 0.1 + 0.08 * rnd.random()
            h = 0.4 + 0.15 * rnd.random()
            out.append(part(name + "Book%d_%d" % (row, k), "box", [x + facing * 0.08, y - 0.28 + h / 2, zz + w / 2],
                            [0.36, h, w], colours[rnd.randrange(len(colours))], shadows=False))
            zz += w + 0.02
            k += 1
    return out


# Spots along the walls: (kind, x, z). Props at a spot are skipped when the variant
# places anything within CLEAR of it.
SPOTS = [
    ("plant", -5.7, 16.9), ("plant", 5.7, 16.9), ("safe", 4.4, 17.25), ("lamp", -4.3, 17.2),
    ("painting", -ROOM_X, 12.0), ("painting", ROOM_X, 12.0), ("painting", -ROOM_X, 6.5), ("painting", ROOM_X, 6.5),
    ("shelf", -5.95, 9.2), ("plant", 5.7, 9.3), ("lamp", 5.8, 3.0), ("plant", -5.7, 3.2),
]
CLEAR = 1.3


def _occupied(env):
    """Where the variant's own pieces stand, in the room's xz plane."""
    out = []
    for c in env.get("children", []):
        p = c.get("position")
        if p:
            out.append((p[0], p[2]))
    return out


def dress_variant(env, seed=0):
    """Adds the props of one variant to its environment object, a few per variant so the
    rounds feel furnished differently; none closer than CLEAR to what the variant holds."""
    rnd = random.Random(1000 + seed)
    taken = _occupied(env)
    props = []
    spots = list(SPOTS)
    rnd.shuffle(spots)
    for n, (kind, x, z) in enumerate(spots[:8]):
        if any((x - a) ** 2 + (z - b) ** 2 < CLEAR ** 2 for a, b in taken if kind != "painting"):
            continue
        name = "Prop%d" % n
        facing = 1 if x < 0 else -1
        if kind == "plant":
            props += plant(name, [x, 0, z], rnd)
        elif kind == "lamp":
            props += floor_lamp(name, [x, 0, z])
        elif kind == "safe":
            props += safe(name, [x, 0, z], (0, -1))
        elif kind == "shelf":
            props += shelf(name, [x, 0, z], facing, rnd)
        elif kind == "painting":
            props += painting(name, [x, 2.7, z], facing, PAINTINGS[rnd.randrange(len(PAINTINGS))])
    env["children"].append({"name": "Dressing", "children": props})
    return env


# ---------------------------------------------------------------- devices

def alarm_device(fence):
    """An alarm fence whose emitters read as devices: a graphite housing on a foot, a
    striped warning cap, a red lens where each beam leaves and a status light."""
    kids = fence["children"]
    rays = [c["position"][1] for c in kids if c["name"].startswith("Ray")]
    extra = []
    for c in kids:
        if not c["name"].startswith("Emitter"):
            continue
        side = c["name"][len("Emitter"):]
        x, y, _ = c["position"]
        h = c["scale"][1]
        inward = -1 if x > 0 else 1
        r = _renderer(c)
        r.pop("color", None)
        r["material"] = {"color": [0.22, 0.23, 0.28, 1], "edgeShade": 0.05, "lit": True}
        top = y + h / 2
        bottom = y - h / 2
        extra += [
            part("Cap" + side, "box", [x, top + 0.07, 0], [0.3, 0.14, 0.3],
                 {"color": [0.98, 0.8, 0.1, 1], "pattern": "stripes", "patternColor": [0.1, 0.1, 0.12, 1],
                  "patternScale": 0.12}),
            part("Foot" + side, "box", [x, bottom - 0.03, 0], [0.34, 0.06, 0.34], [0.15, 0.15, 0.18]),
            glow("Status" + side, "sphere", [x, top - 0.12, -0.12], [0.07, 0.07, 0.07], [1, 0.25, 0.2]),
        ]
        for i, ry in enumerate(rays):
            extra += [part("Bezel%s%d" % (side, i), "cylinder", [x + inward * 0.11, ry, 0], [0.16, 0.02, 0.16],
                           [0.1, 0.1, 0.12], rot=[0, 0, 90]),
                      glow("Lens%s%d" % (side, i), "sphere", [x + inward * 0.12, ry, 0], [0.1, 0.1, 0.1],
                           [1, 0.2, 0.22])]
    fence["children"] = kids + extra
    return fence


# ---------------------------------------------------------------- the run corridor

TILES = {"color": [0.94, 0.92, 0.86, 1], "pattern": "tiles", "patternColor": [0.8, 0.76, 0.7, 1],
         "patternScale": 0.9}
RUNNER = {"color": [0.95, 0.66, 0.25, 1], "pattern": "carpet", "patternColor": [0.75, 0.25, 0.2, 1],
          "patternScale": 0.4}
BRICK = {"color": [0.95, 0.74, 0.6, 1], "pattern": "bricks", "patternColor": [0.99, 0.95, 0.9, 1],
         "patternScale": 0.6, "edgeShade": 0.9}


def finish_corridor(corridor):
    """The run level's corridor in tiles, a runner down the lane and brick walls with lamps."""
    length = 0
    for o in corridor["children"]:
        n = o["name"]
        if n.startswith("Floor"):
            _restyle(o, TILES)
        elif n.startswith("Lane"):
            _restyle(o, RUNNER)
        elif n in ("LeftWall", "RightWall"):
            _restyle(o, BRICK)
            length = o["scale"][2]
            z0 = o["position"][2] - length / 2
    lamps = []
    if length:
        z = z0 + 6
        k = 0
        while z < z0 + length - 4:
            for x in (-4.48, 4.48):
                lamps += [part("LampPlate%d" % k, "box", [x, 3.2, z], [0.05, 0.4, 0.26], [0.85, 0.7, 0.3]),
                          glow("LampGlow%d" % k, "sphere", [x - 0.1 * (1 if x > 0 else -1), 3.3, z], [0.26, 0.3, 0.26],
                               [1, 0.92, 0.65])]
                k += 1
            z += 8
    corridor["children"] += lamps
    return corridor
