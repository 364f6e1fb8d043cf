"""The opening of Europe's city ambient, 24 long: green country verge to z = 8, a city threshold there, then
city to z = 24 where a city block attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_city_open", 24.0, [(0.0, 8.0, "plain"), (8.0, 24.0, "city")], [(8.0, "city")])
