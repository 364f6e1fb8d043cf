"""The way into Asia's tunnel, 24 long: the jade lawn to z = 8, the threshold there, then tunnel to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.opening(kit, "asia_tunnel_entrance", asia.LOCATION, "tunnel")
