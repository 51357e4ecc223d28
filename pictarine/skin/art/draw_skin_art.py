#!/usr/bin/env python3
"""Draws the skin's pictures at build time: the bitmaps of the five looks'
style table, the nine bitmaps the controls load by name outside it, and the
program's icon; and writes skin_bitmaps.rc, which names each bitmap as the
controls load it.

    draw_skin_art.py OUTDIR
"""
import os
import sys

from pixel_art import bmp1, bmp24, icon_file, write_file
import skin_controls_art as controls
import skin_frame_art as frame
from skin_looks import LOOKS, MACOS, PROTEIN, WINXP
from skin_paint import BLACK, MAGENTA

# The table's bitmap elements: the name after the look's prefix, what draws
# it, and its size in each look (MacOS, WinXP, DeepBlue, Protein, BlueGlass).
TABLE = [
    ('BUTTON', controls.button, [(252, 23), (54, 21), (222, 21), (222, 21), (231, 27)]),
    ('CHECKBOX', controls.check_box, [(60, 17), (52, 13), (52, 13), (52, 13), (52, 13)]),
    ('RADIOBUTTON', controls.radio_button, [(64, 17), (52, 13), (52, 13), (52, 13), (52, 13)]),
    ('TITLEBTN', frame.title_button, [(306, 17), (378, 21), (342, 19), (342, 19), (342, 19)]),
    ('TITLE_LEFT', frame.title_left, [(48, 23), (35, 29), (97, 32), (441, 23), (162, 33)]),
    ('TITLE_CLIENT', frame.title_client, [(49, 23), (37, 29), (98, 32), (1, 23), (179, 33)]),
    ('TITLE_RIGHT', frame.title_right, [(48, 23), (35, 29), (97, 32), (1, 23), (101, 33)]),
    ('PROGRESSBAR', controls.progress_bar, [(13, 10), (6, 10), (1, 10), (1, 10), (1, 10)]),
    ('TRACKBAR_BAR', controls.track_bar_bar, [(45, 5), (45, 8), (45, 4), (45, 4), (45, 4)]),
    ('TRACKBAR_SLIDER', controls.track_bar_slider, [(11, 20), (11, 21), (11, 20), (11, 20), (11, 20)]),
    ('TRACKBAR_SLIDER_V', controls.track_bar_slider_v, [(19, 11), (22, 11), (18, 11), (18, 11), (18, 11)]),
    ('SCROLLBAR_BUTTON', controls.scroll_bar_button, [(96, 22), (96, 17), (96, 16), (96, 16), (102, 16)]),
    ('SCROLLBAR_TRACK', controls.scroll_bar_track, [(33, 16), (21, 16), (21, 16), (21, 16), (21, 16)]),
    ('CHECKLIST', controls.check_list, [(40, 11), (44, 11), (44, 11), (44, 11), (44, 11)]),
    ('SCROLLBUTTON', controls.scroll_button, [(72, 18), (72, 18), None, None, None]),
    ('TAB', controls.tab, [(36, 27), (18, 18), (12, 17), (18, 17), (18, 17)]),
    ('TAB_LINE', controls.tab_line, [(17, 7), (8, 1), (5, 5), (10, 5), (10, 5)]),
    ('SIDECHENNEL_HANDLE', controls.side_channel_handle, [(7, 84), (8, 86), (8, 83), (8, 83), (8, 86)]),
    ('SIDECHENNEL_BAR', controls.side_channel_bar, [(1, 21), (1, 21), (1, 20), (1, 21), (1, 21)]),
]


def bitmaps():
    """Every bitmap resource as (name, canvas, bits per pixel)."""
    # The title bar's buttons show its rows around them; it is as high as
    # its sections.
    sections = next(sizes for suffix, _, sizes in TABLE if suffix == 'TITLE_LEFT')
    for look, (_, height) in zip(LOOKS, sections):
        look.title_height = height
    out = []
    for suffix, draw, sizes in TABLE:
        for look, size in zip(LOOKS, sizes):
            if size:
                out.append((look.prefix + suffix, draw(look, *size), 24))
    # DeepBlue, Protein and BlueGlass share one set of tab scroll buttons.
    out.append(('MORE_SCROLLBUTTON', controls.scroll_button(None, 72, 17), 24))
    out += [
        ('MACOS_MENU_BAR', frame.macos_menu_bar(1, 22), 24),
        ('MACOS_MENU_SELECT', frame.macos_menu_select(1, 21), 24),
        ('MACOS_FORM_BACKGROUND', frame.macos_form_background(8, 8), 24),
        ('PROTEIN_FORM_BACKGROUND', frame.protein_form_background(PROTEIN, 8, 8), 24),
        ('MACOS_COMBOBOX_BUTTON', frame.combo_box_button(MACOS, 16, 17), 24),
        ('WINXP_COMBOBOX_BUTTON', frame.combo_box_button(WINXP, 16, 18), 24),
        ('MENU_CHECKED', frame.menu_checked(16, 16), 24),
        ('SIDECHANNEL_BTN', frame.side_channel_pin(7, 9), 1),
        ('STATUSBAR_HANDLE', frame.status_bar_grip(11, 11), 24),
    ]
    return out


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    lines = ['// Drawn by draw_skin_art.py: the skin\'s bitmaps, each a BMP file the',
             '// controls load by name.']
    for name, canvas, bits in bitmaps():
        data = bmp1(canvas.px, (BLACK, MAGENTA)) if bits == 1 else bmp24(canvas.px)
        write_file(out, name.lower() + '.bmp', data)
        lines.append('%s RCDATA "%s.bmp"' % (name, name.lower()))
    write_file(out, 'skin_bitmaps.rc', ('\n'.join(lines) + '\n').encode('ascii'))
    write_file(out, 'pictarine.ico', icon_file([frame.program_icon(16), frame.program_icon(32)]))


main()
