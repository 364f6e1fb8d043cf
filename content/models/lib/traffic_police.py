"""The patrol car shared by every location; each location paints it in its own livery.

Parts: `police_car` (the painted body), `police_lights` (the glowing bar on the roof, flashed by the game), the
wheels, `arrow_left` / `arrow_right` and `lights`.
"""
import numpy as np

from lib import traffic_parts as tp


def build(kit, name, body, band, check, roof, bar_left="#ff2a3a", bar_right="#2a7dff", rim=tp.CHROME):
    b = tp.car(kit, name, length=4.5, width=1.9, radius=0.36, wheelbase=2.75, body=body, roof=roof, nose=0.64,
               hood=0.84, deck=0.9, cab=(0.55, -1.25), roof_y=1.5, rake=(0.7, 0.5), tail_drop=0.06, rim=rim,
               bumper="#23252c", tail_size=(0.4, 0.16, 0.08))
    # The livery: a chequered band along the flanks and a band over the boot.
    # The chequered band, laid flat on the flanks and broken by the arches so that the wheels show.
    for side in (-1, 1):
        for z0, z1 in ((-2.22, -1.86), (-0.9, 0.9), (1.86, 2.22)):
            b.add(tp.face(kit, (0.22, z1 - z0), "x", side, band).at(side * 0.965, 0.64, (z0 + z1) / 2))
        for z in (-2.04, -0.7, 0.1, 2.04):
            b.add(tp.face(kit, (0.22, 0.36 if abs(z) > 2 else 0.4), "x", side, check).at(side * 0.972, 0.64, z))
    b.add(tp.face(kit, (0.44, 1.6), "y", 1, band).at(0, 0.93, -1.8))
    b.add(tp.face(kit, (0.3, 1.5), "y", 1, band).at(0, 1.59, -0.35))  # roof number panel, read from above
    b.add(tp.face(kit, (0.22, 0.5), "y", 1, check).at(0, 1.597, -0.35))
    b.add(tp.block(kit, (1.9, 0.2, 0.14), 0.04, "#23252c").at(0, 0.34, 2.36))  # push bar, under the headlamps
    b.add(kit.box((0.06, 0.06, 0.5), 0, "#23252c").at(0.75, 1.56, -0.9))  # aerial base
    b.add(kit.box((1.3, 0.08, 0.3), 0, "#23252c").at(0, 1.58, 0.15))
    bar = [tp.block(kit, (0.56, 0.16, 0.28), 0.03).glow(bar_left).at(-0.33, 1.7, 0.15),
           tp.block(kit, (0.56, 0.16, 0.28), 0.03).glow(bar_right).at(0.33, 1.7, 0.15)]
    b.model.add("police_lights", kit.merge(bar))
    return b.finish("police_car")
