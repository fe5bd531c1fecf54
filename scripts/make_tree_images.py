#!/usr/bin/env python3
"""Draws the 14 pictures of the HTML site's table-of-contents tree.

Writes 18 x 18 pixel GIF files (transparent background, one shared palette)
into the folder given as argument, resources/core/site/ by default. Uses only
the standard library: the GIF writer below does its own LZW compression.
Run it again after changing a drawing and commit the pictures it wrote.
"""

import os
import sys

SIZE = 18
CENTRE = 8  # the row and column the tree lines run through

# Palette letters of the drawings; "." is the transparent colour.
PALETTE = {
    ".": (255, 255, 255),
    "k": (0, 0, 0),
    "g": (160, 160, 160),  # tree lines
    "d": (112, 112, 112),  # outlines
    "w": (255, 255, 255),
    "y": (246, 213, 107),  # folder
    "l": (255, 240, 176),  # folder, lit inside
    "o": (190, 140, 40),  # folder outline
    "s": (176, 188, 208),  # text lines on a page
    "b": (70, 120, 200),  # book cover
    "n": (30, 60, 120),  # book outline
    "c": (150, 185, 235),  # book highlight
}
LETTERS = list(PALETTE)

# Icons drawn as pixel art, one string per row.
FOLDER = [
    "..................",
    "..................",
    "..................",
    "...ooooo..........",
    "..olllllo.........",
    "..oyyyyyooooooo...",
    "..olllllllllllo...",
    "..olyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..oyyyyyyyyyyyo...",
    "..ooooooooooooo...",
    "..................",
    "..................",
    "..................",
]

FOLDER_OPEN = [
    "..................",
    "..................",
    "..................",
    "...ooooo..........",
    "..olllllo.........",
    "..olllllooooooo...",
    "..olllllllllllo...",
    "..olllooooooooooo.",
    "..ollloyyyyyyyyyo.",
    "..olloyyyyyyyyyo..",
    "..olloyyyyyyyyyo..",
    "..oloyyyyyyyyyo...",
    "..oloyyyyyyyyyo...",
    "..ooyyyyyyyyyo....",
    "..ooooooooooooo...",
    "..................",
    "..................",
    "..................",
]

PAGE = [
    "..................",
    "..................",
    "....ddddddddd.....",
    "....dwwwwwwwdd....",
    "....dwwwwwwwdwd...",
    "....dwwwwwwwdddd..",
    "....dwwwwwwwwwwd..",
    "....dwsssssssswd..",
    "....dwwwwwwwwwwd..",
    "....dwsssssssswd..",
    "....dwwwwwwwwwwd..",
    "....dwssssssswwd..",
    "....dwwwwwwwwwwd..",
    "....dwsssssssswd..",
    "....dwwwwwwwwwwd..",
    "....dddddddddddd..",
    "..................",
    "..................",
]

BOOK = [
    "..................",
    "..................",
    "....nnnnnnnnnnn...",
    "...nbbbbbbbbbbn...",
    "...nbcbbbbbbbbn...",
    "...nbcbwwwwwbbn...",
    "...nbcbbbbbbbbn...",
    "...nbcbwwwwbbbn...",
    "...nbcbbbbbbbbn...",
    "...nbcbbbbbbbbn...",
    "...nbcbbbbbbbbn...",
    "...nbcbbbbbbbbn...",
    "...nbbbbbbbbbbn...",
    "...nwwwwwwwwwwn...",
    "...nwsssssssswn...",
    "...nnnnnnnnnnnn...",
    "..................",
    "..................",
]


class Canvas:
    def __init__(self, rows=None):
        if rows is None:
            rows = ["." * SIZE] * SIZE
        if len(rows) != SIZE or any(len(r) != SIZE for r in rows):
            raise ValueError("a drawing must be %d x %d letters" % (SIZE, SIZE))
        self.pixels = [list(r) for r in rows]

    def dot(self, x, y, letter):
        self.pixels[y][x] = letter

    def vertical(self, x, y0, y1):
        """A dotted tree line; dots on even rows so stacked pictures join up."""
        for y in range(y0, y1 + 1):
            if y % 2 == 0:
                self.dot(x, y, "g")

    def horizontal(self, y, x0, x1):
        for x in range(x0, x1 + 1):
            if x % 2 == 0:
                self.dot(x, y, "g")

    def box(self, sign):
        """The expander: a framed square with a plus or minus sign."""
        lo, hi = CENTRE - 4, CENTRE + 4
        for i in range(lo, hi + 1):
            for j in range(lo, hi + 1):
                edge = i in (lo, hi) or j in (lo, hi)
                self.dot(i, j, "d" if edge else "w")
        for i in range(CENTRE - 2, CENTRE + 3):
            self.dot(i, CENTRE, "k")
            if sign == "+":
                self.dot(CENTRE, i, "k")

    def indices(self):
        return [LETTERS.index(p) for row in self.pixels for p in row]


def tree_piece(up, down, right, sign=None):
    """A piece of the tree's lines: which arms leave the centre, and an optional expander."""
    c = Canvas()
    if up:
        c.vertical(CENTRE, 0, CENTRE)
    if down:
        c.vertical(CENTRE, CENTRE, SIZE - 1)
    if right:
        c.horizontal(CENTRE, CENTRE, SIZE - 1)
    if sign:
        c.box(sign)
    return c


PICTURES = {
    "base.gif": Canvas(BOOK),
    "empty.gif": Canvas(),
    "folder.gif": Canvas(FOLDER),
    "folderopen.gif": Canvas(FOLDER_OPEN),
    "page.gif": Canvas(PAGE),
    "line.gif": tree_piece(up=True, down=True, right=False),
    "join.gif": tree_piece(up=True, down=True, right=True),
    "joinbottom.gif": tree_piece(up=True, down=False, right=True),
    "plus.gif": tree_piece(up=True, down=True, right=True, sign="+"),
    "plusbottom.gif": tree_piece(up=True, down=False, right=True, sign="+"),
    "minus.gif": tree_piece(up=True, down=True, right=True, sign="-"),
    "minusbottom.gif": tree_piece(up=True, down=False, right=True, sign="-"),
    "nolines_plus.gif": tree_piece(up=False, down=False, right=False, sign="+"),
    "nolines_minus.gif": tree_piece(up=False, down=False, right=False, sign="-"),
}


def lzw_codes(indices, min_code_size):
    """GIF's variable-width LZW: yields (code, width) pairs."""
    clear = 1 << min_code_size
    end = clear + 1

    def fresh():
        return {(i,): i for i in range(clear)}, end + 1, min_code_size + 1

    table, next_code, width = fresh()
    yield clear, width
    prefix = (indices[0],)
    for index in indices[1:]:
        extended = prefix + (index,)
        if extended in table:
            prefix = extended
            continue
        yield table[prefix], width
        if next_code < 4096:
            table[extended] = next_code
            next_code += 1
            # The reader adds its entries one code later, so it widens when
            # the code just assigned no longer fits.
            if next_code - 1 == (1 << width) and width < 12:
                width += 1
        else:
            yield clear, width
            table, next_code, width = fresh()
        prefix = (index,)
    yield table[prefix], width
    yield end, width


def pack_bits(codes):
    out = bytearray()
    buffer = bits = 0
    for code, width in codes:
        buffer |= code << bits
        bits += width
        while bits >= 8:
            out.append(buffer & 0xFF)
            buffer >>= 8
            bits -= 8
    if bits:
        out.append(buffer)
    return bytes(out)


def gif_bytes(canvas):
    colour_bits = max(2, (len(LETTERS) - 1).bit_length())
    colours = [PALETTE[l] for l in LETTERS]
    colours += [(0, 0, 0)] * ((1 << colour_bits) - len(colours))
    out = bytearray(b"GIF89a")
    out += SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little")
    out += bytes([0x80 | (colour_bits - 1) << 4 | (colour_bits - 1), 0, 0])
    for rgb in colours:
        out += bytes(rgb)
    # Graphic control extension: colour 0 is transparent.
    out += bytes([0x21, 0xF9, 4, 0x01, 0, 0, 0, 0])
    out += bytes([0x2C, 0, 0, 0, 0]) + SIZE.to_bytes(2, "little") * 2 + bytes([0])
    data = pack_bits(lzw_codes(canvas.indices(), colour_bits))
    out.append(colour_bits)
    for start in range(0, len(data), 255):
        chunk = data[start : start + 255]
        out.append(len(chunk))
        out += chunk
    out += bytes([0, 0x3B])
    return bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "core", "site")
    os.makedirs(folder, exist_ok=True)
    for name, canvas in PICTURES.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(gif_bytes(canvas))


if __name__ == "__main__":
    main()
