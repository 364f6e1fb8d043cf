"""The way out of the USA's town, 24 long: town to z = 16, the threshold there, then the dusty shoulder to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.closing(kit, "usa_town_close", usa.LOCATION, "town")
