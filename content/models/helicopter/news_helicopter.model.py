"""The TV news helicopter: a round sky-blue cabin with a big camera pod, a tail boom and a searchlight under its nose.

Parts: `body`; `tail_rotor` (spins about x); `spotlight` (the lamp head, aimed by turning it about x); `cone` (a
glowing beam to the road, meant to be drawn added over the scene or hidden). The main rotor's hub sits on the mast;
its blades are a model of their own (news_helicopter_rotor), a disc at the mast top, 2.15 above this model's origin,
whose texture turns.
"""
from lib import traffic_parts as tp

BODY = "#2fa8ff"
WHITE = "#f4f6fa"
RED = "#ff3b47"


def build(kit):
    model = kit.model("news_helicopter", ground=1.0)
    cabin = kit.loft([(1.7, kit.rounded_rect(0.5, 0.5, 0.2, 2)), (1.2, kit.rounded_rect(1.5, 1.3, 0.5, 2)),
                      (0.0, kit.rounded_rect(1.7, 1.5, 0.55, 2)), (-1.0, kit.rounded_rect(1.3, 1.2, 0.45, 2)),
                      (-1.5, kit.rounded_rect(0.5, 0.55, 0.2, 2))], BODY).at(0, 1.0, 0)
    cabin = cabin.paint(WHITE, where=lambda c, n: c[:, 1] < 0.7)
    glass = kit.loft([(1.72, kit.rounded_rect(0.36, 0.4, 0.15, 2)), (1.0, kit.rounded_rect(1.45, 1.0, 0.4, 2)),
                      (0.55, kit.rounded_rect(1.55, 1.05, 0.4, 2))]).glass("#1f3d6a").at(0, 1.12, 0)
    boom = kit.loft([(-1.2, kit.rounded_rect(0.5, 0.5, 0.15, 1)), (-4.2, kit.rounded_rect(0.22, 0.26, 0.08, 1))], BODY)
    fin = kit.extrude([(-4.0, 0.0), (-4.5, 0.0), (-4.6, 1.0), (-4.3, 1.0)], 0.08, axis="x", color=RED).at(0, 1.2, 0)
    tail_plane = kit.box((1.2, 0.06, 0.35), 0.02, WHITE).at(0, 1.25, -3.7)
    stripe = kit.box((1.74, 0.16, 1.2), 0, RED).at(0, 0.95, -0.2)
    mast = kit.cylinder(0.14, 0.4, 6, 0, color=tp.TRIM).at(0, 1.9, 0)
    hub = kit.cylinder(0.22, 0.16, 8, 0, color=tp.TRIM).at(0, 2.15, 0)
    hump = kit.box((0.9, 0.3, 1.3), 0.1, WHITE).at(0, 1.8, -0.35)
    skids = []
    for side in (-1, 1):
        skids.append(kit.bar((side * 0.75, 0.06, 1.3), (side * 0.75, 0.06, -1.3), 0.09, color=tp.TRIM))
        for z in (0.7, -0.6):
            skids.append(kit.bar((side * 0.75, 0.06, z), (side * 0.5, 0.55, z), 0.07, color=tp.TRIM))
    camera = kit.box((0.45, 0.4, 0.6), 0.08, WHITE).at(-0.6, 0.55, 1.0)
    lens = kit.cylinder(0.13, 0.1, 8, 0, axis="z").glass("#0b1426").at(-0.6, 0.55, 1.33)
    beacon = kit.box((0.12, 0.1, 0.12), 0).glow(RED).at(0, 1.99, -1.0)
    body = kit.merge([cabin, glass, boom.at(0, 1.15, 0), fin, tail_plane, stripe, mast, hub, hump, camera, lens, beacon]
                     + skids)
    model.add("body", body)
    tail = kit.merge([kit.box((0.05, 1.2, 0.16), 0, WHITE), kit.box((0.05, 0.16, 1.2), 0, WHITE)])
    model.add("tail_rotor", tail, at=(0.12, 1.6, -4.35))
    lamp = kit.cylinder(0.24, 0.36, 8, 0.04, axis="z", color=tp.TRIM)
    lamp = lamp.glow("#fff6c2", where=lambda c, n: n[:, 2] > 0.9).rot(x=60)
    model.add("spotlight", lamp, at=(0.45, 0.45, 1.2))
    cone = kit.lathe([(0.0, 0.0), (0.22, 0.0), (2.0, -4.0), (0.0, -4.0)], 10).glow("#fff2a8")
    model.add("cone", cone, at=(0.45, 0.4, 1.2))
    return model
