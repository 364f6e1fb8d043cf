"""The way out of the USA's tunnel, 24 long: tunnel to z = 16, the threshold there, then the dusty shoulder to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.closing(kit, "usa_tunnel_exit", usa.LOCATION, "tunnel")
