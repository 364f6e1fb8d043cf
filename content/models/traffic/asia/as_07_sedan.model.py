"""A long pearl sedan with a gloss black roof, a jade pinstripe and a full-width glowing tail bar."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.car(kit, "as_07_sedan", length=4.9, width=1.9, radius=0.34, wheelbase=2.95, body=ap.PEARL, roof=ap.INK,
               nose=0.62, hood=0.78, deck=0.86, cab=(0.55, -1.35), roof_y=1.36, rake=(0.8, 0.55), tail_drop=0.06,
               rim="#c9ccd2", bumper=ap.PEARL, tail_size=(0.3, 0.1, 0.08))
    d = b.dims
    r = d["rear"]
    # The tail bar joins the two lamps across the boot lid; it shines with the lights.
    b.add(kit.box((1.3, 0.06, 0.06), 0, tp.TAIL_OFF).at(0, d["tail_y"], r + 0.02))
    bar = kit.box((1.26, 0.045, 0.03), 0).glow(tp.TAIL).at(0, d["tail_y"], r - 0.02)
    lit = next(part for part in b.model.children if part.name == "lights")
    lit.mesh = kit.merge([lit.mesh, bar])
    for side in (-1, 1):
        b.add(kit.box((0.03, 0.04, 4.3), 0, ap.JADE).at(side * 0.96, 0.7, 0.0))
    b.add(kit.box((0.9, 0.04, 0.2), 0, ap.INK).at(0, 0.9, r + 0.12))
    b.add(kit.box((1.2, 0.06, 0.06), 0, ap.JADE).at(0, 0.52, d["front"] + 0.01))
    return tp.in_traffic(b.finish())
