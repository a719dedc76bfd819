#!/usr/bin/python3
"""Writes a picture (PNG, JPEG) as the Windows program carries its pictures:
a 32-bit top-down bitmap with an alpha channel (BITMAPV4HEADER, BI_BITFIELDS),
whose rows are the pixels as the program keeps them, so that the program
reads them without loading the system's imaging component.

    /usr/bin/python3 scripts/picture-to-bmp.py IN OUT

Debian's python3-pil lives with the system interpreter, hence the shebang.
"""
import struct
import sys

from PIL import Image

BI_BITFIELDS = 3
LCS_SRGB = 0x73524742  # 'sRGB'
V4_HEADER_SIZE = 108
FILE_HEADER_SIZE = 14


def bitmap(picture):
    picture = picture.convert("RGBA")
    width, height = picture.size
    pixels = picture.tobytes("raw", "BGRA")
    info = struct.pack("<IiiHHIIiiII", V4_HEADER_SIZE, width, -height, 1, 32, BI_BITFIELDS,
                       len(pixels), 2835, 2835, 0, 0)
    info += struct.pack("<IIIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, LCS_SRGB)
    info += bytes(V4_HEADER_SIZE - len(info))  # colour space end points and gamma: unused
    offset = FILE_HEADER_SIZE + len(info)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + pixels


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with Image.open(sys.argv[1]) as picture:
        data = bitmap(picture)
    with open(sys.argv[2], "wb") as out:
        out.write(data)


if __name__ == "__main__":
    main()
