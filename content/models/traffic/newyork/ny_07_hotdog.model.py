"""A hot-dog truck: taxi yellow with a striped awning over its hatch and a giant sausage in a bun on the roof."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "ny_07_hotdog", length=5.0, width=2.1, height=2.5, radius=0.38, axles=(-1.5, 1.5),
                body="#ffc21f", nose=0.8, nose_y=1.0, screen=0.45, windows=(0.9, 1.6, 1.3, 2.0), accent="#b4432f",
                accent_y=(0.5, 0.8))
    bun = kit.capsule(0.32, 2.2, 8, 2, axis="z", color="#e3a857").scaled(1.0, 0.7, 1.0).at(0, 2.75, -0.5)
    dog = kit.capsule(0.18, 2.6, 8, 2, axis="z", color="#d2452f").at(0, 2.95, -0.5)
    mustard = tp.face(kit, (2.0, 0.08), "y", 1, "#ffe14a").at(0, 3.135, -0.5)
    b.add(bun, dog, mustard)
    for i in range(6):  # the striped awning over the serving hatch
        b.add(tp.face(kit, (0.34, 0.5), "y", 1, "#f4f6fa" if i % 2 else "#d2452f").rot(z=-20).at(1.25, 2.05, -1.8 + i * 0.34))
    b.add(tp.face(kit, (0.6, 1.9), "x", 1).glass("#ffe6a0").at(1.075, 1.55, -0.95))
    return tp.in_traffic(b.finish())
