"""Draws the bitmaps the skin's drawing tests load from their own resources:
SKINTESTSTRIP, three frames of 3 x 4 (red, green, blue), and SKINTESTROWS,
one column of two red rows over two yellow ones.

    draw_test_bitmaps.py OUT_DIR
"""
import sys

import pixel_art

RED, GREEN, BLUE, YELLOW = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0)


def main():
    out = sys.argv[1]
    strip = pixel_art.Canvas(9, 4, RED)
    strip.fill(3, 0, 6, 4, GREEN)
    strip.fill(6, 0, 9, 4, BLUE)
    pixel_art.write_file(out, "skin_test_strip.bmp", pixel_art.bmp24(strip.px))
    rows = pixel_art.Canvas(1, 4, RED)
    rows.fill(0, 2, 1, 4, YELLOW)
    pixel_art.write_file(out, "skin_test_rows.bmp", pixel_art.bmp24(rows.px))


if __name__ == "__main__":
    main()
