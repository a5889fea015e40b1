#!/usr/bin/env python3
"""Draws the program's own pictures as XPM files: the window icon (corvane.xpm, 32 x 32,
9 colours, one character per pixel) and the logo page's picture (logo.xpm, 600 x 419,
236 colours, two characters per pixel). Run it from anywhere; it writes beside itself."""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))

FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "6": ["..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}


def text_width(text, scale, gap):
    return len(text) * (5 * scale + gap) - gap


def draw_text(put, text, x0, y0, scale, gap):
    for n, ch in enumerate(text):
        glyph = FONT[ch]
        gx = x0 + n * (5 * scale + gap)
        for row, line in enumerate(glyph):
            for col, cell in enumerate(line):
                if cell == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            put(gx + col * scale + dx, y0 + row * scale + dy)


def xpm(name, width, height, colours, pixels, chars_per_pixel, codes):
    lines = ["/* XPM */", "static const char* const %s[] = {" % name,
             '"%d %d %d %d",' % (width, height, len(colours), chars_per_pixel)]
    for index, colour in enumerate(colours):
        lines.append('"%s c %s",' % (codes[index], colour))
    rows = []
    for y in range(height):
        rows.append('"' + "".join(codes[pixels[y][x]] for x in range(width)) + '"')
    lines.append(",\n".join(rows))
    lines.append("};")
    return "\n".join(lines) + "\n"


def hexcolour(r, g, b):
    return "#%02X%02X%02X" % (max(0, min(255, int(round(r)))), max(0, min(255, int(round(g)))),
                              max(0, min(255, int(round(b)))))


def make_icon():
    # A crossguard over a blade on a rounded navy tile.
    colours = ["None", "#0E2340", "#1F4E8C", "#6FA8DC", "#C9D3DE", "#FFFFFF", "#E0A82E", "#8C6414", "#0A1628"]
    NONE, NAVY, BLUE, LIGHT, STEEL, WHITE, GOLD, DARKGOLD, SHADOW = range(9)
    size = 32
    px = [[NONE] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            # rounded tile with a 5-pixel corner radius
            cx = min(max(x, 5), 26)
            cy = min(max(y, 5), 26)
            if (x - cx) ** 2 + (y - cy) ** 2 <= 25:
                px[y][x] = NAVY if y < 16 else BLUE
                if y in (0, 31) or x in (0, 31) or (x - cx) ** 2 + (y - cy) ** 2 > 17:
                    px[y][x] = SHADOW
    for y in range(13, 29):  # blade
        half = 2 if y < 25 else 1 if y < 28 else 0
        for x in range(16 - half, 16 + half + 1):
            px[y][x] = STEEL if x < 16 else WHITE
    for y in range(4, 10):  # grip and pommel
        px[y][15] = DARKGOLD
        px[y][16] = GOLD
    for x in range(14, 18):
        px[3][x] = GOLD
    for x in range(6, 26):  # the crossguard
        px[10][x] = GOLD
        px[11][x] = GOLD
        px[12][x] = DARKGOLD
    for x, y in ((5, 9), (26, 9), (5, 10), (26, 10)):  # curled ends
        px[y][x] = GOLD
    for x in range(8, 24, 3):  # a row of light dots under the guard: the bus
        px[27][x] = LIGHT
    codes = [" ", ".", "+", "@", "#", "$", "%", "&", "*"]
    return xpm("corvane_xpm", size, size, colours, px, 1, codes)


def make_logo():
    width, height = 600, 419
    palette = []
    index_of = {}

    def colour(c):
        if c not in index_of:
            index_of[c] = len(palette)
            palette.append(c)
        return index_of[c]

    fixed = 0
    # Fixed colours of the drawing.
    white = colour(hexcolour(250, 251, 253))
    shadow = colour(hexcolour(6, 14, 30))
    light = colour(hexcolour(150, 196, 236))
    outline = colour(hexcolour(40, 28, 8))
    accent_hi = colour(hexcolour(240, 200, 90))
    accent_lo = colour(hexcolour(150, 108, 30))
    golds = [colour(hexcolour(150 + 5 * k, 105 + 5 * k, 25 + 2 * k)) for k in range(20)]
    steels = [colour(hexcolour(150 + 10 * k, 160 + 9 * k, 175 + 8 * k)) for k in range(10)]
    fixed = len(palette)
    shades = 236 - fixed
    # A vertical gradient from deep navy to blue, one distinct shade per step.
    backgrounds = []
    for k in range(shades):
        t = k / (shades - 1)
        backgrounds.append(colour(hexcolour(6 + 40 * t, 16 + 90 * t, 34 + 214 * t)))
    assert len(palette) == 236, len(palette)

    px = [[backgrounds[min(shades - 1, y * shades // height)] for x in range(width)] for y in range(height)]

    def put_factory(index):
        def put(x, y):
            if 0 <= x < width and 0 <= y < height:
                px[y][x] = index
        return put

    # The emblem: a gold ring with a crossguard and blade inside.
    cx, cy, radius = 300, 105, 70
    for y in range(cy - radius - 6, cy + radius + 7):
        for x in range(cx - radius - 6, cx + radius + 7):
            d = math.hypot(x - cx, y - cy)
            if radius - 7 <= d <= radius + 1:
                angle = math.atan2(y - cy, x - cx)
                k = int((math.sin(angle - 0.8) + 1) / 2 * 19.999)
                px[y][x] = golds[k]
            elif radius + 1 < d <= radius + 3:
                px[y][x] = outline
    for y in range(cy - 10, cy + 55):  # blade
        half = 7 if y < cy + 40 else max(0, 7 - (y - cy - 40) // 2)
        for x in range(cx - half, cx + half + 1):
            k = int((x - (cx - half)) / max(1, 2 * half) * 9.999)
            px[y][x] = steels[k]
    for y in range(cy - 52, cy - 18):  # grip
        for x in range(cx - 4, cx + 5):
            px[y][x] = golds[5 + (x - cx + 4)]
    for y in range(cy - 60, cy - 51):  # pommel
        for x in range(cx - 8, cx + 9):
            if math.hypot(x - cx, y - (cy - 56)) <= 5:
                px[y][x] = golds[18]
    for y in range(cy - 18, cy - 8):  # crossguard
        for x in range(cx - 58, cx + 59):
            k = 19 - (y - (cy - 18)) * 2
            px[y][x] = golds[max(0, k)]
    for end in (-1, 1):  # curled ends
        for y in range(cy - 26, cy - 8):
            for x in range(cx + end * 62 - 6, cx + end * 62 + 7):
                if math.hypot(x - (cx + end * 62), y - (cy - 17)) <= 6:
                    px[y][x] = golds[12]

    # The name, with a shadow.
    title = "QUILLON64"
    scale, gap = 8, 8
    x0 = (width - text_width(title, scale, gap)) // 2
    draw_text(put_factory(shadow), title, x0 + 3, 203 + 3, scale, gap)
    draw_text(put_factory(white), title, x0, 203, scale, gap)

    for x in range(90, 510):  # accent line
        px[276][x] = accent_hi
        px[277][x] = accent_lo

    maker = "CORVANE"
    draw_text(put_factory(light), maker, (width - text_width(maker, 4, 6)) // 2, 298, 4, 6)
    tag = "PCI EXPRESS CONFIGURATION AND EEPROM TOOL"
    draw_text(put_factory(light), tag, (width - text_width(tag, 2, 2)) // 2, 354, 2, 2)

    used = {i for row in px for i in row}
    assert len(used) == 236, len(used)

    alphabet = [chr(c) for c in range(35, 127) if chr(c) not in '\\"']
    codes = []
    for a in alphabet:
        for b in alphabet:
            codes.append(a + b)
            if len(codes) == len(palette):
                break
        if len(codes) == len(palette):
            break
    return xpm("logo_xpm", width, height, palette, px, 2, codes)


def main():
    with open(os.path.join(HERE, "corvane.xpm"), "w") as f:
        f.write(make_icon())
    with open(os.path.join(HERE, "logo.xpm"), "w") as f:
        f.write(make_logo())


if __name__ == "__main__":
    main()
