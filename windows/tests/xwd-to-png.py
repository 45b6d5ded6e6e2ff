#!/usr/bin/python3
"""Saves a part of an X screen as PNG, read from the XWD file of Xvfb's -fbdir.
Usage: xwd-to-png.py SCREEN_XWD OUT_PNG [X Y WIDTH HEIGHT]"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    red_mask, green_mask, blue_mask = fields[15], fields[16], fields[17]
    assert bits_per_pixel == 32, 'a 24-bit Xvfb screen is stored in 32 bits a pixel'
    byte_order = fields[7]  # 0 LSBFirst
    pixels = header_size + ncolors * 12
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) > 3 else (0, 0, width, height)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    fmt = '<' if byte_order == 0 else '>'
    raw = bytearray()
    for row in range(y, y + h):
        start = pixels + row * bytes_per_line + x * 4
        values = struct.unpack(fmt + '%dI' % w, data[start:start + w * 4])
        raw.append(0)
        for v in values:
            raw += bytes(((v >> shifts[0]) & 255, (v >> shifts[1]) & 255, (v >> shifts[2]) & 255))

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    open(sys.argv[2], 'wb').write(png)


main()
