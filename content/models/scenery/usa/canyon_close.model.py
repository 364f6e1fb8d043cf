"""The way out of the USA's canyon, 24 long: canyon to z = 16, the threshold there, then the dusty shoulder to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.closing(kit, "usa_canyon_close", usa.LOCATION, "canyon")
