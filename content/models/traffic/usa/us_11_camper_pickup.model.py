"""A cream pickup wearing a rust-striped camper shell over its bed, with a little round window and a canoe on top."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.car(kit, "us_11_camper_pickup", length=5.2, width=2.0, radius=0.42, wheelbase=3.1, body="#f4ecd8",
               roof="#f4ecd8", nose=0.9, hood=1.06, deck=1.08, cab=(1.1, 0.1), roof_y=1.82, rake=(0.45, 0.05),
               tail_drop=0.02, bottom=0.36, rim="#b5512a", wheel_width=0.34)
    shell = tp.block(kit, (2.1, 1.3, 2.7), 0.2, "#f4ecd8").at(0, 1.7, -1.2)
    b.add(shell, kit.box((2.13, 0.2, 2.5), 0, "#b5512a").at(0, 1.5, -1.2))
    b.add(kit.cylinder(0.25, 0.05, 8, 0, axis="x").glass().at(1.06, 1.9, -1.2), kit.cylinder(0.25, 0.05, 8, 0, axis="x").glass().at(-1.06, 1.9, -1.2))
    canoe = kit.capsule(0.24, 3.8, 8, 2, axis="z", color="#2cc4b5").scaled(1.0, 0.6, 1.0).at(0, 2.55, -0.4)
    b.add(canoe, kit.box((0.9, 0.08, 0.1), 0, tp.TRIM).at(0, 2.38, 0.4), kit.box((0.9, 0.08, 0.1), 0, tp.TRIM).at(0, 2.38, -1.2))
    return tp.in_traffic(b.finish())
