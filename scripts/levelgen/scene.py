"""Scene objects as the scene files spell them, and writing them under content/."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
SKINS = [s["name"] for s in json.load(open(os.path.join(ROOT, "catalogue", "skins.json")))["data"]]


def rgba(colour):
    """A colour with its alpha: opaque when only red, green and blue are given."""
    return colour + [1] if len(colour) == 3 else colour


def mesh(name, shape, pos, scale, colour, rot=None, lit=True, shadows=None):
    """An object drawn as one of the built-in shapes; `shadows` None leaves the renderer's default."""
    renderer = {"type": "MeshRenderer", "shape": shape}
    if shadows is not None:
        renderer["castShadows"] = shadows
    renderer["material"] = {"color": rgba(colour), "lit": lit}
    o = {"name": name, "position": pos, "scale": scale, "components": [renderer]}
    if rot:
        o["rotation"] = rot
    return o


def generator(script):
    """How a generated file names the script that wrote it."""
    return "scripts/" + os.path.basename(script)


def scene(comment, script, objects):
    return {"comment": comment, "generator": generator(script), "objects": objects}


def write_json(rel, data):
    """Writes content/`rel` the way every generated file is written: one-space indent, a final newline."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
