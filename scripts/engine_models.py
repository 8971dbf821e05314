#!/usr/bin/env python3
"""Builds the six engine models of content/shapes.json and fits them to the car bays.

Each model is drawn in metres, crankshaft along +Z, standing on y = 0, so that what shows
from an open bay tells them apart: the cylinder count and layout (one row of plug towers on
one cam cover, two banks with a cover each, or two flat heads at the sides), the intake
(runners into a plenum), the air filter (a flat box, a cone, a round cleaner) and, on the
turbo, the turbine housing and its pipe. Only the "engine-*" entries of shapes.json are
rewritten. The models in each car template's Engines are then placed on the bay floor and
scaled alike on all axes, as large as the bay's width, length and the shut bonnet allow.

    scripts/engine_models.py             # rewrites shapes.json and the Engines of Car*.json
    scripts/engine_models.py --report    # prints each model's size and each fit only
"""
import json
import os
import re
import sys

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")
SHAPES = os.path.join(CONTENT, "shapes.json")
CARS = ["Car0", "Car1", "Car2", "Car3", "Car4"]
# Models are drawn life-size; a roomy bay does not blow them up past this.
MAX_SCALE = 1.15
# The sump and the lower block sit under the bay's floor, out of sight: this much of each
# model (metres, before scaling) is below it.
SUNK = 0.16


def box(size, at, corner=0.02, turn=None):
    p = {"box": [round(v, 4) for v in size], "corner": corner, "at": [round(v, 4) for v in at]}
    if turn:
        p["turn"] = turn
    return p


def cyl(radius, length, at, turn=None, segments=12):
    p = {"cylinder": [round(radius, 4), round(length, 4)], "at": [round(v, 4) for v in at], "segments": segments}
    if turn:
        p["turn"] = turn
    return p


ALONG_X = [0, 0, 90]   # a cylinder lying across the engine
ALONG_Z = [90, 0, 0]   # a cylinder lying along the crank


def bottom_end(width, length, height):
    """Block, sump, crank pulley and alternator: the parts every engine shares."""
    return [box([width, height, length], [0, 0.06 + height / 2, 0], 0.03),
            box([width * 0.8, 0.06, length * 0.8], [0, 0.03, 0], 0.02),
            cyl(0.09, 0.04, [0, 0.16, length / 2 + 0.02], ALONG_Z, 16),
            cyl(0.06, 0.09, [width / 2 - 0.02, 0.3, length / 2 - 0.08], ALONG_Z, 14)]


def inline(cylinders, bore_pitch, turbo=False):
    """A row of cylinders: one head, one cam cover with a plug tower per cylinder, runners on
    the left into a plenum, an exhaust manifold on the right."""
    length = cylinders * bore_pitch + 0.08
    parts = bottom_end(0.34, length, 0.3)
    head_y = 0.36
    parts.append(box([0.36, 0.1, length], [0, head_y + 0.05, 0], 0.02))           # head
    parts.append(box([0.3, 0.07, length - 0.04], [0, head_y + 0.135, 0], 0.03))   # cam cover
    first = -(cylinders - 1) * bore_pitch / 2
    for i in range(cylinders):
        z = first + i * bore_pitch
        parts.append(cyl(0.032, 0.07, [0, head_y + 0.2, z], None, 10))              # plug tower
        parts.append(cyl(0.028, 0.16, [-0.24, head_y + 0.02, z], ALONG_X, 10))      # intake runner
        parts.append(cyl(0.026, 0.1, [0.22, head_y - 0.04, z], ALONG_X, 10))        # exhaust port
    parts.append(box([0.1, 0.12, length * 0.85], [-0.34, head_y, 0], 0.04))        # plenum
    parts.append(cyl(0.04, length * 0.75, [0.28, head_y - 0.1, 0], ALONG_Z, 10))   # exhaust collector
    if turbo:
        parts.append({"sphere": 0.1, "at": [0.34, head_y - 0.02, length / 2 - 0.12]})  # turbine housing
        parts.append(cyl(0.07, 0.09, [0.34, head_y - 0.02, length / 2 - 0.12], ALONG_X, 16))
        parts.append(cyl(0.035, 0.24, [0.1, head_y + 0.18, length / 2 - 0.12], ALONG_X, 10))  # charge pipe
        parts.append(cyl(0.07, 0.16, [-0.2, head_y + 0.2, length / 2 - 0.1], ALONG_Z, 16))    # cone filter
        parts.append(cyl(0.05, 0.06, [-0.2, head_y + 0.2, length / 2 - 0.2], ALONG_Z, 12))
    else:
        parts.append(box([0.22, 0.1, 0.26], [-0.18, head_y + 0.26, length / 2 - 0.16], 0.03))  # air box
        parts.append(cyl(0.035, 0.12, [-0.3, head_y + 0.16, length / 2 - 0.16], None, 10))
    return parts


def vee(per_bank, bore_pitch, round_cleaner):
    """Two banks at 90 degrees: a head and cam cover on each, plug towers along both, a
    plenum between them and the air filter in front of it (or a round cleaner on top)."""
    length = per_bank * bore_pitch + 0.12
    parts = bottom_end(0.4, length, 0.24)
    first = -(per_bank - 1) * bore_pitch / 2
    for side in (-1, 1):
        x, y, tilt = side * 0.22, 0.4, [0, 0, -side * 45]
        parts.append(box([0.24, 0.26, length - 0.04], [side * 0.14, 0.36, 0], 0.03, tilt))     # bank
        parts.append(box([0.2, 0.06, length - 0.06], [x + side * 0.06, y + 0.06, 0], 0.03, tilt))  # cam cover
        for i in range(per_bank):
            z = first + i * bore_pitch + side * bore_pitch * 0.25
            parts.append(cyl(0.028, 0.07, [x + side * 0.12, y + 0.1, z], tilt, 10))           # plug tower
            parts.append(cyl(0.024, 0.1, [side * 0.4, 0.3, z], ALONG_X, 10))                  # exhaust port
        parts.append(cyl(0.035, length * 0.8, [side * 0.44, 0.24, 0], ALONG_Z, 10))           # collector
    parts.append(box([0.2, 0.14, length * 0.8], [0, 0.52, 0], 0.05))                          # plenum
    for i in range(per_bank):
        z = first + i * bore_pitch
        parts.append(box([0.34, 0.04, 0.05], [0, 0.47, z], 0.015))                             # runners
    if round_cleaner:
        parts.append(cyl(0.2, 0.07, [0, 0.63, 0], None, 28))                                   # round cleaner
        parts.append(cyl(0.04, 0.03, [0, 0.68, 0], None, 10))
    else:
        parts.append(cyl(0.06, 0.14, [0, 0.52, length / 2 + 0.02], ALONG_Z, 14))               # throttle body
        parts.append(box([0.3, 0.12, 0.18], [0, 0.54, length / 2 + 0.14], 0.04))               # air box
    return parts


def boxer(per_side, bore_pitch):
    """Flat: the cylinders lie out to both sides, a head and cover at each far end with its
    plug towers pointing sideways, the intake on top between them and the filter behind."""
    length = per_side * bore_pitch + 0.1
    parts = [box([0.3, 0.34, length], [0, 0.23, 0], 0.03),
             box([0.24, 0.06, length * 0.8], [0, 0.03, 0], 0.02),
             cyl(0.09, 0.04, [0, 0.24, length / 2 + 0.02], ALONG_Z, 16)]
    first = -(per_side - 1) * bore_pitch / 2
    for side in (-1, 1):
        parts.append(box([0.2, 0.24, length - 0.06], [side * 0.24, 0.22, 0], 0.03))            # barrels
        parts.append(box([0.08, 0.26, length - 0.04], [side * 0.38, 0.22, 0], 0.03))           # head
        parts.append(box([0.04, 0.2, length - 0.1], [side * 0.44, 0.22, 0], 0.02))             # cover
        for i in range(per_side):
            z = first + i * bore_pitch + side * bore_pitch * 0.2
            parts.append(cyl(0.026, 0.06, [side * 0.48, 0.26, z], ALONG_X, 10))               # plug tower
            parts.append(cyl(0.024, 0.22, [side * 0.2, 0.43, z], ALONG_X, 10))                # runner
    parts.append(box([0.22, 0.1, length * 0.8], [0, 0.44, 0], 0.04))                           # plenum
    parts.append(box([0.34, 0.1, 0.2], [0, 0.46, -length / 2 + 0.02], 0.04))                   # air box
    parts.append(cyl(0.05, 0.06, [0, 0.52, 0.06], None, 14))                                   # oil filler
    return parts


MODELS = {
    "engine-i4": inline(4, 0.1),
    "engine-i4-turbo": inline(4, 0.1, turbo=True),
    "engine-i6": inline(6, 0.1),
    "engine-v6": vee(3, 0.12, round_cleaner=False),
    "engine-v8": vee(4, 0.11, round_cleaner=True),
    "engine-boxer": boxer(3, 0.12),
}


def extent(parts):
    """Rough bounds (x, y, z min and max) of a model, for fitting."""
    lo, hi = [1e9] * 3, [-1e9] * 3
    for p in parts:
        at = p["at"]
        if "box" in p:
            half = [v / 2 for v in p["box"]]
            if p.get("turn"):
                r = max(half[0], half[1])
                half = [r, r, half[2]]
        elif "cylinder" in p:
            r, l = p["cylinder"]
            turn = p.get("turn")
            half = [l / 2, r, r] if turn == ALONG_X else [r, r, l / 2] if turn == ALONG_Z else [r, l / 2, r]
            if turn and turn not in (ALONG_X, ALONG_Z):
                half = [max(r, l / 2)] * 2 + [r]
        else:
            half = [p["sphere"]] * 3
        for a in range(3):
            lo[a] = min(lo[a], at[a] - half[a])
            hi[a] = max(hi[a], at[a] + half[a])
    return lo, hi


def write_shapes():
    with open(SHAPES, encoding="utf-8") as f:
        text = f.read()
    for name, parts in MODELS.items():
        body = ",\n".join("    " + json.dumps(p, ensure_ascii=False) for p in parts)
        entry = f'"{name}": {{"parts": [\n{body}\n  ]}}'
        pattern = re.compile(r'"' + re.escape(name) + r'": \{"parts": \[\n.*?\n  \]\}', re.S)
        text, n = pattern.subn(lambda _: entry, text, count=1)
        if n != 1:
            sys.exit(f"{SHAPES}: no entry {name}")
    json.loads(text)
    with open(SHAPES, "w", encoding="utf-8") as f:
        f.write(text)


def fit(name, write):
    path = os.path.join(CONTENT, "templates", name + ".json")
    with open(path, encoding="utf-8") as f:
        car = json.load(f)
    part = {c["name"]: c for c in car["children"]}
    bay = part["Bay"]
    hood = next(c for c in part["Body"]["children"] if c.get("tag") == "Kapot")
    floor = bay["position"][1] + bay["scale"][1] / 2
    room = [bay["scale"][0] * 0.8, hood["position"][1] - 0.04 - floor, bay["scale"][2] * 0.85]
    # One scale for all of a car's models, so that a bigger engine looks bigger in the bay.
    engines = part["Engines"]["children"]
    bounds = [extent(MODELS[next(c for c in e["components"] if c["type"] == "Renderer")["mesh"]]) for e in engines]
    s = round(min([MAX_SCALE] + [r / (h - l - (SUNK if axis == 1 else 0))
                                 for lo, hi in bounds for axis, (r, l, h) in enumerate(zip(room, lo, hi))]), 3)
    for engine, (lo, hi) in zip(engines, bounds):
        engine["position"] = [0, round(floor - (lo[1] + SUNK) * s, 3), 0]
        engine.pop("rotation", None)
        engine["scale"] = [s, s, s]
        mesh = next(c for c in engine["components"] if c["type"] == "Renderer")["mesh"]
        print(f"{name}/{engine['name']} {mesh}: {[round((h - l) * s, 2) for l, h in zip(lo, hi)]} m "
              f"in {[round(v, 2) for v in room]}, scale {s}")
    if write:
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(car, indent=1, ensure_ascii=False) + "\n")


def main():
    write = "--report" not in sys.argv
    for name, parts in MODELS.items():
        lo, hi = extent(parts)
        print(f"{name}: {len(parts)} parts, {[round(h - l, 2) for l, h in zip(lo, hi)]} m")
    if write:
        write_shapes()
    for name in CARS:
        fit(name, write)


if __name__ == "__main__":
    main()
