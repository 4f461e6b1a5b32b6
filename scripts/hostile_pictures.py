#!/usr/bin/env python3
"""Writes small pictures that cost a careless decoder gigabytes or minutes, as fuzz seeds and for
measuring the picture readers (tests/support/hostile_pictures.h makes the same files in memory):
  text-bomb.png          16 x 16 PNG with 990 zTXt chunks, each inflating to 7.9 MB (7.6 MB on disk)
  many-scans.jpg         10000 x 10000 grey progressive JPEG with 10,000 AC scans of 141 bytes
  progressive-9200.jpg   9200 x 9200 flat progressive JPEG at 4:4:4, its DC scan only (484 MB of
                         coefficients from a few hundred bytes)
  png16-10000.png        10000 x 10000 flat 16-bit RGB PNG (600 MB of image data from under 1 MB)
Usage: hostile_pictures.py <folder> [zTXt chunks] [JPEG scans]"""
import os
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def text_bomb(chunks):
    text = b'C\0\0' + zlib.compress(b'A' * 7_900_000, 9)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 2, 0, 0, 0)) +
            chunk(b'zTXt', text) * chunks + chunk(b'IDAT', zlib.compress(b'\0' * 49 * 16)) +
            chunk(b'IEND', b''))


def many_scans(scans, width=10_000, height=10_000):
    out = bytearray(b'\xff\xd8')
    out += b'\xff\xdb\x00\x43\x00' + b'\x01' * 64
    out += b'\xff\xc2\x00\x0b\x08' + struct.pack('>HH', height, width) + b'\x01\x01\x11\x00'
    for table in (0x00, 0x10):
        out += b'\xff\xc4\x00\x14' + bytes([table, 1]) + b'\x00' * 15 + b'\x00'
    out += b'\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00' + b'\x00' * 16
    out += (b'\xff\xda\x00\x08\x01\x01\x00\x01\x3f\x00' + b'\x00' * 131) * scans
    out += b'\xff\xd9'
    return bytes(out)


def flat_progressive_jpeg(width, height, subsampled=False):
    out = bytearray(b'\xff\xd8')
    out += b'\xff\xdb\x00\x43\x00' + b'\x01' * 64
    luma = 0x22 if subsampled else 0x11
    out += (b'\xff\xc2\x00\x11\x08' + struct.pack('>HH', height, width) +
            bytes([3, 1, luma, 0, 2, 0x11, 0, 3, 0x11, 0]))
    out += b'\xff\xc4\x00\x14\x00\x01' + b'\x00' * 16
    out += b'\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00' + b'\x00' * 16
    out += b'\xff\xd9'
    return bytes(out)


def flat_png16(width, height):
    packer = zlib.compressobj(9)
    row = b'\0' * (1 + 6 * width)
    data = b''.join(packer.compress(row) for _ in range(height)) + packer.flush()
    idat = b''.join(chunk(b'IDAT', data[at:at + (1 << 20)]) for at in range(0, len(data), 1 << 20))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 16, 2, 0, 0, 0)) +
            idat + chunk(b'IEND', b''))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    chunks = int(sys.argv[2]) if len(sys.argv) > 2 else 990
    scans = int(sys.argv[3]) if len(sys.argv) > 3 else 10_000
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'text-bomb.png'), 'wb') as f:
        f.write(text_bomb(chunks))
    with open(os.path.join(folder, 'many-scans.jpg'), 'wb') as f:
        f.write(many_scans(scans))
    with open(os.path.join(folder, 'progressive-9200.jpg'), 'wb') as f:
        f.write(flat_progressive_jpeg(9200, 9200))
    with open(os.path.join(folder, 'png16-10000.png'), 'wb') as f:
        f.write(flat_png16(10_000, 10_000))


if __name__ == '__main__':
    main()
