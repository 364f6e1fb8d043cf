"""Europe's city block, 48 long: a road of warm stone setts with a zebra crossing, manholes and patches, cream
pavements, low terracotta-roofed buildings with cafes, awnings, lamps and planters. Origin at the middle of the entry
edge; the next block attaches at z = 48.
"""
from lib import europe, road

LENGTH = 48.0


def surface(kit):
    style = europe.STYLES["city"]
    parts = [road.slab(kit, LENGTH, style["asphalt"], pieces=style["pieces"]), road.markings(kit, 18.0),
             road.markings(kit, 22.0, 26.0), road.kerbs(kit, LENGTH, style["kerbs"], block=style["block"]),
             road.crossing(kit, 22.0), style["paint"](kit, 0.0, LENGTH)]
    parts += [road.manhole(kit, -1.6, 8.0), road.manhole(kit, 4.8, 31.0), road.manhole(kit, -4.8, 43.0)]
    parts += [road.patch(kit, 2.0, 14.0, 3.0, 2.4, style["patch"]), road.patch(kit, -6.0, 36.0, 2.2, 5.0, style["wear"])]
    parts += [road.grate(kit, s * 8.2, z) for s in (-1, 1) for z in (5.0, 29.0)]
    # A stop line across every lane before the crossing (all lanes run toward +z).
    parts.append(kit.box((road.WIDTH - 1.4, 0.02, 0.4), 0, road.PAINT).at(0, 0.012, 22.0 - 2.4))
    return kit.merge(parts)


def build(kit):
    model = road.seen_model(kit, "europe_city", ao=0.6, ground=0.85, ground_height=1.5)
    model.add("road", surface(kit))
    model.add("scenery", europe.dress_city(kit, 0.0, LENGTH))
    return model
