"""A jade three-wheeler taxi with a lantern-red canopy, gold fringe and a glowing roof sign; one wheel steers."""
from lib import traffic_parts as tp
import asia_parts as ap

W, R = 1.44, 0.27
FRONT, REAR = 1.02, -0.78


def build(kit):
    b = tp.Build(kit, "as_01_tuktuk")
    # The driver's nose: a narrow cowl over the single front wheel.
    nose = [(1.42, 0.26), (1.5, 0.66), (1.3, 1.02), (0.62, 1.1), (0.56, 0.26)]
    b.add(tp.shell(kit, nose, 0.78, ap.JADE, (FRONT,), R, bottom=0.26, half=0.34, height=0.62, bevel=0.08))
    # The passengers' tub, open above the waist.
    tub = [(0.62, 0.26), (0.66, 0.86), (0.4, 0.94), (-1.28, 0.96), (-1.42, 0.84), (-1.44, 0.32), (-1.34, 0.26)]
    b.add(tp.shell(kit, tub, W, ap.JADE, (REAR,), R, bottom=0.26, half=0.36, height=0.64, bevel=0.1))
    for side in (-1, 1):  # the gold waist line
        b.add(tp.face(kit, (0.09, 1.95), "x", side, ap.GOLD).at(side * (W / 2 + 0.012), 0.78, -0.4))
    b.add(kit.box((1.2, 0.3, 0.45), 0, ap.PEARL).at(0, 1.08, -0.9), kit.box((1.2, 0.5, 0.12), 0, ap.PEARL).at(0, 1.35, -1.12))
    b.add(kit.box((0.5, 0.2, 0.3), 0, ap.INK).at(0, 1.12, 0.3))
    # Screen and canopy frame.
    b.add(tp.pane(kit, 1.16, 0.72, 0.6, 1.5, tilt=8), kit.box((1.3, 0.06, 0.08), 0, ap.INK).at(0, 1.12, 0.62))
    for x in (-0.68, 0.68):
        b.add(kit.bar((x, 0.94, 0.62), (x * 0.98, 1.92, 0.52), 0.07, color=ap.INK),
              kit.bar((x, 0.94, -1.3), (x * 0.98, 1.92, -1.32), 0.07, color=ap.INK))
    canopy = kit.extrude([(0.72, 0.0), (-1.42, 0.0), (-1.46, 0.12), (-1.2, 0.2), (0.5, 0.2), (0.78, 0.1)], 1.56,
                         bevel=0.04, axis="x", color=ap.RED).at(0, 1.9, 0)
    b.add(canopy, tp.face(kit, (1.5, 0.8), "z", -1, ap.RED).at(0, 1.52, -1.41))
    b.add(tp.lens(kit, 0.9, 0.3, -1).glass().at(0, 1.6, -1.425))
    for z in (0.5, -0.1, -0.7, -1.3):  # the fringe under the canopy's edge
        for side in (-1, 1):
            b.add(tp.face(kit, (0.14, 0.08), "x", side, ap.GOLD).at(side * 0.8, 1.84, z))
    b.add(kit.box((1.6, 0.05, 2.2), 0, ap.GOLD).at(0, 1.9, -0.35))
    # The roof sign, glowing gold with a red cap.
    b.add(tp.block(kit, (0.7, 0.24, 0.2), 0.03).glow(ap.GOLD).at(0, 2.22, -0.3), kit.box((0.74, 0.05, 0.24), 0, ap.RED).at(0, 2.36, -0.3))
    b.add(tp.lens(kit, 0.5, 0.12, -1).paint(tp.PLATE).at(0, 0.48, -1.465))
    b.add(tp.lens(kit, 0.25, 0, 1, sides=6).paint(tp.CHROME).at(0, 0.84, 1.53),
          tp.lens(kit, 0.22, 0, 1, sides=6).paint(tp.HEAD_OFF).at(0, 0.84, 1.545))
    b.add(tp.lamp_pair(kit, (0.16, 0.16, 0.06), 0.56, 0.66, -1.44, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.56, 0.46, -1.44, 1.4, size=(0.1, 0.08, 0.06), front_y=0.56, front_spread=0.3))
    b.add(tp.mirrors(kit, 0.72, 1.2, 0.8, ap.INK))
    head = tp.lens(kit, 0.18, 0, 1, sides=6).glow(tp.HEAD).at(0, 0.84, 1.56)
    ap.lamps(b.model, kit, None, ((0.16, 0.16, 0.06), 0.56, 0.66, -1.44), extra=[head])
    ap.single_front(b.model, kit, R, 0.22, FRONT, rim=ap.PEARL, segments=6)
    ap.rear_pair(b.model, kit, R, 0.22, 0.6, REAR, rim=ap.PEARL, segments=6)
    return tp.in_traffic(b.finish())
