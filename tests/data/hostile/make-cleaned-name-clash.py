#!/usr/bin/env python3
# Writes cleaned-name-clash.pyxa: a container whose index holds names that clean into one another
# on extraction (a file ".." and a folder "." both become "No Name"; "a/b" and "a<U+0001>b" both
# become "a_b", beside a file really named "a_b"), then one ordinary file. Run from this folder.
import struct
import zlib



def item_block(content):
    packed = zlib.compress(content, 9)
    return b"PYXA\x02" + struct.pack("<qI", len(packed), zlib.crc32(packed)) + packed


def file_element(name, content, offset):
    crc = struct.unpack("<i", struct.pack("<I", zlib.crc32(content)))[0]
    return (f'<File Name="{name}" Size="{len(content)}" Added="" Original="" Color="0" Icon="0" '
            f'Encrypted="false" Index="{offset}" Crc="{crc}"/>\n')


def main():
    blocks = b""
    items = ""

    def add(name, content):
        nonlocal blocks
        element = file_element(name, content, 13 + len(blocks))
        blocks += item_block(content)
        return element

    items += add("..", b"dotdot file")
    items += ('<Folder Name="." Added="" Original="" Color="0" Icon="0" Encrypted="false">\n' +
              add("inner.txt", b"inside the dot folder") + "</Folder>\n")
    items += add("a/b", b"slash")
    items += add("a&#x1;b", b"control")
    items += add("a_b", b"plain")
    items += add("after.txt", b"after")
    document = ('<?xml version="1.0" encoding="UTF-8"?>\n<Index Version="1.0" Date="2010-05-04T13:07:09+02:00" '
                'Locked="false" Encrypted="false">\n' + items + "</Index>\n").encode()
    compressed = zlib.compress(document, 9)
    index = b"PYXA\x01" + struct.pack("<IIB", len(compressed), zlib.crc32(document), 0) + compressed
    header = b"PYXA\x00" + struct.pack("<q", 13 + len(blocks))
    with open("cleaned-name-clash.pyxa", "wb") as out:
        out.write(header + blocks + index)


main()
