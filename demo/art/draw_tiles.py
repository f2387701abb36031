#!/usr/bin/env python3
"""Draws the 16x16 frames of the demo scenario "The Vale of Korva".

Each frame is drawn in code below and written as a PNG into demo/art/png/
(frame <id>.png), with a 4x4 copy for the view map (VM<id>.png). Edit the drawing code, or edit the PNGs directly, then
convert them into the scenario's frame files with convert_tiles.sh, which
runs `korva-tool image2til` on every PNG.

Usage: draw_tiles.py [OUTDIR]   (default: the png/ directory beside this file)
"""
import os
import random
import struct
import sys
import zlib

W = H = 16

PAL = {
    "grass": (58, 154, 58), "grass2": (46, 125, 50), "flower": (240, 208, 64), "flower2": (230, 120, 160),
    "water": (32, 96, 192), "water2": (70, 130, 220), "foam": (170, 210, 250),
    "stone": (128, 128, 128), "stone2": (92, 92, 92), "mortar": (60, 60, 60),
    "trunk": (112, 64, 32), "leaf": (30, 107, 30), "leaf2": (50, 140, 50),
    "dirt": (160, 120, 64), "dirt2": (122, 90, 48),
    "floor": (106, 98, 88), "floor2": (90, 83, 74), "cwall": (60, 53, 48), "cwall2": (44, 38, 34),
    "black": (16, 16, 16), "skin": (224, 176, 144), "red": (192, 48, 48), "blue": (48, 64, 176),
    "purple": (128, 64, 160), "flame": (240, 128, 32), "flame2": (255, 224, 96), "white": (240, 240, 240),
    "wood": (138, 90, 42), "wood2": (100, 64, 30), "mount": (154, 138, 122), "mount2": (106, 90, 74),
    "snow": (235, 235, 245), "sand": (224, 208, 144), "sand2": (200, 176, 112),
    "slime": (96, 208, 96), "slime2": (48, 144, 48), "rat": (138, 138, 138), "rat2": (100, 100, 100),
    "pink": (224, 144, 160),
    # The scenario's ground key (GROUNDKEY in scenario.dat): pixels of this
    # colour show the ground the figure stands on.
    "key": (255, 0, 255), "gold": (250, 200, 40), "gold2": (190, 140, 20), "glass": (200, 220, 240),
}


class Frame:
    def __init__(self, fill):
        self.px = [[PAL[fill]] * W for _ in range(H)]

    def set(self, x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            self.px[y][x] = PAL[colour] if isinstance(colour, str) else colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(H):
            for x in range(W):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.set(x, y, colour)

    def speckle(self, rng, colour, n):
        for _ in range(n):
            self.set(rng.randrange(W), rng.randrange(H), colour)


def grass(rng, flowers=False):
    f = Frame("grass")
    f.speckle(rng, "grass2", 40)
    if flowers:
        for _ in range(5):
            x, y = rng.randrange(1, 15), rng.randrange(1, 15)
            f.set(x, y, rng.choice(["flower", "flower2"]))
    return f


def water(phase):
    f = Frame("water")
    for y in range(H):
        for x in range(W):
            if (x + 2 * y + phase * 4) % 11 == 0:
                f.set(x, y, "water2")
            if (x * 3 + y + phase * 5) % 23 == 0:
                f.set(x, y, "foam")
    return f


def wall():
    f = Frame("stone")
    for y in range(H):
        for x in range(W):
            row = y // 4
            if y % 4 == 3 or (x + (row % 2) * 4) % 8 == 7:
                f.set(x, y, "mortar")
            elif (x + y) % 5 == 0:
                f.set(x, y, "stone2")
    return f


def tree(rng):
    f = grass(rng)
    f.rect(7, 10, 8, 15, "trunk")
    f.disc(7.5, 6, 6, "leaf")
    for _ in range(14):
        f.set(rng.randrange(3, 13), rng.randrange(1, 11), "leaf2")
    return f


def path(rng):
    f = Frame("dirt")
    f.speckle(rng, "dirt2", 30)
    return f


def cave_floor(rng):
    f = Frame("floor")
    f.speckle(rng, "floor2", 35)
    return f


def cave_wall(rng):
    f = Frame("cwall")
    for _ in range(6):
        f.disc(rng.randrange(16), rng.randrange(16), rng.randrange(2, 4), "cwall2")
    return f


def cave_mouth(rng):
    f = Frame("mount")
    f.speckle(rng, "mount2", 30)
    f.disc(7.5, 11, 6, "black")
    f.rect(2, 12, 13, 15, "black")
    return f


def hero(ground=None):
    f = ground or Frame("key")
    f.disc(7.5, 3.5, 2.5, "skin")
    f.rect(5, 6, 10, 11, "blue")
    f.rect(3, 7, 4, 10, "skin")
    f.rect(11, 7, 12, 10, "skin")
    f.rect(5, 12, 6, 15, "wood2")
    f.rect(9, 12, 10, 15, "wood2")
    f.set(6, 3, "black")
    f.set(9, 3, "black")
    f.rect(13, 2, 13, 11, "white")  # a walking staff
    return f


def rat(ground=None):
    f = ground or Frame("key")
    f.disc(7, 10, 4, "rat")
    f.disc(12, 9, 2, "rat2")
    f.set(13, 8, "black")
    f.set(14, 10, "pink")
    for x in range(0, 4):
        f.set(x, 11 + (x % 2), "pink")
    return f


def slime(phase):
    f = Frame("floor")
    r = 5 if phase == 0 else 6
    f.disc(7.5, 15 - r, r, "slime")
    f.rect(2, 13, 13, 15, "slime")
    f.disc(5.5, 15 - r, 1.2, "white")
    f.disc(9.5, 15 - r, 1.2, "white")
    f.set(6, 15 - r, "black")
    f.set(10, 15 - r, "black")
    f.speckle(random.Random(phase), "slime2", 8)
    return f


def coins():
    f = Frame("key")
    for cx, cy in ((5, 10), (10, 11), (8, 7)):
        f.disc(cx, cy, 2.5, "gold")
        f.set(cx, cy, "gold2")
    return f


def potion(ground=None):
    f = ground or Frame("floor")
    f.rect(6, 2, 9, 5, "glass")
    f.rect(7, 1, 8, 1, "wood")
    f.disc(7.5, 10, 4.5, "red")
    f.set(6, 8, "white")
    return f


def sign(rng):
    f = grass(rng)
    f.rect(7, 9, 8, 15, "wood2")
    f.rect(2, 3, 13, 9, "wood")
    for x in range(4, 12, 2):
        f.set(x, 5, "black")
        f.set(x + 1, 7, "black")
    return f


def ladder():
    f = Frame("floor")
    f.rect(4, 0, 5, 15, "wood")
    f.rect(10, 0, 11, 15, "wood")
    for y in range(1, 16, 4):
        f.rect(6, y, 9, y, "wood2")
    return f


def bridge():
    f = water(0)
    f.rect(0, 2, 15, 13, "wood")
    for x in range(0, 16, 4):
        f.rect(x, 2, x, 13, "wood2")
    return f


def torch(phase):
    f = cave_wall(random.Random(7))
    f.rect(7, 8, 8, 14, "wood2")
    f.disc(7.5, 5 + phase, 3 - phase, "flame")
    f.disc(7.5, 6, 1.5, "flame2")
    return f


def sand(rng):
    f = Frame("sand")
    f.speckle(rng, "sand2", 30)
    return f


def mountain(rng):
    f = grass(rng)
    for y in range(2, 16):
        half = (y - 1) * 8 // 14
        f.rect(8 - half, y, 7 + half, y, "mount")
    for y in range(6, 16):
        half = (y - 5) * 5 // 10
        f.rect(8, y, 8 + half, y, "mount2")
    f.rect(7, 2, 8, 4, "snow")
    return f


def house(rng):
    f = grass(rng)
    f.rect(2, 7, 13, 15, "wood")
    for y in range(0, 7):
        f.rect(7 - y, y + 1, 8 + y, y + 1, "red")
    f.rect(6, 10, 9, 15, "wood2")
    f.rect(3, 9, 4, 10, "glass")
    f.rect(11, 9, 12, 10, "glass")
    return f


def sword():
    f = path(random.Random(25))
    for i in range(9):
        f.set(3 + i, 12 - i, "white")
        f.set(4 + i, 12 - i, "stone")
    f.rect(2, 11, 5, 12, "wood2")
    f.rect(3, 13, 4, 14, "gold2")
    return f


def shield():
    f = path(random.Random(26))
    f.disc(7.5, 7.5, 6, "wood")
    f.disc(7.5, 7.5, 4.5, "wood2")
    f.disc(7.5, 7.5, 1.5, "stone")
    return f


def armour():
    f = Frame("floor")
    f.rect(4, 3, 11, 13, "dirt2")
    f.rect(2, 3, 3, 7, "dirt2")
    f.rect(12, 3, 13, 7, "dirt2")
    f.rect(6, 3, 9, 4, "floor")
    for y in range(6, 13, 3):
        f.rect(5, y, 10, y, "wood2")
    return f


def key():
    f = grass(random.Random(28), flowers=True)
    f.disc(5, 8, 2.5, "gold")
    f.set(5, 8, "grass")
    f.rect(7, 8, 13, 8, "gold")
    f.rect(11, 9, 11, 10, "gold")
    f.rect(13, 9, 13, 10, "gold")
    return f


def door():
    f = wall()
    f.rect(3, 1, 12, 15, "wood")
    for x in (5, 8, 11):
        f.rect(x, 1, x, 15, "wood2")
    f.disc(10, 9, 1, "gold")
    return f


def bag():
    f = Frame("floor")
    f.disc(7.5, 10, 5, "dirt")
    f.rect(6, 3, 9, 6, "dirt")
    f.rect(5, 5, 10, 5, "wood2")
    f.speckle(random.Random(30), "dirt2", 10)
    return f


def scroll():
    f = Frame("floor")
    f.rect(3, 5, 12, 10, "sand")
    f.rect(2, 4, 3, 11, "sand2")
    f.rect(12, 4, 13, 11, "sand2")
    for y in (6, 8):
        f.rect(5, y, 10, y, "purple")
    return f


def lava(phase):
    f = Frame("red")
    for y in range(H):
        for x in range(W):
            if (x + 3 * y + phase * 5) % 7 == 0:
                f.set(x, y, "flame")
            if (2 * x + y + phase * 3) % 13 == 0:
                f.set(x, y, "flame2")
    return f


def thorn_moss(rng):
    f = cave_floor(rng)
    for _ in range(7):
        x, y = rng.randrange(2, 14), rng.randrange(2, 14)
        f.set(x, y, "slime2")
        f.set(x + 1, y, "purple")
        f.set(x, y - 1, "slime")
    return f


def spider():
    """The cave spider lurking in the Vale's grass by the thorny moss."""
    f = grass(random.Random(35))
    f.disc(7.5, 9, 3.5, "black")
    f.disc(7.5, 5, 2, "black")
    for i, y in enumerate((6, 8, 10, 12)):
        f.rect(1, y + (i % 2), 3, y + (i % 2), "black")
        f.rect(12, y + (i % 2), 14, y + (i % 2), "black")
    f.set(7, 4, "red")
    f.set(8, 4, "red")
    return f


def meadow(seed):
    return grass(random.Random(seed), flowers=True)


def amulet():
    """The amulet of courage, in the meadow west of the start."""
    f = meadow(36)
    for x in range(4, 12):
        f.set(x, 3 + int(abs(x - 7.5)) // 2, "gold2")
    f.disc(7.5, 10, 3, "gold")
    f.disc(7.5, 10, 1.5, "blue")
    return f


def antidote():
    f = potion(meadow(37))
    f.disc(7.5, 10, 4.5, "slime")
    f.set(6, 8, "white")
    return f


def spellbook():
    f = meadow(38)
    f.rect(3, 3, 12, 13, "blue")
    f.rect(4, 4, 11, 12, "purple")
    f.rect(7, 5, 8, 11, "white")
    f.rect(5, 7, 10, 8, "white")
    return f


def boat():
    f = Frame("key")
    f.rect(2, 9, 13, 11, "wood")
    f.rect(3, 12, 12, 12, "wood2")
    f.rect(7, 1, 7, 8, "wood2")  # the mast
    for y in range(2, 8):
        f.rect(8, y, 8 + (y - 1) // 2, y, "white")  # the sail
    f.rect(11, 8, 13, 8, "black")  # the cannon
    return f


def horse():
    f = Frame("key")
    f.rect(3, 6, 11, 10, "trunk")
    f.rect(10, 3, 12, 7, "trunk")
    f.rect(12, 4, 13, 5, "trunk")
    f.rect(9, 2, 10, 5, "black")  # the mane
    for x in (3, 5, 9, 11):
        f.rect(x, 11, x, 14, "wood2")
    f.rect(1, 6, 2, 9, "black")  # the tail
    f.rect(5, 5, 8, 6, "red")  # the saddle
    return f


def balloon():
    """A red and gold balloon with its basket."""
    f = Frame("key")
    f.disc(7.5, 5.5, 5, "red")
    for y in range(1, 11):
        for x in (6, 9):
            if f.px[y][x] == PAL["red"]:
                f.set(x, y, "gold")
    f.set(5, 11, "wood2")
    f.set(10, 11, "wood2")
    f.rect(6, 12, 9, 14, "wood")
    f.rect(6, 12, 9, 12, "wood2")
    return f


def counter():
    """Greta's stall counter on the roadside: a plank on trestles with a
    loaf and a lamp on it, grass behind."""
    f = grass(random.Random(39))
    f.rect(0, 6, 15, 9, "wood")
    f.rect(0, 9, 15, 9, "wood2")
    for x in (1, 14):
        f.rect(x, 10, x + 1, 15, "wood2")
    f.disc(4.5, 5, 2, "dirt")  # a loaf
    f.rect(10, 2, 11, 5, "gold2")  # a lamp
    f.rect(10, 3, 11, 4, "flame2")
    return f


# Figures that move or stand on several kinds of ground (the wanderer, the
# rat, coins, wolves, the craft) are drawn on the key colour: the overhead
# view shows the cell's ground there. Objects that stand on one kind of ground
# only are drawn on that ground.
def shipwright():
    """Bram the shipwright on the sand of the Shore: a man in a tarred apron
    with a mallet."""
    f = hero(sand(random.Random(40)))
    f.rect(13, 2, 13, 11, "sand")  # no staff
    f.rect(5, 7, 10, 11, "dirt2")  # the apron
    f.rect(12, 8, 14, 9, "wood2")  # the mallet
    f.rect(13, 10, 13, 12, "wood")
    return f


def wolf():
    """A grey wolf of the Shore and the dunes."""
    f = Frame("key")
    f.rect(3, 8, 11, 11, "rat")
    f.rect(10, 5, 13, 9, "rat")
    f.rect(11, 3, 11, 4, "rat2")  # the ears
    f.rect(13, 3, 13, 4, "rat2")
    f.set(12, 6, "black")
    f.rect(14, 7, 14, 8, "rat2")  # the muzzle
    for x in (3, 5, 9, 11):
        f.rect(x, 12, x, 14, "rat2")
    f.rect(0, 7, 2, 8, "rat2")  # the tail
    return f


def sea_chest():
    """The sea chest washed up on the Isle's grass: iron bands and a brass lock."""
    f = grass(random.Random(42))
    f.rect(2, 6, 13, 13, "wood")
    f.rect(2, 6, 13, 7, "wood2")  # the lid's edge
    for x in (4, 11):
        f.rect(x, 6, x, 13, "stone2")
    f.rect(7, 8, 8, 10, "gold")
    f.set(9, 9, "white")  # the needle by the hasp
    return f


def iron_key():
    """The rusty iron key, on the Mossy Cave's floor."""
    f = cave_floor(random.Random(43))
    f.disc(5, 8, 2.5, "stone2")
    f.set(5, 8, "floor")
    f.rect(7, 8, 13, 8, "stone2")
    f.rect(11, 9, 11, 10, "stone2")
    f.rect(13, 9, 13, 10, "stone2")
    f.set(9, 8, "dirt2")  # rust
    return f


def pelt():
    """The wolf pelt in the meadow beside Greta's stall."""
    f = meadow(44)
    f.rect(3, 4, 12, 12, "rat")
    f.rect(1, 5, 2, 6, "rat")  # the legs, spread out
    f.rect(13, 5, 14, 6, "rat")
    f.rect(1, 10, 2, 11, "rat")
    f.rect(13, 10, 14, 11, "rat")
    f.rect(7, 1, 8, 3, "rat2")  # the head
    f.speckle(random.Random(16), "rat2", 12)
    return f


def frames():
    rng = random.Random(914)
    return {
        1: grass(rng), 2: grass(rng, flowers=True), 3: water(0), 4: water(1), 5: wall(), 6: tree(rng),
        7: path(rng), 8: cave_floor(rng), 9: cave_wall(rng), 10: cave_mouth(rng), 11: hero(), 12: rat(),
        13: slime(0), 14: slime(1), 15: coins(), 16: potion(), 17: sign(rng), 18: ladder(), 19: bridge(),
        20: house(rng), 21: torch(0), 22: torch(1), 23: sand(rng), 24: mountain(rng),
        25: sword(), 26: shield(), 27: armour(), 28: key(), 29: door(), 30: bag(), 31: scroll(),
        32: lava(0), 33: lava(1), 34: thorn_moss(random.Random(33)), 35: spider(), 36: amulet(), 37: antidote(),
        38: spellbook(), 39: counter(), 40: shipwright(), 41: wolf(), 42: sea_chest(),
        43: iron_key(), 44: pelt(),
        120: boat(), 121: horse(),
        # Flying craft take frames from 60 on.
        60: balloon(),
    }


def view_map_frame(frame):
    """The frame shrunk to 4 x 4 pixels for the view map (each pixel the
    average of a 4 x 4 block)."""
    small = Frame("black")
    small.px = []
    # The view map draws its frames whole: the key colour becomes grass.
    def pixel(x, y):
        p = frame.px[y][x]
        return PAL["grass"] if p == PAL["key"] else p
    for by in range(4):
        row = []
        for bx in range(4):
            block = [pixel(bx * 4 + x, by * 4 + y) for y in range(4) for x in range(4)]
            row.append(tuple(sum(p[i] for p in block) // 16 for i in range(3)))
        small.px.append(row)
    return small


def write_png(path, frame):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBB", *p) for p in row) for row in frame.px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    height, width = len(frame.px), len(frame.px[0])
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "png")
    os.makedirs(outdir, exist_ok=True)
    for number, frame in frames().items():
        write_png(os.path.join(outdir, "%d.png" % number), frame)
        # The view map's frames (VM<id>.til) are the same pictures, smaller.
        write_png(os.path.join(outdir, "VM%d.png" % number), view_map_frame(frame))


if __name__ == "__main__":
    main()
