"""The way out of Europe's tunnel, 24 long: tunnel walls to the portal at z = 16, then green verge to z = 24."""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_tunnel_exit", 24.0, [(0.0, 16.0, "tunnel"), (16.0, 24.0, "plain")],
                        [((16.0, 1), "portal")])
