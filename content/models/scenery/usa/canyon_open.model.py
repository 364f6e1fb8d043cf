"""The way into the USA's canyon, 24 long: the dusty shoulder to z = 8, the threshold there, then canyon to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.opening(kit, "usa_canyon_open", usa.LOCATION, "canyon")
