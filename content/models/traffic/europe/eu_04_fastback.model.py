"""A round-shouldered terracotta sixties fastback with chrome bumpers, round lamps and a suitcase strapped to the boot."""
from lib import traffic_parts as tp

BODY = "#e2673c"
CREAM = "#fff0cf"


def build(kit):
    b = tp.car(kit, "eu_04_fastback", length=3.9, width=1.74, radius=0.33, wheelbase=2.3, body=BODY, roof=CREAM,
               nose=0.66, hood=0.8, deck=0.8, cab=(0.45, -1.05), roof_y=1.38, rake=(0.55, 0.55), tail_drop=0.08,
               round_head=True, bumper=tp.CHROME, rim=CREAM, tail_size=(0.2, 0.2, 0.08), bevel=0.14)
    b.add(kit.box((0.9, 0.03, 0.7), 0, tp.CHROME).at(0, 0.86, -1.5))
    case = tp.block(kit, (0.8, 0.3, 0.55), 0.05, "#3c8f64").at(0, 1.0, -1.5)
    straps = [kit.box((0.06, 0.32, 0.57), 0, "#f5d27a").at(x, 1.0, -1.5) for x in (-0.22, 0.22)]
    b.add(case, *straps, kit.box((0.18, 0.05, 0.06), 0, tp.TRIM).at(0, 1.17, -1.5))
    b.add(kit.box((0.5, 0.12, 0.05), 0, tp.CHROME).at(0, 0.5, 1.96))
    return tp.in_traffic(b.finish())
