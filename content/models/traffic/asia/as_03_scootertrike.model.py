"""A scooter-delivery trike: a jade scooter front with its helmeted rider, towing a tall lantern-red hot box."""
from lib import traffic_parts as tp
import asia_parts as ap

R, FRONT, REAR = 0.25, 0.95, -0.7


def build(kit):
    b = tp.Build(kit, "as_03_scootertrike")
    # Scooter: leg shield, floor and seat.
    shield = [(1.3, 0.34), (1.32, 0.62), (1.1, 1.18), (0.92, 1.2), (0.96, 0.6), (0.6, 0.34)]
    b.add(tp.shell(kit, shield, 0.6, ap.JADE, (FRONT,), R, bottom=0.34, half=0.27, height=0.6, bevel=0.06,
                  flat_arches=True))
    b.add(kit.box((0.5, 0.1, 0.9), 0, ap.INK).at(0, 0.36, 0.4))
    b.add(tp.block(kit, (0.6, 0.4, 0.8), 0.12, ap.JADE).at(0, 0.6, -0.05), kit.box((0.5, 0.1, 0.6), 0, ap.INK).at(0, 0.85, -0.05))
    b.add(kit.bar((0, 1.15, 1.05), (0, 1.35, 0.95), 0.08, color=ap.INK), kit.box((0.8, 0.06, 0.06), 0, ap.INK).at(0, 1.35, 0.92))
    # The rider: legs, jacket, arms and a pink helmet.
    b.add(kit.bar((-0.16, 0.9, 0.0), (-0.16, 0.5, 0.45), 0.14, color=ap.INK), kit.bar((0.16, 0.9, 0.0), (0.16, 0.5, 0.45), 0.14, color=ap.INK))
    b.add(tp.block(kit, (0.46, 0.6, 0.3), 0.06, ap.GOLD).at(0, 1.2, 0.02).rot(x=0))
    b.add(kit.bar((-0.22, 1.4, 0.05), (-0.36, 1.3, 0.9), 0.1, color=ap.GOLD), kit.bar((0.22, 1.4, 0.05), (0.36, 1.3, 0.9), 0.1, color=ap.GOLD))
    b.add(kit.sphere(0.2, 8, 4, ap.PINK).at(0, 1.7, 0.05), kit.box((0.3, 0.1, 0.05), 0).glass().at(0, 1.7, 0.24))
    # Rear axle bed and the hot box with a jade band, lid and vent.
    b.add(kit.box((1.3, 0.12, 1.2), 0, ap.INK).at(0, 0.56, -0.85))
    box = tp.block(kit, (1.3, 1.15, 1.1), 0.06, ap.RED).at(0, 1.2, -0.85)
    b.add(box, kit.box((1.33, 0.16, 1.13), 0, ap.JADE).at(0, 1.3, -0.85), kit.box((1.4, 0.08, 1.2), 0, ap.RED_DARK).at(0, 1.8, -0.85))
    b.add(ap.lantern(kit, 0.16, 1.05, 0, -1.42, ap.GOLD).rot(x=0))
    for x in (-0.62, 0.62):
        b.add(kit.box((0.3, 0.06, 0.7), 0, ap.INK).at(x, 0.76, -0.7))
    b.add(kit.box((0.4, 0.12, 0.04), 0, tp.PLATE).at(0, 0.5, -1.44))
    b.add(kit.cylinder(0.1, 0.08, 6, 0, axis="z", color=tp.CHROME).paint(tp.HEAD_OFF, where=lambda c, n: n[:, 2] > 0.9).at(0, 1.0, 1.2))
    b.add(tp.lamp_pair(kit, (0.14, 0.14, 0.06), 0.5, 0.78, -1.42, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.5, 0.6, -1.42, 0.93, size=(0.1, 0.08, 0.06), front_y=1.35, front_spread=0.44))
    head = kit.cylinder(0.08, 0.04, 6, 0, axis="z").glow(tp.HEAD).at(0, 1.0, 1.25)
    ap.lamps(b.model, kit, None, ((0.14, 0.14, 0.06), 0.5, 0.78, -1.42), extra=[head])
    ap.single_front(b.model, kit, R, 0.16, FRONT, rim=ap.PEARL, segments=6)
    ap.rear_pair(b.model, kit, R, 0.2, 0.58, REAR, rim=ap.PEARL, segments=6)
    return tp.in_traffic(b.finish())
