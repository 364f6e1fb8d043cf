"""Europe's beach block, 48 long: sun-bleached asphalt with sea-blue cycle lanes, sand drifting over the edge line, a promenade of palms on the
left and parasols, huts and the sea on the right. Origin at the middle of the entry edge; the next block
attaches at z = 48.
"""
from lib import europe, road

LENGTH = 48.0


def surface(kit):
    style = europe.STYLES["beach"]
    parts = [road.slab(kit, LENGTH, style["asphalt"]), road.markings(kit, LENGTH), road.wear(kit, LENGTH, style["wear"]),
             road.kerbs(kit, LENGTH, style["kerbs"], block=style["block"]), style["paint"](kit, 0.0, LENGTH)]
    parts += [road.patch(kit, -3.6, 11.0, 2.4, 4.0, style["wear"]), road.patch(kit, 4.0, 33.0, 2.0, 6.0, style["patch"])]
    parts += [road.manhole(kit, 1.6, 20.0), road.manhole(kit, -4.9, 41.0)]
    # Sand blown over the right-hand edge.
    for z in (6.0, 22.0, 37.0):
        parts.append(road.drift(kit, 7.6, z, 2.2, 4.5, europe.SAND, 10))
        parts.append(road.drift(kit, 6.6, z + 3.0, 0.9, 1.6, europe.SAND, -15))
    parts += [road.grate(kit, -8.2, z) for z in (8.0, 32.0)]
    return kit.merge(parts)


def build(kit):
    model = road.seen_model(kit, "europe_beach", ao=0.5, ground=0.85, ground_height=1.0)
    model.add("road", surface(kit))
    model.add("scenery", europe.dress_beach(kit, 0.0, LENGTH))
    return model
