#!/usr/bin/env python3
"""Lays out the zombie hunt's arena dressing: content/templates/ZombieArena.json.

The arena is a 240 m square of ground walled at +-120 m; the car starts at (0, -105) facing
+Z and the first group of zombies stands on a grid at x = +-14, +-42 and z = -80 .. 88 (28 m
apart). Everything here keeps at least 14 m from those grid points and clear of the start's
run ahead along x = 0, so the hunt plays as before: buttresses along the walls, lamp posts
with glowing heads down two avenues at x = +-28, an old car park under the start, gravel and
sand patches on the ground, wrecks and tyre stacks. What stands is solid; ground patches are
paint a car drives over.

    scripts/zombie_arena.py    # rewrites content/templates/ZombieArena.json
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "ZombieArena.json")


def renderer(mesh, material, shadows=True):
    r = {"type": "Renderer", "mesh": mesh, "material": material}
    if not shadows:
        r["castShadows"] = False
    return r


def shape(name, mesh, material, at, scale, turn=0, solid=True, shadows=True):
    o = {"name": name, "position": [round(v, 3) for v in at]}
    if turn:
        o["rotation"] = [0, turn, 0]
    o["scale"] = [round(v, 3) for v in scale]
    o["components"] = [renderer(mesh, material, shadows)]
    if solid:
        # The unit primitives: a 1 m cube, a cylinder 1 m across and 2 m tall.
        o["components"].append({"type": "BoxCollider", "size": [1, 2, 1]} if mesh == "cylinder" else {"type": "BoxCollider"})
    return o


def patch(name, material, at, size, turn, layer):
    # Flat on the ground; each layer a little higher so overlapping patches never flicker.
    top = 0.01 + 0.015 * layer
    return shape(name, "box", material, (at[0], top - 0.005, at[1]), (size[0], 0.01, size[1]), turn, solid=False,
                 shadows=False)


def lamp(name, x, z, facing):
    # A pole with an arm reaching over the way and a glowing head; only the pole is in reach.
    arm = {"name": "Arm", "position": [0, 7.8, 0.8], "scale": [0.14, 0.14, 1.6],
           "components": [renderer("box", "engine-black")]}
    head = {"name": "Head", "position": [0, 7.65, 1.5], "scale": [0.5, 0.22, 0.8],
            "components": [renderer("box", "lamp-glow", shadows=False)]}
    pole = shape("Pole", "cylinder", "engine-black", (0, 4, 0), (0.26, 4, 0.26))
    base = shape("Base", "cylinder", "concrete", (0, 0.3, 0), (0.6, 0.3, 0.6))
    return {"name": name, "position": [x, 0, z], "rotation": [0, facing, 0], "children": [base, pole, arm, head]}


def wreck(name, x, z, turn):
    parts = [("Body", "car1-rear", "zombie-rust", 0), ("Nose", "car1-nose", "zombie-rust", 0),
             ("WingL", "car1-wing", "zombie-rust", -0.81), ("WingR", "car1-wing", "zombie-rust", 0.81),
             ("Cabin", "car1-cabin", "tyre", 0)]
    return {"name": name, "position": [x, 0, z], "rotation": [0, turn, 0],
            "components": [{"type": "BoxCollider", "size": [1.9, 1.3, 4.7], "center": [0, 0.65, 0]}],
            "children": [{"name": n, "position": [px, 0.32, 0], "components": [renderer(m, mat)]}
                         for n, m, mat, px in parts]}


def tyres(name, x, z, high):
    rings = [{"name": f"Tyre{i}", "position": [0, 0.15 + 0.3 * i, 0], "scale": [1.1, 0.15, 1.1],
              "components": [renderer("cylinder", "tyre")]} for i in range(high)]
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "size": [1.1, 0.3 * high, 1.1], "center": [0, 0.15 * high, 0]}],
            "children": rings}


def build():
    out = []
    # Buttresses on the inner face of each wall, every 24 m.
    for i, t in enumerate(range(-108, 109, 24)):
        out.append(shape(f"ButtressN{i}", "box", "concrete", (t, 2.75, 119.4), (1.4, 5.5, 1.2)))
        out.append(shape(f"ButtressS{i}", "box", "concrete", (t, 2.75, -119.4), (1.4, 5.5, 1.2)))
        out.append(shape(f"ButtressE{i}", "box", "concrete", (119.4, 2.75, t), (1.2, 5.5, 1.4)))
        out.append(shape(f"ButtressW{i}", "box", "concrete", (-119.4, 2.75, t), (1.2, 5.5, 1.4)))
    # Two lit avenues between the zombies' columns; the heads lean over the way.
    for i, z in enumerate(range(-94, 103, 28)):
        out.append(lamp(f"LampW{i}", -28, z, 90))
        out.append(lamp(f"LampE{i}", 28, z, -90))
    # The old car park the car starts in: asphalt, bay lines and kerb blocks at its edges.
    out.append(patch("CarPark", "asphalt", (0, -104), (34, 26), 0, 0))
    for i, x in enumerate(range(-15, 16, 5)):
        if x != 0:
            out.append(patch(f"Bay{i}", "lane-white", (x, -113.5), (0.15, 5), 0, 1))
    out.append(patch("BayEdge", "lane-white", (0, -111), (30, 0.15), 0, 1))
    for i, z in enumerate((-114, -106, -98)):
        out.append(shape(f"KerbBlockW{i}", "box", "concrete", (-17.5, 0.4, z), (0.6, 0.8, 5)))
        out.append(shape(f"KerbBlockE{i}", "box", "concrete", (17.5, 0.4, z), (0.6, 0.8, 5)))
    # Gravel and drift sand across the field, turned so that no two edges line up.
    grounds = [("rock", (-70, -30), (34, 22), 23), ("rock", (72, 20), (28, 40), -12), ("rock", (-20, 50), (30, 18), 61),
               ("rock", (60, -95), (26, 16), 8), ("dune", (-75, 60), (40, 30), -31), ("dune", (20, -30), (22, 34), 44),
               ("dune", (85, 85), (30, 24), 17), ("asphalt", (-88, -92), (36, 24), -5), ("dune", (0, 100), (46, 18), 3)]
    for i, (material, at, size, turn) in enumerate(grounds):
        out.append(patch(f"Ground{i}", material, at, size, turn, 2 + i % 3))
    # Wrecks and tyre stacks within sight of the start, off the grid of the first group.
    for i, (x, z, turn) in enumerate([(-24, -112, 72), (-7, -64, 28), (-62, -70, 130), (62, -44, 35), (-64, 18, 95)]):
        out.append(wreck(f"Wreck{i}", x, z, turn))
    for i, (x, z, high) in enumerate([(12, -94, 4), (13.2, -94.6, 3), (-13, -96, 4), (-60, -96, 3), (64, -72, 4)]):
        out.append(tyres(f"Tyres{i}", x, z, high))
    return {"name": "ZombieArena", "children": out}


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(json.dumps(build(), indent=1, ensure_ascii=False) + "\n")
