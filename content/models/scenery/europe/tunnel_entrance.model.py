"""The way into Europe's tunnel, 24 long: green verge, then the stone portal at z = 8 (its beam from y = 9 to
12.6, above the run camera), then the tunnel walls to z = 24 where a tunnel block attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_tunnel_entrance", 24.0, [(0.0, 8.0, "plain"), (8.0, 24.0, "tunnel")],
                        [((8.0, -1), "portal")])
