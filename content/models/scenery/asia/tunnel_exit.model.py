"""The way out of Asia's tunnel, 24 long: tunnel to z = 16, the threshold there, then the jade lawn to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.closing(kit, "asia_tunnel_exit", asia.LOCATION, "tunnel")
