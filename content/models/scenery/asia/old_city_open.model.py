"""The way into Asia's old city, 24 long: the jade lawn to z = 8, the threshold there, then old city to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.opening(kit, "asia_old_city_open", asia.LOCATION, "old_city")
