#!/usr/bin/env python3
"""Lays out the bonnet hinge of every car template in content/templates/Car*.json.

The garage's bonnet button turns the object tagged "Kapot" by -90 degrees about its own x
axis and then the one tagged "Kapot2" by +90 degrees about its own x axis (and back: +90,
then +270). Two quarter turns about axes at an angle THETA to each other make one turn of
PHI, with cos(PHI / 2) = (1 + cos THETA) / 2, about an axis that is neither of them. So each
car nests them on the hinge line:

    Body/Kapot            tag "Kapot", an empty pivot turned so that the net axis is the
                          car's lateral axis, pointing left (the front edge rises)
      Kapot2              tag "Kapot2", at the same point, turned THETA about its y axis
        Panel             the bonnet, turned back so that it sits flat at rest

The lid behind the cabin, which used to carry "Kapot2", stays shut as "RearDeck". Only the
Kapot block and that lid are rewritten; the rest of each template is left as it is.

    scripts/bonnet_hinges.py             # rewrites the car templates
    scripts/bonnet_hinges.py --report    # prints the angles only
"""
import json
import math
import os
import sys

TEMPLATES = os.path.join(os.path.dirname(__file__), "..", "content", "templates")
CARS = ["Car0", "Car1", "Car2", "Car3", "Car4"]
OPEN_DEGREES = 50.0
THETA = math.degrees(math.acos(2 * math.cos(math.radians(OPEN_DEGREES / 2)) - 1))


# Quaternions (x, y, z, w) with the runtime's product and Euler order (q = qY * qX * qZ).
def mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz)


def axis_angle(degrees, axis):
    n = math.sqrt(sum(c * c for c in axis))
    h = math.radians(degrees) / 2
    return tuple(c / n * math.sin(h) for c in axis) + (math.cos(h),)


def conj(q):
    return (-q[0], -q[1], -q[2], q[3])


def rotate(q, v):
    x, y, z, _ = mul(mul(q, tuple(v) + (0.0,)), conj(q))
    return (x, y, z)


def from_euler(e):
    return mul(mul(axis_angle(e[1], (0, 1, 0)), axis_angle(e[0], (1, 0, 0))), axis_angle(e[2], (0, 0, 1)))


def to_euler(q):
    # R = Ry * Rx * Rz: R[1][2] = -sin(x); R[0][2], R[2][2] give y; R[1][0], R[1][1] give z.
    x, y, z, w = q
    r = [[1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
         [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
         [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)]]
    ex = math.asin(max(-1.0, min(1.0, -r[1][2])))
    ey = math.atan2(r[0][2], r[2][2])
    ez = math.atan2(r[1][0], r[1][1])
    return [round(math.degrees(a), 6) + 0.0 for a in (ex, ey, ez)]


def hinge():
    """Kapot's and Kapot2's rotations, and the panel's counter-rotation, as quaternions."""
    l2 = axis_angle(THETA, (0, 1, 0))
    b = rotate(l2, (1, 0, 0))
    net = mul(axis_angle(-90, (1, 0, 0)), axis_angle(90, b))
    axis = net[:3]
    # The shortest turn that takes the net axis onto -x, the car's left.
    n = [c / math.sqrt(sum(a * a for a in axis)) for c in axis]
    target = (-1.0, 0.0, 0.0)
    cross = (n[1] * target[2] - n[2] * target[1], n[2] * target[0] - n[0] * target[2],
             n[0] * target[1] - n[1] * target[0])
    angle = math.degrees(math.acos(max(-1.0, min(1.0, sum(p * q for p, q in zip(n, target))))))
    c = axis_angle(angle, cross)
    kapot = from_euler(to_euler(c))
    kapot2 = from_euler(to_euler(l2))
    panel = conj(mul(kapot, kapot2))
    return kapot, kapot2, panel


def rewrite(name, kapot, kapot2, panel):
    path = os.path.join(TEMPLATES, name + ".json")
    with open(path, encoding="utf-8") as f:
        car = json.load(f)
    parts = next(c for c in car["children"] if c["name"] == "Body")["children"]
    hood = next(c for c in parts if c.get("tag") == "Kapot")
    if hood["children"][0]["name"] == "Panel":
        old_panel = hood["children"][0]
        offset = old_panel["position"]
    else:  # already nested: the panel's offset from the hinge, in the car's frame
        pivot = hood["children"][0]
        old_panel = pivot["children"][0]
        offset = rotate(mul(from_euler(hood["rotation"]), from_euler(pivot["rotation"])), old_panel["position"])
    rest = {k: v for k, v in old_panel.items() if k not in ("name", "position", "rotation")}
    new_panel = {"name": "Panel", "position": [round(v, 6) for v in rotate(conj(mul(kapot, kapot2)), offset)],
                 "rotation": to_euler(panel), **rest}
    position = hood["position"]
    hood.clear()
    hood.update({"name": "Kapot", "tag": "Kapot", "position": position, "rotation": to_euler(kapot),
                 "children": [{"name": "Kapot2", "tag": "Kapot2", "rotation": to_euler(kapot2),
                               "children": [new_panel]}]})
    # The lid behind the cabin that used to carry "Kapot2": shut for good, where it sat.
    for i, part in enumerate(parts):
        if part.get("tag") == "Kapot2":
            lid = part["children"][0]
            parts[i] = {"name": "RearDeck",
                        "position": [round(a + b, 6) for a, b in zip(part["position"], lid["position"])],
                        **{k: v for k, v in lid.items() if k not in ("name", "position")}}
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(car, indent=1, ensure_ascii=False) + "\n")


def main():
    kapot, kapot2, panel = hinge()
    net = mul(mul(mul(kapot, axis_angle(-90, (1, 0, 0))), mul(kapot2, axis_angle(90, (1, 0, 0)))), panel)
    print(f"theta {THETA:.4f} deg; Kapot {to_euler(kapot)}; Kapot2 {to_euler(kapot2)}; panel {to_euler(panel)}")
    print(f"open: turn of {2 * math.degrees(math.acos(min(1.0, abs(net[3])))):.3f} deg about "
          f"{[round(c / math.sqrt(sum(a * a for a in net[:3])), 6) for c in net[:3]]}")
    if "--report" in sys.argv:
        return
    for name in CARS:
        rewrite(name, kapot, kapot2, panel)


if __name__ == "__main__":
    main()
