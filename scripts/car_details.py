#!/usr/bin/env python3
"""Dresses the five garage cars of content/templates/Car*.json with the small parts that make
a low-poly body read as a finished car, above all from the chase camera behind it.

Every part is placed on its own car's body: the script reads the body's lofts and boxes
(content/shapes.json and the template's Body, Glass and bumpers) and finds where the
surface is at each spot, so a plate sits on the tail, a mirror on the door top and a strip
on the flank of that car and of no other. The parts are

    rear   tail-light clusters (a dark housing, the red lamp, an amber indicator and a
           white reversing light), a number plate in a dark recess, an exhaust tip on the
           smoke's point, and a painted frame round the rear window
    front  a grille (dark back, bright bars), amber indicators and a number plate
    sides  door mirrors (a painted housing, a glass face), a rubbing strip, door shut lines
           that step over the wheel arches, and a painted pillar between the side windows
    wing   painted stands under a rear wing, where a car has one

The tail lamps keep their names: the brake lights switch TaillightL and TaillightR, and the
car's CarLights is given the reversing lights to switch in reverse gear. Parts in
the paint live under Body, so the garage's paint reaches them; the racing opponents list
each painted part by path, so their overrides in content/scenes/racing.json are brought up
to date as well. Nothing here has a collider or changes one. The parts are the runtime's
unit box and cylinder and one grille shape ("car-grille" in shapes.json, written here), in
few materials, so that the cars of a scene share their draw calls.

Every part is checked against the body and the parts it rests on: the script stops, naming
them, if any would float free or sink out of sight. Rerunning changes nothing: the parts are
laid out anew from the body each time.

    scripts/car_details.py             # rewrites the car templates and the opponents
    scripts/car_details.py --report    # prints each car's measurements only
"""
import json
import math
import os
import re
import sys

CONTENT = os.path.join(os.path.dirname(__file__), "..", "content")
TEMPLATES = os.path.join(CONTENT, "templates")
RACING = os.path.join(CONTENT, "scenes", "racing.json")
CARS = ["Car0", "Car1", "Car2", "Car3", "Car4"]
# The opponents' template and its paths under Body that every opponent repaints.
OPPONENT = "RacingOpponent"

DETAILS = "Details"
# Painted parts added under Body (rewritten on every run).
PAINTED = ("MirrorL", "MirrorR", "PillarL", "PillarR", "PillarBL", "PillarBR", "SpoilerStandL", "SpoilerStandR")

# How far a part stands proud of the surface it sits on, and how deep it reaches into it.
PROUD = 0.006
SUNK = 0.01


# ---- the body as solids one can probe ----------------------------------------------------

def outline(section, corner, segments=4):
    """The runtime's rounded trapezoid of one loft section, as a polygon (x, y)."""
    z, hwb, hwt, bottom, top = section
    r = max(0.0, min(corner, (top - bottom) * 0.49, min(hwb, hwt) * 0.98))
    corners = [(hwb, bottom), (hwt, top), (-hwt, top), (-hwb, bottom)]
    out = []
    for c in range(4):
        p, prev, nxt = corners[c], corners[(c + 3) % 4], corners[(c + 1) % 4]

        def toward(q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            length = math.hypot(dx, dy)
            k = min(r / length, 0.49) if length > 1e-6 else 0.0
            return (p[0] + dx * k, p[1] + dy * k)

        a, b = toward(prev), toward(nxt)
        for i in range(segments + 1):
            t = i / segments
            u = 1 - t
            out.append((u * u * a[0] + 2 * u * t * p[0] + t * t * b[0],
                        u * u * a[1] + 2 * u * t * p[1] + t * t * b[1]))
    return out


def inside_polygon(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


class Loft:
    def __init__(self, sections, corner, arches, at):
        self.sections = sorted(sections)
        self.corner = corner
        self.arches = arches
        self.at = at

    def section(self, z):
        s = self.sections
        if z <= s[0][0]:
            return s[0]
        for a, b in zip(s, s[1:]):
            if z <= b[0]:
                t = (z - a[0]) / (b[0] - a[0]) if b[0] > a[0] else 0.0
                return [a[k] + (b[k] - a[k]) * t for k in range(5)]
        return s[-1]

    def contains(self, x, y, z):
        x, y, z = x - self.at[0], y - self.at[1], z - self.at[2]
        if z < self.sections[0][0] or z > self.sections[-1][0]:
            return False
        sec = self.section(z)
        for az, ay, ar in self.arches:
            if abs(z - az) < ar and y < ay + math.sqrt(ar * ar - (z - az) ** 2):
                return False
        return inside_polygon(outline(sec, self.corner), x, y)


def box_solid(size, at, corner=0.0):
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    return Loft([[-hz, hx, hx, -hy, hy], [hz, hx, hx, -hy, hy]], corner, [], at)


def shape_solids(shape, at):
    """The solids of a shapes.json entry (no turned or scaled parts on car bodies)."""
    if "loft" in shape:
        parts = [{"loft": shape["loft"]}]
    else:
        parts = shape["parts"]
    out = []
    for p in parts:
        offset = [a + b for a, b in zip(at, p.get("at", [0, 0, 0]))]
        if "loft" in p:
            lo = p["loft"]
            out.append(Loft(lo["sections"], lo.get("corner", 0.05), lo.get("arches", []), offset))
        elif "box" in p:
            out.append(box_solid(p["box"], offset, p.get("corner", 0.0)))
    return out


class Body:
    """A car's painted shell, glass and bumpers, probed along the axes."""

    def __init__(self, car, shapes):
        self.car = car
        part = {c["name"]: c for c in car["children"]}
        body = {c["name"]: c for c in part["Body"]["children"]}
        self.shell, self.lofts, self.glass, self.bumpers = [], [], [], []
        for name, obj in body.items():
            r = renderer(obj)
            if not r:
                continue  # the bonnet's hinge: its panel lies on the nose and the wings
            pos = obj.get("position", [0, 0, 0])
            if r["mesh"] == "box":
                self.shell.append(box_solid(obj["scale"], pos))
            else:
                self.lofts += shape_solids(shapes[r["mesh"]], pos)
        self.shell += self.lofts
        self.glass = shape_solids(shapes[renderer(part["Glass"])["mesh"]], part["Glass"].get("position", [0, 0, 0]))
        for name in ("BumperFront", "BumperRear"):
            obj = part[name]
            self.bumpers += shape_solids(shapes[renderer(obj)["mesh"]], obj["position"])
        self.rear_shape = shapes[renderer(body["Shell"])["mesh"]]
        self.arches = [a for s in self.shell for a in s.arches]
        # The front arches belong to the wings, which sit beside the centre line.
        self.arches = sorted({(round(a[0], 4), a[1], a[2]) for a in self.arches})

    def solid(self, x, y, z, glass=False, bumpers=False):
        solids = self.shell + (self.glass if glass else []) + (self.bumpers if bumpers else [])
        return any(s.contains(x, y, z) for s in solids)

    def rear_z(self, x, y, **kw):
        """The rearmost z of the surface at (x, y), or None."""
        return first_hit(lambda z: self.solid(x, y, z, **kw), -4.0, 0.0)

    def front_z(self, x, y, **kw):
        return first_hit(lambda z: self.solid(x, y, z, **kw), 4.0, 0.0)

    def side_x(self, y, z, **kw):
        """The outermost x (right side) of the surface at (y, z), or None."""
        return first_hit(lambda x: self.solid(x, y, z, **kw), 1.5, 0.0)

    def belt_y(self, z):
        """The top of the painted flank at z (lofts only: the roof panel is not the waist)."""
        return first_hit(lambda y: any(s.contains(0.3, y, z) for s in self.lofts), 2.5, -1.0)

    def glass_side_x(self, y, z):
        return first_hit(lambda x: any(s.contains(x, y, z) for s in self.glass), 1.5, 0.0)

    def sill_y(self, z):
        """The lowest point of the flank at z: the loft's underside, or an arch above it."""
        return first_hit(lambda y: self.side_x(y, z) is not None, -1.0, 2.0)


def first_hit(solid_at, start, end, coarse=0.01):
    """The first t from `start` toward `end` where `solid_at(t)`, to a millimetre, or None."""
    step = coarse if end > start else -coarse
    t, before = start, start
    while (t - end) * step < 0:
        if solid_at(t):
            lo, hi = before, t
            for _ in range(4):
                mid = (lo + hi) / 2
                lo, hi = (lo, mid) if solid_at(mid) else (mid, hi)
            return hi
        before, t = t, t + step
    return None


def renderer(obj):
    return next((c for c in obj.get("components", []) if c["type"] == "Renderer"), None)


# ---- parts ---------------------------------------------------------------------------------

def r4(v):
    return [round(a, 4) + 0.0 for a in v]


def part(name, mesh, material, at, scale, rotation=None, shadows=False):
    p = {"name": name, "position": r4(at)}
    if rotation:
        p["rotation"] = r4(rotation)
    p["scale"] = r4(scale)
    renderer = {"type": "Renderer", "mesh": mesh, "material": material}
    if not shadows:
        renderer["castShadows"] = False
    p["components"] = [renderer]
    return p


def on_rear(body, name, material, x, y, w, h, proud=PROUD, **kw):
    """A box w x h facing back at (x, y), its back in the surface and its face proud of the
    surface's rearmost point under it."""
    zs = [body.rear_z(x + dx * w / 2, y + dy * h / 2, **kw) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    zs = [z for z in zs if z is not None]
    back, face = max(zs) + SUNK, min(zs) - proud
    return part(name, "box", material, [x, y, (back + face) / 2], [w, h, back - face])


def on_front(body, name, material, x, y, w, h, proud=PROUD, **kw):
    zs = [body.front_z(x + dx * w / 2, y + dy * h / 2, **kw) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    zs = [z for z in zs if z is not None]
    back, face = min(zs) - SUNK, max(zs) + proud
    return part(name, "box", material, [x, y, (back + face) / 2], [w, h, face - back])


def mirrored(p):
    """The left-hand twin of a right-hand part (names end in R)."""
    q = json.loads(json.dumps(p))
    q["name"] = p["name"][:-1] + "L"
    q["position"][0] = -q["position"][0] + 0.0
    if "rotation" in q:
        q["rotation"] = [q["rotation"][0], -q["rotation"][1] + 0.0, -q["rotation"][2] + 0.0]
    return q


def both(p):
    return [mirrored(p), p]


def side_strip(body, name, material, y, z0, z1, h, proud=PROUD):
    """A strip along the right flank at height y from z0 to z1."""
    xs = [body.side_x(y + dy * h / 2, z0 + (z1 - z0) * t / 8) for t in range(9) for dy in (-1, 0, 1)]
    xs = [x for x in xs if x is not None]
    inner, outer = min(xs) - SUNK, max(xs) + proud
    return part(name, "box", material, [(inner + outer) / 2, y, (z0 + z1) / 2], [outer - inner, h, z1 - z0])


def shut_line(body, name, z, y0, y1, corner):
    """A door gap on the right flank at z: a thin dark line from y0 to y1, leaning with the
    side. It stops short of the rounded sill and waist, where the flank curves away."""
    lo, hi = max(y0, body.sill_y(z) + corner), y1 - corner
    x0, x1 = body.side_x(lo, z), body.side_x(hi, z)
    lean = math.degrees(math.atan2(x1 - x0, hi - lo))
    x = (x0 + x1) / 2 + 0.5 * PROUD
    length = math.hypot(x1 - x0, hi - lo)
    return part(name, "box", "plastic-black", [x, (lo + hi) / 2, z], [0.014, length, 0.012], [0, 0, -lean])


def free_flank(body, z, top):
    """The height from which the flank at z is clear of the arches (up to `top`)."""
    sill = body.sill_y(z)
    return sill if sill is not None else top


def cabin_ends(car, shapes):
    glass = renderer(next(c for c in car["children"] if c["name"] == "Glass"))["mesh"]
    s = sorted(shapes[glass]["loft"]["sections"])
    return s[0], s[1], s[-2], s[-1]


class Layout:
    """What every group of parts reads from one car: its body, its named parts and the
    outline of its tail, flanks and cabin."""

    def __init__(self, car, shapes):
        self.car = car
        self.body = Body(car, shapes)
        self.part = {c["name"]: c for c in car["children"]}
        rear = self.body.rear_shape
        self.rear_sections = rear["loft"]["sections"] if "loft" in rear else rear["parts"][0]["loft"]["sections"]
        self.tail = sorted(self.rear_sections)[0]
        self.floor = min(s[3] for s in self.rear_sections)
        self.corner = shell_corner(rear)
        self.bumper_size = shapes[renderer(self.part["BumperRear"])["mesh"]]["parts"][0]["box"]
        self.cabin = cabin_ends(car, shapes)
        # The waist (where the glass starts) at the doors.
        self.belt = self.body.belt_y(self.cabin[3][0] - 0.12)
        self.report = {}


def tail_lights(c):
    """A dark housing round each red lamp, and inboard of it an amber indicator over a white
    reversing light. Returns the parts and the right-hand lamp brought onto the housing."""
    lamp = c.part["TaillightR"]
    (lamp_x, lamp_y, _), (lamp_w, lamp_h, _) = lamp["position"], lamp["scale"]
    inner_w = 0.09
    housing = on_rear(c.body, "TailHousingR", "plastic-black", lamp_x - (inner_w + 0.01) / 2, lamp_y,
                      lamp_w + inner_w + 0.05, lamp_h + 0.04)
    face = housing["position"][2] - housing["scale"][2] / 2
    parts = both(housing)
    ix = lamp_x - lamp_w / 2 - 0.01 - inner_w / 2
    ih = (lamp_h - 0.01) / 2
    for n, mat, y in (("IndicatorRearR", "indicator", lamp_y + lamp_h / 4 + 0.0025),
                      ("ReversingLightR", "reversing-light", lamp_y - lamp_h / 4 - 0.0025)):
        parts += both(part(n, "box", mat, [ix, y, face - 0.006], [inner_w, ih, 0.016]))
    moved = dict(lamp)
    moved["position"] = r4([lamp_x, lamp_y, face - 0.006])
    moved["scale"] = r4([lamp_w, lamp_h, 0.016])
    return parts, moved


def rear_plate(c):
    """The plate in a dark recess on the tail between the lamps, or on the bumper's face when
    the tail above the bumper is too shallow for it."""
    bumper = c.part["BumperRear"]
    bumper_top = bumper["position"][1] + c.bumper_size[1] / 2
    lamp = c.part["TaillightR"]
    lamp_bottom = lamp["position"][1] - lamp["scale"][1] / 2 - 0.02
    room = min(lamp_bottom, c.tail[4] - 0.03) - max(bumper_top, c.tail[3]) - 0.02
    if room >= PLATE[1] + 0.05:
        y = max(bumper_top, c.tail[3]) + 0.01 + room / 2
        recess = on_rear(c.body, "PlateRecessRear", "plastic-black", 0, y, PLATE[0] + 0.05, PLATE[1] + 0.04)
        c.report["rear plate"] = "tail"
    else:
        y = bumper["position"][1]
        recess = on_rear(c.body, "PlateRecessRear", "plastic-black", 0, y, PLATE[0] + 0.03, PLATE[1] + 0.03,
                         bumpers=True)
        c.report["rear plate"] = "bumper"
    return [recess] + plate("Rear", 0, y, recess["position"][2] - recess["scale"][2] / 2, -1)


def exhaust(c):
    """The tip on the smoke's point, through the bumper: a bright pipe, dark inside."""
    ex, ey, ez = next(k for k in c.car["components"] if k["type"] == "CarEffects")["exhaust"]
    bumper = c.part["BumperRear"]
    bumper_back = bumper["position"][2] - c.bumper_size[2] / 2
    end = min(bumper_back, c.body.rear_z(ex, ey) or bumper_back) - 0.05
    length = (ez + 0.04) - end
    radius = 0.038
    return [part("ExhaustTip", "cylinder", "chrome", [ex, ey, end + length / 2],
                 [2 * radius, length / 2, 2 * radius], [90, 0, 0]),
            part("ExhaustBore", "cylinder", "plastic-black", [ex, ey, end + length / 2 - 0.003],
                 [2 * radius * 0.72, length / 2, 2 * radius * 0.72], [90, 0, 0])]


def front(c):
    """A dark housing round each headlight, the grille between them, amber indicators below
    them, the plate on the bumper's face. Returns the parts and the right-hand headlight
    brought onto its housing."""
    head = c.part["HeadlightR"]
    (hx, hy, _), (hw, hh, _) = head["position"], head["scale"]
    housing = on_front(c.body, "HeadlightHousingR", "plastic-black", hx, hy, hw + 0.04, hh + 0.04)
    lamp_face = housing["position"][2] + housing["scale"][2] / 2
    moved = dict(head)
    moved["position"] = r4([hx, hy, lamp_face + 0.006])
    moved["scale"] = r4([hw, hh, 0.016])
    gw = 2 * (hx - hw / 2) - 0.08
    gh = min(hh + 0.04, 0.16)
    back = on_front(c.body, "GrilleBack", "plastic-black", 0, hy - 0.01, gw, gh)
    face = back["position"][2] + back["scale"][2] / 2
    parts = both(housing) + [back, part("Grille", "car-grille", "chrome", [0, hy - 0.01, face + 0.004], [gw, gh, 0.01])]
    parts += both(on_front(c.body, "IndicatorFrontR", "indicator", hx + 0.02, hy - hh / 2 - 0.045, hw * 0.55, 0.045))
    bumper = c.part["BumperFront"]
    return parts + plate("Front", 0, bumper["position"][1], bumper["position"][2] + c.bumper_size[2] / 2, 1), moved


def flanks(c):
    """The rubbing strips between the arches and the door lines; returns the parts and the z
    of the pillar between the side windows."""
    body, belt = c.body, c.belt
    c_rear, c_rear2, c_front2, c_front = c.cabin
    front_arch = max(a[0] for a in body.arches)
    rear_arch = min(a[0] for a in body.arches)
    arch_r = max(a[2] for a in body.arches)
    door_front = min(c_front[0] - 0.02, front_arch - 0.05)
    door_rear = rear_arch + arch_r + 0.03 if not is_bed(c.car) else c_rear[0] + 0.1
    four_doors = door_front - door_rear > 1.3
    strip_h = 0.045
    z0, z1 = rear_arch + arch_r + 0.06, front_arch - arch_r - 0.06
    clear = max(free_flank(body, z0, belt), free_flank(body, z1, belt)) + 0.02 + strip_h / 2
    strip_y = max(c.floor + (belt - c.floor) * 0.5, clear)
    parts = both(side_strip(body, "RubbingStripR", "plastic-black", strip_y, z0, z1, strip_h))
    # The pillar between the side windows stands where the roof is flat, over the middle
    # door line of a four-door car or behind a two-door car's door.
    roof_rear, roof_front = c_rear2[0] + 0.05, c_front2[0] - 0.05
    between = (door_front + door_rear) / 2 + 0.08 if four_doors else door_rear
    pillar_z = min(max(between, roof_rear), roof_front)
    lines = [("DoorFrontLineR", door_front), ("DoorRearLineR", door_rear)]
    if four_doors:
        lines.insert(1, ("DoorMiddleLineR", pillar_z))
    for n, z in lines:
        parts += both(shut_line(body, n, z, free_flank(body, z, belt) + 0.03, belt, c.corner))
    c.report["doors"] = 4 if four_doors else 2
    c.report["strip y"] = round(strip_y, 3)
    return parts, pillar_z


def mirrors(c):
    """On the door top just behind the windscreen's foot: a painted housing that reaches the
    glass (returned second) and a glass face looking back (first)."""
    body, belt = c.body, c.belt
    mz = c.cabin[3][0] - 0.12
    side = body.side_x(belt - 0.03, mz) or body.side_x(belt - 0.08, mz)
    glass_side = body.side_x(belt + 0.05, mz, glass=True) or side
    inner = min(side, glass_side) - 0.025
    outer = side + 0.16
    my = belt + 0.055
    housing = part("MirrorR", "box", "paint", [(inner + outer) / 2, my, mz], [outer - inner, 0.1, 0.08],
                   shadows=True)
    face = part("MirrorGlassR", "box", "glass", [side + 0.09, my, mz - 0.04 - 0.004], [0.12, 0.075, 0.008])
    return both(face), both(housing)


def spoiler_stands(c, car):
    """Two painted stands under a rear wing (the Body's "Wing" panel), down to the deck."""
    wing = next((k for k in next(p for p in car["children"] if p["name"] == "Body")["children"]
                 if k["name"] == "Wing"), None)
    if not wing:
        return []
    (wx, wy, wz), (ww, wh, wd) = wing["position"], wing["scale"]
    under = wy - wh / 2
    x = wx + ww * 0.32
    below = [s for s in c.body.shell if not s.contains(wx, wy, wz)]
    deck = first_hit(lambda y: any(s.contains(x, y, wz) for s in below), under, -1.0)
    top = under + 0.03
    bottom = deck - 0.03
    return both(part("SpoilerStandR", "box", "paint", [x, (top + bottom) / 2, wz], [0.04, top - bottom, wd * 0.55],
                     shadows=True))


def detail(car, shapes):
    """The unpainted parts, the painted ones, the right-hand tail lamp and headlight moved
    onto their housings (by name), and a few measurements to report."""
    c = Layout(car, shapes)
    lights, lamp = tail_lights(c)
    sides, pillar_z = flanks(c)
    faces, housings = mirrors(c)
    nose, headlight = front(c)
    parts = lights + rear_plate(c) + exhaust(c) + nose + sides + faces
    # The rear window's frame: painted pillars along both rear edges of the glass; and the
    # pillar between the side windows, unless it would stand against the rear window.
    painted = housings + pillars(c.body, c.cabin[0], c.cabin[1]) + spoiler_stands(c, car)
    if pillar_z - c.cabin[1][0] > 0.2:
        painted += both(side_pillar(c.body, pillar_z, c.belt, c.cabin[1][4], 0.1))
        c.report["side pillar"] = round(pillar_z, 3)
    c.report["belt"] = round(c.belt, 3)
    return parts, painted, {"TaillightR": lamp, "HeadlightR": headlight}, c.report


def shell_corner(shape):
    loft = shape["loft"] if "loft" in shape else shape["parts"][0]["loft"]
    return loft.get("corner", 0.05)


def side_pillar(body, z, belt, roof, corner):
    """A painted pillar on the right side glass at z, from the waist to the roof's edge."""
    lo, hi = belt + 0.03, roof - corner
    x0, x1 = body.glass_side_x(lo, z), body.glass_side_x(hi, z)
    lean = math.degrees(math.atan2(x1 - x0, hi - lo))
    length = math.hypot(x1 - x0, hi - lo)
    x = (x0 + x1) / 2 + 0.006
    return part("PillarBR", "box", "paint", [x, (lo + hi) / 2, z], [0.03, length + 0.06, 0.075], [0, 0, -lean],
                shadows=True)


def is_bed(car):
    return any(c["name"] == "BedFront" for c in next(p for p in car["children"] if p["name"] == "Body")["children"])


def pillars(body, foot, head):
    """Two painted strips along the rear window's sides, from the foot of the glass's rear
    slope to the roof, lying on the glass's edge."""
    z0, hwb0, hwt0, b0, t0 = foot
    z1, hwb1, hwt1, b1, t1 = head
    out = []
    # The slope's edge runs from the rear section's top corner to the next section's.
    p0 = (hwt0, t0, z0)
    p1 = (hwt1, t1, z1)
    d = [b - a for a, b in zip(p0, p1)]
    length = math.sqrt(sum(c * c for c in d))
    width = 0.09
    # Turn the box's y axis onto the edge: lean about z, then tilt back about x.
    tilt = math.degrees(math.atan2(d[2], math.hypot(d[0], d[1])))
    lean = math.degrees(math.atan2(-d[0], d[1]))
    mid = [(a + b) / 2 for a, b in zip(p0, p1)]
    mid[0] -= width / 2 - 0.02
    # Out of the glass along its normal, so that the strip stands on it.
    normal = (0.0, d[2] / length, -d[1] / length)
    mid = [m + 0.008 * n for m, n in zip(mid, normal)]
    out += both(part("PillarR", "box", "paint", mid, [width, length + 0.04, 0.03], [tilt, 0, lean], shadows=True))
    return out


PLATE = (0.44, 0.11)


def plate(where, x, y, z, facing):
    """A white plate with a dark band at its left end (seen from outside), its back at z."""
    w, h = PLATE
    t = 0.012
    band_w = 0.045
    left = facing  # the plate's left end seen from the side it faces: -x behind, +x ahead
    return [part("Plate" + where, "box", "plate", [x, y, z + facing * t / 2], [w, h, t]),
            part("PlateBand" + where, "box", "plate-band",
                 [x + left * (w / 2 - band_w / 2 - 0.006), y, z + facing * (t + 0.002)], [band_w, h - 0.014, 0.004])]


# ---- writing -----------------------------------------------------------------------------

GRILLE = {"parts": [
    {"box": [1.0, 0.14, 1.0], "at": [0, 0.43, 0]},
    {"box": [1.0, 0.14, 1.0], "at": [0, -0.43, 0]},
    {"box": [0.05, 1.0, 1.0], "at": [0.475, 0, 0]},
    {"box": [0.05, 1.0, 1.0], "at": [-0.475, 0, 0]},
    {"box": [0.95, 0.1, 0.6], "at": [0, 0.16, 0]},
    {"box": [0.95, 0.1, 0.6], "at": [0, -0.14, 0]}]}


def write_grille(shapes_path):
    with open(shapes_path, encoding="utf-8") as f:
        text = f.read()
    body = ",\n".join("    " + json.dumps(p) for p in GRILLE["parts"])
    entry = f'"car-grille": {{"parts": [\n{body}\n  ]}}'
    pattern = re.compile(r'"car-grille": \{"parts": \[\n.*?\n  \]\}', re.S)
    text, n = pattern.subn(lambda _: entry, text, count=1)
    if n == 0:
        text = text.replace('\n  "rim-spoked":', "\n  " + entry + ',\n  "rim-spoked":', 1)
    json.loads(text)
    with open(shapes_path, "w", encoding="utf-8") as f:
        f.write(text)


def paint_of(car):
    body = next(c for c in car["children"] if c["name"] == "Body")
    return renderer(next(c for c in body["children"] if c["name"] == "Shell"))["material"]


def rotate_euler(e, v):
    """v turned by Euler angles e (degrees): about Z, then X, then Y."""
    x, y, z = v
    ax, ay, az = (math.radians(a) for a in e)
    x, y = x * math.cos(az) - y * math.sin(az), x * math.sin(az) + y * math.cos(az)
    y, z = y * math.cos(ax) - z * math.sin(ax), y * math.sin(ax) + z * math.cos(ax)
    x, z = x * math.cos(ay) + z * math.sin(ay), -x * math.sin(ay) + z * math.cos(ay)
    return (x, y, z)


def samples(p):
    """Points through a part's box (a cylinder's bounding box), in the car's frame."""
    half = [s / 2 for s in p["scale"]]
    if renderer(p)["mesh"] == "cylinder":
        half = [half[0], half[1] * 2, half[2]]  # the unit cylinder is 2 long
    out = []
    for i in (-0.9, 0, 0.9):
        for j in (-0.9, 0, 0.9):
            for k in (-0.9, 0, 0.9):
                local = (i * half[0], j * half[1], k * half[2])
                turned = rotate_euler(p.get("rotation", [0, 0, 0]), local)
                out.append(tuple(a + b for a, b in zip(turned, p["position"])))
    return out


def seated(body, parts):
    """The parts that float free (no point of theirs in the body or in another part) or are
    sunk out of sight (every point inside the body)."""
    boxes = [(q, samples(q)) for q in parts]

    def in_part(q, point):
        local = [a - b for a, b in zip(point, q["position"])]
        e = q.get("rotation", [0, 0, 0])
        # Undo the turn: Y, then X, then Z, each the other way.
        local = rotate_euler([0, -e[1], 0], local)
        local = rotate_euler([-e[0], 0, 0], local)
        local = rotate_euler([0, 0, -e[2]], local)
        half = [s / 2 for s in q["scale"]]
        if renderer(q)["mesh"] == "cylinder":
            half[1] *= 2
        return all(abs(c) <= h + 0.004 for c, h in zip(local, half))

    bad = []
    for p, points in boxes:
        in_body = [body.solid(*pt, glass=True, bumpers=True) for pt in points]
        supported = any(in_body) or any(in_part(q, pt) for q, _ in boxes if q is not p for pt in points)
        if not supported:
            bad.append(p["name"] + " floats")
        elif all(in_body):
            bad.append(p["name"] + " is sunk")
    return bad


def rewrite(name, shapes, write):
    path = os.path.join(TEMPLATES, name + ".json")
    with open(path, encoding="utf-8") as f:
        car = json.load(f)
    # Start from the car without its details, so that a rerun lays them out the same.
    car["children"] = [c for c in car["children"] if c["name"] != DETAILS]
    body = next(c for c in car["children"] if c["name"] == "Body")
    body["children"] = [c for c in body["children"] if c["name"] not in PAINTED]
    parts, painted, lamps, report = detail(car, shapes)
    bad = seated(Body(car, shapes), parts + painted + list(lamps.values()))
    if bad:
        sys.exit(f"{name}: " + "; ".join(bad))
    paint = paint_of(car)
    for p in painted:
        renderer(p)["material"] = paint
    # The lamps keep their names and materials; only where they sit and how deep they are
    # follows their housings, the left-hand one mirrored.
    for i, c in enumerate(car["children"]):
        lamp = lamps.get(c["name"][:-1] + "R") if c["name"][-1:] in "LR" else None
        if lamp:
            x, y, z = lamp["position"]
            car["children"][i] = dict(c, position=[x if c["name"].endswith("R") else -x + 0.0, y, z],
                                      scale=lamp["scale"])
    body["children"] += painted
    car["children"].append({"name": DETAILS, "children": parts})
    # The reversing lights come on in reverse gear, as the brake lights do under the brakes.
    lights = next(k for k in car["components"] if k["type"] == "CarLights")
    lights["reversingLights"] = [f"./{DETAILS}/ReversingLightL", f"./{DETAILS}/ReversingLightR"]
    print(f"{name}: {len(parts)} parts, {len(painted)} painted; " + ", ".join(f"{k} {v}" for k, v in report.items()))
    if write:
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(car, indent=1, ensure_ascii=False) + "\n")
    return car


def painted_paths(obj, prefix):
    """Template-relative paths of every renderer under `obj`."""
    out = []
    for c in obj.get("children", []):
        here = prefix + "/" + c["name"]
        if renderer(c):
            out.append(here)
        out += painted_paths(c, here)
    return out


def repaint_opponents(cars, write):
    """Gives every racing opponent's painted part the paint its shell has."""
    with open(os.path.join(TEMPLATES, OPPONENT + ".json"), encoding="utf-8") as f:
        base = json.load(f)["template"]
    body = next(c for c in cars[base]["children"] if c["name"] == "Body")
    paths = painted_paths(body, "./Body")
    with open(RACING, encoding="utf-8") as f:
        lines = f.read().split("\n")
    changed = 0
    for i, line in enumerate(lines):
        stripped = line.strip()
        if not stripped.startswith('{"template": "' + OPPONENT + '"'):
            continue
        comma = stripped.endswith(",")
        entry = json.loads(stripped[:-1] if comma else stripped)
        overrides = entry.get("overrides", [])
        shell = next(o for o in overrides if o["path"] == "./Body/Shell")
        paint = shell["components"]["Renderer"]["material"]
        kept = [o for o in overrides if not (o["path"].startswith("./Body/") and set(o) == {"path", "components"}
                                             and set(o["components"]) == {"Renderer"}
                                             and set(o["components"]["Renderer"]) == {"material"})]
        entry["overrides"] = [{"path": p, "components": {"Renderer": {"material": paint}}} for p in paths] + kept
        text = line[:len(line) - len(line.lstrip())] + json.dumps(entry, ensure_ascii=False) + ("," if comma else "")
        if text != line:
            lines[i] = text
            changed += 1
    print(f"{OPPONENT}: {len(paths)} painted parts, {changed} opponents brought up to date")
    if write and changed:
        with open(RACING, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def main():
    write = "--report" not in sys.argv
    shapes_path = os.path.join(CONTENT, "shapes.json")
    if write:
        write_grille(shapes_path)
    with open(shapes_path, encoding="utf-8") as f:
        shapes = json.load(f)
    cars = {name: rewrite(name, shapes, write) for name in CARS}
    repaint_opponents(cars, write)


if __name__ == "__main__":
    main()
