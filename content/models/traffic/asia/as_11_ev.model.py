"""A tiny round pearl electric city car with a jade face strip and a blue solar panel for a roof."""
from lib import traffic_parts as tp
import asia_parts as ap


def build(kit):
    b = tp.car(kit, "as_11_ev", length=3.1, width=1.6, radius=0.3, wheelbase=1.85, body=ap.PEARL, roof=ap.JADE,
               nose=0.7, hood=0.86, deck=0.92, cab=(0.95, -1.35), roof_y=1.6, rake=(0.55, 0.1), tail_drop=0.08,
               rim=ap.JADE, bumper=ap.JADE, round_head=True, wheel_width=0.24)
    # Solar roof: a dark blue panel with a cell grid.
    b.add(kit.box((1.12, 0.03, 1.4), 0, "#1c3f8c").at(0, 1.7, -0.2))
    for z in (-0.55, -0.2, 0.15):
        b.add(kit.box((1.12, 0.035, 0.02), 0, "#8fb4ff").at(0, 1.705, z))
    b.add(kit.box((0.02, 0.035, 1.4), 0, "#8fb4ff").at(0, 1.705, -0.2))
    # A jade strip across the face and the tail, and a lit charge port.
    b.add(kit.box((1.0, 0.08, 0.04), 0, ap.JADE).at(0, 0.62, 1.5), kit.box((1.2, 0.08, 0.04), 0, ap.JADE).at(0, 0.64, -1.51))
    b.add(kit.box((0.03, 0.1, 0.14), 0).glow("#5fffd0").at(-0.81, 0.78, -0.95))
    return tp.in_traffic(b.finish())
