"""The opening of Europe's beach ambient, 24 long: green country verge to z = 8, a beach threshold there, then
beach to z = 24 where a beach block attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_beach_open", 24.0, [(0.0, 8.0, "plain"), (8.0, 24.0, "beach")], [(8.0, "beach")])
