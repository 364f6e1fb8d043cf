"""A green farm tractor dawdling in town: huge ribbed rear wheels, little front ones, a glass cab and an orange beacon."""
from lib import traffic_parts as tp

GREEN = "#37b45a"
CREAM = "#fff0cf"
RIM = "#ffc933"


def build(kit):
    b = tp.Build(kit, "eu_10_tractor")
    outline = [(1.7, 0.55), (1.78, 0.7), (1.75, 1.25), (1.55, 1.35), (0.1, 1.35), (0.1, 0.55)]
    bonnet = tp.side_extrude(kit, outline, 0.9, 0.1, [y > 1.2 for _, y in outline], GREEN).flat()
    b.add(bonnet, tp.face(kit, (0.84, 0.3), "z", 1, tp.TRIM).at(0, 1.0, 1.775))  # grille
    b.add(tp.block(kit, (1.2, 0.5, 1.6), 0.08, GREEN).at(0, 0.9, -0.55))  # body over the rear axle
    for x in (-1.0, 1.0):  # mudguards over the big wheels
        b.add(kit.extrude([(-0.15, 1.3), (-0.85, 1.05), (-1.0, 0.8), (-1.0, 0.7), (-0.8, 0.95), (-0.15, 1.2),
                           (0.5, 0.95), (0.55, 1.05)], 0.42, axis="x", color=CREAM).at(x, 0.6, -0.25))
    cab_glass = kit.box((1.3, 1.1, 1.1), 0).glass("#5b86b8").at(0, 1.85, -0.6)
    b.add(cab_glass, tp.block(kit, (1.46, 0.12, 1.3), 0.04, CREAM).at(0, 2.45, -0.6))
    for x in (-0.66, 0.66):
        for z in (-0.05, -1.15):
            b.add(kit.bar((x, 1.2, z), (x, 2.42, z), 0.08, color=tp.TRIM))
    b.add(kit.cylinder(0.07, 0.8, 6, 0, color=tp.TRIM).at(0.3, 1.7, 1.3))  # exhaust stack
    b.add(kit.cylinder(0.11, 0.16, 6, 0).glow("#ff9d1a").at(0, 2.59, -0.6))  # the slow-vehicle beacon
    b.add(kit.box((0.9, 0.2, 0.3), 0, tp.TRIM).at(0, 0.45, -1.35))
    b.add(tp.round_pair(kit, 0.1, 0.32, 1.15, 1.78, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.14, 0.14, 0.06), 0.5, 0.82, -1.38, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.5, 1.0, -1.38, 1.78, size=(0.1, 0.1, 0.06), front_y=0.8, front_spread=0.3))
    tp.lights(b.model, kit, None, ((0.14, 0.14, 0.06), 0.5, 0.82, -1.38), head_round=(0.1, 0.32, 1.15, 1.78))
    front = kit.wheel(0.42, 0.3, rim=RIM, hub=RIM, segments=6, detail=False)
    rear = kit.wheel(0.78, 0.5, rim=RIM, hub=RIM, segments=8, detail=False)
    for i in range(4):  # tread lugs on every other flat of the tyre
        rear = rear + kit.box((0.5, 0.1, 0.22), 0, tp.TYRE).at(0, 0.74, 0).rot(x=i * 90 + 22.5)
    b.model.add("wheel_fl", front.mirrored("x"), at=(-0.62, 0.42, 1.25))
    b.model.add("wheel_fr", front, at=(0.62, 0.42, 1.25))
    b.model.add("wheel_rl", rear.mirrored("x"), at=(-1.0, 0.78, -0.55))
    b.model.add("wheel_rr", rear, at=(1.0, 0.78, -0.55))
    return tp.in_traffic(b.finish())
