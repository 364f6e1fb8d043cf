"""The closing of Europe's city ambient, 24 long: city to z = 16, a city threshold there, then green country
verge to z = 24, where the next ambient's opening attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_city_close", 24.0, [(0.0, 16.0, "city"), (16.0, 24.0, "plain")], [(16.0, "city")])
