"""The way out of Asia's old city, 24 long: old city to z = 16, the threshold there, then the jade lawn to z = 24."""
from lib import asia, newyork


def build(kit):
    return newyork.closing(kit, "asia_old_city_close", asia.LOCATION, "old_city")
