"""Level_1's later rounds: loot on pedestals in the open, and the devices that stand in the
way, one at a time first, then two and three together with more to steal.

Placement rules: every needed piece of loot is seen from the hand along a line that no
alarm beam crosses; a decoy behind a beam is always one of several copies, never needed;
a launch pad stands in a fenced corner and throws its loot sideways out of the corner,
clear of the beam; a statue stands in the open, seen whole from the hand past the room's
own furniture too, and only wastes a throw; the slapping hand and its guard move with the
phone. Everything stands where the narrowest phone sees it."""
import math
import random

from levelgen import titles
from levelgen.heist_kit import by_name, cond, dynamic, first_fit, launch_pad, loot, radar, renamed_ids, statue

# How high each piece of loot rests on a pedestal.
REST = {"gem": 1.42, "watch": 1.3, "gold0": 1.22, "phone": 1.2}
NAME = {"gem": "Gem", "watch": "Watch", "gold0": "Gold", "phone": "Phone"}
SHORT = {"gem": "gem", "watch": "watch", "gold0": "gold", "phone": "phone"}
SHORT_MANY = {"gem": "gems", "watch": "watches", "gold0": "gold", "phone": "phones"}

# Each round from 3 on: what it needs (kind, how many), decoys (kind, how many) and its
# devices: "beam" guards a decoy, "pad" throws a hidden piece out of a fenced corner,
# "statue" stands in the open, "slap" is the phone's guard.
ROUNDS = [
    ([("gold0", 2), ("gem", 1)], [("gold0", 1)], ["beam"]),
    ([("watch", 1), ("gold0", 2)], [], ["statue"]),
    ([("watch", 1), ("gem", 1), ("gold0", 1)], [], ["pad"]),
    ([("phone", 1), ("gold0", 2)], [], ["slap"]),
    ([("gem", 2), ("watch", 1)], [("gem", 1)], ["beam", "statue"]),
    ([("gold0", 2), ("watch", 1), ("gem", 1)], [("gold0", 1)], ["beam", "beam"]),
    ([("watch", 1), ("gem", 1), ("gold0", 2)], [], ["pad", "statue"]),
    ([("phone", 1), ("gold0", 2), ("gem", 1)], [("gold0", 1)], ["slap", "beam"]),
    ([("watch", 1), ("gem", 1), ("phone", 1)], [], ["pad", "slap"]),
    ([("gold0", 3), ("watch", 1)], [("gold0", 1)], ["beam", "statue", "statue"]),
    ([("watch", 1), ("gem", 1), ("gold0", 2)], [("gold0", 1)], ["pad", "beam"]),
    ([("phone", 1), ("gem", 2), ("watch", 1)], [("gem", 1)], ["slap", "beam", "statue"]),
    ([("watch", 1), ("gem", 1), ("gold0", 2), ("phone", 1)], [], ["pad", "slap", "statue"]),
    ([("gold0", 3), ("gem", 1), ("watch", 1)], [("gold0", 2)], ["beam", "beam", "statue"]),
    ([("watch", 1), ("gem", 1), ("gold0", 2), ("phone", 1)], [("gold0", 1)], ["pad", "beam", "slap"]),
    ([("watch", 1), ("gem", 2), ("gold0", 2)], [("gem", 1), ("gold0", 1)], ["pad", "beam", "beam", "statue"]),
    ([("watch", 1), ("gem", 1), ("gold0", 3), ("phone", 1)], [("gold0", 1)], ["pad", "beam", "slap", "statue"]),
]

def visible(x, z, margin=0.5):
    """Inside what the narrowest phone shows from the level's camera (18 degrees either side)."""
    return abs(x) <= 0.32 * (z + 2.4) - margin and 5.5 <= z <= 14


def crosses(beam, x, y, z):
    """Whether the line from the hand (0, 1.5, 0) to a point passes through a beam's band."""
    bx, bz, width, low, high = beam
    if z <= bz:
        return False
    t = bz / z
    px, py = x * t, 1.5 + (y - 1.5) * t
    return abs(px - bx) <= width / 2 + 0.3 and low - 0.3 <= py <= high + 0.3


def title(needs, devices):
    """What the mission needs and the devices in the way."""
    return titles.thief(needs, SHORT, SHORT_MANY, devices)


class Layout:
    def __init__(self, base, room, k, attempt):
        self.base, self.room, self.k = base, room, k
        self.rng = random.Random(7000 + 100 * k + attempt)
        self.needed, self.statues = [], []
        self.children, self.taken, self.beams = [], [], []
        self.ids = {}
        self.n = 0

    def statues_seen(self):
        """Whether nothing stands on the way from the hand to any statue: no piece of this
        variant and none of the room's own pedestals and table."""
        furniture = [(p["position"][0], p["position"][2]) for p in self.room["children"]
                     if p.get("name", "").startswith("Pedestal") or p.get("name") == "Table"]
        for sx, sz in self.statues:
            length = math.hypot(sx, sz)
            for px, pz in self.taken + furniture:
                if (px, pz) != (sx, sz) and 0.5 < pz < sz and abs(px * sz - pz * sx) / length < 0.75:
                    return False
        return True

    def suffix(self):
        self.n += 1
        return "_%d_%d" % (self.k, self.n)

    def free(self, x, z, room=1.1):
        return all(abs(x - a) > room or abs(z - b) > room for a, b in self.taken)

    def spot(self, xs=(-3.2, 3.2), zs=(6, 13.5), clear=True):
        for _ in range(400):
            x = round(self.rng.uniform(*xs), 1)
            z = round(self.rng.uniform(*zs), 1)
            if visible(x, z) and self.free(x, z) and (not clear or not any(crosses(b, x, 1.3, z) for b in self.beams)):
                self.taken.append((x, z))
                return x, z
        raise LookupError("no room left for a piece")

    def pedestal(self, x, z):
        p = by_name(self.room["children"], "PedestalGem")
        p["name"] = "Pedestal"
        p["position"] = [x, 0, z]
        self.children.append(p)

    def item(self, kind, x, z, **fields):
        sfx = self.suffix()
        fields.setdefault("handSlap", None)
        o = loot(self.base, kind, sfx, [x, REST[kind], z], **fields)
        self.children.append(o)
        self.ids.setdefault(kind, []).append(kind + sfx)
        return o

    def beam_before(self, kind):
        """A decoy on one side with a beam across the way to it."""
        side = self.rng.choice((-1, 1))
        for _ in range(200):
            x, z = side * round(self.rng.uniform(1.6, 2.6), 1), round(self.rng.uniform(7.5, 12), 1)
            if visible(x, z) and self.free(x, z):
                break
        else:
            raise LookupError("no place for a guarded decoy")
        self.taken.append((x, z))
        bz = round(z - self.rng.uniform(1.4, 2.2), 1)
        beam = (round(x * bz / z, 2), bz, 1.6, 0.3, 2.6)
        self.beams.append(beam)
        self.children.append(radar("AlarmFence", [beam[0], 0, bz], beam[2], beam[3], beam[4], rays=5))
        self.pedestal(x, z)
        self.item(kind, x, z)

    def pad(self):
        """A fenced corner at the back whose pad throws the hidden piece out into the open."""
        side = self.rng.choice((-1, 1))
        zf = round(self.rng.uniform(8.8, 10.4), 1)
        beam = (side * 2.55, zf, 3.5, 0.3, 2.6)
        self.beams.append(beam)
        self.children.append(radar("AlarmFence", [beam[0], 0, zf], beam[2], beam[3], beam[4], rays=5))
        zp = zf + 2.9
        self.taken += [(side * 2.6, zp), (side * 1.2, zp)]
        self.children.append(launch_pad(self.base, [side * 2.6, 0.02, zp], -side * 90))
        sfx = self.suffix()
        hidden = dynamic(loot(self.base, "gem", sfx, [side * 2.6, 1.6, zp]), mass=1.6)
        hidden["active"] = False
        self.children.append(hidden)
        self.ids.setdefault("gem", []).append("gem" + sfx)
        return "@gem" + sfx

    def slap(self):
        """The phone beside a sitting guard, whose standing hand slaps him when it goes."""
        dx, dz = round(self.rng.uniform(-1.2, 0), 1), round(self.rng.uniform(-1.5, 0.5), 1)
        sfx = self.suffix()
        guard = renamed_ids(by_name(self.base, "guardB"), sfx)
        guard["position"] = [3.4 + dx, 0.05, 12.4 + dz]
        hand = renamed_ids(by_name(self.base, "slap"), sfx)
        hand["position"] = [2.3 + dx, 1.45, 12.0 + dz]
        hand["set"][""]["HandSlap"]["target"] = "@guardB" + sfx
        self.children += [guard, hand]
        self.children.append(loot(self.base, "phone", sfx, [3.0 + dx, 1.05, 11.9 + dz], handSlap="@slap" + sfx,
                                  charAnimator="@guardB" + sfx))
        self.needed.append((3.0 + dx, 1.05, 11.9 + dz))
        self.ids.setdefault("phone", []).append("phone" + sfx)
        self.taken += [(3.0 + dx, 11.9 + dz), (3.4 + dx, 12.4 + dz)]


def variant(base, room, k, needs, decoys, devices):
    lay = first_fit(lambda attempt: placed(base, room, k, attempt, needs, decoys, devices),
                    lambda lay: not any(crosses(b, *p) for b in lay.beams for p in lay.needed) and
                    lay.statues_seen(), 100,
                    "thief round %d: no layout keeps the needed loot clear of the beams" % k)
    entries = [(NAME[kind], n, lay.ids[kind]) for kind, n in needs]
    env = {"id": "env%d" % k, "name": "Environment_%d" % (k + 1), "active": False, "children": lay.children}
    return env, cond(title(needs, devices), entries)


def placed(base, room, k, attempt, needs, decoys, devices):
    lay = Layout(base, room, k, attempt)
    if "slap" in devices:
        lay.slap()
    revealer = None
    if "pad" in devices:
        revealer = lay.pad()
    decoy_list = [kind for kind, n in decoys for _ in range(n)]
    for d in devices:
        if d == "beam":
            lay.beam_before(decoy_list.pop(0) if decoy_list else "gold0")
    for kind in decoy_list:
        x, z = lay.spot()
        lay.pedestal(x, z)
        lay.item(kind, x, z)
    # The needed loot in the open; the watch reveals the pad's gem.
    has_pad = revealer is not None
    for kind, n in needs:
        if kind == "phone":
            continue
        placed = 0
        while placed < n - (1 if kind == "gem" and has_pad else 0):
            x, z = lay.spot()
            lay.pedestal(x, z)
            if kind == "watch" and revealer:
                lay.item(kind, x, z, nextItem=revealer)
                revealer = None
            else:
                lay.item(kind, x, z)
            lay.needed.append((x, REST[kind], z))
            placed += 1
    for d in devices:
        if d == "statue":
            x, z = lay.spot(zs=(6.5, 11))
            lay.children.append(statue(lay.suffix(), [x, 0, z]))
            lay.statues.append((x, z))
    return lay


def later_rounds(base, room, first=3):
    out = []
    for i, (needs, decoys, devices) in enumerate(ROUNDS):
        out.append(variant(base, room, first + i, needs, decoys, devices))
    return out
