"""The pictures of the skinned window frame: the title bar's three sections
and its 18 buttons, the MacOS menu strips, the form patterns, the combo box
buttons, the menu check mark, the side channel's pin, the status bar's grip
and the program's icon.
"""
from pixel_art import FONT, Canvas
from skin_looks import MACOS, WINXP
from skin_paint import (BLACK, MAGENTA, WHITE, check_mark, cross, darker, disc, lighter, line, mix, ramp, rounded,
                        shape, strip)


# ---- title bar ------------------------------------------------------------------

def title_rows(look, height):
    """The colour of each row of the title bar; the client section is these
    rows and nothing else, so it stretches to any width."""
    if look is MACOS:
        # pinstripes between a light top edge and a grey bottom edge
        return [WHITE] + [lighter(look.form, 0.6) if y % 2 else darker(look.form, 0.1)
                          for y in range(1, height - 1)] + [look.border]
    if look is WINXP:
        return ramp([(0, lighter(look.border, 0.45)), (0.12, lighter(look.border, 0.25)), (0.3, lighter(look.border, 0.1)),
                     (0.85, look.border), (1, darker(look.border, 0.3))], height)
    if look.name == 'DeepBlue':
        dark = ramp([(0, darker(look.selected, 0.05)), (1, darker(look.selected, 0.6))], 24)
        shelf = ramp([(0, lighter(look.selected, 0.55)), (1, look.form)], height - 24)
        return dark + shelf
    if look.name == 'Protein':
        return [lighter(look.selected, 0.5)] + ramp([(0, lighter(look.selected, 0.2)), (0.55, look.selected),
                                                       (1, darker(look.selected, 0.35))], height - 2) + \
            [darker(look.selected, 0.6)]
    # glass: a bright sheen over the top rows, deep colour under the caption
    gloss = ramp([(0, lighter(look.selected, 0.75)), (1, lighter(look.selected, 0.3))], 6)
    deep = ramp([(0, darker(look.selected, 0.12)), (0.6, darker(look.selected, 0.3)),
                 (1, darker(look.selected, 0.5))], height - 6)
    return gloss + deep


def flat(width, rows):
    c = Canvas(width, len(rows), BLACK)
    c.px = [[colour] * width for colour in rows]
    return c


def title_client(look, width, height):
    return flat(width, title_rows(look, height))


def title_left(look, width, height):
    """The left end of the title bar; its last column is the client's."""
    rows = title_rows(look, height)
    c = flat(width, rows)
    if look is MACOS:
        for y in range(height):
            c.put(0, y, WHITE)
    elif look is WINXP:
        for y in range(height):
            c.put(0, y, lighter(rows[y], 0.3))
    elif look.name == 'DeepBlue':
        # a fan of light stripes right of the system-menu button, fading out
        for x in range(24, width - 1):
            for y in range(24):
                if (x + y) % 9 < 2:
                    c.put(x, y, mix(rows[y], WHITE, 0.12 * (1 - (x - 24) / (width - 24))))
    elif look.name == 'Protein':
        # a chain of beads winding along the bar, fading into the client
        for i in range(11):
            cx = 140 + i * 28
            cy = height / 2 + 4 * (1 if i % 2 else -1)
            fade = 1 - i / 11
            for y in range(height):
                for x in range(int(cx - 8), int(cx + 8)):
                    d = (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2
                    if d <= 36:
                        c.put(x, y, mix(rows[y], WHITE, 0.28 * fade * (1.3 - d / 36)))
            if i < 10:
                line(c, int(cx + 6), int(cy), int(cx + 22), int(height - cy), mix(rows[height // 2], WHITE, 0.2 * fade))
    else:
        # a soft glow behind the system-menu button and the caption
        for y in range(height):
            for x in range(width - 1):
                d = ((x - 20) / 150) ** 2 + ((y - height / 2) / (height * 0.7)) ** 2
                if d < 1:
                    c.put(x, y, mix(rows[y], WHITE, 0.25 * (1 - d)))
    return c


def title_right(look, width, height):
    """The right end of the title bar; its first column is the client's."""
    rows = title_rows(look, height)
    c = flat(width, rows)
    if look is MACOS:
        for y in range(height):
            c.put(width - 1, y, darker(look.form, 0.3))
    elif look is WINXP:
        for y in range(height):
            c.put(width - 1, y, darker(rows[y], 0.3))
    elif look.name == 'DeepBlue':
        for x in range(1, 30):
            for y in range(24):
                if (x - y) % 9 < 2:
                    c.put(x, y, mix(rows[y], WHITE, 0.12 * x / 30))
    elif look.name == 'BlueGlass':
        # a darker tray behind the buttons
        inside = rounded(70, height - 4, 8)
        for y in range(height - 4):
            for x in range(70):
                if inside[y][x]:
                    c.put(width - 72 + x, 2 + y, darker(rows[2 + y], 0.18))
    return c


BUTTON_KINDS = ('control', 'help', 'maximise', 'restore', 'minimise', 'close')


def title_glyph(c, kind, x0, y0, s, colour):
    """The symbol of a title-bar button in an s x s box at (x0, y0)."""
    if kind == 'control':
        for i in range(3):
            c.fill(x0 + 1, y0 + 1 + i * (s // 3), x0 + s - 1, y0 + 2 + i * (s // 3), colour)
    elif kind == 'help':
        glyph = FONT['?']
        scale = max(1, s // 5)
        ox = x0 + (s - 3 * scale) // 2
        for r, bits in enumerate(glyph):
            for b in range(3):
                if bits & (4 >> b):
                    c.fill(ox + b * scale, y0 + r * scale, ox + (b + 1) * scale, y0 + (r + 1) * scale, colour)
    elif kind == 'maximise':
        c.frame(x0, y0, x0 + s, y0 + s, colour)
        c.fill(x0, y0, x0 + s, y0 + 2, colour)
    elif kind == 'restore':
        k = s - 3
        # the window in front hides the lines of the one behind it
        hidden = [(x, y, c.px[y][x]) for y in range(y0 + 3, y0 + s) for x in range(x0, x0 + k)]
        c.frame(x0 + 3, y0, x0 + s, y0 + k, colour)
        c.fill(x0 + 3, y0, x0 + s, y0 + 2, colour)
        for x, y, was in hidden:
            c.px[y][x] = was
        c.frame(x0, y0 + 3, x0 + k, y0 + s, colour)
        c.fill(x0, y0 + 3, x0 + k, y0 + 5, colour)
    elif kind == 'minimise':
        c.fill(x0 + 1, y0 + s - 2, x0 + s - 1, y0 + s, colour)
    else:
        cross(c, x0, y0, x0 + s - 1, y0 + s - 1, colour, thick=2)


def title_button(look, width, height):
    """18 frames: system menu, help, maximise, restore, minimise and close,
    each normal, under the mouse and pressed. The looks whose title buttons
    are transparent draw them round on the transparent colour; the others
    draw the title bar's own rows around them."""
    fw = width // 18
    rows = title_rows(look, look.title_height)
    top = look.title_button_top
    behind = [rows[min(len(rows) - 1, top + y)] for y in range(height)]
    frames = []
    for kind in BUTTON_KINDS:
        for state in range(3):
            frames.append(title_button_frame(look, kind, state, fw, height, behind))
    return strip(frames)


def title_button_frame(look, kind, state, fw, fh, behind):
    # Round buttons stand on the transparent colour where the title bar
    # draws its buttons masked, else on the title bar's own rows.
    around = MAGENTA if look.title_button_transparent else (lambda x, y: behind[y])
    glyph = WHITE
    if look is MACOS:
        face = [lighter(look.form, 0.5), WHITE, darker(look.form, 0.3)][state]
        box = 13
        c = Canvas(fw, fh, BLACK)
        c.px = [[behind[y]] * fw for y in range(fh)]
        x0, y0 = (fw - box) // 2, (fh - box) // 2
        c.fill(x0, y0, x0 + box, y0 + box, face)
        c.frame(x0, y0, x0 + box, y0 + box, darker(look.border, 0.6))
        if state != 2:
            line(c, x0 + 1, y0 + 1, x0 + box - 2, y0 + 1, WHITE)
            line(c, x0 + 1, y0 + 1, x0 + 1, y0 + box - 2, WHITE)
        glyph = BLACK if state != 2 else WHITE
        s = 7
    elif look is WINXP:
        base = lighter(look.border, [0.25, 0.45, 0.0][state])
        if kind == 'close':
            base = mix(base, look.control_font, 0.5)
        grad = ramp([(0, lighter(base, 0.5)), (0.4, base), (1, darker(base, 0.2))], fh)
        c = shape(fw, fh, rounded(fw, fh, 3), lambda x, y: grad[y], WHITE, around)
        s = 9
    elif look.name == 'DeepBlue':
        base = [look.selected, lighter(look.selected, 0.3), darker(look.selected, 0.4)][state]
        grad = ramp([(0, lighter(base, 0.35)), (1, darker(base, 0.25))], fh)
        c = shape(fw, fh, rounded(fw, fh, 0), lambda x, y: grad[y], darker(look.selected, 0.7), around)
        s = 7
    elif look.name == 'Protein':
        base = [lighter(look.selected, 0.15), lighter(look.selected, 0.4), darker(look.selected, 0.3)][state]
        if kind == 'close':
            base = mix(base, BLACK, 0.15)
        inside = disc(fw, fh, fw / 2, fh / 2, fw / 2)

        def bead(x, y, base=base):
            d = ((x + 0.5 - fw * 0.4) ** 2 + (y + 0.5 - fh * 0.3) ** 2) / (fw * fw / 4)
            return mix(WHITE, base, min(1.0, 0.35 + d * 1.2))
        c = shape(fw, fh, inside, bead, darker(look.selected, 0.55), around)
        s = 7
    else:
        base = [look.selected, lighter(look.selected, 0.3), darker(look.selected, 0.3)][state]
        rows = [lighter(base, 0.6 if y < fh // 2 else 0.0) if 0 < y < fh // 2 else base for y in range(fh)]
        c = shape(fw, fh, rounded(fw, fh, 5), lambda x, y: rows[y], darker(look.selected, 0.55), around)
        s = 7
    shift = 1 if state == 2 else 0
    title_glyph(c, kind, (fw - s) // 2 + shift, (fh - s) // 2 + shift, s, glyph)
    return c


# ---- menus and forms -------------------------------------------------------------

def macos_menu_bar(width, height):
    """MacOS's menu strip: items keep its top 20 rows, separators its top 12;
    the menu bar shows all 22, the last two being its lower edge."""
    rows = [WHITE] + ramp([(0, lighter(MACOS.form, 0.6)), (1, MACOS.form)], 19) + \
        [darker(MACOS.form, 0.15), MACOS.border]
    return flat(width, rows[:height])


def macos_menu_select(width, height):
    """MacOS's selected menu item: the top 20 rows are the selection, the
    last row its lower edge under a menu-bar button."""
    rows = [lighter(MACOS.selected, 0.1)] + ramp([(0, darker(MACOS.selected, 0.05)),
                                                  (1, darker(MACOS.selected, 0.3))], 19) + \
        [darker(MACOS.selected, 0.45)]
    return flat(width, rows[:height])


def macos_form_background(width, height):
    """The 8x8 brush of MacOS panels: fine horizontal pinstripes."""
    return flat(width, [MACOS.form if y % 2 else lighter(MACOS.form, 0.3) for y in range(height)])


def protein_form_background(look, width, height):
    """The 8x8 brush of Protein panels: a faint diagonal weave."""
    c = Canvas(width, height, look.form)
    for y in range(height):
        for x in range(width):
            if (x + y) % 8 == 0:
                c.put(x, y, mix(look.form, look.selected, 0.1))
            elif (x - y) % 8 == 4:
                c.put(x, y, mix(look.form, look.selected, 0.05))
    return c


def combo_box_button(look, width, height):
    """MacOS's drop button is a plain raised face (the arrow is drawn over
    it); WinXP's carries its own arrow."""
    if look is MACOS:
        grad = ramp([(0, WHITE), (1, darker(look.form, 0.1))], height)
        c = flat(width, grad)
        for y in range(height):
            c.put(0, y, look.control_border)
            c.put(width - 1, y, darker(look.form, 0.25))
        line(c, 1, height - 1, width - 1, height - 1, darker(look.form, 0.25))
        line(c, 1, 0, width - 2, 0, WHITE)
        return c
    grad = ramp([(0, lighter(look.border, 0.88)), (1, lighter(look.border, 0.6))], height)
    c = shape(width, height, rounded(width, height, 2), lambda x, y: grad[y], lighter(look.border, 0.5), WHITE)
    colour = darker(look.border, 0.35)
    for i in range(4):
        line(c, width // 2 - 4 + i, height // 2 - 2 + i, width // 2 - 4 + i, height // 2 - 1 + i, colour)
        line(c, width // 2 + 3 - i, height // 2 - 2 + i, width // 2 + 3 - i, height // 2 - 1 + i, colour)
    return c


def menu_checked(width, height):
    """The menu's check mark on white, its transparent colour."""
    c = Canvas(width, height, WHITE)
    check_mark(c, 4, 5, 1, BLACK, thick=2)
    return c


def side_channel_pin(width, height):
    """The side channel's pin, upright: head, collar and needle; the
    background is the transparent colour. Two colours: one bit a pixel."""
    c = Canvas(width, height, MAGENTA)
    c.fill(2, 0, 5, 4, BLACK)
    c.fill(0, 4, 7, 5, BLACK)
    c.fill(3, 5, 4, 9, BLACK)
    return c


def status_bar_grip(width, height):
    """The size grip: three rows of raised dots in the bottom-right
    corner, on the transparent colour."""
    c = Canvas(width, height, MAGENTA)
    for row in range(3):
        for col in range(row + 1):
            x = width - 3 - 4 * col
            y = height - 3 - 4 * (row - col)
            c.put(x, y, (0x80, 0x80, 0x80))
            c.put(x + 1, y, (0x80, 0x80, 0x80))
            c.put(x, y + 1, (0x80, 0x80, 0x80))
            c.put(x + 1, y + 1, WHITE)
            c.put(x - 1, y - 1, WHITE)
    return c


# ---- the program's icon ------------------------------------------------------------

def program_icon(size):
    """Pictarine's icon: a mounted photograph of hills under a sun, drawn
    for its size (16 or 32), with its mask (True where it shows)."""
    s = size
    frame, paper = (0x30, 0x3A, 0x60), (0xF4, 0xF1, 0xE8)
    c = Canvas(s, s, BLACK)
    inside = rounded(s, s, s // 8)
    mask = [row[:] for row in inside]
    m = max(1, s // 10)
    sky = ramp([(0, (0x3C, 0x7C, 0xD8)), (1, (0xB4, 0xD8, 0xF4))], s)
    for y in range(s):
        for x in range(s):
            if not inside[y][x]:
                continue
            c.px[y][x] = paper
            if m <= x < s - m and m <= y < s - m:
                c.px[y][x] = sky[y]
    sun = disc(s, s, s * 0.68, s * 0.32, s * 0.12)
    for y in range(s):
        for x in range(m, s - m):
            if m <= y < s - m:
                if sun[y][x]:
                    c.px[y][x] = (0xFF, 0xC8, 0x30)
                hill1 = s * 0.62 + (s * 0.12) * ((x - s * 0.3) / (s * 0.4)) ** 2
                hill2 = s * 0.72 + (s * 0.1) * ((x - s * 0.75) / (s * 0.35)) ** 2
                if y + 0.5 >= hill2:
                    c.px[y][x] = (0x2E, 0x8A, 0x3C)
                elif y + 0.5 >= hill1:
                    c.px[y][x] = (0x5C, 0xB0, 0x48)
    rim = [[inside[y][x] and (x in (0, s - 1) or y in (0, s - 1) or not inside[y][x - 1] or not inside[y][x + 1]
                              or not inside[y - 1][x] or not inside[y + 1][x]) for x in range(s)] for y in range(s)]
    for y in range(s):
        for x in range(s):
            if rim[y][x]:
                c.px[y][x] = frame
    return c, mask
