"""A fuel tanker: an ochre cab and a long polished tank with turquoise bands and a catwalk on top."""
from lib import traffic_parts as tp


def build(kit):
    b = tp.boxy(kit, "us_09_tanker", length=9.0, width=2.4, height=1.5, radius=0.5, axles=(-3.5, -2.15, 3.3),
                body="#3a3d45", screen=0.05, back_glass=False, rim="#e6e9ef", bottom=0.4,
                head_z=4.58)
    outline = [(4.5, 0.4), (4.6, 0.6), (4.55, 2.3), (4.35, 2.8), (2.7, 2.8), (2.6, 0.4)]
    # A little wider than the chassis, so that their flanks never share a plane.
    cab = tp.side_extrude(kit, outline, 2.48, 0.14, [y > 2 for _, y in outline], "#ffb21c").flat()
    b.add(cab, tp.pane(kit, 2.0, 0.8, 4.58, 2.2, tilt=5))
    tank = kit.cylinder(1.1, 6.6, 10, 0.25, axis="z", color="#dfe4ec").scaled(1.0, 0.9, 1.0).at(0, 2.3, -1.0)
    b.add(tank)
    for z in (-3.6, -1.0, 1.6):
        b.add(tp.hoop(kit, 1.13, 0.3, 10, "#2cc4b5").scaled(1.0, 0.9, 1.0).at(0, 2.3, z))
    b.add(tp.block(kit, (0.6, 0.08, 6.0), 0.02, "#3a3d45").at(0, 3.3, -1.0))
    for z in (-2.5, -1.0, 0.5):
        b.add(kit.cylinder(0.22, 0.2, 6, 0, color="#c9ccd2").at(0, 3.36, z))
    return tp.in_traffic(b.finish())
