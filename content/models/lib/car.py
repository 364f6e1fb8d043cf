"""Shared pieces for cars: a side-profile body with arches, a glass cabin with roof and pillars, lamps and wheels.

Every car faces +z with its wheels on y = 0; wheels are the parts wheel_fl, wheel_fr, wheel_rl and wheel_rr at
their axles, so that they can turn and steer.
"""
import numpy as np

TYRE = "#1d1f24"
ARCH = "#17181c"
TRIM = "#2a2d35"
CHROME = "#d9dee6"
HEAD = "#fff4d2"
TAIL = "#ff2a3a"
AMBER = "#ffa21f"
GLASS = "#1f2f52"


def arch(centre, half, height, bottom, flare=0.06):
    """The outline of one wheel arch cut into the bottom edge of a side profile, rear to front."""
    return [(centre - half, bottom), (centre - half + flare, height * 0.78), (centre - half * 0.42, height),
            (centre + half * 0.42, height), (centre + half - flare, height * 0.78), (centre + half, bottom)]


def shell(kit, profile, width, color, axles, wheel_radius, reach=0.62, bevel=0.1):
    """The body pushed across x from its side outline (z, y), with the insides of the arches darkened.

    Only the rims of the outline above the sills are chamfered: they catch the light in the garage and from the
    chase camera, while a chamfer round the arches and the sills is lost in their shadow.
    """
    from lib import traffic_parts

    low = min(y for _, y in profile)
    upper = [y > low + 0.2 for _, y in profile]
    body = (traffic_parts.side_extrude(kit, profile, width, bevel, upper, color)
            or traffic_parts.side_extrude(kit, profile, width, bevel * 0.6, upper, color)
            or kit.extrude(profile, width, bevel=bevel, axis="x", color=color))
    rear, front = axles

    def in_arch(c, n):
        centre = np.where(c[:, 2] > (rear + front) / 2, front, rear)
        near = np.hypot(c[:, 2] - centre, c[:, 1] - wheel_radius) < reach
        inward = n[:, 1] * (wheel_radius - c[:, 1]) + n[:, 2] * (centre - c[:, 2]) > 0
        return (abs(n[:, 0]) < 0.6) & ((near & inward) | (n[:, 1] < -0.7))

    return body.paint(ARCH, where=in_arch)


def cabin(kit, stations, roof_color, pillar=0.09, roof_from=1, roof_to=-2, glass=GLASS, roof_lift=0.03):
    """Glass through stations [(z, bottom width, top width, bottom y, top y)] from front to back.

    The roof is a body-coloured slab over the stations roof_from..roof_to, and pillars run up each corner.
    """
    def section(bw, tw, by, ty):
        b, t = bw / 2, tw / 2
        return [(-b, by), (b, by), (t, ty - 0.03), (t * 0.82, ty), (-t * 0.82, ty), (-t, ty - 0.03)]

    pane = kit.loft([(z, section(bw, tw, by, ty)) for z, bw, tw, by, ty in stations]).glass(glass)
    parts = [pane]
    top = stations[roof_from:len(stations) + roof_to + 1 if roof_to < 0 else roof_to + 1]
    if len(top) >= 2:
        roof = kit.loft([(z, kit.rounded_rect(tw * 0.86 + 0.02, 0.08, 0.035, 1) + np.array([0, ty + roof_lift]))
                         for z, bw, tw, by, ty in top])
        parts.append(roof.paint(roof_color))
    for side in (-1, 1):
        for (z0, bw0, tw0, by0, ty0), (z1, bw1, tw1, by1, ty1) in zip(stations, stations[1:]):
            if ty1 - by1 > ty0 - by0 + 0.1:  # the screen rises: an A pillar along it
                parts.append(kit.bar((side * bw0 / 2, by0 + 0.02, z0), (side * tw1 / 2 * 0.98, ty1, z1), pillar,
                                     color=roof_color))
            elif ty0 - by0 > ty1 - by1 + 0.1:  # the screen falls: a C pillar
                parts.append(kit.bar((side * tw0 / 2 * 0.98, ty0, z0), (side * bw1 / 2, by1 + 0.02, z1), pillar * 1.4,
                                     pillar, color=roof_color))
    return kit.merge(parts)


def lamp(kit, size, color, at, tilt=0.0, bevel=0.0):
    return kit.box(size, bevel).glow(color).rot(x=tilt).at(*at)


def round_lamp(kit, radius, color, at, ring=CHROME, facing=1):
    """A round lamp facing +z (facing 1) or -z, in a chrome ring."""
    body = kit.cylinder(radius, 0.1, 8, 0, axis="z", color=ring)
    return body.glow(color, where=lambda c, n: n[:, 2] * facing > 0.9).at(*at)


def b_pillars(kit, x, bottom, top, z, color, width=0.1):
    """Upright frames between the side windows, at each z given."""
    return kit.merge([kit.bar((s * x, bottom, zz), (s * x * 0.93, top, zz), width, 0.06, color=color)
                      for s in (-1, 1) for zz in np.atleast_1d(z)])


def mirrors(kit, x, y, z, color):
    parts = []
    for side in (-1, 1):
        parts.append(kit.box((0.2, 0.12, 0.09), 0, color).at(side * (x + 0.1), y, z))
        parts.append(kit.bar((side * (x - 0.02), y - 0.06, z + 0.02), (side * (x + 0.06), y - 0.02, z), 0.04,
                             color=TRIM))
    return kit.merge(parts)


def exhaust(kit, x, y, z, radius=0.07):
    pipe = kit.cylinder(radius, 0.24, 6, 0, axis="z", color=CHROME).at(x, y, z)
    return pipe.paint("#241a12", where=lambda c, n: n[:, 2] < -0.9)


def wheels(kit, model, radius, width, axle_x, axles, rim=CHROME, hub="#8a93a3", segments=12, tyre=TYRE,
           rear_radius=None, rear_width=None):
    """Adds the four wheel parts; the rear pair may be larger."""
    rear, front = axles
    for name, x, z, r, w in (("wheel_fl", -1, front, radius, width), ("wheel_fr", 1, front, radius, width),
                             ("wheel_rl", -1, rear, rear_radius or radius, rear_width or width),
                             ("wheel_rr", 1, rear, rear_radius or radius, rear_width or width)):
        wheel = kit.wheel(r, w, tyre=tyre, rim=rim, hub=hub, segments=segments)
        model.add(name, wheel if x > 0 else wheel.mirrored("x"), at=(x * axle_x, r, z))


def flare(kit, centre, radius, x, color, thickness=0.08, width=0.12, bottom=0.2):
    """A fender flare hugging one arch on the side at x: a half ring standing proud of the body."""
    outer, inner = radius + width, radius + 0.01
    steps = 3
    ring = []
    for k in range(steps + 1):
        a = np.pi * k / steps
        ring.append((centre + outer * np.cos(a), radius + outer * np.sin(a) * 0.92))
    ring.append((centre - outer, bottom))
    ring.append((centre - inner, bottom))
    for k in range(steps, -1, -1):
        a = np.pi * k / steps
        ring.append((centre + inner * np.cos(a), radius + inner * np.sin(a) * 0.92))
    ring.append((centre + outer, bottom))
    ring = ring[:steps + 1] + ring[steps + 1:]
    # The outline above walks the outer arc, down the back, then the inner arc forward; close via the front foot.
    outline = ring[:steps + 1] + [(centre - outer, bottom), (centre - inner, bottom)] + ring[steps + 3:-1] + [
        (centre + inner, bottom), (centre + outer, bottom)]
    return kit.extrude(outline, thickness, bevel=0, axis="x", color=color).at(x, 0, 0)
