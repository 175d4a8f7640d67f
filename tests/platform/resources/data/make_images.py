#!/usr/bin/env python3
"""Writes the image fixtures of the resource tests: a 32 by 32 16-colour icon (874 bytes, two
12-byte headers, the form the program's icons take), an 8 by 4 16-colour bitmap, and an icon
cut short in its bits."""
import struct

VGA = [0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
       0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF]


def header(kind, width, height, bits, palette, offset, hot=(0, 0)):
    out = struct.pack('<2sIhhI', kind, 26, hot[0], hot[1], offset)
    out += struct.pack('<IHHHH', 12, width, height, 1, bits)
    for rgb in palette:
        out += bytes([rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF])
    return out


def rows_4bpp(pels, width):
    out = b''
    for row in pels:  # bottom row first
        line = bytes((row[x] << 4) | row[x + 1] for x in range(0, width, 2))
        out += line + b'\0' * (-len(line) % 4)
    return out


def rows_1bpp(bits, width):
    out = b''
    for row in bits:
        line = bytearray((width + 7) // 8)
        for x, b in enumerate(row):
            if b:
                line[x // 8] |= 0x80 >> (x % 8)
        out += bytes(line) + b'\0' * (-len(line) % 4)
    return out


def drive_icon():
    # A disk drive: a grey case with a dark slot, a usage bar and a green lamp.
    size = 32
    colour = [[0] * size for _ in range(size)]
    inside = [[False] * size for _ in range(size)]
    for y in range(6, 26):
        for x in range(2, 30):
            inside[y][x] = True
            edge = y in (6, 25) or x in (2, 29)
            colour[y][x] = 8 if edge else 7
    for x in range(6, 20):
        colour[18][x] = 0
    for x in range(6, 6 + 10):
        colour[11][x] = 9
        colour[12][x] = 9
    for y in (11, 12):
        for x in (24, 25):
            colour[y][x] = 10
    xor = [[0] * size for _ in range(size)]
    and_ = [[0 if inside[y][x] else 1 for x in range(size)] for y in range(size)]
    mask_offset = 26 + 6 + 26 + 48
    colour_offset = mask_offset + 4 * 64
    data = header(b'CI', 32, 64, 1, [0x000000, 0xFFFFFF], mask_offset, (16, 16))
    data += header(b'CI', 32, 32, 4, VGA, colour_offset, (16, 16))
    data += rows_1bpp(xor + and_, 32)
    data += rows_4bpp(colour, 32)
    assert len(data) == 874
    return data


def stripes_bitmap():
    pels = [[12] * 8, [10] * 8, [9] * 8, [15, 0] * 4]  # bottom row first
    data = header(b'BM', 8, 4, 4, VGA, 26 + 48)
    return data + rows_4bpp(pels, 8)


if __name__ == '__main__':
    icon = drive_icon()
    open('drive.ico', 'wb').write(icon)
    open('stripes.bmp', 'wb').write(stripes_bitmap())
    open('short.ico', 'wb').write(icon[:600])
