#!/usr/bin/env python3
"""Writes app/plenora.ico: Plenora's 32 by 32, 16-colour pie-chart icon in the OS/2 colour
icon format (an AND/XOR mask of 32 by 64 at 1 bit per pel, then the colour image at 4 bits per
pel, each with its file and information header; hot spot 16, 16; 874 bytes).

The icon is a disc three quarters navy (the used share, counter-clockwise from straight up, as
the main window draws it) and one quarter light grey, with a black rim, on a transparent
ground. Run it again after changing the drawing; the build uses the file it wrote."""
import math
import os
import struct

SIZE = 32
# The 16 colours of the display's default colour table, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (0, 0, 0x80), (0, 0x80, 0), (0, 0x80, 0x80), (0x80, 0, 0), (0x80, 0, 0x80),
    (0x80, 0x80, 0), (0xCC, 0xCC, 0xCC), (0x80, 0x80, 0x80), (0, 0, 0xFF), (0, 0xFF, 0),
    (0, 0xFF, 0xFF), (0xFF, 0, 0), (0xFF, 0, 0xFF), (0xFF, 0xFF, 0), (0xFF, 0xFF, 0xFF),
]
BLACK, NAVY, GREY = 0, 1, 7


def pel(x, y):
    """The colour index of a pel (PM order: row 0 at the bottom), or None outside the disc."""
    dx, dy = x + 0.5 - 16, y + 0.5 - 16
    r = math.hypot(dx, dy)
    if r > 14.5:
        return None
    if r > 13.2:
        return BLACK
    angle = (math.degrees(math.atan2(dy, dx)) - 90) % 360  # counter-clockwise from straight up
    return NAVY if angle < 270 else GREY


def header(kind, cx, cy, bits, offset):
    return kind + struct.pack('<IhhI', 26, 16, 16, offset) + struct.pack('<IHHHH', 12, cx, cy, 1, bits)


def rows_1bpp(rows):
    out = b''
    for row in rows:
        value = 0
        for x in range(SIZE):
            value |= row[x] << (31 - x)
        out += struct.pack('>I', value)
    return out


def main():
    xor_rows = [[0] * SIZE for _ in range(SIZE)]
    and_rows = [[0 if pel(x, y) is not None else 1 for x in range(SIZE)] for y in range(SIZE)]
    mask = rows_1bpp(xor_rows + and_rows)  # bottom-up: the XOR mask, then the AND mask
    colour = b''
    for y in range(SIZE):
        row = [pel(x, y) or 0 for x in range(SIZE)]
        colour += bytes((row[x] << 4) | row[x + 1] for x in range(0, SIZE, 2))
    mono_table = bytes([0, 0, 0, 0xFF, 0xFF, 0xFF])
    colour_table = b''.join(bytes([b, g, r]) for (r, g, b) in PALETTE)
    first_len = 26 + len(mono_table)
    second_len = 26 + len(colour_table)
    mask_at = first_len + second_len
    colour_at = mask_at + len(mask)
    data = (header(b'CI', SIZE, SIZE * 2, 1, mask_at) + mono_table +
            header(b'CI', SIZE, SIZE, 4, colour_at) + colour_table + mask + colour)
    assert len(data) == 874, len(data)
    path = os.path.join(os.path.dirname(__file__), '..', 'app', 'plenora.ico')
    with open(path, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
