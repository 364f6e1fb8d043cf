"""The closing of Europe's beach ambient, 24 long: beach to z = 16, a beach threshold there, then green country
verge to z = 24, where the next ambient's opening attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_beach_close", 24.0, [(0.0, 16.0, "beach"), (16.0, 24.0, "plain")], [(16.0, "beach")])
