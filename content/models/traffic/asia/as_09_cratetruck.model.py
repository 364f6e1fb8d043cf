"""A jade cab-over delivery truck, its flatbed piled high with roped lantern-red and pink crates."""
from lib import traffic_parts as tp
import asia_parts as ap

W, R, AXLES = 2.0, 0.36, (-1.6, 1.7)


def build(kit):
    b = tp.Build(kit, "as_09_cratetruck")
    cab = [(2.75, 0.3), (2.85, 0.5), (2.87, 1.3), (2.7, 2.2), (2.55, 2.3), (1.35, 2.3), (1.3, 0.3)]
    b.add(tp.shell(kit, cab, W, ap.JADE, (1.7,), R, bottom=0.3, bevel=0.12))
    b.add(tp.pane(kit, 1.7, 0.75, 2.8, 1.75, tilt=12), tp.band(kit, 1.6, 2.5, 1.35, 1.95, W / 2 + 0.005))
    b.add(kit.box((W + 0.02, 0.12, 1.5), 0, ap.PEARL).at(0, 1.05, 2.07))
    # Bed and its load.
    b.add(kit.box((W, 0.18, 3.9), 0, ap.INK).at(0, 0.75, -0.75), kit.box((W, 0.6, 0.08), 0, ap.WOOD).at(0, 1.1, -2.66))
    b.add(kit.box((W - 0.1, 0.5, 0.08), 0, ap.WOOD).at(0, 1.1, 1.18))
    colours = [ap.RED, ap.PINK, ap.RED, ap.GOLD, ap.PINK, ap.RED]
    k = 0
    for layer, zs in enumerate(((0.6, -0.4, -1.4, -2.2), (0.4, -0.8, -1.9), (-0.2, -1.3))):
        for z in zs:
            for x in ((-0.47, 0.47) if layer < 2 else (0.0,)):
                c = colours[k % len(colours)]
                k += 1
                y = 1.12 + layer * 0.56
                b.add(kit.box((0.88, 0.52, 0.9), 0, c).paint(ap.WOOD, where=lambda c, n: n[:, 1] > 0.9).at(x, y, z))
    for z in (0.0, -1.6):
        b.add(kit.box((W + 0.04, 0.05, 0.07), 0, ap.GOLD).at(0, 2.25, z))
    b.add(tp.bumpers(kit, W + 0.04, 2.85, -2.7, y=0.42, color=tp.TRIM))
    b.add(tp.lamp_pair(kit, (0.3, 0.16, 0.08), 0.7, 0.8, 2.86, tp.HEAD_OFF))
    b.add(tp.lamp_pair(kit, (0.22, 0.2, 0.08), 0.8, 0.7, -2.72, tp.TAIL_OFF))
    b.add(tp.indicators(b.model, kit, 0.88, 0.46, -2.72, 2.86, size=(0.12, 0.1, 0.06), front_y=0.8, front_spread=0.92))
    b.add(tp.mirrors(kit, 1.12, 1.8, 2.5, tp.TRIM))
    ap.lamps(b.model, kit, ((0.3, 0.16, 0.08), 0.7, 0.8, 2.86), ((0.22, 0.2, 0.08), 0.8, 0.7, -2.72))
    tp.wheels(b.model, kit, R, 0.3, 0.78, AXLES, rim=ap.PEARL, segments=6)
    return tp.in_traffic(b.finish())
