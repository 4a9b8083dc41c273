#!/usr/bin/env python3
"""Proves every heist variant by playing it with the game itself (build/release/heist_solver),
one variant per core, and prints a table per level: variant, devices, solution throws, random wins.

   scripts/heist_proof.py            the full proof: the recorded solution, 300 careless single
                                     throws and 100 careless pairs, every device set off, the level
                                     left alone for 30 s, every piece on screen, no two variants alike
   scripts/heist_proof.py --quick    the recorded solutions and a small random sample (./test)
   scripts/heist_proof.py --solve [--level N]
                                     searches a solution for each variant and records it in
                                     content/scenes/solutions/Level_N.json, then proves them all
Options: --solver PATH (default build/release/heist_solver), -j N (default: every core)."""
import argparse
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

from levelgen.scene import ROOT, write_json

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LEVELS = (1, 3, 4)
HAND_WIDTH = 0.5  # units: a variant whose pieces all stay within this of another's is alike


def max_loop(level):
    scene = json.load(open(os.path.join(ROOT, "scenes", "Level_%d.json" % level)))
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c["type"] == "LevelManager":
                return abs(c.get("maxLoop", 0)) or len(c["listEnviroment"])
    raise SystemExit("heist_proof: Level_%d has no LevelManager" % level)


def run(solver, args):
    p = subprocess.run([solver] + [str(a) for a in args], capture_output=True, text=True)
    lines = [l for l in p.stdout.splitlines() if l.startswith("{")]
    if p.returncode != 0 or not lines:
        return {"fault": "heist_solver %s: exit %d: %s" % (" ".join(map(str, args)), p.returncode,
                                                          (p.stderr or p.stdout).strip()[-400:])}
    return json.loads(lines[-1])


def solve(solver, levels, jobs):
    for level in levels:
        rounds = range(max_loop(level))
        with ThreadPoolExecutor(jobs) as pool:
            found = list(pool.map(lambda r: run(solver, ["solve", level, r]), rounds))
        variants = []
        for r, f in zip(rounds, found):
            if "throws" not in f:
                print("heist_proof: Level_%d variant %d: %s" % (level, r, f.get("fault")))
            else:
                print("heist_proof: Level_%d variant %d: %d throws after %d tries" % (level, r, len(f["throws"]),
                                                                                     f["tries"]))
            variants.append(f.get("throws", []))
        write_json("scenes/solutions/Level_%d.json" % level, {
            "comment": "The way through each variant of Level_%d, found and proven by the heist solver." % level,
            "generator": "scripts/heist_proof.py --solve", "variants": variants})


def alike(a, b):
    if sorted(p[0] for p in a) != sorted(p[0] for p in b):
        return False
    left = list(b)
    for kind, *pos in a:
        near = [q for q in left if q[0] == kind and max(abs(x - y) for x, y in zip(pos, q[1:])) <= HAND_WIDTH]
        if not near:
            return False
        left.remove(near[0])
    return True


def faults_of(r, quick):
    if "fault" in r:
        return [r["fault"]]
    out = []
    need = 3 if r["round"] >= 3 else 2
    sol = r.get("solution")
    if not sol:
        out.append("no recorded solution")
    elif not sol["won"]:
        out.append("the recorded solution does not win (rerun scripts/heist_proof.py --solve)")
    elif sol["throws"] < need:
        out.append("the solution takes %d throws, fewer than %d" % (sol["throws"], need))
    if r["singles"]["wins"]:
        out.append("%d careless single throws win" % r["singles"]["wins"])
    if r["pairs"]["wins"] > 1:
        out.append("%d careless pairs of throws win" % r["pairs"]["wins"])
    idle = r["idle"]
    if idle["decided"] or idle["stunned"] or idle["taken"]:
        out.append("left alone the level changes: %s" % json.dumps(idle))
    out += ["off screen: " + s for s in r["offscreen"]]
    if not quick:
        out += ["never acts: " + s for s in r["silent"]]
    return out


def short(device):
    return device.split(" (")[0].replace("AlarmFence", "").replace("JumpPad", "").strip()


def prove(solver, levels, jobs, quick):
    sample = ["--singles", 3, "--pairs", 2, "--devices", 0] if quick else ["--singles", 300, "--pairs", 100]
    tasks = [(level, r) for level in levels for r in range(max_loop(level))]
    with ThreadPoolExecutor(jobs) as pool:
        results = list(pool.map(lambda t: run(solver, ["prove", t[0], t[1]] + sample), tasks))
    bad = 0
    for level in levels:
        mine = [(r, res) for (l, r), res in zip(tasks, results) if l == level]
        print("Level_%d" % level)
        print("  %-7s %-58s %-9s %s" % ("variant", "devices", "solution", "random wins (singles, pairs)"))
        for r, res in mine:
            kinds = {}
            for d in res.get("devices", []):
                k = d.split(" ")[0] if not d.startswith("cracked") else "cracked wall"
                kinds[k] = kinds.get(k, 0) + 1
            devices = ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())) or "none"
            sol = res.get("solution", {})
            print("  %-7d %-58s %-9s %d/%d, %d/%d" % (
                r, devices, "%s%s" % (sol.get("throws", "-"), "" if sol.get("won") else " LOST"),
                res.get("singles", {}).get("wins", 0), res.get("singles", {}).get("tried", 0),
                res.get("pairs", {}).get("wins", 0), res.get("pairs", {}).get("tried", 0)))
            for f in faults_of(res, quick):
                bad += 1
                print("  heist_proof: Level_%d variant %d: %s" % (level, r, f))
        for i, (ra, a) in enumerate(mine):
            for rb, b in mine[i + 1:]:
                if "pieces" in a and "pieces" in b and alike(a["pieces"], b["pieces"]):
                    bad += 1
                    print("  heist_proof: Level_%d variants %d and %d are alike" % (level, ra, rb))
    print("heist_proof: %d variants, %s" % (len(tasks), "%d faults" % bad if bad else "every one proven"))
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--solve", action="store_true")
    ap.add_argument("--level", type=int, action="append")
    ap.add_argument("--solver", default=os.path.join(REPO, "build", "release", "heist_solver"))
    ap.add_argument("-j", type=int, default=os.cpu_count() or 2)
    a = ap.parse_args()
    if not os.access(a.solver, os.X_OK):
        print("heist_proof: %s: no solver there (build it: cmake --build --preset release)" % a.solver)
        return 1
    levels = a.level or LEVELS
    if a.solve:
        solve(a.solver, levels, a.j)
    return prove(a.solver, levels, a.j, a.quick)


if __name__ == "__main__":
    sys.exit(main())
