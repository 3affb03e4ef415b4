#!/usr/bin/env python3
"""Writes the hostile container fixtures next to this script.

Each container is built from the byte layout alone (header, item blocks, index block, all
integers little-endian) with Python's zlib at level 9, so the bytes do not depend on Pyxa's own
writer. The output is the same on every run with the same zlib.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MIB = 1024 * 1024


def header(index_offset):
    return b"PYXA\x00" + struct.pack("<q", index_offset)


def item_block(packed, length=None, crc=None):
    length = len(packed) if length is None else length
    crc = zlib.crc32(packed) if crc is None else crc
    if length <= 0:
        return b"PYXA\x02" + struct.pack("<q", length)
    return b"PYXA\x02" + struct.pack("<qI", length, crc) + packed


def index_block(document, extra_length=0):
    compressed = zlib.compress(document, 9)
    return (b"PYXA\x01" + struct.pack("<II", len(compressed) + extra_length, zlib.crc32(document)) + b"\x00" +
            compressed)


def file_element(name, size, index, crc):
    signed_crc = crc - (1 << 32) if crc >= (1 << 31) else crc
    return ('  <File Name="%s" Size="%d" Added="2010-05-04T13:07:09Z" Original="" Color="0" Icon="0" '
            'Encrypted="false" Index="%d" Crc="%d"/>\n' % (name, size, index, signed_crc))


def document(items, padding=0):
    return (b'<?xml version="1.0" encoding="UTF-8"?>\n'
            b'<Index Version="1.0" Date="2010-05-04T13:07:09+02:00" Locked="false" Encrypted="false">\n' +
            items.encode() + b" " * padding + b"</Index>\n")


def container(blocks, items, index_offset=None, extra_index_length=0):
    offset = 13 + len(blocks) if index_offset is None else index_offset
    return header(offset) + blocks + index_block(document(items), extra_index_length)


def sample_text(size):
    lines = ("line %d of a file that was cut short\n" % n for n in range(size))
    return "".join(lines).encode()[:size]


def fixtures():
    bomb = bytes(4 * MIB)
    short = sample_text(20000)
    short_packed = zlib.compress(short, 9)
    short_packed = short_packed[:len(short_packed) // 2]
    return {
        # A well-formed index document of 4 MiB, nearly all blanks: about 4 KB compressed.
        "index-bomb.pyxa": header(13) + index_block(document("", padding=4 * MIB)),
        # An item of Size 1000 whose stream inflates to 4 MiB of zeros; its Crc is that of the
        # 4 MiB, so only the Size tells that the stream went too far.
        "item-bomb.pyxa": container(item_block(zlib.compress(bomb, 9)),
                                    file_element("bomb.bin", 1000, 13, zlib.crc32(bomb))),
        # The first half of the stream of a 20,000-byte file; the block's own CRC fits that half.
        "item-cut-short.pyxa": container(item_block(short_packed),
                                         file_element("short.txt", len(short), 13, zlib.crc32(short))),
        # The header names an index offset far past the end of the file.
        "header-past-end.pyxa": container(b"", "", index_offset=1000000),
        # An item block whose data length is -1.
        "negative-block-length.pyxa": container(item_block(b"", length=-1), file_element("negative.txt", 5, 13, 0)),
        # The index block announces 4,096 bytes more than the file holds after its head.
        "index-length-past-end.pyxa": container(b"", "", extra_index_length=4096),
    }


def main():
    for name, data in fixtures().items():
        with open(os.path.join(HERE, name), "wb") as out:
            out.write(data)
        print("%s: %d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
