"""The way into the USA's town, 24 long: the dusty shoulder to z = 8, the threshold there, then town to z = 24."""
from lib import newyork, usa


def build(kit):
    return newyork.opening(kit, "usa_town_open", usa.LOCATION, "town")
