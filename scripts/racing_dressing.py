#!/usr/bin/env python3
"""Lays out the circuit's dressing: content/templates/RacingDressing.json.

All of it stands behind the main straight's barriers (their faces at x = +-14, their solid
backs out to +-17.2) or on the pit building, so nothing a car can reach changes and a
recorded race replays as before: advertising boards along the straight, a chequered banner
gantry over the start-finish line (z = -160), and garage doors, a canopy, kerb-striped
fascia and a control tower on the pit building (x 24.2 .. 34.2, z -120 .. -60).

    scripts/racing_dressing.py    # rewrites content/templates/RacingDressing.json
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "RacingDressing.json")
FINISH_Z = -160
PITS = (29.2, -90)  # centre of the pit building, 10 x 6 x 60 m


def box(name, material, at, size, solid, shadows=True):
    r = {"type": "Renderer", "mesh": "box", "material": material}
    if not shadows:
        r["castShadows"] = False
    o = {"name": name, "position": [round(v, 3) for v in at], "scale": [round(v, 3) for v in size],
         "components": [r]}
    if solid:
        o["components"].append({"type": "BoxCollider"})
    return o


def boards():
    # Boards on posts just behind each barrier, facing the track, in sponsors' colours.
    colours = ["paint-red", "paint-yellow", "paint-blue", "paint-white", "paint-green", "paint-orange"]
    out = []
    i = 0
    for z in range(-214, 400, 14):
        if abs(z - FINISH_Z) < 10:
            continue
        for side, x in (("L", -15.3), ("R", 15.3)):
            out.append(box(f"Board{side}{i:02d}", colours[(i + (side == "R") * 3) % len(colours)], (x, 1.65, z),
                           (0.2, 1.3, 11), solid=True))
        i += 1
    return {"name": "Boards", "children": out}


def gantry():
    # A chequered banner across the start-finish line above the start lights, on posts
    # standing beyond the barriers' backs.
    parts = [box("PostL", "concrete", (-17.9, 4.6, 0), (0.8, 9.2, 0.8), solid=True),
             box("PostR", "concrete", (17.9, 4.6, 0), (0.8, 9.2, 0.8), solid=True),
             box("Truss", "engine-black", (0, 9.45, 0), (36.6, 0.5, 0.6), solid=False),
             box("Checker", "start-checker", (0, 8.2, -0.05), (30, 1.6, 0.15), solid=False),
             box("StripeTop", "kerb", (0, 9.08, -0.05), (30, 0.16, 0.17), solid=False),
             box("StripeBottom", "kerb", (0, 7.32, -0.05), (30, 0.16, 0.17), solid=False)]
    return {"name": "CheckerGantry", "position": [0, 0, FINISH_Z], "children": parts}


def pits():
    # On the track side (x = -5 of the building): garage doors, a canopy over them, a
    # kerb-striped fascia and a control tower on the roof.
    face = -5.0
    parts = []
    for i, z in enumerate(range(-25, 26, 10)):
        parts.append(box(f"Door{i}", "plastic-black", (face + 0.02, 1.8, z), (0.1, 3.6, 7.4), solid=True))
        parts.append(box(f"Number{i}", "paint-white", (face - 0.02, 4.2, z), (0.06, 0.6, 1.2), solid=False,
                         shadows=False))
    parts += [box("Canopy", "concrete", (face - 1.6, 6.1, 0), (3.2, 0.25, 60), solid=False),
              box("Fascia", "kerb", (face - 3.15, 5.9, 0), (0.12, 0.5, 60), solid=False, shadows=False),
              box("Tower", "facade-grey", (0.5, 8.0, -12), (7, 4, 12), solid=False),
              box("TowerGlass", "glass", (-3.02, 8.4, -12), (0.06, 1.6, 11.4), solid=False, shadows=False),
              box("TowerRoof", "concrete", (0.3, 10.15, -12), (8, 0.3, 13), solid=False)]
    return {"name": "PitDetail", "position": [PITS[0], 0, PITS[1]], "children": parts}


def build():
    return {"name": "RacingDressing", "children": [boards(), gantry(), pits()]}


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(json.dumps(build(), indent=1, ensure_ascii=False) + "\n")
