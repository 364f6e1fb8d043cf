"""The opening of Europe's uptown ambient, 24 long: green country verge to z = 8, a uptown threshold there, then
uptown to z = 24 where a uptown block attaches.
"""
from lib import europe


def build(kit):
    return europe.block(kit, "europe_uptown_open", 24.0, [(0.0, 8.0, "plain"), (8.0, 24.0, "uptown")], [(8.0, "uptown")])
