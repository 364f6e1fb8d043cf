"""The way into New York's tunnel, 24 long: the riverside walk to z = 8, the threshold there, then tunnel to z = 24."""
from lib import newyork


def build(kit):
    return newyork.opening(kit, "newyork_tunnel_entrance", newyork.LOCATION, "tunnel")
