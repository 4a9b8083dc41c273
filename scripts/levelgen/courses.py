"""The runner courses' themes: what a course wears in a round (ground, fences, stands,
flags, scenery, sky and sun), chosen by the round through the scene's RoundTheme.

The course keeps its colliders (ground and walls) bare of looks; every theme dresses it
with renderers only, so a course plays the same in every theme.

    scene = courses.themed(scene, goal=57, offset=0)   # the runner level's scene
"""
import random

from levelgen.scene import mesh, rgba

HALF = 17.5        # the course's inner half width (the side walls' faces)
BACK, FAR = -9.5, 71.5


def part(name, shape, pos, scale, colour, rot=None, shadows=True, lit=True):
    if isinstance(colour, dict):
        o = mesh(name, shape, pos, scale, colour["color"], rot=rot, shadows=shadows, lit=lit)
        o["components"][0]["material"] = dict(colour, lit=lit)
        return o
    return mesh(name, shape, pos, scale, rgba(colour), rot=rot, shadows=shadows, lit=lit)


def ground(material, outside):
    """The course's floor in the theme's finish, and the land round it."""
    return [part("Track", "plane", [0, 0, (BACK + FAR) / 2], [2 * HALF, 1, FAR - BACK], material),
            part("Land", "plane", [0, -0.03, 40], [160, 1, 200], outside, shadows=False)]


def side_fence(kind, colour, accent):
    """Both sides' fences; only their far stretch is ever in view, so they start at z 24."""
    out = []
    for s, x in (("L", -HALF - 0.1), ("R", HALF + 0.1)):
        if kind == "hedge":
            out.append(part("Hedge" + s, "box", [x, 0.7, 47], [1.0, 1.4, 50],
                            {"color": rgba(colour), "pattern": "noise", "patternColor": rgba(accent),
                             "patternScale": 0.6, "edgeShade": 0.5}))
            continue
        out.append(part("Rail" + s, "box", [x, 1.0, 47], [0.12, 0.12, 50], colour, shadows=False))
        out.append(part("RailLow" + s, "box", [x, 0.45, 47], [0.12, 0.12, 50], colour, shadows=False))
        z = 23.0
        k = 0
        while z <= 71:
            if kind == "picket":
                out.append(part("Picket%s%d" % (s, k), "box", [x, 0.6, z], [0.1, 1.2, 0.22], colour, shadows=False))
                out.append(part("PicketTip%s%d" % (s, k), "cone", [x, 1.28, z], [0.22, 0.18, 0.22], colour,
                                shadows=False))
            else:
                out.append(part("Post%s%d" % (s, k), "cylinder", [x, 0.65, z], [0.16, 0.65, 0.16], accent,
                                shadows=False))
            z += 2.0 if kind == "picket" else 4.0
            k += 1
    return out


def flags(colours, z0=26, z1=70, step=8, height=3.6):
    """Poles with pennants along both sides, and a string of bunting over the far end."""
    out = []
    k = 0
    for x in (-HALF - 1.2, HALF + 1.2):
        z = z0
        while z <= z1:
            c = colours[k % len(colours)]
            out.append(part("FlagPole%d" % k, "cylinder", [x, height / 2, z], [0.1, height / 2, 0.1],
                            [0.92, 0.92, 0.95], shadows=False))
            out.append(part("Flag%d" % k, "box", [x - 0.45 * (1 if x > 0 else -1), height - 0.35, z],
                            [0.9, 0.55, 0.03], c, rot=[0, 90, 0], shadows=False))
            z += step
            k += 1
    n = 18
    for i in range(n):
        x = -HALF + (2 * HALF) * (i + 0.5) / n
        sag = 1.2 * (1 - (2 * (i + 0.5) / n - 1) ** 2)
        out.append(part("Bunting%d" % i, "cone", [x, 7.8 - sag, FAR - 0.6], [0.7, 0.8, 0.06],
                        colours[i % len(colours)], rot=[180, 0, 0], shadows=False, lit=False))
    for s, x in (("L", -HALF - 0.4), ("R", HALF + 0.4)):
        out.append(part("BuntingMast" + s, "cylinder", [x, 4.2, FAR - 0.6], [0.16, 4.2, 0.16], [0.92, 0.92, 0.95],
                        shadows=False))
    return out


def stands(rnd, shirts, seat, z0=38, z1=70, far=True):
    """Tiered stands outside both fences and behind the far end, a crowd on them."""
    out = []
    tiers = 3
    blocks = [("L", -HALF - 4.5, (z0 + z1) / 2, [6, 0, z1 - z0], 1), ("R", HALF + 4.5, (z0 + z1) / 2, [6, 0, z1 - z0], -1)]
    for name, x, z, size, facing in blocks:
        for t in range(tiers):
            h = 0.7 * (t + 1)
            out.append(part("Stand%s%d" % (name, t), "box", [x - facing * (t * 1.6 - 1.6), h / 2, z],
                            [1.6, h, size[2]], {"color": rgba(seat), "edgeShade": 0.25}))
            zz = z0 + 1.2 + rnd.random()
            k = 0
            while zz < z1 - 0.8:
                px = x - facing * (t * 1.6 - 1.6)
                c = shirts[rnd.randrange(len(shirts))]
                out.append(part("Fan%s%d_%d" % (name, t, k), "capsule", [px, h + 0.45, zz], [0.5, 0.3, 0.4], c,
                                shadows=False))
                out.append(part("FanHead%s%d_%d" % (name, t, k), "sphere", [px, h + 0.98, zz], [0.34, 0.34, 0.34],
                                [0.96, 0.8, 0.64], shadows=False))
                zz += 1.3 + 0.9 * rnd.random()
                k += 1
    if far:
        for t in range(4):
            h = 1.0 + 1.1 * t
            out.append(part("StandFar%d" % t, "box", [0, h / 2, FAR + 1.5 + t * 1.6], [2 * HALF + 6, h, 1.6],
                            {"color": rgba(seat), "edgeShade": 0.25}))
            x = -HALF - 2 + rnd.random()
            k = 0
            while x < HALF + 2:
                c = shirts[rnd.randrange(len(shirts))]
                out.append(part("FanFar%d_%d" % (t, k), "capsule", [x, h + 0.45, FAR + 1.5 + t * 1.6],
                                [0.5, 0.3, 0.4], c, shadows=False))
                out.append(part("FanFarHead%d_%d" % (t, k), "sphere", [x, h + 0.98, FAR + 1.5 + t * 1.6],
                                [0.34, 0.34, 0.34], [0.96, 0.8, 0.64], shadows=False))
                x += 1.4 + rnd.random()
                k += 1
    return out


def horizon(rnd, hills=None, city=None):
    """What fills a tall phone's sky above the far end: clouds, and distant hills or a
    skyline (never casting shadows, faded a little by the distance)."""
    out = []
    for k in range(7):
        x = -70 + k * 23 + 8 * rnd.random()
        y = 20 + 12 * rnd.random()
        z = 150 + 30 * rnd.random()
        s = 7 + 5 * rnd.random()
        for j, (dx, dy, f) in enumerate([(0, 0, 1.0), (s * 0.55, -s * 0.12, 0.7), (-s * 0.6, -s * 0.15, 0.65)]):
            out.append(part("Cloud%d_%d" % (k, j), "sphere", [x + dx, y + dy, z], [2 * s * f, s * f * 0.8, s * f],
                            [1, 1, 1], shadows=False, lit=False))
    if hills:
        for k in range(6):
            x = -90 + k * 36 + 10 * rnd.random()
            w = 40 + 20 * rnd.random()
            out.append(part("Hill%d" % k, "sphere", [x, 0, 140 + 20 * rnd.random()], [w, 14 + 10 * rnd.random(), 30],
                            hills, shadows=False))
    if city:
        x = -60.0
        k = 0
        while x < 60:
            w = 6 + 6 * rnd.random()
            h = 10 + 22 * rnd.random()
            out.append(part("Tower%d" % k, "box", [x, h / 2, 130 + 10 * rnd.random()], [w, h, 8],
                            city[k % len(city)], shadows=False))
            x += w + 2 + 3 * rnd.random()
            k += 1
    return out


def tree(name, x, z, leaf, trunk=(0.5, 0.33, 0.18), size=1.0, snow=False):
    out = [part(name + "Trunk", "cylinder", [x, 1.2 * size, z], [0.5 * size, 1.2 * size, 0.5 * size], list(trunk)),
           part(name + "Low", "cone", [x, 3.2 * size, z], [3.2 * size, 2.8 * size, 3.2 * size], leaf),
           part(name + "High", "cone", [x, 4.9 * size, z], [2.3 * size, 2.4 * size, 2.3 * size], leaf)]
    if snow:
        out.append(part(name + "Snow", "cone", [x, 5.7 * size, z], [1.2 * size, 0.9 * size, 1.2 * size],
                        [0.97, 0.98, 1.0]))
    return out


def round_tree(name, x, z, leaf, size=1.0):
    return [part(name + "Trunk", "cylinder", [x, 1.3 * size, z], [0.5 * size, 1.3 * size, 0.5 * size], [0.5, 0.33, 0.18]),
            part(name + "Crown", "sphere", [x, 3.6 * size, z], [3.4 * size, 3.0 * size, 3.4 * size], leaf),
            part(name + "Crown2", "sphere", [x + 0.9 * size, 3.1 * size, z - 0.5], [2.2 * size, 2.0 * size, 2.2 * size],
                 leaf)]


def palm(name, x, z, lean):
    out = []
    for i in range(5):
        out.append(part(name + "Trunk%d" % i, "cylinder", [x + lean * i * 0.25, 0.6 + i * 1.1, z],
                        [0.5 - 0.04 * i, 0.6, 0.5 - 0.04 * i], [0.62, 0.45, 0.28], rot=[0, 0, -lean * 6]))
    top = [x + lean * 1.2, 5.8, z]
    for i, yaw in enumerate([0, 72, 144, 216, 288]):
        out.append(part(name + "Frond%d" % i, "box", top, [0.7, 0.08, 3.2], [0.2, 0.68, 0.3],
                        rot=[18, yaw, 0], shadows=False))
    out.append(part(name + "Nuts", "sphere", [top[0], top[1] - 0.2, top[2]], [0.6, 0.5, 0.6], [0.45, 0.3, 0.15]))
    return out


def umbrella(name, x, z, colour):
    return [part(name + "Pole", "cylinder", [x, 1.2, z], [0.08, 1.2, 0.08], [0.95, 0.95, 0.95], shadows=False),
            part(name + "Top", "cone", [x, 2.55, z], [2.6, 0.7, 2.6],
                 {"color": rgba(colour), "pattern": "stripes", "patternColor": [1, 1, 1, 1], "patternScale": 0.7})]


def snowman(name, x, z):
    white = [0.97, 0.98, 1.0]
    return [part(name + "Base", "sphere", [x, 0.6, z], [1.3, 1.2, 1.3], white),
            part(name + "Body", "sphere", [x, 1.55, z], [0.95, 0.9, 0.95], white),
            part(name + "Head", "sphere", [x, 2.25, z], [0.62, 0.62, 0.62], white),
            part(name + "Nose", "cone", [x, 2.25, z - 0.4], [0.12, 0.35, 0.12], [1, 0.5, 0.1], rot=[-90, 0, 0]),
            part(name + "Hat", "cylinder", [x, 2.65, z], [0.45, 0.2, 0.45], [0.15, 0.15, 0.2]),
            part(name + "Scarf", "cylinder", [x, 1.95, z], [0.7, 0.08, 0.7], [0.9, 0.15, 0.2])]


SHIRTS = [[0.95, 0.3, 0.3], [0.2, 0.55, 0.95], [1, 0.8, 0.2], [0.35, 0.78, 0.45], [0.7, 0.4, 0.9],
          [1, 0.55, 0.2], [0.95, 0.95, 0.95]]
FLAGS = [[0.95, 0.2, 0.25], [1, 0.8, 0.15], [0.2, 0.6, 0.95], [0.3, 0.8, 0.4], [0.75, 0.4, 0.95]]


def schoolyard(rnd):
    """The first course: warm sand, pink walls, a few pines, a blue sky."""
    sand = {"color": [0.93, 0.8, 0.55, 1], "pattern": "noise", "patternColor": [0.88, 0.72, 0.48, 1],
            "patternScale": 2.5}
    out = ground(sand, [0.86, 0.74, 0.5])
    wall = {"color": [0.96, 0.45, 0.6, 1], "pattern": "bricks", "patternColor": [0.99, 0.72, 0.8, 1],
            "patternScale": 1.2, "edgeShade": 0.8}
    for s, x in (("L", -18), ("R", 18)):
        out.append(part("Wall" + s, "box", [x, 2, 35], [1, 4, 90], wall))
    out.append(part("WallBackFace", "box", [0, 2, -10], [37, 4, 1], wall))
    out.append(part("FarWall", "box", [0, 3, 72], [37, 6, 1],
                    {"color": [0.35, 0.65, 0.85, 1], "pattern": "bricks", "patternColor": [0.55, 0.8, 0.95, 1],
                     "patternScale": 1.2, "edgeShade": 0.8}))
    for k, x in enumerate([-12, -7, 7, 12]):
        out += tree("Pine%d" % k, x, 68, [0.25, 0.6, 0.25], size=0.9)
    out += flags(FLAGS, z0=30, z1=66, step=12, height=5.2)
    out += horizon(rnd, hills=[0.5, 0.74, 0.45])
    return out


def park(rnd):
    # Light and yellow enough that green suits stand out on it.
    grass = {"color": [0.66, 0.86, 0.42, 1], "pattern": "grass", "patternColor": [0.58, 0.8, 0.36, 1],
             "patternScale": 6}
    out = ground(grass, [0.56, 0.78, 0.36])
    out += side_fence("picket", [0.98, 0.98, 0.96], [0.98, 0.98, 0.96])
    out += horizon(rnd, hills=[0.45, 0.72, 0.42])
    out.append(part("HedgeFar", "box", [0, 1.0, FAR + 0.2], [2 * HALF + 2, 2.0, 1.6],
                    {"color": [0.22, 0.55, 0.26, 1], "pattern": "noise", "patternColor": [0.3, 0.65, 0.3, 1],
                     "patternScale": 0.7, "edgeShade": 0.5}))
    for k, x in enumerate([-14, -8, -2.5, 3, 9, 15]):
        out += round_tree("Oak%d" % k, x, FAR + 4 + rnd.random() * 2, [0.3 + 0.1 * rnd.random(), 0.66, 0.3],
                          size=1.1 + 0.3 * rnd.random())
    for k, z in enumerate([34, 48, 62]):
        for s, x in (("L", -HALF - 3), ("R", HALF + 3)):
            out += round_tree("Tree%s%d" % (s, k), x, z, [0.35, 0.7, 0.3], size=1.0)
    out += flags(FLAGS, z0=28, z1=68, step=10)
    return out


def stadium(rnd):
    track = {"color": [0.86, 0.36, 0.26, 1], "pattern": "noise", "patternColor": [0.78, 0.3, 0.22, 1],
             "patternScale": 0.8}
    out = ground(track, [0.4, 0.72, 0.38])
    for k in range(1, 8):
        out.append(part("LaneLine%d" % k, "plane", [-HALF + 2 * HALF * k / 8, 0.004, 31], [0.14, 1, 81],
                        [0.97, 0.96, 0.94], shadows=False))
    out += side_fence("rail", [0.95, 0.95, 0.98], [0.3, 0.35, 0.5])
    out += stands(rnd, SHIRTS, [0.3, 0.42, 0.7])
    out += flags(FLAGS, z0=26, z1=34, step=8, height=4.5)
    out += horizon(rnd, city=[[0.75, 0.8, 0.92], [0.85, 0.82, 0.9], [0.7, 0.76, 0.86]])
    return out


def beach(rnd):
    sand = {"color": [0.98, 0.88, 0.66, 1], "pattern": "noise", "patternColor": [0.95, 0.8, 0.58, 1],
            "patternScale": 1.6}
    out = ground(sand, [0.97, 0.86, 0.64])
    out += side_fence("rail", [0.62, 0.45, 0.28], [0.55, 0.4, 0.25])
    out += horizon(rnd)
    out.append(part("Sea", "plane", [0, 0.02, FAR + 30], [260, 1, 56],
                    {"color": [0.2, 0.62, 0.85, 1], "pattern": "grass", "patternColor": [0.3, 0.72, 0.9, 1],
                     "patternScale": 3}, shadows=False))
    out.append(part("Surf", "box", [0, 0.05, FAR + 2.2], [260, 0.1, 0.9], [0.97, 0.98, 1.0], shadows=False))
    for k, (x, z, lean) in enumerate([(-13, FAR - 2, 1), (-6, FAR - 1, -1), (8, FAR - 2.5, 1), (14, FAR - 1, -1),
                                      (-HALF - 3, 44, 1), (HALF + 3, 50, -1)]):
        out += palm("Palm%d" % k, x, z, lean)
    for k, (x, z) in enumerate([(-HALF - 3, 32), (HALF + 3.5, 36), (-HALF - 4, 58), (HALF + 4, 64)]):
        out += umbrella("Umbrella%d" % k, x, z, FLAGS[k % len(FLAGS)])
    out += flags(FLAGS, z0=28, z1=68, step=10)
    return out


def snow(rnd):
    snowfield = {"color": [0.9, 0.94, 1.0, 1], "pattern": "noise", "patternColor": [0.8, 0.87, 0.97, 1],
                 "patternScale": 3}
    out = ground(snowfield, [0.92, 0.95, 1.0])
    out += side_fence("rail", [0.75, 0.2, 0.22], [0.45, 0.3, 0.2])
    out += horizon(rnd)
    for k, x in enumerate([-15, -10, -5, 0.5, 6, 11, 16]):
        out += tree("Fir%d" % k, x, FAR + 2 + 2 * rnd.random(), [0.15, 0.45, 0.3], size=1.1 + 0.35 * rnd.random(),
                    snow=True)
    for k, (x, z, s) in enumerate([(-30, FAR + 40, 22), (0, FAR + 55, 30), (32, FAR + 42, 24)]):
        out.append(part("Peak%d" % k, "cone", [x, s * 0.45, z], [s * 1.6, s * 0.9, s * 1.2], [0.55, 0.62, 0.78],
                        shadows=False))
        out.append(part("PeakSnow%d" % k, "cone", [x, s * 0.75, z], [s * 0.62, s * 0.33, s * 0.47],
                        [0.98, 0.99, 1.0], shadows=False))
    for k, (x, z) in enumerate([(-HALF - 3, 40), (HALF + 3, 56)]):
        out += snowman("Snowman%d" % k, x, z)
    out += flags(FLAGS, z0=28, z1=68, step=10)
    return out


# name, builder, sky, sun colour, ambient
THEMES = [
    ("Schoolyard", schoolyard, [0.62, 0.82, 0.96, 1], [1, 0.95, 0.85, 1], [0.6, 0.65, 0.75, 1]),
    ("Park", park, [0.6, 0.84, 0.98, 1], [1, 0.96, 0.84, 1], [0.6, 0.68, 0.74, 1]),
    ("Stadium", stadium, [0.72, 0.84, 0.98, 1], [1, 0.98, 0.92, 1], [0.62, 0.66, 0.78, 1]),
    ("Beach", beach, [1.0, 0.8, 0.66, 1], [1, 0.86, 0.7, 1], [0.72, 0.62, 0.66, 1]),
    ("Snow", snow, [0.8, 0.9, 0.98, 1], [0.92, 0.96, 1.0, 1], [0.62, 0.7, 0.84, 1]),
]

# The bare course's objects that only looked: their colliders stay, their faces go to the themes.
BARE = {"Ground", "WallL", "WallR", "WallBack", "WallFar"}


def themed(level, offset=0):
    """The runner level's scene with its course dressed by round: every theme under one
    object, a RoundTheme showing one and setting the sky and the sun."""
    objects = level["objects"]
    course = next(o for o in objects if o.get("name") == "Course")
    kept = []
    for o in course["children"]:
        n = o.get("name", "")
        if n.startswith("TreeTrunk") or n.startswith("TreeTop"):
            continue
        if n in BARE:
            o["components"] = [c for c in o["components"] if c["type"] != "MeshRenderer"]
        kept.append(o)
    course["children"] = kept
    light = next(o for o in objects if o.get("name") == "Directional Light")
    light["id"] = "sun"
    for c in light["components"]:
        if c["type"] == "Light":
            c["groundShade"] = 0.5
    roots = []
    for k, (name, build, _, _, _) in enumerate(THEMES):
        roots.append({"name": "Theme_" + name, "id": "theme_" + name.lower(), "active": False,
                      "children": build(random.Random(7 * k + 1))})
    objects.append({"name": "Themes", "components": [
        {"type": "RoundTheme", "themes": ["@theme_" + t[0].lower() for t in THEMES], "offset": offset,
         "camera": "@camera", "sun": "@sun", "skies": [t[2] for t in THEMES], "suns": [t[3] for t in THEMES],
         "ambients": [t[4] for t in THEMES]}], "children": roots})
    return level
