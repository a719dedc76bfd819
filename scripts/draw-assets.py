#!/usr/bin/python3
"""Draws the wizard's pictures into assets/: the banner (also at 150 and 200 %
as banner-150.jpg and banner-200.jpg), the window icon (also as icon.ico,
the Windows program's icon, at 16 to 256 px) and the button glyphs (the
icon and the glyphs also at 150 and 200 % as NAME-150.png and NAME-200.png). Run by hand after a
change; the output is committed.

    /usr/bin/python3 scripts/draw-assets.py [output-folder]

Debian's python3-pil lives with the system interpreter, hence the shebang.
Small pictures are pixel art in the 16 colours of the VGA palette; fuchsia is
their transparent colour (a tRNS entry), as Windows glyphs use a key colour.
"""
import io
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

VGA = [
    ("black", (0, 0, 0)), ("maroon", (128, 0, 0)), ("green", (0, 128, 0)),
    ("olive", (128, 128, 0)), ("navy", (0, 0, 128)), ("purple", (128, 0, 128)),
    ("teal", (0, 128, 128)), ("silver", (192, 192, 192)), ("gray", (128, 128, 128)),
    ("red", (255, 0, 0)), ("lime", (0, 255, 0)), ("yellow", (255, 255, 0)),
    ("blue", (0, 0, 255)), ("fuchsia", (255, 0, 255)), ("aqua", (0, 255, 255)),
    ("white", (255, 255, 255)),
]
C = {name: index for index, (name, _) in enumerate(VGA)}
CLEAR = C["fuchsia"]
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ---------------------------------------------------------------- 16 colours

def palette_image(width, height):
    img = Image.new("P", (width, height), CLEAR)
    flat = []
    for _, rgb in VGA:
        flat.extend(rgb)
    img.putpalette(flat)
    return img


def save_16(img, path):
    """4-bit palette PNG whose key colour is transparent."""
    alpha = bytes(0 if i == CLEAR else 255 for i in range(16))
    img.save(path, bits=4, transparency=alpha, optimize=False)


def ico_dib(img):
    """One icon image as a 4-bit DIB with its AND mask, the key colour
    transparent, as Windows 95 era resource compilers made them."""
    width, height = img.size
    palette = img.getpalette()[:48]
    xor_stride = (width * 4 + 31) // 32 * 4
    and_stride = (width + 31) // 32 * 4
    xor, mask = bytearray(), bytearray()
    for y in reversed(range(height)):  # a DIB runs bottom-up
        row = [img.getpixel((x, y)) for x in range(width)]
        bits = bytearray(and_stride)
        for x, index in enumerate(row):
            if index == CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        # Transparent pixels are black in the XOR image, so the screen shows through.
        packed = bytearray((0 if row[x] == CLEAR else row[x]) << 4
                           | (0 if row[x + 1] == CLEAR else row[x + 1])
                           for x in range(0, width, 2))
        xor += packed.ljust(xor_stride, b"\0")
        mask += bits
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in zip(*[iter(palette)] * 3))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    return header + colours + bytes(xor) + bytes(mask)


def ico_png(img):
    """A 256 px icon image as a PNG, as Windows Vista and later keep their
    largest icons (a 4-bit DIB of that size would be 40 KB); 32-bit RGBA,
    the one PNG form Windows reads in an icon."""
    out = io.BytesIO()
    alpha = bytes(0 if i == CLEAR else 255 for i in range(16))
    rgba = img.copy()
    rgba.info["transparency"] = alpha
    rgba.convert("RGBA").save(out, "PNG", optimize=False)
    return out.getvalue()


def save_ico(images, path):
    """An icon file with one image per size, smallest first."""
    blobs = [ico_png(img) if img.width >= 256 else ico_dib(img) for img in images]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for img, blob in zip(images, blobs):
        # 0 in the width and height bytes means 256.
        colours, bits = (0, 32) if img.width >= 256 else (16, 4)
        directory += struct.pack("<BBBBHHII", img.width % 256, img.height % 256, colours, 0, 1,
                                 bits, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as handle:
        handle.write(directory + b"".join(blobs))


def from_rows(rows, keys):
    img = palette_image(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        assert len(row) == img.width, (y, row)
        for x, ch in enumerate(row):
            if ch != ".":
                img.putpixel((x, y), C[keys[ch]])
    return img


NEXT_ARROW = [
    ".............",
    "......K......",
    "......KK.....",
    "......KLK....",
    "KKKKKKKLLK...",
    "KLLLLLLLLLK..",
    "KLGGGGGGGGGK.",
    "KGGGGGGGGGK..",
    "KKKKKKKGGK...",
    "......KGK....",
    "......KK.....",
    "......K......",
    ".............",
]


def next_arrow():
    return from_rows(NEXT_ARROW, {"K": "black", "L": "lime", "G": "green"})


# The glyphs and the icon above 100 % (and the icon's other sizes): the same
# shapes drawn at the scale in the same 16 colours, not the 100 % pixels
# repeated. `k` is the scale, 1.5 or 2 for the glyphs; a length of the
# design is round(v * k) pixels.

def at(k, *values):
    return [int(round(v * k)) for v in values]


def shaped_arrow(k, keys, top_left, width, height):
    """An arrow pointing right, of the 13-pixel design's shape (NEXT_ARROW):
    its upper half in one colour, its lower in the other, edged in black."""
    img = palette_image(width, height)
    ox, oy = top_left
    # The design's pixel centres; a pixel at scale k spans [c k, (c + 1) k).
    corners = [(0, 4), (6, 4), (6, 0.5), (11.5, 6), (6, 11.5), (6, 8), (0, 8)]
    points = [(ox + (x + 0.5) * k - 0.5, oy + (y + 0.5) * k - 0.5) for x, y in corners]
    shape = Image.new("1", img.size, 0)
    ImageDraw.Draw(shape).polygon(points, fill=1)
    middle = oy + 6 * k
    for y in range(height):
        for x in range(width):
            if shape.getpixel((x, y)):
                img.putpixel((x, y), C[keys["upper"] if y < middle else keys["lower"]])
    ImageDraw.Draw(img).polygon(points, outline=C["black"], width=max(1, int(round(k))))
    return img


def next_arrow_at(k):
    size = int(round(13 * k))
    return shaped_arrow(k, {"upper": "lime", "lower": "green"}, (0, 0), size, size)


def cross(draw, ox, oy, body, shade, k=1):
    """A red cross of two thick strokes, with a shade below-right."""
    width = int(round(3 * k))
    for dx, fill in ((int(round(k)), shade), (0, body)):
        a, b = at(k, 4, 13)
        draw.line([(ox + a + dx, oy + a + dx), (ox + b + dx, oy + b + dx)], fill=fill, width=width)
        draw.line([(ox + b + dx, oy + a + dx), (ox + a + dx, oy + b + dx)], fill=fill, width=width)


def cross_outline(img, ox, oy, edge, light, k=1):
    """The grey outline of the cross: the edge of its shape, embossed."""
    size = int(round(18 * k))
    mask = palette_image(size, size)
    cross(ImageDraw.Draw(mask), 0, 0, C["black"], C["black"], k)
    inside = {(x, y) for y in range(size) for x in range(size) if mask.getpixel((x, y)) != CLEAR}
    # The edge is as thick as the design's one pixel at the scale.
    reach = range(1, int(round(k)) + 1)

    def is_edge(x, y):
        return (x, y) in inside and any(
            (x + dx * r, y + dy * r) not in inside
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)) for r in reach)

    shift = int(round(k))
    for (x, y) in inside:
        if is_edge(x, y) and x + shift < size and y + shift < size:
            img.putpixel((ox + x + shift, oy + y + shift), light)
    for (x, y) in inside:
        if is_edge(x, y):
            img.putpixel((ox + x, oy + y), edge)


def cancel_pair(k=1):
    size = int(round(18 * k))
    img = palette_image(2 * size, size)
    cross(ImageDraw.Draw(img), 0, 0, C["red"], C["maroon"], k)
    cross_outline(img, size, 0, C["gray"], C["white"], k)
    return img


def stock_cancel(k=1):
    img = palette_image(*at(k, 18, 18))
    cross(ImageDraw.Draw(img), 0, 0, C["red"], C["maroon"], k)
    return img


def stock_ok(k=1):
    img = palette_image(*at(k, 18, 18))
    draw = ImageDraw.Draw(img)
    for dx, fill in ((int(round(k)), C["green"]), (0, C["lime"])):
        points = [tuple(v + dx for v in at(k, *p)) for p in ((3, 9), (7, 13), (15, 4))]
        draw.line(points, fill=fill, width=int(round(3 * k)))
    return img


def stock_no(k=1):
    img = palette_image(*at(k, 18, 18))
    draw = ImageDraw.Draw(img)
    width = int(round(3 * k))
    draw.ellipse(at(k, 2, 2, 16, 16), outline=C["maroon"], width=width)
    draw.ellipse(at(k, 1, 1, 15, 15), outline=C["red"], width=width)
    draw.line([tuple(at(k, 4, 4)), tuple(at(k, 12, 12))], fill=C["red"], width=width)
    return img


def floppy(draw, x, y, body, edge, k=1):
    def box(*v):
        return [x + a if i % 2 == 0 else y + a for i, a in enumerate(at(k, *v))]

    s = 16
    corners = ((0, 0), (s - 3, 0), (s, 3), (s, s), (0, s))
    draw.polygon([(x + a, y + b) for a, b in (at(k, *c) for c in corners)], fill=body, outline=edge)
    draw.rectangle(box(4, 0, 11, 5), fill=C["silver"], outline=edge)
    draw.rectangle(box(8, 1, 9, 4), fill=edge)
    draw.rectangle(box(3, 8, 13, s - 1), fill=C["white"], outline=edge)
    draw.line(box(5, 10, 11, 10), fill=C["navy"], width=max(1, int(round(k))))
    draw.line(box(5, 12, 10, 12), fill=C["navy"], width=max(1, int(round(k))))


ARROW_32 = [
    "....KK......",
    "....KRK.....",
    "....KRRK....",
    "KKKKKRRRK...",
    "KRRRRRRRRK..",
    "KRRRRRRRRRK.",
    "KMRRRRRRRRRK",
    "KMMMMMRRRRK.",
    "KKKKKMRRMK..",
    "....KMRMK...",
    "....KMMK....",
    "....KMK.....",
    "....KK......",
]


def window_icon():
    img = palette_image(32, 32)
    draw = ImageDraw.Draw(img)
    floppy(draw, 1, 1, C["blue"], C["navy"])
    floppy(draw, 8, 8, C["black"], C["gray"])
    arrow = from_rows(ARROW_32, {"K": "black", "R": "red", "M": "maroon"})
    for y in range(arrow.height):
        for x in range(arrow.width):
            px = arrow.getpixel((x, y))
            if px != CLEAR:
                img.putpixel((20 + x, 18 + y), px)
    return img


# The icon's sizes: Windows takes 16 and 32 at 100 %, 24 and 48 at 150 %,
# 32 and 64 at 200 %, and Explorer's large views up to 256.
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def window_icon_at(size):
    """The 32 px icon's drawing at another size. The arrow is the glyph's
    shape (its 13 rows are ARROW_32's less its last column), in red."""
    if size == 32:
        return window_icon()
    k = size / 32
    img = palette_image(size, size)
    draw = ImageDraw.Draw(img)
    floppy(draw, *at(k, 1, 1), C["blue"], C["navy"], k)
    floppy(draw, *at(k, 8, 8), C["black"], C["gray"], k)
    arrow = shaped_arrow(k, {"upper": "red", "lower": "maroon"}, (0, 0), *at(k, 12, 13))
    ax, ay = at(k, 20, 18)
    for y in range(arrow.height):
        for x in range(arrow.width):
            px = arrow.getpixel((x, y))
            if px != CLEAR and ax + x < size and ay + y < size:
                img.putpixel((ax + x, ay + y), px)
    return img


# ---------------------------------------------------------------- the banner

SCALE = 3  # drawn large, then reduced, for smooth edges


def S(*values):
    return [int(v * SCALE) for v in values]


def font(name, size):
    return ImageFont.truetype(os.path.join(FONT_DIR, name), size * SCALE)


def gradient(width, height, top, bottom):
    img = Image.new("RGB", (width, height))
    draw = ImageDraw.Draw(img)
    for y in range(height):
        t = y / (height - 1)
        draw.line([(0, y), (width, y)],
                  fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img


def control_panel(draw):
    draw.rounded_rectangle(S(10, 14, 118, 134), radius=4 * SCALE, fill=(188, 190, 196),
                           outline=(90, 92, 100), width=2 * SCALE)
    draw.rectangle(S(17, 21, 111, 127), fill=(24, 110, 58), outline=(12, 60, 30), width=SCALE)
    traces = [[(22, 40), (50, 40), (58, 48), (100, 48)], [(22, 60), (40, 60), (48, 70), (104, 70)],
              [(30, 26), (30, 36)], [(76, 26), (76, 44)], [(60, 80), (60, 108)],
              [(88, 80), (88, 96), (104, 96)], [(24, 92), (50, 92)]]
    for trace in traces:
        draw.line([tuple(S(*p)) for p in trace], fill=(205, 170, 70), width=SCALE)
    chips = [(36, 28, 62, 38), (64, 54, 96, 66), (24, 74, 50, 86)]
    for x0, y0, x1, y1 in chips:
        for px in range(x0 + 2, x1 - 1, 3):
            draw.line(S(px, y0 - 2, px, y1 + 2), fill=(200, 200, 205), width=SCALE)
        draw.rectangle(S(x0, y0, x1, y1), fill=(28, 28, 32))
        draw.ellipse(S(x0 + 1, y0 + 1, x0 + 3, y0 + 3), fill=(90, 90, 95))
    for cx, cy in ((84, 30), (96, 30), (70, 92)):
        draw.ellipse(S(cx - 4, cy - 4, cx + 4, cy + 4), fill=(40, 70, 160), outline=(200, 200, 220),
                     width=SCALE)
    draw.rectangle(S(22, 110, 106, 122), fill=(30, 150, 60), outline=(10, 60, 25), width=SCALE)
    for sx in range(27, 104, 9):
        draw.ellipse(S(sx - 3, 113, sx + 3, 119), fill=(200, 200, 200), outline=(80, 80, 80))
        draw.line(S(sx - 2, 116, sx + 2, 116), fill=(60, 60, 60), width=SCALE)
    draw.ellipse(S(98, 100, 104, 106), fill=(240, 60, 40))


def keypad(draw):
    draw.rounded_rectangle(S(128, 22, 202, 132), radius=6 * SCALE, fill=(236, 230, 212),
                           outline=(110, 104, 90), width=2 * SCALE)
    draw.rectangle(S(136, 30, 194, 46), fill=(120, 170, 110), outline=(60, 80, 60), width=SCALE)
    draw.text(tuple(S(140, 32)), "ARMED", font=font("DejaVuSansMono-Bold.ttf", 10),
              fill=(30, 50, 30))
    labels = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
    keyfont = font("DejaVuSans-Bold.ttf", 9)
    for i, label in enumerate(labels):
        col, row = i % 3, i // 3
        x0, y0 = 137 + col * 20, 53 + row * 19
        draw.rounded_rectangle(S(x0, y0, x0 + 16, y0 + 14), radius=2 * SCALE,
                               fill=(250, 250, 246), outline=(120, 116, 100), width=SCALE)
        draw.text(tuple(S(x0 + 8, y0 + 7)), label, font=keyfont, fill=(40, 40, 60), anchor="mm")


def arrow(draw, tail, head, colour):
    (x0, y0), (x1, y1) = tail, head
    length = ((x1 - x0) ** 2 + (y1 - y0) ** 2) ** 0.5
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    px, py = -uy, ux
    shaft, barb, tip = 4.5, 10.0, 15.0
    bx, by = x1 - ux * tip, y1 - uy * tip
    points = [(x0 + px * shaft, y0 + py * shaft), (bx + px * shaft, by + py * shaft),
              (bx + px * barb, by + py * barb), (x1, y1), (bx - px * barb, by - py * barb),
              (bx - px * shaft, by - py * shaft), (x0 - px * shaft, y0 - py * shaft)]
    draw.polygon([tuple(S(*p)) for p in points], fill=colour, outline=(120, 60, 0))


def computer(draw):
    draw.rectangle(S(56, 160, 158, 232), fill=(214, 210, 198), outline=(90, 88, 80), width=2 * SCALE)
    draw.rectangle(S(64, 167, 150, 222), fill=(0, 0, 128), outline=(40, 40, 40), width=SCALE)
    draw.rectangle(S(70, 173, 128, 203), fill=(192, 192, 192), outline=(255, 255, 255), width=SCALE)
    draw.rectangle(S(71, 174, 127, 179), fill=(0, 0, 168))
    for y in (185, 191, 197):
        draw.line(S(75, y, 118, y), fill=(0, 0, 0), width=SCALE)
    draw.rectangle(S(96, 232, 118, 238), fill=(170, 166, 154), outline=(90, 88, 80), width=SCALE)
    draw.rectangle(S(40, 238, 174, 262), fill=(220, 216, 204), outline=(90, 88, 80), width=2 * SCALE)
    draw.rectangle(S(116, 246, 160, 250), fill=(40, 40, 40))
    draw.rectangle(S(50, 245, 60, 255), fill=(60, 200, 80), outline=(50, 50, 50), width=SCALE)


def lettering(img):
    text = "RuvodO"
    face = font("DejaVuSans-Bold.ttf", 30)
    shadow = Image.new("L", img.size, 0)
    ImageDraw.Draw(shadow).text(tuple(S(106 + 2, 289 + 2)), text, font=face, fill=200,
                                anchor="mm")
    shadow = shadow.filter(ImageFilter.GaussianBlur(2 * SCALE))
    img.paste((0, 0, 40), (0, 0), shadow)
    ImageDraw.Draw(img).text(tuple(S(106, 289)), text, font=face, fill=(255, 255, 255),
                             anchor="mm", stroke_width=SCALE, stroke_fill=(0, 40, 140))


# The banner at 100, 150 and 200 %: one drawing at three times the design's
# size, reduced to each. The program takes the one at or above its scale.
BANNER_SCALES = (100, 150, 200)
# The glyphs' larger scales; at 100 % they are the pixel art above.
GLYPH_SCALES = (150, 200)


def banner(percent=100):
    img = gradient(212 * SCALE, 312 * SCALE, (18, 42, 110), (120, 170, 230))
    draw = ImageDraw.Draw(img)
    control_panel(draw)
    keypad(draw)
    orange = (255, 176, 32)
    arrow(draw, (46, 136), (84, 158), orange)
    arrow(draw, (176, 136), (134, 158), orange)
    computer(draw)
    lettering(img)
    return img.resize((212 * percent // 100, 312 * percent // 100), Image.LANCZOS)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "assets")
    os.makedirs(out, exist_ok=True)
    for percent in BANNER_SCALES:
        name = "banner.jpg" if percent == 100 else f"banner-{percent}.jpg"
        banner(percent).save(os.path.join(out, name), "JPEG", quality=90, progressive=False,
                             optimize=False, subsampling=0)
    for name, picture in (("icon.png", window_icon()), ("next.png", next_arrow()),
                          ("cancel-pair.png", cancel_pair()), ("stock-ok.png", stock_ok()),
                          ("stock-cancel.png", stock_cancel()), ("stock-no.png", stock_no())):
        save_16(picture, os.path.join(out, name))
    for percent in GLYPH_SCALES:
        k = percent / 100
        for name, draw in (("next", next_arrow_at), ("cancel-pair", cancel_pair),
                           ("stock-ok", stock_ok), ("stock-cancel", stock_cancel),
                           ("stock-no", stock_no)):
            save_16(draw(k), os.path.join(out, f"{name}-{percent}.png"))
    # The window's icon at 150 and 200 %, for the title bar and task bar.
    for percent in GLYPH_SCALES:
        save_16(window_icon_at(32 * percent // 100), os.path.join(out, f"icon-{percent}.png"))
    save_ico([window_icon_at(size) for size in ICON_SIZES], os.path.join(out, "icon.ico"))


if __name__ == "__main__":
    main()
