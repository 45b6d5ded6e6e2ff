#!/usr/bin/python3
"""Checks the resources of "KORVAN Tartivo.exe" as they were linked: the version resource, the
About entry's string 101, the icon group 128 (48, 32 and 16 pixels in 16, 256 and 2^24
colours), and the two dialog templates, field by field.
Usage: check-resources.py EXE"""
import struct
import sys

RT_ICON, RT_DIALOG, RT_STRING, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 5, 6, 14, 16, 24
CLASSES = {0x80: 'BUTTON', 0x81: 'EDIT', 0x82: 'STATIC', 0x83: 'LISTBOX'}

# Template 100: the About box, laid out left to right.
ABOUT = {
    'style': 0x80C800C8, 'exStyle': 0, 'rect': (0, 0, 235, 55),
    'title': 'About KORVAN Tartivo', 'font': (8, 0, 0, 1, 'MS Shell Dlg'),
    'controls': [
        (0xFFFF, 'STATIC', (11, 17, 20, 20), 0x50000003, 0, 128),
        (0xFFFF, 'STATIC', (40, 10, 119, 8), 0x50020080, 0, 'KORVAN Tartivo Version 1.0'),
        (1, 'BUTTON', (178, 7, 50, 16), 0x50030001, 0, 'OK'),
    ],
}
# Template 102: the main dialog, mirrored right to left.
MAIN = {
    'style': 0x90CA00C0, 'exStyle': 0x00440000, 'rect': (0, 0, 250, 189),
    'title': 'KORVAN Tartivo', 'font': (14, 400, 0, 0, 'Noto Naskh Arabic Tartivo'),
    'controls': [
        (1006, 'EDIT', (7, 21, 95, 159), 0x50A11084, 0, ''),
        (1003, 'BUTTON', (105, 89, 40, 14), 0x50010000, 0, '<--Sort'),
        (1002, 'LISTBOX', (148, 22, 95, 160), 0x50A10101, 0, ''),
        (1007, 'EDIT', (14, 7, 92, 12), 0x50010802, 0x2000, ''),
        (1008, 'EDIT', (149, 7, 82, 12), 0x50010800, 0x2000, ''),
    ],
}


def resources(image):
    """{(type, id): bytes} of a PE32+ file's resources (first language of each)."""
    pe = struct.unpack_from('<I', image, 0x3C)[0]
    sections, optional_size = struct.unpack_from('<H', image, pe + 6)[0], struct.unpack_from('<H', image, pe + 20)[0]
    optional = pe + 24
    assert struct.unpack_from('<H', image, optional)[0] == 0x20B, 'not a 64-bit program'
    resource_rva = struct.unpack_from('<I', image, optional + 112 + 2 * 8)[0]
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, _, raw = struct.unpack_from('<IIII', image, table + i * 40 + 8)
        spans.append((rva, size, raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + max(size, 1):
                return raw + rva - start
        raise ValueError('RVA outside the sections')

    base = offset(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from('<HH', image, base + directory + 12)
        for i in range(named + numbered):
            name, target = struct.unpack_from('<II', image, base + directory + 16 + i * 8)
            yield name, target

    found = {}
    for kind, kinds in entries(0):
        for name, names in entries(kinds & 0x7FFFFFFF):
            _, leaf = next(entries(names & 0x7FFFFFFF))
            rva, size = struct.unpack_from('<II', image, base + leaf)
            found[(kind, name)] = image[offset(rva):offset(rva) + size]
    return found


def text(data, pos):
    end = pos
    while data[end:end + 2] != b'\0\0':
        end += 2
    return data[pos:end].decode('utf-16-le'), end + 2


def name_or_ordinal(data, pos):
    if data[pos:pos + 2] == b'\xff\xff':
        return struct.unpack_from('<H', data, pos + 2)[0], pos + 4
    return text(data, pos)


def dialog(data):
    version, signature, _, ex_style, style, count, x, y, cx, cy = struct.unpack_from('<HHIIIHhhhh', data, 0)
    assert (version, signature) == (1, 0xFFFF), 'not a DIALOGEX template'
    pos = 26
    _, pos = name_or_ordinal(data, pos)  # menu
    _, pos = name_or_ordinal(data, pos)  # class
    title, pos = text(data, pos)
    points, weight, italic, charset = struct.unpack_from('<HHBB', data, pos)
    face, pos = text(data, pos + 6)
    controls = []
    for _ in range(count):
        pos = (pos + 3) & ~3
        _, c_ex, c_style, cx_, cy_, cw, ch, c_id = struct.unpack_from('<IIIhhhhI', data, pos)
        kind, pos = name_or_ordinal(data, pos + 24)
        caption, pos = name_or_ordinal(data, pos)
        extra = struct.unpack_from('<H', data, pos)[0]
        pos += 2 + extra
        controls.append((c_id & 0xFFFF, CLASSES.get(kind, kind), (cx_, cy_, cw, ch), c_style, c_ex, caption))
    return {'style': style, 'exStyle': ex_style, 'rect': (x, y, cx, cy), 'title': title,
            'font': (points, weight, italic, charset, face), 'controls': controls}


def version_info(data):
    signature = data.find(struct.pack('<I', 0xFEEF04BD))
    file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<IIII', data, signature + 8)
    dotted = lambda ms, ls: '%d.%d.%d.%d' % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    strings = data.decode('utf-16-le', errors='replace')
    original = strings.split('OriginalFilename\0', 1)[1].lstrip('\0').split('\0', 1)[0]
    return dotted(file_ms, file_ls), dotted(product_ms, product_ls), original


def main():
    found = resources(open(sys.argv[1], 'rb').read())
    problems = []

    def expect(what, got, wanted):
        if got != wanted:
            problems.append('%s: %r, expected %r' % (what, got, wanted))

    expect('version resource', version_info(found[(RT_VERSION, 1)]), ('1.0.0.1', '1.0.0.1', 'KORVAN Tartivo.exe'))
    block, pos = found[(RT_STRING, 101 // 16 + 1)], 0
    for _ in range(101 % 16):
        pos += 2 + 2 * struct.unpack_from('<H', block, pos)[0]
    length = struct.unpack_from('<H', block, pos)[0]
    expect('string 101', block[pos + 2:pos + 2 + 2 * length].decode('utf-16-le'), '&About KORVAN Tartivo...')
    group = found[(RT_GROUP_ICON, 128)]
    images = []
    for i in range(struct.unpack_from('<H', group, 4)[0]):
        width, height, _, _, _, bits, _, _ = struct.unpack_from('<BBBBHHIH', group, 6 + i * 14)
        images.append((width, height, bits))
    expect('icon 128', sorted(images), sorted((s, s, b) for s in (48, 32, 16) for b in (4, 8, 24)))
    for template, wanted in ((100, ABOUT), (102, MAIN)):
        got = dialog(found[(RT_DIALOG, template)])
        for field in wanted:
            expect('template %d %s' % (template, field), got[field], wanted[field])
    expect('manifest', (RT_MANIFEST, 1) in found, True)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


main()
