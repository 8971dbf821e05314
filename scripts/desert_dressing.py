#!/usr/bin/env python3
"""Lays out the desert ring's dressing: content/templates/DesertDressing.json.

The ring road is two 300 m straights at x = +-80 (14 m wide, z -150 .. 150) joined by half
circles of radius 80 round (0, +-150); the car starts at (80, -112) and a checkpoint gate
stands across the east straight at z = 0. Dunes ring the road about 165 m out. This fills
the sand between them: gravel verges and faded edge lines on the road, a telegraph line
20 m outside the ring that cuts across its south end, low scrub, rock outcrops, hard-pan and
gravel pans, tyre marks, a broken billboard, and a shack with a water tank, a wreck and a
dirt track to it. The poles, wires and scrub bushes are shapes in content/shapes.json.

Fairness: nothing solid stands within 10 m of the tarmac, on the lines x = 0 and z = 0
(the cars' runs out to the world's edges), in the run at the east dune, on a dune, or on
the scene's own rocks and cacti; the script checks every solid it places against those and
stops with a message when one is broken. Low scrub and ground patches are drawn under
0.3 m and have no collider: a car drives over them.

    scripts/desert_dressing.py    # rewrites content/templates/DesertDressing.json
"""
import json
import math
import os
import random

HERE = os.path.dirname(__file__)
OUT = os.path.join(HERE, "..", "content", "templates", "DesertDressing.json")
SCENE = os.path.join(HERE, "..", "content", "scenes", "level6.json")

HALF_WIDTH = 7.0  # the tarmac's half width
STRAIGHT_X, STRAIGHT_Z, RADIUS = 80.0, 150.0, 80.0
CLEAR = 10.0  # nothing solid this close to the tarmac's edge
LINE_OFFSET = 20.0  # the telegraph line's distance outside the centre line


def road_distance(x, z):
    """Distance from (x, z) to the ring's centre line."""
    if abs(z) <= STRAIGHT_Z:
        return abs(abs(x) - STRAIGHT_X)
    cz = STRAIGHT_Z if z > 0 else -STRAIGHT_Z
    return abs(math.hypot(x, z - cz) - RADIUS)


def ring_point(s, offset):
    """The point `offset` metres outside the centre line (negative: inside) at arc length s
    round the ring, counted from (80, -150) heading +z."""
    half = math.pi * RADIUS
    r = RADIUS + offset
    s %= 2 * (2 * STRAIGHT_Z + half)
    if s < 2 * STRAIGHT_Z:
        return STRAIGHT_X + offset, -STRAIGHT_Z + s
    s -= 2 * STRAIGHT_Z
    if s < half:
        return r * math.cos(s / RADIUS), STRAIGHT_Z + r * math.sin(s / RADIUS)
    s -= half
    if s < 2 * STRAIGHT_Z:
        return -STRAIGHT_X - offset, STRAIGHT_Z - s
    s -= 2 * STRAIGHT_Z
    return r * math.cos(math.pi + s / RADIUS), -STRAIGHT_Z + r * math.sin(math.pi + s / RADIUS)


# ---- what must stay free ----------------------------------------------------------------

def scene_keepouts():
    """The scene's dunes (their footprint on the sand, as ellipses) and its rocks and cacti
    (as circles), read from the scene itself so a moved rock is honoured."""
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    desert = next(o for o in scene["objects"] if o["name"] == "Desert")
    dunes, circles = [], []
    for o in desert["children"]:
        x, y, z = o["position"]
        sx, sy, sz = o.get("scale", [1, 1, 1])
        turn = math.radians(o.get("rotation", [0, 0, 0])[1])
        if o["name"].startswith("Dune"):
            # A squashed sphere sunk to y: its cut with the ground plane.
            k = math.sqrt(max(0.0, 1 - (y / (sy / 2)) ** 2))
            dunes.append((x, z, sx / 2 * k, sz / 2 * k, turn))
        elif o["name"].startswith(("Rock", "Cactus")):
            circles.append((x, z, math.hypot(sx, sz) / 2))
    return dunes, circles


DUNES, OBSTACLES = scene_keepouts()


def on_dune(x, z, margin):
    for dx, dz, a, b, turn in DUNES:
        lx = (x - dx) * math.cos(turn) - (z - dz) * math.sin(turn)
        lz = (x - dx) * math.sin(turn) + (z - dz) * math.cos(turn)
        if (lx / (a + margin)) ** 2 + (lz / (b + margin)) ** 2 <= 1:
            return True
    return False


def near_obstacle(x, z, radius):
    return any(math.hypot(x - ox, z - oz) < r + radius for ox, oz, r in OBSTACLES)


# The runs the play tests make: out to the world's edges along x = 0 and z = 0, and at the
# east dune along x = 165 from z = -60.
def in_test_runs(x, z, radius):
    return abs(x) < 8 + radius or abs(z) < 8 + radius or (abs(x - 165) < 8 + radius and -70 < z < 40)


PLACED = []  # (x, z, radius, name) of every solid so far


def claim(name, x, z, radius):
    """Checks that a solid of `radius` at (x, z) keeps every rule, and records it."""
    problems = []
    if road_distance(x, z) < HALF_WIDTH + CLEAR + radius:
        problems.append(f"within {CLEAR:g} m of the tarmac")
    if in_test_runs(x, z, radius):
        problems.append("in a test run to the world's edge or the dune")
    if on_dune(x, z, radius + 2):
        problems.append("on a dune")
    if near_obstacle(x, z, radius + 2):
        problems.append("on one of the scene's rocks or cacti")
    for px, pz, pr, other in PLACED:
        if math.hypot(x - px, z - pz) < radius + pr + 1:
            problems.append(f"on {other}")
    if problems:
        raise SystemExit(f"desert_dressing: {name} at ({x:.1f}, {z:.1f}): " + ", ".join(problems))
    PLACED.append((x, z, radius, name))


def free_for_plant(x, z, radius):
    """Whether low scrub may grow here: off the tarmac, the dunes and every solid."""
    return (road_distance(x, z) > HALF_WIDTH + 2 + radius and not on_dune(x, z, radius + 1)
            and not near_obstacle(x, z, radius + 1)
            and all(math.hypot(x - px, z - pz) > pr + radius + 1 for px, pz, pr, _ in PLACED))


# ---- shapes -----------------------------------------------------------------------------

def r3(v):
    return [round(c, 3) for c in v]


def renderer(mesh, material, shadows=True):
    r = {"type": "Renderer", "mesh": mesh, "material": material}
    if not shadows:
        r["castShadows"] = False
    return r


def shape(name, mesh, material, at, scale, rotation=None, collider=None, shadows=True):
    o = {"name": name, "position": r3(at)}
    if rotation and any(rotation):
        o["rotation"] = r3(rotation)
    o["scale"] = r3(scale)
    o["components"] = [renderer(mesh, material, shadows)]
    if collider == "box":
        # The unit primitives: a 1 m cube, a cylinder 1 m across and 2 m tall.
        o["components"].append({"type": "BoxCollider", "size": [1, 2, 1]} if mesh == "cylinder" else {"type": "BoxCollider"})
    elif collider == "mesh":
        o["components"].append({"type": "MeshCollider", "mesh": mesh})
    return o


def group(name, at, turn, children, collider=None):
    o = {"name": name, "position": r3(at)}
    if turn:
        o["rotation"] = [0, round(turn, 3), 0]
    if collider:
        o["components"] = [collider]
    o["children"] = children
    return o


def box_collider(size, centre):
    return {"type": "BoxCollider", "size": r3(size), "center": r3(centre)}


def flat(name, material, at, size, turn, layer, mesh="box"):
    """A patch on the sand: a box, or a cylinder for a rounded pan; each layer a little higher
    so overlapping patches never flicker. None lies on the road."""
    top = 0.016 + 0.012 * layer
    height = 0.004
    sy = height / 2 if mesh == "cylinder" else height
    return shape(name, mesh, material, (at[0], top - height / 2, at[1]), (size[0], sy, size[1]), (0, turn, 0),
                 shadows=False)


# ---- the road's edges -------------------------------------------------------------------

# Each edge's piece: offset from the centre line, width, material and top. The tarmac's top
# is at 0.02; its dashes' at 0.03.
EDGES = (("Line", 6.55, 0.18, "lane-white", 0.03), ("Verge", 7.9, 1.8, "desert-gravel", 0.012))


def road_edges():
    """Faded white edge lines just inside the tarmac and a gravel verge beyond it."""
    out = []
    for side, sign in (("E", 1), ("W", -1)):
        for part, offset, width, material, top in EDGES:
            for edge, x in (("Out", sign * (STRAIGHT_X + offset)), ("In", sign * (STRAIGHT_X - offset))):
                out.append(shape(f"{part}{edge}{side}", "box", material, (x, top - 0.002, 0), (width, 0.004, 300),
                                 shadows=False))
    # Round the bends in 10 degree pieces, as the tarmac is laid; each long enough to meet
    # the next.
    for bend, cz, first in (("N", STRAIGHT_Z, 0), ("S", -STRAIGHT_Z, 180)):
        for i in range(18):
            a = math.radians(first + 5 + 10 * i)
            for part, offset, width, material, top in EDGES:
                # The bends' tarmac lies 2 mm above the straights'.
                top += 0.002 if part == "Line" else 0
                for edge, r in (("Out", RADIUS + offset), ("In", RADIUS - offset)):
                    length = 2 * (r + width / 2) * math.tan(math.radians(5)) + 0.05
                    at = (r * math.cos(a), top - 0.002, cz + r * math.sin(a))
                    out.append(shape(f"{part}{edge}{bend}{i}", "box", material, at, (width, 0.004, length),
                                     (0, -math.degrees(a), 0), shadows=False))
    return {"name": "RoadEdges", "children": out}


# ---- the telegraph line -----------------------------------------------------------------

# The pole, its insulators and a half span's four wires are shapes in shapes.json: a post
# 8.4 m tall with a cross-arm at 7.8 m, insulators on it whose tops are at WIRE_HEIGHT,
# and wires 1 m long along +z from the origin, stretched to a span.
WIRE_HEIGHT = 8.02
SAG = 0.45


def pole_stations():
    """Where the poles stand, 20 m outside the centre line: 7 spans up the east straight, 9
    round the north bend and 7 down the west straight; then, as the south bend's dunes come
    close to the road, the line cuts straight across the ring along z = -150 in 5 spans, its
    wires high over the road. No pole stands on the lines x = 0 or z = 0. Each pole's
    cross-arm is square to the line through its neighbours."""
    half = math.pi * RADIUS
    points = []
    for start, length, spans in ((0, 2 * STRAIGHT_Z, 7), (2 * STRAIGHT_Z, half, 9), (2 * STRAIGHT_Z + half, 2 * STRAIGHT_Z, 7)):
        points += [ring_point(start + length * i / spans, LINE_OFFSET) for i in range(spans)]
    across = STRAIGHT_X + LINE_OFFSET
    points += [(-across + 2 * across * i / 5, -STRAIGHT_Z) for i in range(5)]
    stations = []
    for i, p in enumerate(points):
        before, after = points[i - 1], points[(i + 1) % len(points)]
        stations.append((p, math.degrees(math.atan2(after[0] - before[0], after[1] - before[1]))))
    return stations


def telegraph_line():
    poles, wires = [], []
    stations = pole_stations()
    for i, ((x, z), heading) in enumerate(stations):
        claim(f"Pole{i}", x, z, 0.3)
        poles.append({"name": f"Pole{i}", "position": r3((x, 0, z)), "rotation": [0, round(heading, 3), 0],
                      "components": [renderer("telegraph-pole", "pole-wood"),
                                     box_collider((0.28, 8.4, 0.28), (0, 4.2, 0))],
                      "children": [{"name": "Insulators",
                                    "components": [renderer("telegraph-insulators", "sign-faded-cream", False)]}]})
    # Each span in two straight halves that dip to its middle.
    for i in range(len(stations)):
        (ax, az), (bx, bz) = stations[i][0], stations[(i + 1) % len(stations)][0]
        a, b = (ax, WIRE_HEIGHT, az), (bx, WIRE_HEIGHT, bz)
        low = ((ax + bx) / 2, WIRE_HEIGHT - SAG, (az + bz) / 2)
        for half, (p, q) in enumerate(((a, low), (low, b))):
            dx, dy, dz = q[0] - p[0], q[1] - p[1], q[2] - p[2]
            run = math.hypot(dx, dz)
            # Pitch tips the wires' +z down (positive) or up; the turn points them along the span.
            rotation = (math.degrees(math.atan2(-dy, run)), math.degrees(math.atan2(dx, dz)), 0)
            wires.append({"name": f"Wires{i}{'ab'[half]}", "position": r3(p), "rotation": r3(rotation),
                          "scale": [1, 1, round(math.hypot(run, dy) + 0.02, 3)],
                          "components": [renderer("telegraph-wires", "engine-black", False)]})
    return {"name": "TelegraphLine", "children": poles + wires}


# ---- rock outcrops ----------------------------------------------------------------------

OUTCROPS = [  # centre, spread, boulders, turn
    ((-36, 96), 7, 5, 20), ((24, -72), 6, 4, -35), ((118, 78), 8, 5, 60), ((-122, -30), 7, 5, 10),
    ((26, -188), 6, 4, 75), ((-24, 182), 6, 4, -15), ((114, -24), 6, 4, 40), ((-118, 150), 6, 4, 100),
    ((-30, -62), 5, 3, 50), ((30, 62), 6, 4, -70),
]


def outcrops(rng):
    out = []
    for i, ((cx, cz), spread, count, turn) in enumerate(OUTCROPS):
        claim(f"Outcrop{i}", cx, cz, spread + 3)
        parts = []
        for k in range(count):
            # The biggest boulder in the middle, smaller ones leaning on it.
            big = k == 0
            w = rng.uniform(5.5, 8) if big else rng.uniform(2.2, 4.8)
            d = w * rng.uniform(0.6, 0.9)
            h = w * rng.uniform(0.45, 0.65) if big else w * rng.uniform(0.4, 0.7)
            a = rng.uniform(0, 2 * math.pi)
            r = 0 if big else rng.uniform(0.45, 0.8) * spread
            # Sunk by a third: rock that comes out of the sand, not a pebble set on it.
            at = (r * math.cos(a), h * rng.uniform(0.15, 0.3), r * math.sin(a))
            tilt = (rng.uniform(-8, 8), rng.uniform(0, 360), rng.uniform(-8, 8))
            parts.append(shape(f"Boulder{k}", "sphere-low", "rock" if k % 2 == 0 else "rock-dark", at, (w, h, d), tilt,
                               collider="mesh"))
        out.append(group(f"Outcrop{i}", (cx, 0, cz), turn, parts))
    return {"name": "Outcrops", "children": out}


# ---- landmarks --------------------------------------------------------------------------

BILLBOARD = (116, 34)  # outside the east straight, ahead of the start
SHACK = (-122, 46)  # outside the west straight
WRECK = (-112, 61)


def billboard():
    # Two posts and a sun-bleached board that has dropped on one side: its right post
    # snapped, the board hangs at a slant and one panel lies against the good post.
    claim("Billboard", BILLBOARD[0], BILLBOARD[1], 7)
    parts = [shape("PostL", "box", "pole-wood", (0, 3.6, -4.5), (0.4, 7.2, 0.4), collider="box"),
             shape("PostR", "box", "pole-wood", (0, 1.22, 4.5), (0.4, 2.44, 0.4), collider="box"),
             # The snapped top, half buried in the sand: low enough to drive over.
             shape("PostRTop", "box", "pole-wood", (-1.6, 0.1, 6.2), (0.34, 0.26, 3.4), (0, 24, 0)),
             shape("FallenPanel", "box", "sign-faded-blue", (-0.5, 1.18, -4.5), (0.1, 2.4, 2.8), (0, 0, -12),
                   collider="box")]
    board = [shape("Back", "box", "pole-wood", (0.1, 0, 0), (0.12, 4.6, 12.2)),
             shape("Face", "box", "sign-faded-blue", (-0.02, 0, 1.4), (0.06, 4.4, 9.2)),
             shape("Band", "box", "sign-faded-cream", (-0.06, 0.3, 1.4), (0.04, 1.4, 9.2), shadows=False),
             shape("Stripe", "box", "sign-faded-red", (-0.06, -1.3, 1.4), (0.04, 0.5, 9.2), shadows=False),
             shape("Sun", "cylinder", "sign-faded-red", (-0.07, 0.3, -2.9), (1.3, 0.02, 1.3), (0, 0, 90), shadows=False)]
    # Still bolted to the left post; the right end has sagged onto the stump, well above
    # any car's roof.
    parts.append({"name": "Board", "position": [-0.25, 5.6, 0], "rotation": [11, 0, 0], "children": board})
    return group("Billboard", (BILLBOARD[0], 0, BILLBOARD[1]), -18, parts)


def shack():
    # A corrugated hut, its door to the road, and a water tank on a timber stand beside it.
    claim("Shack", SHACK[0], SHACK[1], 7)
    hut = [shape("Walls", "box", "zombie-rust", (0, 1.4, 0), (5, 2.8, 4)),
           shape("Roof", "box", "roof-metal", (0, 3.05, 0), (5.8, 0.12, 4.8), (0, 0, 6)),
           shape("Door", "box", "pole-wood", (2.52, 1.05, 0.6), (0.06, 2.1, 1.0)),
           shape("Window", "box", "glass", (2.52, 1.6, -1.0), (0.05, 0.8, 1.0), shadows=False),
           shape("Step", "box", "concrete", (2.9, 0.1, 0.6), (0.8, 0.2, 1.4), collider="box")]
    tank = [shape("Tank", "cylinder", "roof-metal", (0, 4.1, 0), (2.6, 1.2, 2.6)),
            shape("TankLid", "cylinder", "zombie-rust", (0, 5.35, 0), (2.7, 0.05, 2.7))]
    for k, (lx, lz) in enumerate(((1, 1), (1, -1), (-1, 1), (-1, -1))):
        tank.append(shape(f"Leg{k}", "box", "pole-wood", (lx * 1.05, 1.45, lz * 1.05), (0.2, 2.9, 0.2)))
    tank += [shape("Brace0", "box", "pole-wood", (0, 1.5, 1.05), (0.1, 0.12, 2.9), (0, 90, 45)),
             shape("Brace1", "box", "pole-wood", (0, 1.5, -1.05), (0.1, 0.12, 2.9), (0, 90, -45)),
             shape("Deck", "box", "pole-wood", (0, 2.95, 0), (2.5, 0.1, 2.5))]
    parts = [group("Hut", (0, 0, 0), 0, hut, box_collider((5, 2.8, 4), (0, 1.4, 0))),
             group("WaterTank", (-0.5, 0, 5.5), 0, tank, box_collider((2.3, 2.9, 2.3), (0, 1.45, 0)))]
    return group("Shack", (SHACK[0], 0, SHACK[1]), 0, parts)


def wreck():
    # A rusted car left on its rims by the shack.
    claim("Wreck", WRECK[0], WRECK[1], 3)
    parts = [("Body", "car1-rear", "zombie-rust", 0), ("Nose", "car1-nose", "zombie-rust", 0),
             ("WingL", "car1-wing", "zombie-rust", -0.81), ("WingR", "car1-wing", "zombie-rust", 0.81),
             ("Cabin", "car1-cabin", "tyre", 0)]
    o = {"name": "Wreck", "position": r3((WRECK[0], 0, WRECK[1])), "rotation": [0, 118, 3],
         "components": [box_collider((1.9, 1.3, 4.7), (0, 0.6, 0))],
         "children": [{"name": n, "position": [px, 0.24, 0], "components": [renderer(m, mat)]}
                      for n, m, mat, px in parts]}
    return o


def dirt_track():
    """A dirt track from the west straight to the shack: a pale band with two ruts."""
    out = []
    start, end = (-STRAIGHT_X - 8.6, 20.0), (SHACK[0] + 4.5, SHACK[1] - 0.5)
    bend = (-96.0, 44.0)
    pieces = 9
    prev = start
    for i in range(1, pieces + 1):
        t = i / pieces
        # A quadratic curve through the bend point.
        p = ((1 - t) ** 2 * start[0] + 2 * (1 - t) * t * bend[0] + t * t * end[0],
             (1 - t) ** 2 * start[1] + 2 * (1 - t) * t * bend[1] + t * t * end[1])
        dx, dz = p[0] - prev[0], p[1] - prev[1]
        length = math.hypot(dx, dz) + 0.6
        turn = math.degrees(math.atan2(dx, dz))
        mid = ((p[0] + prev[0]) / 2, (p[1] + prev[1]) / 2)
        out.append(flat(f"Track{i}", "hardpan", mid, (4.2, length), turn, 2))
        nx, nz = dz / math.hypot(dx, dz), -dx / math.hypot(dx, dz)
        for side, sign in (("L", -1), ("R", 1)):
            at = (mid[0] + sign * 0.8 * nx, mid[1] + sign * 0.8 * nz)
            out.append(flat(f"Rut{side}{i}", "tyre-track", at, (0.35, length), turn, 3))
        prev = p
    return out


def ground_patches(rng):
    """Hard-pan pans and gravel spreads; and tyre marks where someone went off the road."""
    out = []
    pans = [((-30, 60), (34, 22), 25, "hardpan"), ((30, -20), (26, 40), -10, "hardpan"),
            ((-20, -120), (30, 18), 60, "desert-gravel"), ((116, -40), (22, 14), 15, "desert-gravel"),
            ((-118, -90), (20, 30), -20, "hardpan"), ((10, 185), (28, 16), 80, "desert-gravel"),
            ((-112, 100), (16, 24), 35, "desert-gravel"), ((110, 140), (24, 14), -40, "hardpan"),
            ((-10, -200), (20, 14), 5, "hardpan")]
    for i, (at, size, turn, material) in enumerate(pans):
        out.append(flat(f"Pan{i}", material, at, size, turn, i % 2, mesh="cylinder"))
    # Loose gravel flecks over the bigger pans.
    for i in range(14):
        at, size, turn, _ = pans[i % len(pans)]
        a, r = rng.uniform(0, 2 * math.pi), rng.uniform(0.1, 0.35) * min(size)
        out.append(flat(f"Fleck{i}", "desert-gravel", (at[0] + r * math.cos(a), at[1] + r * math.sin(a)),
                        (rng.uniform(2, 5), rng.uniform(1.5, 4)), rng.uniform(0, 180), 2, mesh="cylinder"))
    # Where cars ran wide: marks swinging off the east straight and back, and off the west
    # straight into the infield.
    for j, (cx, cz, r0, a0, a1) in enumerate(((100.0, -84.0, 12.0, 190, 350), (-64.0, -40.0, 12.0, 20, 128))):
        for side, dr in (("L", -0.8), ("R", 0.8)):
            r = r0 + dr
            steps = 12
            for i in range(steps):
                a = math.radians(a0 + (a1 - a0) * (i + 0.5) / steps)
                length = r * math.radians(abs(a1 - a0) / steps) + 0.3
                at = (cx + r * math.cos(a), cz + r * math.sin(a))
                turn = -math.degrees(a)
                out.append(flat(f"Marks{j}{side}{i}", "tyre-track", at, (0.32, length), turn, 4))
    out += dirt_track()
    return {"name": "Ground", "children": out}


# ---- scrub ------------------------------------------------------------------------------

def scrub(rng):
    """Low dry scrub: bushes of a few tufts each (scrub-clump-* in shapes.json, topping out at
    0.27 m), in patches of one to three, thicker near the road's verges and thinning out
    towards the dunes. Under 0.3 m, so a car rolls over it."""
    patches = []
    tries = 0
    while len(patches) < 110 and tries < 20000:
        tries += 1
        x, z = rng.uniform(-150, 150), rng.uniform(-270, 270)
        d = road_distance(x, z)
        if d > 70 or not free_for_plant(x, z, 3.5):
            continue
        # Denser close to the road, where the sand holds the run-off.
        if rng.random() > 1.2 - d / 80:
            continue
        if any(math.hypot(x - px, z - pz) < 8 for px, pz in patches):
            continue
        patches.append((x, z))
    out = []
    for i, (x, z) in enumerate(patches):
        for k in range(rng.choice((1, 2, 2, 3))):
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(1.2, 2.6) if k else 0
            size = rng.uniform(0.9, 1.6)
            out.append(shape(f"Bush{i}_{k}", f"scrub-clump-{'abc'[rng.randrange(3)]}",
                             "scrub" if rng.random() < 0.6 else "scrub-dry", (x + r * math.cos(a), 0, z + r * math.sin(a)),
                             (size, 1, size * rng.uniform(0.8, 1.2)), (0, rng.uniform(0, 360), 0), shadows=False))
    return {"name": "Scrub", "children": out}


def build():
    rng = random.Random(6)
    parts = [road_edges(), telegraph_line(), outcrops(rng), billboard(), shack(), wreck()]
    parts += [ground_patches(rng), scrub(rng)]
    return {"name": "DesertDressing", "children": parts}


if __name__ == "__main__":
    dressing = build()
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(json.dumps(dressing, indent=1, ensure_ascii=False) + "\n")
