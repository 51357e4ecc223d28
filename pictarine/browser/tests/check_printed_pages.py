#!/usr/bin/env python3
"""The printed pages of the print dialog's test, rasterised by ghostscript.

Usage: check_printed_pages.py FOLDER

FOLDER holds what print_window_test wrote: cases.txt (one line per page:
name, PostScript file, dpi=, sheet=WxH, landscape=0|1, image=X,Y,W,H on the
sheet, title=centre X,top Y,text height), the pages' PostScript and
source.ppm, the printed image. Each page is rasterised at the printer's
resolution and checked: the page size and orientation, the image's rectangle
(within 2 device pixels), its colours against the source, nothing white
inside it (the title is printed transparent), and the title's
ink centred across the printable area at its top. The rasters are kept as
NAME.png beside the pages.
"""
import os
import subprocess
import sys

from PIL import Image, ImageChops

EDGE_TOLERANCE = 2      # device pixels
COLOUR_TOLERANCE = 6    # per channel, against the source
MASK_TOLERANCE = 24     # per channel, to find the image's pixels
TITLE_CENTRE_TOLERANCE = 8


def parse_cases(path):
    cases = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            case = {"name": parts[0], "ps": parts[1]}
            for p in parts[2:]:
                key, value = p.split("=", 1)
                case[key] = value
            case["dpi"] = int(case["dpi"])
            case["sheet"] = tuple(int(v) for v in case["sheet"].split("x"))
            case["landscape"] = case["landscape"] == "1"
            case["image"] = tuple(int(v) for v in case["image"].split(","))
            case["title"] = tuple(int(v) for v in case["title"].split(","))
            cases.append(case)
    return cases


def near_colour(img, colour, tolerance):
    """A mask of the pixels within tolerance of colour on every channel."""
    diff = ImageChops.difference(img, Image.new("RGB", img.size, colour))
    r, g, b = diff.split()
    worst = ImageChops.lighter(ImageChops.lighter(r, g), b)
    return worst.point(lambda v: 255 if v <= tolerance else 0)


def check_case(folder, case, source, errors):
    name = case["name"]
    png = os.path.join(folder, name + ".png")
    ps = os.path.join(folder, case["ps"])
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m",
                    "-r%d" % case["dpi"], "-sOutputFile=" + png, ps], check=True)
    raster = Image.open(png).convert("RGB")

    def fail(text):
        errors.append("%s: %s" % (name, text))

    # Page size and orientation: the driver writes a landscape job as a
    # portrait sheet turned a quarter, and says so.
    with open(ps, "rb") as f:
        head = f.read(4096).decode("latin-1")
    wanted = "Landscape" if case["landscape"] else "Portrait"
    if "%%Orientation: " + wanted not in head:
        fail("the PostScript does not say %%%%Orientation: %s" % wanted)
    sheet_w, sheet_h = case["sheet"]
    portrait_size = (sheet_h, sheet_w) if case["landscape"] else (sheet_w, sheet_h)
    if raster.size != portrait_size:
        fail("raster %dx%d, sheet %dx%d" % (raster.size + portrait_size))
        return
    # The sheet as the program saw it: a landscape point (x, y) lies at
    # (y, height - x) of the portrait raster.
    page = raster.transpose(Image.ROTATE_270) if case["landscape"] else raster
    if page.size != (sheet_w, sheet_h):
        fail("sheet %dx%d after turning, expected %dx%d" % (page.size + (sheet_w, sheet_h)))
        return

    # The image's rectangle: every pixel of one of the source's colours.
    sw, sh = source.size
    colours = [source.getpixel((sw // 4, sh // 4)), source.getpixel((3 * sw // 4, sh // 4)),
               source.getpixel((sw // 4, 3 * sh // 4)), source.getpixel((3 * sw // 4, 3 * sh // 4))]
    mask = None
    for c in colours:
        m = near_colour(page, c, MASK_TOLERANCE)
        mask = m if mask is None else ImageChops.lighter(mask, m)
    box = mask.getbbox()
    x, y, w, h = case["image"]
    expected = (x, y, x + w, y + h)
    if box is None:
        fail("no pixel of the image's colours")
        return
    if any(abs(a - b) > EDGE_TOLERANCE for a, b in zip(box, expected)):
        fail("image at %s, expected %s" % (box, expected))

    # Nothing white inside it: a title printed over the image leaves the
    # image showing between its letters.
    inner = page.crop((x + EDGE_TOLERANCE, y + EDGE_TOLERANCE, x + w - EDGE_TOLERANCE, y + h - EDGE_TOLERANCE))
    white = near_colour(inner, (255, 255, 255), MASK_TOLERANCE).getbbox()
    if white is not None:
        fail("white inside the image at %s" % (tuple(v + (x, y)[i % 2] + EDGE_TOLERANCE for i, v in enumerate(white)),))

    # Its colours: each quadrant's centre against the source's.
    for qy in range(2):
        for qx in range(2):
            sx, sy = (2 * qx + 1) * sw // 4, (2 * qy + 1) * sh // 4
            px = x + (2 * qx + 1) * w // 4
            py = y + (2 * qy + 1) * h // 4
            got = page.getpixel((px, py))
            want = source.getpixel((sx, sy))
            if any(abs(a - b) > COLOUR_TOLERANCE for a, b in zip(got, want)):
                fail("colour at (%d, %d) is %s, the source's %s" % (px, py, got, want))

    # The title: dark ink above the image, centred across the printable
    # area, starting 20 device pixels below its top.
    centre_x, top_y, text_h = case["title"]
    band_bottom = min(y - EDGE_TOLERANCE - 1, top_y + 4 * text_h) if y > top_y else top_y + 4 * text_h
    # Ink is the text's black; the image's darkest colour is far lighter.
    band = page.crop((0, 0, sheet_w, band_bottom)).convert("L").point(lambda v: 255 if v < 48 else 0)
    ink = band.getbbox()
    if ink is None:
        fail("no title ink above the image")
        return
    ink_centre = (ink[0] + ink[2]) / 2
    if abs(ink_centre - centre_x) > TITLE_CENTRE_TOLERANCE:
        fail("title ink centred at x=%.1f, expected %d" % (ink_centre, centre_x))
    if ink[1] < top_y - EDGE_TOLERANCE or ink[3] > top_y + text_h + EDGE_TOLERANCE:
        fail("title ink at y=%d..%d, expected within %d..%d" % (ink[1], ink[3], top_y, top_y + text_h))
    print("%s: sheet %dx%d%s, image %s, title ink %s" % (
        name, sheet_w, sheet_h, " landscape" if case["landscape"] else "", box, ink))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    cases = parse_cases(os.path.join(folder, "cases.txt"))
    names = sorted(c["name"] for c in cases)
    if names != ["landscape", "landscapefit", "portrait", "rightbottom"]:
        print("cases.txt names %s" % names)
        return 1
    source = Image.open(os.path.join(folder, "source.ppm")).convert("RGB")
    errors = []
    for case in cases:
        check_case(folder, case, source, errors)
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
