"""Level_3's later rounds: corridors of walls to swing along, with cracked walls over pits
that drop the hand, and laser fences beside the lane that cut the rope's line to a far
wall from too far back.

Placement rules: walls stand beside the lane (the hand keeps x = 0); a wall is reachable
from where the hand stands when its face is within the rope's reach and the hand's turn,
and the line to it passes no fence and no nearer wall; the chosen layout needs at least
the round's number of swings to reach the goal by the best way, and every cracked wall and
every fence lies across some way a careless player would take (a cracked wall is reachable
from a landing place on the way, a fence cuts a line that would otherwise reach a wall); no
wall stands in a fence's beams."""
import math
import random

from levelgen import titles

REACH = 14          # the rope's reach
GOAL = 28.5
HALF = 1.1          # half a wall's width
LANDING = 1.5       # a flight ends this far in front of the wall


def line_x(hz, wx, wz, z):
    """Where the line from the hand (x 0, depth hz) to a wall at (wx, wz) is at depth z."""
    return wx * (z - hz) / (wz - hz)


def reachable(hz, wall, walls, fences, slack=0.25):
    """Whether the rope reaches the wall from a landing place. With `slack` above 0 the
    answer is sure (a margin of reach and of room past what is in the way), below 0 it
    is generous (what a lucky throw might get)."""
    wx, wz, _ = wall
    face = wz - 0.25
    if face <= hz + 1 or math.hypot(wx, face - (hz + 0.45)) > REACH - 0.45 - 3 * slack:
        return False
    # The hand turns at most 45 degrees: a sure throw aims at the wall's middle, a lucky
    # one may catch its near edge.
    if math.degrees(math.atan2(abs(wx) - (HALF if slack < 0 else 0), face - (hz + 0.45))) > (45 if slack < 0 else 44):
        return False
    for ox, oz, _ in walls:
        if (ox, oz) == (wx, wz) or not hz + 0.5 < oz < wz:
            continue
        x = line_x(hz, wx, wz, oz)
        if ox - HALF - slack <= x <= ox + HALF + slack:
            return False
    for fz, x0, x1 in fences:
        if hz < fz < wz and min(x0, x1) - slack <= line_x(hz, wx, wz, fz) <= max(x0, x1) + slack:
            return False
    return True


def swings(walls, fences, slack=0.25):
    """The fewest flights to the goal by solid walls (None when there is no way), and every
    place the hand can land on some way."""
    best = {0.0: 0}
    frontier = [0.0]
    while frontier:
        nxt = []
        for hz in frontier:
            for w in walls:
                if w[2] or not reachable(hz, w, walls, fences, slack):
                    continue
                land = w[1] + LANDING
                if land not in best:
                    best[land] = best[hz] + 1
                    nxt.append(land)
        frontier = nxt
    done = [n for z, n in best.items() if z >= GOAL]
    return (min(done) if done else None), sorted(best)


def useful(walls, fences, landings):
    """Every cracked wall can be reached from some landing place; every fence cuts a line
    that would reach a wall without it."""
    for w in walls:
        if w[2] and not any(reachable(hz, w, walls, fences) for hz in landings):
            return False
    for i, f in enumerate(fences):
        others = fences[:i] + fences[i + 1:]
        if not any(not reachable(hz, w, walls, fences, -0.25) and reachable(hz, w, walls, others)
                   for hz in landings for w in walls):
            return False
    return True


# Per round from 3: (solid walls, cracked walls, fences, fewest swings).
# No two rounds (nor the first three) ask for the same swings past the same dangers.
ROUNDS = [
    (5, 1, 0, 3), (5, 0, 1, 3), (5, 3, 0, 3), (5, 1, 1, 3), (6, 0, 2, 3),
    (6, 2, 1, 3), (6, 0, 3, 3), (6, 1, 1, 4), (6, 0, 3, 4), (5, 1, 3, 3),
    (6, 2, 1, 4), (6, 3, 1, 3), (6, 0, 2, 4), (7, 2, 2, 3), (7, 1, 2, 4),
    (7, 2, 0, 4), (6, 0, 1, 4),
]


def layout(k, solid, cracked, fences_n, need):
    rng = random.Random(9100 + k)
    for _ in range(20000):
        count = solid + cracked
        gaps = [rng.uniform(1.3, 4.2) for _ in range(count)]
        scale = (27.8 - 6) / sum(gaps[1:]) if count > 1 else 1
        if scale < 0.8 or scale > 1.6:
            continue
        zs = [6 + rng.uniform(-0.5, 1)]
        for g in gaps[1:]:
            zs.append(zs[-1] + g * scale)
        kinds = [True] * cracked + [False] * solid
        rng.shuffle(kinds)
        walls, side = [], rng.choice((-1, 1))
        for i, z in enumerate(zs):
            if i and (zs[i] - zs[i - 1] < 2.4 or rng.random() < 0.5):
                side = -side
            walls.append((round(side * rng.uniform(1.6, 2.3), 1), round(min(z, 27.9), 1), kinds[i]))
        walls.sort(key=lambda w: w[1])
        # No cracked wall right before the goal, so the last swing is to a solid one.
        if not any(not w[2] and w[1] + LANDING >= GOAL for w in walls):
            continue
        fences = []
        for _ in range(fences_n):
            side = rng.choice((-1, 1))
            # A wall in a fence's beams would trip it before the first throw.
            room = [z / 10 for z in range(80, 251)
                    if not any((x > 0) == (side > 0) and abs(z / 10 - wz) < 0.9 for x, wz, _ in walls)]
            if room:
                fences.append((rng.choice(room), side * 1.0, side * 4.4))
        if len(fences) < fences_n:
            continue
        n, landings = swings(walls, fences)
        # However lucky the throws, no fewer swings get there.
        if n != need or swings(walls, fences, -0.25)[0] != need or not useful(walls, fences, landings):
            continue
        # Cracked walls never stand over another wall's landing place.
        pits = [(w[1] - 3.2, w[1] + 0.6) for w in walls if w[2]]
        if any(a - 0.5 <= z <= b + 0.5 for z in landings for a, b in pits):
            continue
        return walls, fences
    raise SystemExit("run round %d: no layout fits its rules" % k)


def later_rounds(first=3):
    return [(first + i,) + layout(first + i, *r) for i, r in enumerate(ROUNDS)]


def title(walls, fences):
    """The swings the door takes by the best way, and the cracked walls and fences."""
    return titles.run(swings(walls, fences)[0], sum(1 for w in walls if w[2]), len(fences))
