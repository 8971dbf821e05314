#!/usr/bin/env python3
"""Lays out the free road's buildings: content/templates/CityBuildings.json.

The city is a grid of 50 m blocks (their centres at x, z = +-33 and +-99, each on a kerb
0.15 m high) between 16 m streets; the block at (33, 33) is a park. Every block holds four
lots, 16 to 20 m across, centred 12.5 m from the block's middle, so a pavement of at least
2.5 m runs round each block and 5 m alleys run between the lots. The trees of the main
street (z = 0) stand on the pavements at z = +-10, so lots facing it keep their walls at
least 12 m from the street's middle and carry no awnings.

Each lot's height picks its kind of building, in storeys of the facade pattern (3.57 m):
  - 2: small houses with pitched tile or slate roofs, a chimney and a lawn;
  - 3-4: a block of flats over shops (some in an L round a yard), with awnings, a
    cornice, a parapet and roof plant;
  - 6: the same with a set-back top floor pair;
  - 8-11: a tower on a two-storey shop podium, set back, with a crown, a water tank and
    an antenna.
Everything a car can reach stands on a box collider; what is above it (upper tiers,
awnings, roofs) is drawn alone. All of it shares a few meshes and materials, so the city
costs a handful of instanced draw calls whatever its size.

    scripts/city_buildings.py    # rewrites content/templates/CityBuildings.json
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "templates", "CityBuildings.json")

STOREY = 1 / 0.14 / 2  # the facade pattern's storey height (two per tile of 1 / 0.14 m)
KERB = 0.15  # the blocks' kerb top, where buildings stand
LOT = 12.5  # lot centres from the block's middle
TREE_STREET_CLEAR = 12.0  # walls facing the main street keep this far from z = 0

# Per block (its centre): four lots (width x, height, depth z, facade) at
# (-12.5, -12.5), (-12.5, 12.5), (12.5, -12.5), (12.5, 12.5).
BLOCKS = {
    (-99, -99): [(16, 16, 18, "cream"), (16, 8, 20, "grey"), (20, 16, 16, "brick"), (16, 12, 16, "blue")],
    (-99, -33): [(16, 22, 16, "sand"), (18, 30, 16, "cream"), (16, 30, 16, "grey"), (20, 40, 16, "brick")],
    (-99, 33): [(18, 30, 16, "blue"), (20, 8, 16, "sand"), (16, 22, 20, "cream"), (18, 30, 20, "grey")],
    (-99, 99): [(16, 40, 16, "brick"), (20, 30, 16, "blue"), (20, 8, 20, "sand"), (16, 30, 20, "cream")],
    (-33, -99): [(20, 22, 20, "grey"), (18, 16, 20, "brick"), (18, 16, 16, "blue"), (20, 12, 16, "sand")],
    (-33, -33): [(18, 30, 20, "cream"), (20, 16, 18, "grey"), (16, 30, 16, "brick"), (16, 22, 18, "blue")],
    (-33, 33): [(18, 22, 16, "sand"), (20, 8, 20, "cream"), (18, 16, 20, "grey"), (18, 30, 20, "brick")],
    (-33, 99): [(16, 22, 16, "blue"), (20, 22, 20, "sand"), (20, 8, 20, "cream"), (20, 40, 20, "grey")],
    (33, -99): [(18, 22, 20, "brick"), (18, 40, 16, "blue"), (16, 16, 20, "sand"), (16, 22, 16, "cream")],
    (33, -33): [(16, 16, 20, "grey"), (18, 22, 18, "brick"), (18, 12, 18, "blue"), (16, 16, 18, "sand")],
    (33, 99): [(18, 30, 20, "cream"), (20, 16, 18, "grey"), (16, 12, 16, "brick"), (20, 12, 16, "blue")],
    (99, -99): [(20, 22, 16, "sand"), (16, 16, 16, "cream"), (18, 30, 20, "grey"), (16, 16, 20, "brick")],
    (99, -33): [(20, 30, 20, "blue"), (16, 40, 18, "sand"), (20, 40, 18, "cream"), (18, 22, 16, "grey")],
    (99, 33): [(18, 40, 16, "brick"), (16, 8, 18, "blue"), (18, 8, 20, "sand"), (16, 8, 20, "cream")],
    (99, 99): [(16, 30, 18, "grey"), (16, 8, 16, "brick"), (16, 22, 20, "blue"), (20, 16, 18, "sand")],
}
LOT_CENTRES = [(-LOT, -LOT), (-LOT, LOT), (LOT, -LOT), (LOT, LOT)]

# Small houses keep to three facades so their gables add few draw calls.
HOUSE_FACADE = {"cream": "cream", "grey": "cream", "sand": "sand", "blue": "sand", "brick": "brick"}
AWNINGS = ["awning-red", "awning-green", "awning-blue"]
SHOPFRONTS = ["shopfront-red", "shopfront-teal"]


def r3(v):
    return [round(x, 3) for x in v]


def part(name, mesh, material, at, scale, rotation=None, solid=False, shadows=True):
    r = {"type": "Renderer", "mesh": mesh, "material": material}
    if not shadows:
        r["castShadows"] = False
    o = {"name": name, "position": r3(at)}
    if rotation:
        o["rotation"] = r3(rotation)
    o["scale"] = r3(scale)
    o["components"] = [r]
    if solid:
        # The unit primitives: a 1 m cube, a cylinder 1 m across and 2 m tall.
        o["components"].append({"type": "BoxCollider", "size": [1, 2, 1]} if mesh == "cylinder" else {"type": "BoxCollider"})
    return o


def box(name, material, x, y0, z, w, h, d, solid=False, shadows=True, rotation=None):
    """A box standing on y0 with its footprint centred on (x, z)."""
    return part(name, "box", material, (x, y0 + h / 2, z), (w, h, d), rotation, solid, shadows)


def flat_roof(prefix, x, top, z, w, d, parapet=True):
    """A cornice round the top, a parapet on it and gravel inside."""
    out = [box(prefix + "Cornice", "concrete", x, top, z, w + 0.5, 0.4, d + 0.5)]
    rim = top + 0.4
    out.append(box(prefix + "Gravel", "roof-gravel", x, rim, z, w, 0.05, d, shadows=False))
    if parapet:
        t, h = 0.3, 0.8
        out += [box(prefix + "ParapetN", "concrete", x, rim, z + (d + 0.5 - t) / 2, w + 0.5, h, t),
                box(prefix + "ParapetS", "concrete", x, rim, z - (d + 0.5 - t) / 2, w + 0.5, h, t),
                box(prefix + "ParapetE", "concrete", x + (w + 0.5 - t) / 2, rim, z, t, h, d - 0.1),
                box(prefix + "ParapetW", "concrete", x - (w + 0.5 - t) / 2, rim, z, t, h, d - 0.1)]
    return out, rim + 0.05


def water_tank(prefix, x, y0, z, room, rng):
    """A round timber tank on four steel legs with a low metal lid, at most `room` in radius."""
    radius = min(rng.choice([1.0, 1.2, 1.4]), room)
    legs = 1.4
    out = [box(f"{prefix}Leg{i}", "roof-metal", x + dx * radius * 0.7, y0, z + dz * radius * 0.7, 0.18, legs, 0.18)
           for i, (dx, dz) in enumerate([(1, 1), (1, -1), (-1, 1), (-1, -1)])]
    height = 2.6
    out.append(part(prefix + "Tank", "cylinder", "tank-wood", (x, y0 + legs + height / 2, z),
                    (2 * radius, height / 2, 2 * radius)))
    out.append(part(prefix + "Lid", "sphere-low", "roof-metal", (x, y0 + legs + height, z),
                    (2 * radius + 0.15, 0.9, 2 * radius + 0.15)))
    return out


def roof_plant(prefix, x, y0, z, w, d, rng, tank, antenna=False):
    """A stair house, air-conditioning boxes, and maybe a water tank and an antenna, one to
    each quarter of the roof so none stands in another."""
    sx, sz = rng.choice([-1, 1]), rng.choice([-1, 1])
    qx, qz = w / 4, d / 4
    out = [box(prefix + "StairHouse", "concrete", x + sx * qx, y0, z + sz * qz, min(3, w / 2 - 0.6), 2.6,
               min(3.2, d / 2 - 0.6))]
    count = 1 if w < 10 else 2
    for i in range(count):
        px = x - sx * qx + (i - (count - 1) / 2) * 2.0
        out.append(box(f"{prefix}Plant{i}", "roof-metal", px, y0, z + sz * qz, 1.4, 1.0, 1.7))
    if tank:
        out += water_tank(prefix, x - sx * qx, y0, z - sz * qz, min(w, d) / 4 - 0.3, rng)
    if antenna:
        out.append(part(prefix + "Antenna", "cylinder", "roof-metal", (x + sx * qx, y0 + 4, z - sz * qz),
                        (0.16, 4, 0.16)))
    return out


def shops(prefix, x, z, w, d, awning_side, rng):
    """A shop front round the ground floor (what a car meets, so the solid part), a fascia
    ledge above it and one awning."""
    shop = SHOPFRONTS[rng.randrange(len(SHOPFRONTS))]
    out = [box(prefix + "Shops", shop, x, KERB, z, w + 0.24, STOREY, d + 0.24, solid=True),
           box(prefix + "Fascia", "concrete", x, KERB + STOREY, z, w + 0.4, 0.25, d + 0.4)]
    if awning_side:
        depth = 1.6
        face = z + awning_side * (d / 2 + 0.12)
        out.append(box(prefix + "Awning", AWNINGS[rng.randrange(len(AWNINGS))], x, 2.45,
                       face + awning_side * depth / 2, w * 0.8, 0.1, depth, rotation=(awning_side * 14, 0, 0)))
    return out


def houses(x, z, w, d, facade, rng):
    """One or two two-storey houses with pitched roofs on a lawn."""
    out = [box("Lawn", "grass", x, KERB, z, w, 0.02, d, shadows=False)]
    count = 2 if w >= 18 else 1
    hw = (w - 2.5) / 2 if count == 2 else min(w - 3, 12)
    hd = min(d - 5, 10)
    roof = rng.choice(["roof-tiles", "roof-slate"])
    wall = "facade-" + HOUSE_FACADE[facade]
    for i in range(count):
        hx = x + (i - (count - 1) / 2) * (hw + 2.5)
        p = f"House{i}"
        top = KERB + 2 * STOREY
        out.append(box(p, wall, hx, KERB, z, hw, 2 * STOREY, hd, solid=True))
        # The gable ends: a prism of the walls' facade, ridge along x, under the roof's slabs.
        rise = hd * 0.36
        out.append(part(p + "Gable", "roof-prism", wall, (hx, top, z), (hd, rise, hw), rotation=(0, 90, 0)))
        pitch = math.atan2(rise, hd / 2)
        overhang, thick = 0.5, 0.16
        length = (hd / 2) / math.cos(pitch) + overhang
        for side, label in ((1, "N"), (-1, "S")):
            down = (0, -math.sin(pitch), side * math.cos(pitch))
            up = (0, math.cos(pitch), side * math.sin(pitch))
            centre = [(hx, top + rise, z)[k] + down[k] * length / 2 + up[k] * thick / 2 for k in range(3)]
            out.append(part(p + "Roof" + label, "box", roof, centre, (hw + 0.8, thick, length),
                            rotation=(side * math.degrees(pitch), 0, 0)))
        out.append(box(p + "Ridge", roof, hx, top + rise - 0.05, z, hw + 0.8, 0.28, 0.4))
        cz = z + rng.choice([-1, 1]) * hd * 0.22
        cx = hx + rng.choice([-1, 1]) * hw * 0.28
        out.append(box(p + "Chimney", "facade-brick", cx, top + rise * 0.4, cz, 0.7, rise * 0.6 + 1.2, 0.7))
    return out


def l_shaped_flats(x, z, w, d, storeys, facade, awning_side, rng):
    """Two bars of flats over shops meeting in an L round a yard on the alleys' corner: a
    full-depth bar on the lot's street side along x, a shorter, lower wing on its street
    side along z."""
    wall = "facade-" + facade
    sx, sz = (1 if x > 0 else -1), (1 if z > 0 else -1)  # toward the streets
    wa = round(w * rng.choice([0.5, 0.55, 0.6]), 2)
    wb, db = w - wa, round(d * 0.5, 2)
    bars = [("", x + sx * (w - wa) / 2, z, wa, d, storeys),
            ("Wing", x - sx * wa / 2, z + sz * (d - db) / 2, wb, db, storeys - 1)]
    out = []
    for prefix, bx, bz, bw, bd, n in bars:
        out += shops(prefix, bx, bz, bw, bd, awning_side, rng)
        out.append(box(prefix + "Body", wall, bx, KERB, bz, bw, n * STOREY, bd))
        roof, y = flat_roof(prefix, bx, KERB + n * STOREY, bz, bw, bd)
        out += roof + roof_plant(prefix, bx, y, bz, bw, bd, rng, tank=not prefix and rng.random() < 0.5)
    return out


def flats(x, z, w, d, storeys, facade, awning_side, rng):
    """Flats over shops, with a set-back top for six storeys; some low ones L-shaped."""
    if storeys < 6 and w >= 16 and d >= 16 and rng.random() < 0.45:
        return l_shaped_flats(x, z, w, d, storeys, facade, awning_side, rng)
    wall = "facade-" + facade
    out = shops("", x, z, w, d, awning_side, rng)
    lower = storeys if storeys < 6 else storeys - 2
    out.append(box("Body", wall, x, KERB, z, w, lower * STOREY, d))
    roof, y = flat_roof("", x, KERB + lower * STOREY, z, w, d)
    out += roof
    if storeys >= 6:
        # The top two storeys step back from both street faces.
        sx, sz = (1 if x < 0 else -1), (1 if z < 0 else -1)
        tw, td = w - 4, d - 4
        tx, tz = x + sx * 2, z + sz * 2
        out.append(box("Top", wall, tx, y - 0.05, tz, tw, 2 * STOREY, td))
        roof, top = flat_roof("Top", tx, y - 0.05 + 2 * STOREY, tz, tw, td)
        out += roof + roof_plant("Top", tx, top, tz, tw, td, rng, tank=True)
    else:
        out += roof_plant("", x, y, z, w, d, rng, tank=rng.random() < 0.5)
    return out


def tower(x, z, w, d, storeys, facade, awning_side, rng):
    """A two-storey shop podium, a set-back shaft and a narrower crown on top."""
    wall = "facade-" + facade
    out = shops("", x, z, w, d, awning_side, rng)
    out.append(box("Podium", wall, x, KERB, z, w, 2 * STOREY, d))
    roof, y = flat_roof("Podium", x, KERB + 2 * STOREY, z, w, d)
    out += roof
    # The shaft sits back from the streets more than from the alleys, off the lot's middle.
    sx, sz = (1 if x < 0 else -1), (1 if z < 0 else -1)
    inset = rng.choice([2.0, 2.5, 3.0])
    sw, sd = w - 2 * inset, d - 2 * inset
    shx, shz = x + sx * rng.choice([0, 0.8]), z + sz * rng.choice([0, 0.8])
    shaft = storeys - 4
    out.append(box("Shaft", wall, shx, y - 0.05, shz, sw, shaft * STOREY, sd))
    roof, y = flat_roof("Shaft", shx, y - 0.05 + shaft * STOREY, shz, sw, sd, parapet=False)
    out += roof
    cw, cd = sw - 3, sd - 3
    crown = "facade-grey" if facade != "grey" else "facade-cream"
    out.append(box("Crown", crown, shx, y - 0.05, shz, cw, 2 * STOREY, cd))
    roof, top = flat_roof("Crown", shx, y - 0.05 + 2 * STOREY, shz, cw, cd)
    out += roof + roof_plant("Crown", shx, top, shz, cw, cd, rng, tank=rng.random() < 0.6, antenna=True)
    return out


def lot(block, centre, plan, rng):
    _, bz = block
    w, height, d, facade = plan
    x, z = centre
    # Walls facing the main street stay clear of its trees.
    faces_tree_street = (bz > 0) == (z < 0) and abs(bz) < 66
    if faces_tree_street:
        clear = abs(bz) - TREE_STREET_CLEAR  # furthest a wall may reach toward z = 0, local
        near = z - d / 2 if z < 0 else z + d / 2
        if abs(near) > clear:
            far = z + d / 2 if z < 0 else z - d / 2
            d = abs(far - (-clear if z < 0 else clear))
            z = (far + (-clear if z < 0 else clear)) / 2
    storeys = round(height / STOREY)
    # Awnings hang on the faces toward the east-west streets (their stripes then run down the
    # slope), never over the main street's trees.
    awning_side = 0 if faces_tree_street else (1 if z > 0 else -1)
    if storeys <= 2:
        return houses(x, z, w, d, facade, rng)
    if storeys <= 6:
        return flats(x, z, w, d, storeys, facade, awning_side, rng)
    return tower(x, z, w, d, storeys, facade, awning_side, rng)


def build():
    blocks = []
    for (bx, bz), plans in BLOCKS.items():
        lots = []
        for i, (centre, plan) in enumerate(zip(LOT_CENTRES, plans)):
            rng = random.Random(f"{bx},{bz},{i}")
            lots.append({"name": f"Lot{i + 1}", "children": lot((bx, bz), centre, plan, rng)})
        blocks.append({"name": f"Block_{bx}_{bz}", "position": [bx, 0, bz], "children": lots})
    return {"name": "CityBuildings", "children": blocks}


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(json.dumps(build(), indent=1, ensure_ascii=False) + "\n")
