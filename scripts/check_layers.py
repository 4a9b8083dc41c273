#!/usr/bin/env python3
"""Reads every #include of engine/, game/ and app/ and checks the layers hold:
the engine includes nothing of the game or the app, the game nothing of the app, and
no two folders include each other, directly or round a longer circle.

A folder is a module: engine/core, game/hand (inner folders such as engine/physics/world
belong to theirs). A fault is printed with one include that makes it, so a reader can
find the line to move, and the exit status is 2, as the scene checker's for a faulty tree.

    scripts/check_layers.py [ROOT]
"""
import os
import re
import sys

LAYERS = {"engine": 0, "game": 1, "app": 2}
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game|app)/[^"]+)"', re.M)


def folder_of(path):
    # A module's inner folders (engine/physics/world) are its own parts, not modules.
    return "/".join(os.path.dirname(path).split("/")[:2])


def read_includes(root):
    """Maps each folder to {included folder: (file, included header)}."""
    edges = {}
    for top in LAYERS:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                source = folder_of(path)
                for header in INCLUDE.findall(text):
                    target = folder_of(header)
                    if target != source:
                        edges.setdefault(source, {}).setdefault(target, (path, header))
    return edges


def upward(edges):
    faults = []
    for source, targets in sorted(edges.items()):
        for target, (path, header) in sorted(targets.items()):
            if LAYERS[target.split("/")[0]] > LAYERS[source.split("/")[0]]:
                faults.append(f"{path} includes {header}: {source} may not depend on {target}")
    return faults


def circles(edges):
    """Strongly connected groups of folders (Tarjan), each reported with its includes."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    nodes = set(edges) | {t for ts in edges.values() for t in ts}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    faults = []
    for group in groups:
        lines = [f"folders include each other: {', '.join(group)}"]
        for source in group:
            for target, (path, header) in sorted(edges.get(source, {}).items()):
                if target in group:
                    lines.append(f"  {path} includes {header}")
        faults.append("\n".join(lines))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    edges = read_includes(root)
    faults = upward(edges) + circles(edges)
    for fault in faults:
        print(fault)
    if faults:
        return 2
    print(f"layers hold: {len(edges)} folders, no include runs upward or round a circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
