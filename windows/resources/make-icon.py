#!/usr/bin/python3
"""Writes the application icon group: the 48, 32 and 16 pixel images of app/icons, each in 16
colours, 256 colours and 24-bit colour, as one .ico file.
Usage: make-icon.py OUT.ico PNG48 PNG32 PNG16 (8-bit RGBA, non-interlaced PNG files)."""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', path
    pos, idat, width, height = 8, b'', 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            assert depth == 8 and colour == 6 and interlace == 0, path + ': not 8-bit RGBA'
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


# The 16 colours of the standard VGA palette; for 256, a 6x6x6 cube and a ramp of greys.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
CUBE = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
CUBE += [(v, v, v) for v in range(8, 248, 6)][:256 - len(CUBE)]


def nearest(palette, rgb):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], rgb)))


def row_bytes(bits, width):
    return ((bits * width + 31) // 32) * 4


def bitmap(width, height, rows, bits):
    """The image as a DIB of the icon format: header (twice the height, for the mask),
    palette, pixels bottom up, then the 1-bit transparency mask."""
    palette = VGA if bits == 4 else CUBE if bits == 8 else []
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, bits, 0, 0, 0, 0,
                         len(palette), 0)
    colours = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in palette)
    pixels, mask, cache = b'', b'', {}
    for row in reversed(rows):
        line = bytearray(row_bytes(bits, width))
        mask_line = bytearray(row_bytes(1, width))
        for x, (r, g, b, a) in enumerate(row):
            if a < 128:
                mask_line[x // 8] |= 0x80 >> (x % 8)
                r = g = b = 0
            if bits == 24:
                line[x * 3:x * 3 + 3] = bytes((b, g, r))
            else:
                index = cache.setdefault((r, g, b), nearest(palette, (r, g, b)))
                if bits == 8:
                    line[x] = index
                else:
                    line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        pixels += bytes(line)
        mask += bytes(mask_line)
    return header + colours + pixels + mask


def main():
    out, pngs = sys.argv[1], sys.argv[2:]
    images = []
    for path in pngs:
        width, height, rows = read_png(path)
        for bits in (4, 8, 24):
            images.append((width, height, bits, bitmap(width, height, rows, bits)))
    directory = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    body = b''
    for width, height, bits, data in images:
        colours = 16 if bits == 4 else 0
        directory += struct.pack('<BBBBHHII', width % 256, height % 256, colours, 0, 1, bits,
                                 len(data), offset + len(body))
        body += data
    open(out, 'wb').write(directory + body)


main()
