#!/usr/bin/env python3
"""Saves what an X display shows (the root window as the screen holds it) as a PNG, with plain modules.

    xgrab.py OUT.png [--region X Y W H] [--painted]

The pixels are read with one XGetImage of the root window, which returns the screen's own contents.
`xwd -root` is not used: it rebuilds the picture window by window when windows have their own colour
maps (every Qt window has one), and then draws a window lying wholly inside another one as a black
rectangle although the screen shows it painted.
--region saves only that rectangle (root coordinates, clipped to the screen); --painted then fails
(exit 1) when the rectangle is all one colour, which is how an unpainted or lost window looks.
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def grab(region):
    """Returns (width, height, rows of RGB bytes) of the region, None meaning the whole screen."""
    name = ctypes.util.find_library("X11")
    if not name:
        sys.exit("xgrab: libX11 is not installed")
    x11 = ctypes.cdll.LoadLibrary(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("xgrab: cannot open the display (is DISPLAY set and the X server running?)")
    screen = x11.XDefaultScreen(display)
    sw, sh = x11.XDisplayWidth(display, screen), x11.XDisplayHeight(display, screen)
    x, y, w, h = region or (0, 0, sw, sh)
    x0, y0 = max(0, x), max(0, y)
    x1, y1 = min(sw, x + w), min(sh, y + h)
    if x1 <= x0 or y1 <= y0:
        sys.exit("xgrab: the region %d,%d %dx%d lies outside the %dx%d screen" % (x, y, w, h, sw, sh))
    w, h = x1 - x0, y1 - y0
    image_ptr = x11.XGetImage(display, x11.XDefaultRootWindow(display), x0, y0, w, h, 0xFFFFFFFF, 2)
    if not image_ptr:
        sys.exit("xgrab: the X server returned no image")
    image = image_ptr.contents
    if image.bits_per_pixel not in (24, 32):
        sys.exit("xgrab: only 24 and 32 bits per pixel screens are handled, this one has %d" % image.bits_per_pixel)
    step = image.bits_per_pixel // 8
    data = ctypes.string_at(image.data, image.bytes_per_line * h)
    rows = []
    for row in range(h):
        line = data[row * image.bytes_per_line:row * image.bytes_per_line + w * step]
        rgb = bytearray(w * 3)
        if image.byte_order == 0:  # LSBFirst: B G R [x]
            rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        else:  # MSBFirst: [x] R G B
            first = step - 3
            rgb[0::3], rgb[1::3], rgb[2::3] = line[first::step], line[first + 1::step], line[first + 2::step]
        rows.append(bytes(rgb))
    return w, h, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def main(args):
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    out, rest = args[0], args[1:]
    region, painted = None, False
    while rest:
        if rest[0] == "--region" and len(rest) >= 5:
            region = tuple(int(v) for v in rest[1:5])
            rest = rest[5:]
        elif rest[0] == "--painted":
            painted, rest = True, rest[1:]
        else:
            sys.exit("xgrab: unknown argument %r\n%s" % (rest[0], __doc__))
    width, height, rows = grab(region)
    write_png(out, width, height, rows)
    if painted:
        first = rows[0][0:3]
        if all(row == first * width for row in rows):
            print("xgrab: the region %s is all one colour (#%s): nothing is painted there" % (
                "%d,%d %dx%d" % region if region else "of the screen", first.hex()), file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
