#!/usr/bin/env python3
"""Writes the walking player's figure (the "Skin" object) into the two player templates.

Both figures are jointed like the zombies (Hips > Spine > Head, UpperArm > LowerArm,
UpperLeg > LowerLeg, joints at the places the Animator's clips expect), with renderers only:
no colliders, no bodies, so the player's capsule alone walks and is hit.

- FreeroamWalker: jeans, a red jacket, white trainers and a navy cap; its arms swing.
- ZombiePlayer: charcoal cargo trousers with thigh pockets, an orange jacket under a dark
  vest, boots, a helmet, and a carbine held in both hands. The arms and the gun hang from
  "Aim", a pivot at the shoulders that PlayerFigure turns to the aim; they are not limbs,
  so the clips leave them holding the gun. The arms are posed by a two-bone reach to the
  grip and the fore-end.

Everything else in the templates (the root's components, the "Gun" object) is kept.
Run from the repository root: python3 scripts/player_figures.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Limb places (metres, local to the parent limb), as the clips were made for.
HIPS = (0, 0.95, 0)
SPINE = (0, 0.15, 0)
HEAD = (0, 0.48, 0)
SHOULDER_Y = 0.42
SHOULDER_X = 0.23
UPPER_LEG = (0.1, -0.03, 0)
LOWER_LEG = (0, -0.45, 0)
UPPER_ARM_LENGTH = 0.31  # shoulder to elbow
HAND_REACH = 0.29  # elbow to the middle of the hand


def r(v):
    return [round(x, 4) + 0.0 for x in v]


def part(name, mesh, material, position, scale, rotation=None, shadows=True):
    o = {"name": name, "position": r(position)}
    if rotation:
        o["rotation"] = r(rotation)
    o["scale"] = r(scale)
    renderer = {"type": "Renderer", "mesh": mesh, "material": material}
    if not shadows:
        renderer["castShadows"] = False
    o["components"] = [renderer]
    return o


def joint(name, position, children, rotation=None):
    o = {"name": name, "position": r(position)}
    if rotation:
        o["rotation"] = r(rotation)
    o["children"] = children
    return o


# --- small vector and rotation helpers (rotations as 3x3 row lists) ---------------------

def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def mul(a, s):
    return [x * s for x in a]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(a):
    n = math.sqrt(dot(a, a))
    return [x / n for x in a]


def columns(x, y, z):
    return [[x[0], y[0], z[0]], [x[1], y[1], z[1]], [x[2], y[2], z[2]]]


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def matmul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def euler(m):
    """Degrees (x, y, z) with m = Ry * Rx * Rz, the engine's order (Z, then X, then Y)."""
    x = math.asin(max(-1.0, min(1.0, -m[1][2])))
    y = math.atan2(m[0][2], m[2][2])
    z = math.atan2(m[1][0], m[1][1])
    return [math.degrees(x), math.degrees(y), math.degrees(z)]


def reach(shoulder, hand, pole):
    """Euler rotations of an upper and a lower arm (both hanging along -Y at rest) that put
    the hand's middle at `hand`, the elbow bent towards `pole`. Returns (upper, lower)."""
    a, b = UPPER_ARM_LENGTH, HAND_REACH
    to_hand = sub(hand, shoulder)
    d = min(math.sqrt(dot(to_hand, to_hand)), a + b - 1e-3)
    u = unit(to_hand)
    p = unit(sub(pole, mul(u, dot(pole, u))))
    cos_s = (a * a + d * d - b * b) / (2 * a * d)
    elbow = add(shoulder, mul(add(mul(u, cos_s), mul(p, math.sqrt(max(0.0, 1 - cos_s * cos_s)))), a))
    along_upper = unit(sub(elbow, shoulder))
    along_lower = unit(sub(add(shoulder, mul(u, d)), elbow))
    bend = cross(along_upper, along_lower)
    side = unit(bend) if dot(bend, bend) > 1e-9 else [1, 0, 0]
    # The limb's +Y runs from its far end to its joint; +X is the bend's axis.
    upper = columns(side, mul(along_upper, -1), cross(side, mul(along_upper, -1)))
    lower_world = columns(side, mul(along_lower, -1), cross(side, mul(along_lower, -1)))
    return euler(upper), euler(matmul(transpose(upper), lower_world))


# --- the figure ----------------------------------------------------------------------------
# Each mesh and material pair costs a draw call wherever the figure is seen, so small parts
# reuse the pairs the bigger ones need (eyes, brows and belt the hair's, nose and neck the
# skin's, the collar the jacket's or the trainers').

def leg(side, m):
    x = UPPER_LEG[0] * (-1 if side == "L" else 1)
    shoe = [part("Shoe", "box", m["shoes"], (0, -0.425, 0.05), (0.11, 0.08, 0.26)),
            part("Sole", "box", m["sole"], (0, -0.465, 0.055), (0.115, 0.022, 0.27), shadows=False)]
    lower = joint("LowerLeg" + side, LOWER_LEG,
                  [part("Shin", "capsule-low", m["trousers"], (0, -0.2, 0), (0.135, 0.23, 0.14))] + shoe)
    thigh = [part("Thigh", "capsule-low", m["trousers"], (0, -0.22, 0), (0.175, 0.25, 0.18))]
    if m.get("pockets"):
        outside = -1 if side == "L" else 1
        thigh.append(part("Pocket", "box", m["pockets"], (outside * 0.085, -0.24, 0.005), (0.03, 0.13, 0.1)))
    return joint("UpperLeg" + side, (x, UPPER_LEG[1], UPPER_LEG[2]), thigh + [lower])


def arm(side, m, place, upper_rotation, lower_rotation):
    hand = part("Hand", "sphere-low", m["hands"], (0, -HAND_REACH, 0.005), (0.07, 0.1, 0.05))
    lower = joint("LowerArm" + side if m["swing"] else "Forearm" + side, (0, -UPPER_ARM_LENGTH, 0),
                  [part("Sleeve", "capsule-low", m["jacket"], (0, -0.13, 0), (0.085, 0.16, 0.085)), hand],
                  rotation=lower_rotation)
    return joint("UpperArm" + side if m["swing"] else "Arm" + side, place,
                 [part("ShoulderCap", "sphere-low", m["jacket"], (0, -0.025, 0), (0.13, 0.13, 0.13)),
                  part("Sleeve", "capsule-low", m["jacket"], (0, -0.155, 0), (0.105, 0.175, 0.105)), lower],
                 rotation=upper_rotation)


def head(m):
    parts = [
        part("Skull", "sphere-low", m["skin"], (0, 0.13, 0.005), (0.2, 0.24, 0.22)),
        part("Hair", "sphere-low", m["hair"], (0, 0.155, -0.022), (0.21, 0.205, 0.215)),
        part("EarL", "sphere-low", m["skin"], (-0.1, 0.12, -0.005), (0.03, 0.06, 0.045)),
        part("EarR", "sphere-low", m["skin"], (0.1, 0.12, -0.005), (0.03, 0.06, 0.045)),
        part("EyeL", "box", m["hair"], (-0.04, 0.145, 0.108), (0.035, 0.02, 0.015), shadows=False),
        part("EyeR", "box", m["hair"], (0.04, 0.145, 0.108), (0.035, 0.02, 0.015), shadows=False),
        part("Brows", "box", m["hair"], (0, 0.168, 0.107), (0.12, 0.014, 0.015), shadows=False),
        part("Nose", "sphere-low", m["skin"], (0, 0.112, 0.118), (0.035, 0.055, 0.04), shadows=False),
    ]
    return joint("Head", HEAD, parts + m["headgear"])


def torso(m):
    return [
        part("Waist", "box", m["jacket"], (0, 0.08, 0), (0.35, 0.2, 0.21)),
        part("Chest", "box", m["chest"], (0, 0.29, 0), (0.38, 0.28, 0.24)),
        part("Collar", "box", m["collar"], (0, 0.44, 0), (0.15, 0.03, 0.13)),
        part("Neck", "sphere-low", m["skin"], (0, 0.49, 0), (0.09, 0.13, 0.09)),
    ]


def figure(m, arms):
    hips = [
        part("Pelvis", "box", m["trousers"], (0, -0.03, 0), (0.34, 0.22, 0.22)),
        part("Belt", "box", m["belt"], (0, 0.07, 0), (0.345, 0.05, 0.225), shadows=False),
        leg("L", m), leg("R", m),
        joint("Spine", SPINE, torso(m) + [head(m)] + arms),
    ]
    return {"name": "Skin", "children": [joint("Hips", HIPS, hips)]}


def swinging_arms(m):
    # Hanging a little away from the body.
    return [arm("L", m, (-SHOULDER_X, SHOULDER_Y, 0), (0, 0, -5), None),
            arm("R", m, (SHOULDER_X, SHOULDER_Y, 0), (0, 0, 5), None)]


# The carbine, in the aim pivot's frame (at the shoulders, +Z along the aim): a line at
# GUN_X, GUN_Y from the butt at the right side's front to the muzzle well ahead.
GUN_X, GUN_Y = 0.2, -0.01


def carbine():
    g = lambda name, mesh, material, at, size, rot=None: part(
        name, mesh, material, (GUN_X + at[0], GUN_Y + at[1], at[2]), size, rot, shadows=name != "Sight")
    return joint("GunModel", (0, 0, 0), [
        g("Stock", "box", "plastic-black", (0, -0.02, 0.1), (0.045, 0.1, 0.2)),
        g("Receiver", "box", "gun-metal", (0, 0, 0.34), (0.06, 0.09, 0.3)),
        g("Magazine", "box", "plastic-black", (0, -0.1, 0.4), (0.04, 0.15, 0.07), (-12, 0, 0)),
        g("Grip", "box", "plastic-black", (0, -0.08, 0.26), (0.035, 0.1, 0.045), (18, 0, 0)),
        g("Handguard", "box", "plastic-black", (0, 0.005, 0.58), (0.055, 0.06, 0.18)),
        g("Barrel", "box", "gun-metal", (0, 0.01, 0.78), (0.022, 0.022, 0.24)),
        g("Sight", "box", "gun-metal", (0, 0.06, 0.34), (0.025, 0.03, 0.1)),
        # Where the weapon's flash shows: the barrel's tip.
        joint("Muzzle", (GUN_X, GUN_Y + 0.01, 0.9), []),
    ])


def aiming_arms(m):
    right_shoulder = [SHOULDER_X, 0, 0]
    left_shoulder = [-SHOULDER_X, 0, 0]
    grip = [GUN_X + 0.005, GUN_Y - 0.07, 0.25]
    fore_end = [GUN_X - 0.02, GUN_Y - 0.035, 0.43]
    ru, rl = reach(right_shoulder, grip, [0.6, -1, -0.3])
    lu, ll = reach(left_shoulder, fore_end, [-0.5, -1, 0])
    return [joint("Aim", (0, SHOULDER_Y, 0), [
        arm("L", m, left_shoulder, lu, ll),
        arm("R", m, right_shoulder, ru, rl),
        carbine(),
    ])]


FREE_ROAD = {
    "swing": True,
    "skin": "player-skin", "hair": "player-hair", "hands": "player-skin",
    "jacket": "player-jacket-red", "chest": "player-jacket-red", "collar": "player-white",
    "trousers": "pants-denim", "belt": "player-hair", "shoes": "player-white", "sole": "player-cap-navy",
    "headgear": [
        part("Cap", "sphere-low", "player-cap-navy", (0, 0.19, -0.005), (0.222, 0.14, 0.236)),
        part("Peak", "box", "player-cap-navy", (0, 0.19, 0.12), (0.17, 0.014, 0.1), (-6, 0, 0)),
    ],
}

HUNT = {
    "swing": False,
    "skin": "player-skin", "hair": "player-hair", "hands": "player-gloves",
    "jacket": "player-jacket-orange", "chest": "player-vest", "collar": "player-jacket-orange",
    "trousers": "player-cargo", "belt": "player-vest", "shoes": "player-boots", "sole": "player-vest",
    "headgear": [
        part("Helmet", "sphere-low", "player-helmet", (0, 0.185, -0.005), (0.25, 0.19, 0.27)),
        part("HelmetRim", "sphere-low", "player-helmet", (0, 0.15, -0.01), (0.27, 0.045, 0.29)),
    ],
    "pockets": "player-vest",
}


def write(template, skin, muzzle=None):
    path = os.path.join(ROOT, "content", "templates", template)
    with open(path) as f:
        data = json.load(f)
    children = data.setdefault("children", [])
    for i, child in enumerate(children):
        if child.get("name") == "Skin":
            children[i] = skin
            break
    else:
        children.insert(0, skin)
    if muzzle:
        # The weapon's flash shows at the model's muzzle.
        for child in children:
            for c in child.get("components", []):
                if c["type"] == "Weapon":
                    c["muzzle"] = muzzle
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write("FreeroamWalker.json", figure(FREE_ROAD, swinging_arms(FREE_ROAD)))
    write("ZombiePlayer.json", figure(HUNT, aiming_arms(HUNT)), muzzle="./Skin/Hips/Spine/Aim/GunModel/Muzzle")


if __name__ == "__main__":
    main()
