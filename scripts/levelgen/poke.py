"""Level_4's later rounds: guards to knock out by flying at them, loot to take with the
rope, and devices in the way: a guard or a piece of loot behind an alarm fence as a
decoy, and a fenced guard that only the vase can reach, thrown by a pad once the watch
that held it is taken.

Placement rules: the body flies straight from the hand to what the finger touches, so
the line to every needed guard and piece of loot passes no fence, with room for the
body; guards stand apart and never one behind another as the hand sees them, so one
that is knocked back does not fall on the next, nor on a fence; no guard stands in or
by a fence; the decoy behind a fence is never needed; no fence hides wholly behind a
nearer one; the pad stands behind its fence and throws the vase straight at its guard;
everything stands where the narrowest phone sees it."""
import math
import random

from levelgen import titles
from levelgen.heist_kit import ITEM, box, by_name, cond, dynamic, first_fit, launch_pad, loot, radar

HAND = (0, 1.4, 0)
REST = {"gem": 1.42, "watch": 1.3}

# Per round from 3: guards needed in the open, loot needed, devices.
# Every round from 4 needs the gem and the watch besides its guards, round 3 three guards
# and the watch: each takes a throw of its own, so a lucky flight that fells two guards at
# once still leaves three throws. The pad's wide fence leaves room for one fence more, so
# the rounds of three fences have none; no two rounds need the same.
ROUNDS = [
    (3, ["watch"], ["beam"]),
    (2, ["watch", "gem"], ["pad"]),
    (2, ["gem", "watch"], ["itembeam"]),
    (3, ["gem", "watch"], ["beam"]),
    (2, ["gem", "watch"], ["beam", "itembeam"]),
    (2, ["watch", "gem"], ["pad", "beam"]),
    (3, ["gem", "watch"], ["beam", "beam"]),
    (2, ["watch", "gem"], ["pad", "itembeam"]),
    (3, ["gem", "watch"], ["beam", "itembeam"]),
    (2, ["gem", "watch"], ["beam", "beam"]),
    (3, ["gem", "watch"], ["itembeam"]),
    (2, ["watch", "gem"], ["itembeam", "itembeam"]),
    (3, ["gem", "watch"], ["itembeam", "itembeam"]),
    (2, ["gem", "watch"], ["beam", "itembeam", "itembeam"]),
    (2, ["gem", "watch"], ["beam", "beam", "itembeam"]),
    (2, ["gem", "watch"], ["beam", "beam", "beam"]),
    (2, ["watch", "gem"], ["itembeam", "itembeam", "itembeam"]),
]


def visible(x, z, margin=0.6):
    return abs(x) <= 0.32 * (z + 2.6) - margin and 4.5 <= z <= 14


def crosses(beam, x, y, z):
    """Whether the body's straight flight to a point passes a fence (with its own width)."""
    bx, bz, width = beam
    if z <= bz:
        return False
    t = bz / z
    return abs(x * t - bx) <= width / 2 + 0.6


def fences_seen(beams, room=0.4, open_width=0.6):
    """Whether every fence shows a stretch `open_width` wide past the nearer fences (kept
    `room` clear, the body's width), so that some throw trips it first."""
    for bx, bz, width in beams:
        a0, a1 = math.atan2(bx - width / 2, bz), math.atan2(bx + width / 2, bz)
        nearer = [(math.atan2(cx - cw / 2 - room, cz), math.atan2(cx + cw / 2 + room, cz))
                  for cx, cz, cw in beams if cz < bz - 0.3]
        steps, run, best = 200, 0, 0
        for i in range(steps + 1):
            a = a0 + (a1 - a0) * i / steps
            run = 0 if any(lo <= a <= hi for lo, hi in nearer) else run + 1
            best = max(best, run)
        if best * (a1 - a0) / steps * math.hypot(bx, bz) < open_width:
            return False
    return True


def guard(id_, pos, rot=180):
    return {"template": "Guard", "id": id_, "name": "Guard", "position": pos, "rotation": [0, rot, 0],
            "set": {"": {"Rigidbody": {"isKinematic": False, "useGravity": True, "freezeRotation": True,
                                       "mass": 3}}}}


def vase(id_, pos):
    o = {"id": id_, "name": "Vase", "layer": ITEM, "active": False, "position": pos,
         "components": [{"type": "Item", "nameItem": "Vase", "typeItem": 2},
                        {"type": "SphereCollider", "radius": 0.3}],
         "children": [box("Pot", [0, 0, 0], [0.5, 0.55, 0.5], [0.3, 0.5, 0.85], "sphere"),
                      box("Neck", [0, 0.3, 0], [0.22, 0.2, 0.22], [0.3, 0.5, 0.85], "cylinder")]}
    return dynamic(o, mass=1.2)


class Layout:
    def __init__(self, base, room, k, attempt):
        self.base, self.room, self.k = base, room, k
        self.rng = random.Random(5000 + 1000 * k + attempt)
        self.children, self.taken, self.beams, self.needed = [], [], [], []
        self.guards, self.items, self.standing, self.hit = [], {}, [], []
        self.n = 0

    def sfx(self):
        self.n += 1
        return "_%d_%d" % (self.k, self.n)

    def free(self, x, z, room=1.9):
        return all((x - a) ** 2 + (z - b) ** 2 > room ** 2 for a, b in self.taken)

    def clear_of_fences(self, x, z):
        """A guard that stands in a fence's beams, or falls into them, trips it."""
        return all(abs(z - bz) > 1.2 or abs(x - bx) > width / 2 + 0.8 for bx, bz, width in self.beams)

    def spot(self, zs=(6, 13.5), room=2.3):
        for _ in range(300):
            x, z = round(self.rng.uniform(-3.6, 3.6), 1), round(self.rng.uniform(*zs), 1)
            if visible(x, z) and self.free(x, z, room) and self.clear_of_fences(x, z) and \
                    not any(crosses(b, x, 1, z) for b in self.beams):
                self.taken.append((x, z))
                return x, z
        raise LookupError("no room")

    def in_line(self, x, z):
        """Whether a guard here stands behind another as seen from the hand, or another
        behind it, near enough that one knocked back would fall on the other."""
        for gx, gz in self.standing:
            near, far = sorted([(x, z), (gx, gz)], key=lambda p: p[0] ** 2 + p[1] ** 2)
            d = math.hypot(far[0] - near[0], far[1] - near[1])
            turn = abs(math.atan2(far[0], far[1]) - math.atan2(near[0], near[1]))
            if d < 4 and turn < math.radians(15):
                return True
        return False

    def knocked_into_fence(self):
        """Whether a guard that is hit would be thrown on into a fence behind him."""
        for gx, gz in self.hit:
            bearing = math.atan2(gx, gz)
            for bx, bz, width in self.beams:
                ahead = math.hypot(bx, bz) - math.hypot(gx, gz)
                turn = min(abs(math.atan2(x, bz) - bearing) for x in (bx - width / 2, bx, bx + width / 2))
                if -0.5 < ahead < 4 and turn < math.radians(12):
                    return True
        return False

    def add_guard(self, x, z, needed=True):
        gid = "g" + self.sfx()
        self.standing.append((x, z))
        self.children.append(guard(gid, [x, 0, z], self.rng.choice((160, 180, 200))))
        self.guards.append(gid)
        if needed:
            self.needed.append((x, 1.0, z))
            self.hit.append((x, z))

    def add_item(self, kind, x, z, needed=True, **fields):
        s = self.sfx()
        p = by_name(self.room["children"], "PedestalGem")
        p["name"] = "Pedestal"
        p["position"] = [x, 0, z]
        self.children.append(p)
        self.children.append(loot(self.base, kind, s, [x, REST[kind], z], handSlap=None, **fields))
        self.items.setdefault(kind, []).append(kind + s)
        if needed:
            self.needed.append((x, REST[kind], z))

    def fenced(self, room=1.9, zs=(8, 13.5)):
        """A place to one side with a fence across the way to it."""
        for _ in range(300):
            side = self.rng.choice((-1, 1))
            x, z = side * round(self.rng.uniform(1.8, 3.8), 1), round(self.rng.uniform(*zs), 1)
            if visible(x, z) and self.free(x, z, room) and self.clear_of_fences(x, z):
                bz = round(z - self.rng.uniform(1.6, 2.4), 1)
                beam = (round(x * bz / z, 2), bz, 2.0)
                if any(abs(gz - bz) <= 1.2 and abs(gx - beam[0]) <= beam[2] / 2 + 0.8 for gx, gz in self.standing):
                    continue
                if not fences_seen(self.beams + [beam]):
                    continue
                self.beams.append(beam)
                self.children.append(radar("AlarmFence", [beam[0], 0, bz], beam[2], 0.3, 2.6, rays=5))
                self.taken.append((x, z))
                return x, z
        raise LookupError("no fenced place")

    def pad(self):
        """A guard behind a fence across the middle, with a pad behind the fence that
        throws the vase at him; the vase waits above the pad until the watch is taken."""
        x, zp = round(self.rng.uniform(-0.8, 0.8), 1), round(self.rng.uniform(8.4, 9.4), 1)
        self.taken += [(x, zp - 2.5)]
        beam = (x, round(zp - 2.5, 1), 3.4)
        self.beams.append(beam)
        self.children.append(radar("AlarmFence", [x, 0, beam[1]], beam[2], 0.3, 2.6, rays=5))
        self.children.append(launch_pad(self.base, [x, 0.02, zp], 0))
        vid = "vase" + self.sfx()
        self.children.append(vase(vid, [x, 2.0, zp]))
        self.add_guard(x, round(zp + 1.65, 2))
        self.needed.pop()  # reached by the vase, not by the body
        self.taken += [(x, zp), (x, zp + 1.65)]
        return "@" + vid


def placed(base, room, k, attempt, guards, items, devices):
    lay = Layout(base, room, k, attempt)
    revealer = lay.pad() if "pad" in devices else None
    # The pad's wide fence hides the back of the room on either side: a fence beside it
    # stands nearer, where a throw can still meet it first.
    zs = (7.4, 9.4) if revealer else (8, 13.5)
    for d in devices:
        if d == "beam":
            x, z = lay.fenced(zs=zs)
            lay.add_guard(x, z, needed=False)
        elif d == "itembeam":
            kind = next(i for i in items if i != "watch") if any(i != "watch" for i in items) else "gem"
            x, z = lay.fenced(room=1.6, zs=zs)
            lay.add_item(kind, x, z, needed=False)
    for _ in range(guards):
        for _ in range(50):
            x, z = lay.spot()
            if not lay.in_line(x, z):
                break
            lay.taken.pop()
        else:
            raise LookupError("no guard stands clear")
        lay.add_guard(x, z)
    for kind in items:
        x, z = lay.spot(zs=(4.5, 10), room=2.0)
        if kind == "watch" and revealer:
            lay.add_item(kind, x, z, nextItem=revealer)
            revealer = None
        else:
            lay.add_item(kind, x, z)
    return lay


def variant(base, room, k, guards, items, devices):
    lay = first_fit(lambda attempt: placed(base, room, k, attempt, guards, items, devices),
                    lambda lay: not any(crosses(b, *p) for b in lay.beams for p in lay.needed) and
                    not lay.knocked_into_fence() and fences_seen(lay.beams), 3000,
                    "poke round %d: no layout fits its rules" % k)
    need = guards + (1 if "pad" in devices else 0)
    entries = [("Guard", need, lay.guards)]
    for kind in items:
        entries.append((kind.capitalize(), 1, lay.items[kind]))
    env = {"id": "env%d" % k, "name": "Environment_%d" % (k + 1), "active": False, "children": lay.children}
    return env, cond(titles.poke(need, items, devices), entries)


def later_rounds(base, room, first=3):
    return [variant(base, room, first + i, *r) for i, r in enumerate(ROUNDS)]
