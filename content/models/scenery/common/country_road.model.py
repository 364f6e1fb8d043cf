"""A plain country road, 24 long: the green verge with a low cream fence and bushes that lies between ambients.
Origin at the middle of the entry edge; the next block attaches at z = 24.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "country_road", 24.0, [(0.0, 24.0, "plain")])
