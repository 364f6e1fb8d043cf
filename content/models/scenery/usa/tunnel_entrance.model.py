"""The way into the USA's tunnel, 24 long: the dusty shoulder to z = 8, the threshold there, then tunnel to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.opening(kit, "usa_tunnel_entrance", usa.LOCATION, "tunnel")
