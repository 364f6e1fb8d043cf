"""Europe's city block, 48 long: asphalt with a zebra crossing, manholes and patches, cream pavements, low
terracotta-roofed buildings with cafes, awnings, lamps and planters. Origin at the middle of the entry edge; the
next block attaches at z = 48.
"""
from lib import europe, road

LENGTH = 48.0


def surface(kit):
    parts = [road.slab(kit, LENGTH, "#5d606b"), road.markings(kit, 18.0), road.markings(kit, 22.0, 26.0),
             road.wear(kit, LENGTH, "#595c66"), road.kerbs(kit, LENGTH, (europe.STONE, "#d8c8a6"), block=1.6),
             road.crossing(kit, 22.0)]
    parts += [road.manhole(kit, -1.6, 8.0), road.manhole(kit, 4.8, 31.0), road.manhole(kit, -4.8, 43.0)]
    parts += [road.patch(kit, 2.0, 14.0, 3.0, 2.4, "#686b75"), road.patch(kit, -6.0, 36.0, 2.2, 5.0, "#52555f")]
    parts += [road.grate(kit, s * 8.2, z) for s in (-1, 1) for z in (5.0, 29.0)]
    # A stop line across every lane before the crossing (all lanes run toward +z).
    parts.append(kit.box((road.WIDTH - 1.4, 0.02, 0.4), 0, road.PAINT).at(0, 0.012, 22.0 - 2.4))
    return kit.merge(parts)


def build(kit):
    model = road.seen_model(kit, "europe_city", ao=0.6, ground=0.85, ground_height=1.5)
    model.add("road", surface(kit))
    model.add("scenery", europe.dress_city(kit, 0.0, LENGTH))
    return model
