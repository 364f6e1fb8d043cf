"""The way out of New York's tunnel, 24 long: tunnel to z = 16, the threshold there, then the riverside walk to z = 24."""
from lib import newyork


def build(kit):
    return newyork.closing(kit, "newyork_tunnel_exit", newyork.LOCATION, "tunnel")
