#!/usr/bin/env python3
"""Lays out the racing circuit of content/scenes/racing.json.

The circuit is a closed polygon of corner points, each rounded by an arc of its own radius;
the race runs in list order. From it come the centre line (the opponents' waypoints and the
reset line), the asphalt, the edge lines, the kerbs, the barriers (tyre walls in the corners,
concrete on the straights, each a solid wall 3.2 m thick and 3 m high behind its visible
face so that nothing gets through at full speed), the grass grounds with their outer walls,
the grid, the start gantry, the race volumes, the scenery and the minimap's track dots.
Everything else in the scene file (the managers, the canvas) is left as it is.

    scripts/racing_circuit.py            # rewrites content/scenes/racing.json
    scripts/racing_circuit.py --report   # prints the figures only
"""
import json
import math
import os
import sys

SCENE = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "racing.json")

# Corner points (x, z) and the radius of each corner's arc, metres. The race starts on the
# main straight (x = 0, driving +Z), takes the hairpin at its far end, the chicane, the two
# fast sweepers, the slow right-hander and the last corner back onto the straight.
CORNERS = [
    ((0, -250), 50),    # last corner, onto the main straight
    ((0, 420), 13),     # hairpin, first half
    ((50, 420), 13),    # hairpin, second half
    ((50, 250), 25),    # chicane, left
    ((75, 215), 25),    # chicane, right
    ((75, 60), 190),    # fast sweeper, left
    ((270, -60), 200),  # fast sweeper, right
    ((280, -240), 20),  # slow corner
    ((120, -320), 70),  # last sector's bend
]
CORNER_NAMES = ["LastCorner", "Hairpin", "Hairpin", "Chicane", "Chicane", "Sweeper1", "Sweeper2",
                "SlowCorner", "Bend"]
HALF_WIDTH = 6.0        # asphalt: 12 m wide
RUN_OFF = 8.0           # grass between the asphalt's edge and the barrier's face
BARRIER_FACE = 0.8      # visible barrier thickness, metres
BARRIER_SOLID = 3.2     # collider thickness behind the face
FINISH_Z = -160.0       # on the main straight
GRID_ROWS = 4           # two cars a row
PLAYER_SLOT = 1         # the player starts on the front row, beside the pole-sitter


def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def add(a, b): return (a[0] + b[0], a[1] + b[1])
def mul(a, s): return (a[0] * s, a[1] * s)
def length(a): return math.hypot(a[0], a[1])
def unit(a):
    l = length(a)
    return (a[0] / l, a[1] / l)
def left_of(d): return (-d[1], d[0])     # +Z forward, +X right: left is -X
def yaw(d): return math.degrees(math.atan2(d[0], d[1]))
def r3(v): return round(v, 3)


def rounded_corners():
    """Each corner's arc: start, end, signed turn (radians, + to the left), radius, centre."""
    n = len(CORNERS)
    arcs = []
    for i in range(n):
        p, r = CORNERS[i]
        a = unit(sub(p, CORNERS[i - 1][0]))
        b = unit(sub(CORNERS[(i + 1) % n][0], p))
        cross = a[0] * b[1] - a[1] * b[0]
        turn = math.atan2(cross, a[0] * b[0] + a[1] * b[1])  # + turns left
        t = r * math.tan(abs(turn) / 2)
        start, end = add(p, mul(a, -t)), add(p, mul(b, t))
        side = left_of(a) if turn > 0 else mul(left_of(a), -1)
        arcs.append(dict(start=start, end=end, turn=turn, radius=r, centre=add(start, mul(side, r)),
                         name=CORNER_NAMES[i]))
    for i in range(n):
        e, s = arcs[i]["end"], arcs[(i + 1) % n]["start"]
        v = sub(CORNERS[(i + 1) % n][0], CORNERS[i][0])
        d = sub(s, e)
        if d[0] * v[0] + d[1] * v[1] < 0:
            sys.exit(f"corners {i} and {i + 1} overlap: their arcs do not fit between the points")
    return arcs


def arc_points(arc, step):
    c, r, turn = arc["centre"], arc["radius"], arc["turn"]
    a0 = math.atan2(arc["start"][1] - c[1], arc["start"][0] - c[0])
    m = max(2, int(math.ceil(r * abs(turn) / step)))
    # Angles in the X-Z plane grow from +X toward +Z, which is a left turn when driving +Z.
    sign = 1 if turn > 0 else -1
    return [(c[0] + r * math.cos(a0 + sign * abs(turn) * k / m), c[1] + r * math.sin(a0 + sign * abs(turn) * k / m))
            for k in range(m)]


def centre_line(arcs, arc_step, straight_step):
    """Points along the centre line with the radius there (0 on straights) and the corner.
    `arc_step` is metres, or a function of the bend's radius."""
    pts = []
    n = len(arcs)
    for i in range(n):
        step = arc_step(arcs[i]["radius"]) if callable(arc_step) else arc_step
        for p in arc_points(arcs[i], step):
            pts.append((p, arcs[i]["radius"], i))
        e, s = arcs[i]["end"], arcs[(i + 1) % n]["start"]
        m = max(1, int(math.ceil(length(sub(s, e)) / straight_step)))
        for k in range(m):
            pts.append((add(e, mul(sub(s, e), k / m)), 0, -1))
    return pts


def lap_length(points):
    return sum(length(sub(points[i][0], points[i - 1][0])) for i in range(len(points)))


def heading_at(points, i):
    n = len(points)
    return unit(sub(points[(i + 1) % n][0], points[i - 1][0]))


def offset_line(points, d):
    """The closed line `d` metres to the left (negative: right), loops cut out."""
    line = [add(p, mul(left_of(heading_at(points, i)), d)) for i, (p, _, _) in enumerate(points)]
    return cut_loops(line)


def seg_cross(p, q, r, s):
    d = sub(q, p)
    e = sub(s, r)
    den = d[0] * e[1] - d[1] * e[0]
    if abs(den) < 1e-9:
        return None
    t = ((r[0] - p[0]) * e[1] - (r[1] - p[1]) * e[0]) / den
    u = ((r[0] - p[0]) * d[1] - (r[1] - p[1]) * d[0]) / den
    if 0 < t < 1 and 0 < u < 1:
        return add(p, mul(d, t))
    return None


def cut_loops(line):
    """An offset line inside a bend tighter than the offset crosses itself: keep the outer path."""
    changed = True
    while changed:
        changed = False
        n = len(line)
        for i in range(n):
            for k in range(2, min(120, n - 1)):
                j = (i + k) % n
                x = seg_cross(line[i], line[(i + 1) % n], line[j], line[(j + 1) % n])
                if x is None:
                    continue
                if j > i:
                    line = line[:i + 1] + [x] + line[j + 1:]
                else:
                    line = [x] + line[j + 1:i + 1]
                changed = True
                break
            if changed:
                break
    return line


def simplify(line, tolerance, longest):
    """Runs of points that stay within `tolerance` of their chord become one piece."""
    out = [0]
    n = len(line)
    i = 0
    while i < n:
        j = i + 1
        while j + 1 <= n:
            a, b = line[i], line[(j + 1) % n]
            if length(sub(b, a)) > longest:
                break
            d = unit(sub(b, a)) if length(sub(b, a)) > 1e-6 else (0, 1)
            if any(abs((line[k % n][0] - a[0]) * d[1] - (line[k % n][1] - a[1]) * d[0]) > tolerance
                   for k in range(i + 1, j + 1)):
                break
            j += 1
        if j >= n:
            break
        out.append(j)
        i = j
    return [line[k] for k in out]


def box(name, centre_xz, y, size, heading, material, collider=None):
    o = {"name": name, "position": [r3(centre_xz[0]), r3(y), r3(centre_xz[1])]}
    if abs(heading) > 1e-6:
        o["rotation"] = [0, r3(heading), 0]
    o["scale"] = [r3(size[0]), r3(size[1]), r3(size[2])]
    o["components"] = [{"type": "Renderer", "mesh": "box", "material": material}]
    if collider:
        o["components"].append(collider)
    return o


def strip(name, a, b, y, width, height, material, extra=0.0, collider=None):
    d = sub(b, a)
    return box(name, mul(add(a, b), 0.5), y, (width, height, length(d) + extra), yaw(d), material, collider)


def road(points):
    """Asphalt: one slab per straight, short overlapping slabs round the bends."""
    pieces = []
    n = len(points)
    i = 0
    while i < n:
        j = i + 1
        while j < n and points[j][1] == 0 and points[i][1] == 0:
            j += 1
        a, b = points[i][0], points[j % n][0]
        r = points[i][1]
        # Close the wedge on the outside of the bend.
        extra = 0.3 if r == 0 else 2 * HALF_WIDTH * math.tan(length(sub(b, a)) / r / 2) + 0.3
        pieces.append(strip(f"Road{len(pieces):03d}", a, b, 0.01, 2 * HALF_WIDTH, 0.02, "asphalt", extra))
        i = j
    return pieces


def edge_lines(points):
    out = []
    for side, d in (("L", HALF_WIDTH - 0.4), ("R", -(HALF_WIDTH - 0.4))):
        line = simplify(offset_line(points, d), 0.08, 400)
        for k in range(len(line)):
            a, b = line[k], line[(k + 1) % len(line)]
            out.append(strip(f"Edge{side}{k:03d}", a, b, 0.025, 0.25, 0.02, "lane-white", 0.1))
    return out


def kerbs(points, arcs):
    """Red and white kerbs, 4 m a block: on the inside of every bend (the middle of a fast
    one), and on the outside of the slower ones."""
    out = []
    for side, sign in (("L", 1), ("R", -1)):
        run = []
        for i, (p, r, corner) in enumerate(points):
            if r == 0:
                continue
            arc = arcs[corner]
            inside = (arc["turn"] > 0) == (sign > 0)
            if not inside and r > 70:
                continue
            if inside and r > 100:
                mid = arc_middle_share(points, i, corner)
                if abs(mid - 0.5) > 0.2:
                    continue
            d = heading_at(points, i)
            run.append((add(p, mul(left_of(d), sign * (HALF_WIDTH + 0.6))), i))
        k = 0
        for idx in range(len(run) - 1):
            (a, ia), (b, ib) = run[idx], run[idx + 1]
            if ib != ia + 1:
                continue
            seg = length(sub(b, a))
            pieces = max(1, int(round(seg / 4)))
            for q in range(pieces):
                pa, pb = add(a, mul(sub(b, a), q / pieces)), add(a, mul(sub(b, a), (q + 1) / pieces))
                out.append(strip(f"Kerb{side}{k:03d}", pa, pb, 0.04, 1.2, 0.06,
                                 "paint-red" if k % 2 == 0 else "paint-white", 0.05))
                k += 1
    return out


def arc_middle_share(points, i, corner):
    """How far through its bend (0..1) point i lies."""
    idx = [k for k, (_, _, c) in enumerate(points) if c == corner]
    return (idx.index(i) + 0.5) / len(idx)


def barriers(points):
    """Both sides: a visible face on the run-off's edge and a solid wall behind it."""
    out = []
    d = HALF_WIDTH + RUN_OFF + BARRIER_FACE / 2
    for side, sign in (("L", 1), ("R", -1)):
        line = simplify(offset_line(points, sign * d), 0.15, 250)
        m = len(line)
        for k in range(m):
            a, b = line[k], line[(k + 1) % m]
            straight = length(sub(b, a)) > 60
            # The solid part reaches outward (left of the track: -X of the piece for the left
            # side, whose heading follows the race), 3 m up from the ground.
            collider = {"type": "BoxCollider", "size": [BARRIER_SOLID / BARRIER_FACE, 3.0, 1],
                        "center": [r3(-sign * (BARRIER_SOLID / 2 - BARRIER_FACE / 2) / BARRIER_FACE), 1.0, 0]}
            out.append(strip(f"Barrier{side}{k:03d}", a, b, 0.5, BARRIER_FACE, 1.0,
                             "concrete" if straight else "tyre", 0.6, collider))
    return out


def waypoints(points, arcs):
    """The centre line for the opponents and the reset: every 6 m round the bends, every 40 m
    on the straights."""
    wps = centre_line(arcs, 6.0, 40.0)
    # The loop starts on the finish line, where the race's lap count turns over.
    line = (0.0, FINISH_Z)
    for k in range(len(wps)):
        a, b = wps[k][0], wps[(k + 1) % len(wps)][0]
        if abs(a[0]) < 1e-6 and abs(b[0]) < 1e-6 and a[1] <= FINISH_Z < b[1]:
            wps = [(line, 0, -1)] + wps[k + 1:] + wps[:k + 1]
            break
    else:
        sys.exit("the finish line is not on the main straight")
    return [{"name": f"W{k:03d}", "position": [r3(p[0]), 0, r3(p[1])]} for k, (p, _, _) in enumerate(wps)]


def grounds(points):
    xs = [p[0][0] for p in points]
    zs = [p[0][1] for p in points]
    margin = 90
    x0, x1 = math.floor((min(xs) - margin) / 50) * 50, math.ceil((max(xs) + margin) / 50) * 50
    z0, z1 = math.floor((min(zs) - margin) / 50) * 50, math.ceil((max(zs) + margin) / 50) * 50
    tiles = []
    tile = 200
    x = x0
    while x < x1:
        z = z0
        while z < z1:
            w, h = min(tile, x1 - x), min(tile, z1 - z)
            tiles.append({"name": f"Tile{len(tiles):02d}", "position": [x + w / 2, -0.5, z + h / 2],
                          "components": [{"type": "BoxCollider", "size": [w, 1, h]}],
                          "children": [{"name": "Grass", "position": [0, 0.5, 0], "scale": [w / 10, 1, h / 10],
                                        "components": [{"type": "Renderer", "mesh": "plane", "material": "grass"}]}]})
            z += tile
        x += tile
    cx, cz, wx, wz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    solid = {"type": "BoxCollider", "size": [1, 1, 1]}
    edges = [
        {"name": "North", "position": [cx, -5, z1 + 2], "scale": [wx + 8, 22, 4], "components": [solid]},
        {"name": "South", "position": [cx, -5, z0 - 2], "scale": [wx + 8, 22, 4], "components": [solid]},
        {"name": "East", "position": [x1 + 2, -5, cz], "scale": [4, 22, wz + 8], "components": [solid]},
        {"name": "West", "position": [x0 - 2, -5, cz], "scale": [4, 22, wz + 8], "components": [solid]},
    ]
    return tiles, edges, (x0, x1, z0, z1)


def point_at(points, distance):
    """The centre-line point and heading `distance` metres along the lap from point 0."""
    n = len(points)
    run = 0.0
    for i in range(n):
        a, b = points[i][0], points[(i + 1) % n][0]
        seg = length(sub(b, a))
        if run + seg >= distance:
            return add(a, mul(sub(b, a), (distance - run) / seg)), unit(sub(b, a))
        run += seg
    return points[0][0], heading_at(points, 0)


def distance_to_line(points, q):
    return min(length(sub(p, q)) for p, _, _ in points)


def tree(name, x, z):
    return {"name": name, "position": [r3(x), 0, r3(z)], "children": [
        {"name": "Trunk", "position": [0, 1.5, 0], "scale": [0.6, 1.5, 0.6],
         "components": [{"type": "Renderer", "mesh": "cylinder", "material": "rock"},
                        {"type": "BoxCollider", "size": [1, 2, 1]}]},
        {"name": "Crown", "position": [0, 4.5, 0], "scale": [4, 4, 4],
         "components": [{"type": "Renderer", "mesh": "sphere", "material": "cactus"}]}]}


def solid(name, pos, scale, material, rotation=None):
    o = {"name": name, "position": [r3(v) for v in pos]}
    if rotation:
        o["rotation"] = rotation
    o["scale"] = scale
    o["components"] = [{"type": "Renderer", "mesh": "box", "material": material}, {"type": "BoxCollider"}]
    return o


def scenery(points, bounds):
    x0, x1, z0, z1 = bounds
    barrier_out = HALF_WIDTH + RUN_OFF + BARRIER_SOLID + 2
    # The grandstand faces the main straight from the left, behind its barrier.
    steps = []
    for k in range(5):
        h = 1.2 * (k + 1) * 2 - 1.2 if k else 1.2
        steps.append(solid(f"Step{k}", (-1.5 * k, h / 2, 0), [3, h, 120], "concrete"))
        steps.append({"name": f"Seats{k}", "position": [r3(0.8 - 1.5 * k), r3(h + 0.05), 0], "scale": [1.2, 0.15, 116],
                      "components": [{"type": "Renderer", "mesh": "box", "material": "paint-white" if k % 2 == 0 else "paint-blue"}]})
    steps.append({"name": "Roof", "position": [-4, 14, 0], "scale": [12, 0.4, 124],
                  "components": [{"type": "Renderer", "mesh": "box", "material": "concrete"}]})
    grandstand = {"name": "Grandstand", "position": [-(barrier_out + 4), 0, 0], "children": steps}
    # Pit building in the infield, beside the start straight.
    pits = {"name": "Pits", "position": [barrier_out + 10, 0, -90], "children": [
        solid("Building", (0, 3, 0), [10, 6, 60], "concrete"),
        {"name": "Stripe", "position": [-5.05, 4.5, 0], "scale": [0.1, 1, 60],
         "components": [{"type": "Renderer", "mesh": "box", "material": "paint-red"}]}]}
    # Trees wherever they stand well clear of the circuit's barriers.
    trees = []
    k = 0
    gx = x0 + 25
    while gx < x1 - 20:
        gz = z0 + 25
        while gz < z1 - 20:
            jx = ((k * 37) % 23) - 11
            jz = ((k * 53) % 19) - 9
            q = (gx + jx, gz + jz)
            k += 1
            if distance_to_line(points, q) > barrier_out + 12 and not (-(barrier_out + 20) < q[0] < 0 and -30 < q[1] < 70):
                trees.append(tree(f"Tree{len(trees):02d}", q[0], q[1]))
            gz += 70
        gx += 70
    return {"name": "Scenery", "children": [grandstand, pits, {"name": "Trees", "children": trees}]}


def gantry_and_gate(grid):
    w = HALF_WIDTH + 3
    gantry = {"name": "StartGantry", "position": [0, 0, FINISH_Z], "children": [
        solid("PostL", (-w, 3, 0), [0.5, 6, 0.5], "concrete"),
        solid("PostR", (w, 3, 0), [0.5, 6, 0.5], "concrete"),
        {"name": "Beam", "position": [0, 6.2, 0], "scale": [2 * w + 0.5, 0.8, 0.6],
         "components": [{"type": "Renderer", "mesh": "box", "material": "concrete"}]},
        {"name": "RedLights", "children": [
            {"name": f"Lamp{k}", "position": [-3 + 2 * k, 6.2, -0.35], "scale": [0.8, 0.5, 0.1],
             "components": [{"type": "Renderer", "mesh": "box", "material": "taillight"}]} for k in range(4)]},
        {"name": "Stripe", "position": [0, 0.03, 0], "scale": [2 * HALF_WIDTH, 0.02, 1.2],
         "components": [{"type": "Renderer", "mesh": "box", "material": "lane-white"}]}]}
    px, pz = grid[0]
    gate = {"name": "StartGate", "position": [px, 0, pz], "children": [
        solid("Front", (0, 0.5, 3.8), [3.4, 1.0, 0.4], "paint-red"),
        # Low behind and beside the car, so that the chase camera sees the car over them.
        solid("Back", (0, 0.25, -3.8), [3.4, 0.5, 0.4], "paint-red"),
        solid("Left", (-1.5, 0.25, 0), [0.3, 0.5, 7.2], "paint-white"),
        solid("Right", (1.5, 0.25, 0), [0.3, 0.5, 7.2], "paint-white")]}
    gantry_root = [gantry, gate]
    return gantry_root


def minimap_dots(points, origin, scale):
    """The track on the minimap: a dot every 20 m, placed as the minimap places the cars."""
    dots = []
    run, next_at = 0.0, 0.0
    for i in range(len(points)):
        p = points[i][0]
        if i:
            run += length(sub(p, points[i - 1][0]))
        if run >= next_at:
            next_at += 20
            dots.append({"name": f"Dot{len(dots):03d}",
                         "position": [r3((p[0] - origin[0]) * scale), r3((p[1] - origin[1]) * scale), 0],
                         "components": [{"type": "RectTransform", "sizeDelta": [4, 4]},
                                        {"type": "Image", "color": [0.85, 0.85, 0.9, 0.9]}]})
    return dots


def dump(value, indent=""):
    """JSON with one line per object that has no children, the way the scene files read."""
    inner = indent + "  "
    if isinstance(value, dict) and ("children" in value or "objects" in value):
        items = [f'{inner}{json.dumps(k, ensure_ascii=False)}: {dump(v, inner)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list) and value and all(isinstance(v, dict) and "name" in v for v in value):
        return "[\n" + ",\n".join(inner + dump(v, inner) for v in value) + "\n" + indent + "]"
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def find(objs, name):
    for o in objs:
        if o.get("name") == name:
            return o
        r = find(o.get("children", []), name)
        if r:
            return r
    return None


def main():
    arcs = rounded_corners()
    fine = centre_line(arcs, 2.0, 10.0)
    # Slabs short enough that the road's edge stays within a few centimetres of the arc.
    paving = centre_line(arcs, lambda r: min(8.0, max(2.0, 0.15 * r)), 1000.0)
    lap = lap_length(fine)
    report = "--report" in sys.argv
    print(f"lap {lap:.0f} m")
    for a in arcs:
        print(f"  {a['name']:10s} radius {a['radius']:4.0f} m, turn {math.degrees(a['turn']):+5.0f} deg")
    if report:
        return
    with open(SCENE, encoding="utf-8") as f:
        scene = json.load(f)
    objs = scene["objects"]

    # The grid, just past the line, rows 9 m apart, front row first: the player's slot is
    # PLAYER_SLOT, the opponents fill the others in order.
    slots = [(x, FINISH_Z + 12 + 9 * (GRID_ROWS - 1 - row)) for row in range(GRID_ROWS) for x in (-3.5, 3.5)]
    grid = [slots[PLAYER_SLOT]] + [s for k, s in enumerate(slots) if k != PLAYER_SLOT]
    tiles, edges, bounds = grounds([(p, 0, 0) for p, _, _ in fine])
    wps = waypoints(fine, arcs)

    track = {"name": "Track", "children": [
        {"name": "Waypoints", "children": wps},
        {"name": "Road", "children": road(paving) + edge_lines(fine)},
        {"name": "Kerbs", "children": kerbs(paving, arcs)},
        {"name": "Barriers", "children": barriers(fine)},
    ] + gantry_and_gate(grid)}
    def replace(name, new):
        for i, o in enumerate(objs):
            if o.get("name") == name:
                objs[i] = new
                return
        sys.exit(f"no top-level object {name} in the scene")
    replace("Ground", {"name": "Ground", "children": tiles})
    replace("Track", track)
    scenery_obj = scenery(fine, bounds)
    # Scenery sits under Track in older files; keep it top level beside it.
    if find(objs, "Scenery") is None or all(o.get("name") != "Scenery" for o in objs):
        objs.insert([o.get("name") for o in objs].index("Track") + 1, scenery_obj)
    else:
        replace("Scenery", scenery_obj)
    replace("WorldEdges", {"name": "WorldEdges", "children": edges})

    find(objs, "PlayerSlot")["position"] = [grid[0][0], 1.0, grid[0][1]]
    for k in range(1, 8):
        find(objs, f"Ai{k}")["position"] = [grid[k][0], 1.0, grid[k][1]]

    # Race volumes span the barriers: halfway round, the counter 8 m before the line, the line.
    span = 2 * (HALF_WIDTH + RUN_OFF) + 2
    half, hd = point_at(fine, lap / 2)
    halfway = find(objs, "Halfway")
    halfway["position"] = [r3(half[0]), 2.5, r3(half[1])]
    halfway["rotation"] = [0, r3(yaw(hd)), 0]
    halfway["components"][0]["size"] = [span, 5, 3]
    counter = find(objs, "Counter")
    counter["position"] = [0, 2.5, FINISH_Z - 8]
    counter["components"][0]["size"] = [span, 5, 2]
    line = find(objs, "FinishLine")
    line["position"] = [0, 2.5, FINISH_Z]
    line["components"][0]["size"] = [span, 5, 2]
    find(line["children"], "Glow")["scale"] = [2 * HALF_WIDTH, 0.02, 1.2]

    # The minimap: the track's dots, and where the cars' dots go.
    minimap = find(objs, "Minimap")
    if minimap:
        size = minimap["components"][0]["sizeDelta"]
        margin = 8
        xs = [p[0] for p, _, _ in fine]
        zs = [p[1] for p, _, _ in fine]
        box = (min(xs), max(xs), min(zs), max(zs))
        scale = min((size[0] - 2 * margin) / (box[1] - box[0]), (size[1] - 2 * margin) / (box[3] - box[2]))
        origin = ((box[0] + box[1]) / 2, (box[2] + box[3]) / 2)
        find(minimap["children"], "Track")["children"] = minimap_dots(fine, origin, scale)
        for c in find(objs, "RaceManager")["components"]:
            if c["type"] == "RaceMinimap":
                c["origin"] = [r3(origin[0]), r3(origin[1])]
                c["scale"] = round(scale, 5)

    camera = find(objs, "Main Camera")
    camera["position"] = [grid[0][0], 4, grid[0][1] - 10]

    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(dump(scene) + "\n")
    count = lambda o: 1 + sum(count(c) for c in o.get("children", []))
    print(f"waypoints {len(wps)}, objects {sum(count(o) for o in objs)}, grounds x {bounds[0]}..{bounds[1]} z {bounds[2]}..{bounds[3]}")
    print(f"halfway at ({half[0]:.0f}, {half[1]:.0f})")


if __name__ == "__main__":
    main()
