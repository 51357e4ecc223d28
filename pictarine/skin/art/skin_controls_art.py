"""The pictures of the skinned controls, one function a table element:
push buttons, check and radio faces, track and scroll bars, tabs, the side
channel, progress and check-list cells. Each takes a look and the size the
table gives and returns a canvas; strips are built frame by frame.

Two rules of the drawing code shape every picture:
- 0xFF00FF is transparent only where the code masks it, so it is drawn only
  there (button corners of the looks whose buttons are transparent, radio
  faces, horizontal sliders, the ends of bars and tabs);
- what the code stretches (the middle rows and columns of a nine-part
  button, the middle frame of a three-part bar or tab) is flat, so a control
  of any size shows no seam.
"""
from pixel_art import Canvas
from skin_looks import MACOS, WINXP
from skin_paint import (BLACK, MAGENTA, WHITE, arrow, check_mark, cross, darker, disc, lighter, mirror, mix, ramp,
                        rounded, shape, strip)

NORMAL, HOVER, PRESSED = range(3)


def bands(h, top, body, bottom, flat_from, flat_to):
    """Row colours of a face h high: top to body over the rows before
    flat_from, body from flat_from to flat_to, then body to bottom."""
    rows = []
    for y in range(h):
        if y < flat_from:
            rows.append(mix(top, body, y / max(1, flat_from - 1) if flat_from > 1 else 1.0))
        elif y <= flat_to:
            rows.append(body)
        else:
            rows.append(mix(body, bottom, (y - flat_to) / max(1, h - 1 - flat_to)))
    return rows


# ---- push buttons ----------------------------------------------------------

def button_colours(look, state):
    """(top, body, bottom, outline) of a button face in a state."""
    if look is MACOS:
        top, body, bottom, outline = WHITE, lighter(look.form, 0.35), darker(look.form, 0.12), darker(look.border, 0.55)
    elif look is WINXP:
        top, body, bottom, outline = WHITE, lighter(look.form, 0.55), darker(look.form, 0.08), darker(look.border, 0.45)
    elif look.name == 'DeepBlue':
        top, body, bottom, outline = lighter(look.form, 0.7), lighter(look.form, 0.2), darker(look.form, 0.12), BLACK
    elif look.name == 'Protein':
        top, body, bottom, outline = WHITE, lighter(look.selected, 0.88), lighter(look.selected, 0.72), \
            darker(look.selected, 0.35)
    else:
        top, body, bottom, outline = lighter(look.selected, 0.85), lighter(look.selected, 0.45), \
            lighter(look.selected, 0.7), darker(look.selected, 0.45)
    if state == HOVER:
        top, body, bottom = (mix(c, look.selected if look is not WINXP else look.selected_border, 0.18)
                             for c in (top, body, bottom))
        if look is WINXP:
            outline = look.selected_border
    elif state == PRESSED:
        top, body, bottom = darker(bottom, 0.12), darker(body, 0.12), darker(top, 0.05)
    return top, body, bottom, outline


def button(look, width, height):
    """Three frames, normal, mouse over and pressed, cut in nine by the
    drawing code: the rows around the middle and the columns around the
    centre are flat."""
    fw = width // 3
    radius = {'MacOS': 4, 'WinXP': 3, 'DeepBlue': 0, 'Protein': 3, 'BlueGlass': 6}[look.name]
    outside = MAGENTA if look.button_transparent else look.form
    m = height // 2
    frames = []
    for state in (NORMAL, HOVER, PRESSED):
        top, body, bottom, outline = button_colours(look, state)
        rows = bands(height, top, body, bottom, m - 2, m + 2)
        if look.name == 'BlueGlass':
            # a glass highlight over the upper third, sharp-edged like glass
            for y in range(1, m - 3):
                rows[y] = lighter(rows[y], 0.45)

        def face(x, y, rows=rows, state=state):
            if state == PRESSED and y == 1:
                return darker(rows[y], 0.15)
            if state != PRESSED and y == 1 and look.name != 'BlueGlass':
                return WHITE
            return rows[y]
        frames.append(shape(fw, height, rounded(fw, height, radius), face, outline, outside))
    return strip(frames)


# ---- check boxes, radio buttons and check-list cells ------------------------

def mark_colour(look, enabled):
    if not enabled:
        return darker(look.form, 0.3)
    return {'MacOS': BLACK, 'WinXP': look.control_font, 'DeepBlue': look.selected,
            'Protein': look.selected, 'BlueGlass': darker(look.selected, 0.35)}[look.name]


def box_face(look, enabled):
    if not enabled:
        return lambda x, y: look.form
    if look is MACOS:
        return lambda x, y: mix(WHITE, lighter(look.form, 0.2), y / 12)
    if look.name == 'BlueGlass':
        return lambda x, y: lighter(look.selected, 0.9 if y < 6 else 0.75)
    return lambda x, y: mix(WHITE, lighter(look.form, 0.3), y / 14)


def box_outline(look, enabled):
    if not enabled:
        return darker(look.form, 0.2)
    return {'MacOS': BLACK, 'WinXP': darker(look.border, 0.4), 'DeepBlue': BLACK,
            'Protein': darker(look.selected, 0.2), 'BlueGlass': darker(look.selected, 0.45)}[look.name]


def check_frames(look, fw, fh, box):
    """Four opaque frames: checked, unchecked, checked and disabled,
    unchecked and disabled; the box of side box centred in each."""
    frames = []
    for checked, enabled in ((True, True), (False, True), (True, False), (False, False)):
        c = Canvas(fw, fh, look.control)
        x0, y0 = (fw - box) // 2, (fh - box) // 2
        radius = 2 if look.name in ('Protein', 'BlueGlass') else 0
        face = shape(box, box, rounded(box, box, radius), box_face(look, enabled), box_outline(look, enabled),
                     look.control)
        for y in range(box):
            for x in range(box):
                c.px[y0 + y][x0 + x] = face.px[y][x]
        if checked:
            colour = mark_colour(look, enabled)
            if look is MACOS:
                cross(c, x0 + 2, y0 + 2, x0 + box - 3, y0 + box - 3, colour, thick=1)
                cross(c, x0 + 3, y0 + 2, x0 + box - 2, y0 + box - 3, colour, thick=1)
            else:
                check_mark(c, x0 + (box - 8) // 2 + 1, y0 + (box - 7) // 2, 1, colour, thick=3)
        frames.append(c)
    return strip(frames)


def check_box(look, width, height):
    fw = width // 4
    return check_frames(look, fw, height, 12 if look is MACOS else fw)


def check_list(look, width, height):
    fw = width // 4
    return check_frames(look, fw, height, min(fw, height) - (1 if look is MACOS else 0))


def radio_button(look, width, height):
    """Four frames like the check box; round, the corners transparent."""
    fw = width // 4
    size = 12 if look is MACOS else fw
    frames = []
    for checked, enabled in ((True, True), (False, True), (True, False), (False, False)):
        cx, cy = fw / 2, height / 2
        inside = disc(fw, height, cx, cy, size / 2)
        face = box_face(look, enabled)
        c = shape(fw, height, inside, lambda x, y: face(x, y - int(cy - size / 2)), box_outline(look, enabled),
                  MAGENTA)
        if checked:
            dot = disc(fw, height, cx, cy, size / 5 + 0.6)
            colour = mark_colour(look, enabled)
            for y in range(height):
                for x in range(fw):
                    if dot[y][x]:
                        c.px[y][x] = colour
        frames.append(c)
    return strip(frames)


# ---- track bars -------------------------------------------------------------

def groove_rows(look, height):
    if look is MACOS:
        return [darker(look.border, 0.3)] + [lighter(look.border, 0.3)] * (height - 3) + [WHITE, look.form][:2]
    if look is WINXP:
        return ([darker(look.form, 0.35)] + [lighter(look.form, 0.6)] * (height - 3) + [WHITE, lighter(look.form, 0.3)])
    if look.name == 'DeepBlue':
        return [BLACK, look.selected, lighter(look.selected, 0.4), WHITE][:height]
    if look.name == 'Protein':
        return [darker(look.selected, 0.3), lighter(look.selected, 0.3), lighter(look.selected, 0.6), WHITE]
    return [darker(look.selected, 0.4), lighter(look.selected, 0.55), lighter(look.selected, 0.25),
            lighter(look.selected, 0.8)]


def track_bar_bar(look, width, height):
    """Left end, middle and right end of the groove; the ends round off
    into the transparent colour, the middle is the same in every column."""
    fw = width // 3
    rows = groove_rows(look, height)[:height]
    while len(rows) < height:
        rows.append(rows[-1])
    middle = Canvas(fw, height, BLACK)
    middle.px = [[rows[y]] * fw for y in range(height)]
    left = shape(fw, height, rounded(fw, height, min(2, height // 2), 'tl bl'), lambda x, y: rows[y], None, MAGENTA)
    return strip([left, middle, mirror(left)])


def slider_colours(look):
    if look is MACOS:
        return lighter(look.selected, 0.55), lighter(look.selected, 0.2), darker(look.selected, 0.5)
    if look is WINXP:
        return WHITE, lighter(look.form, 0.2), darker(look.border, 0.3)
    if look.name == 'DeepBlue':
        return lighter(look.selected, 0.5), look.selected, BLACK
    if look.name == 'Protein':
        return lighter(look.selected, 0.7), lighter(look.selected, 0.3), darker(look.selected, 0.4)
    return lighter(look.selected, 0.9), lighter(look.selected, 0.35), darker(look.selected, 0.5)


def pointer(w, h, point):
    """A slider's outline: a box whose lower end comes to a point, point
    rows high; rows of booleans."""
    inside = rounded(w, h, 2, 'tl tr')
    body = h - point
    for y in range(body, h):
        half = (w / 2) * (h - y) / (point + 0.5)
        for x in range(w):
            if abs(x + 0.5 - w / 2) > half:
                inside[y][x] = False
    return inside


def track_bar_slider(look, width, height):
    """The horizontal slider, pointing at the ticks below it; transparent
    around its outline."""
    top, bottom, outline = slider_colours(look)
    grad = ramp([(0, top), (1, bottom)], height)
    return shape(width, height, pointer(width, height, width // 2 + 1), lambda x, y: grad[y], outline, MAGENTA)


def track_bar_slider_v(look, width, height):
    """The vertical slider, pointing right; drawn opaque, so its corners
    take the colour of the form it stands on."""
    top, bottom, outline = slider_colours(look)
    grad = ramp([(0, top), (1, bottom)], width)
    inside = pointer(height, width, height // 2 + 1)    # built upright, turned below
    upright = shape(height, width, inside, lambda x, y: grad[y], outline, look.form)
    return turn_pointer_right(upright)


def turn_pointer_right(c):
    """An upright pointer turned so that its point faces right."""
    out = Canvas(c.height, c.width, BLACK)
    for y in range(c.height):
        for x in range(c.width):
            out.px[x][y] = c.px[y][x]
    return out


# ---- scroll bars ------------------------------------------------------------

def scroll_face(look, state):
    if look is MACOS:
        base = lighter(look.form, 0.3)
    elif look is WINXP:
        base = lighter(look.border, 0.78)
    else:
        base = lighter(look.selected, {'DeepBlue': 0.75, 'Protein': 0.82, 'BlueGlass': 0.7}[look.name])
    if state == HOVER:
        base = lighter(base, 0.4)
    elif state == PRESSED:
        base = darker(base, 0.18)
    return lighter(base, 0.5), base, darker(base, 0.12)


def scroll_bar_button(look, width, height):
    """Six frames: the start button (arrow up) normal, mouse over, pressed,
    then the end button (arrow down). The image button keys them by their
    top-left pixel, which is transparent and only at the corners."""
    fw = width // 6
    radius = 2 if look.name == 'DeepBlue' else 3
    outline = {'MacOS': darker(look.border, 0.5), 'WinXP': lighter(look.border, 0.35)}.get(
        look.name, darker(look.selected, 0.4))
    arrow_colour = BLACK if look is MACOS else darker(look.selected if look is not WINXP else look.border, 0.4)
    frames = []
    for direction in ('up', 'down'):
        for state in (NORMAL, HOVER, PRESSED):
            top, body, bottom = scroll_face(look, state)
            grad = ramp([(0, top), (0.5, body), (1, bottom)], fw)
            c = shape(fw, height, rounded(fw, height, radius), lambda x, y: grad[x], outline, MAGENTA)
            shift = 1 if state == PRESSED else 0
            arrow(c, fw // 2 + shift, height // 2 + shift, 4, direction, arrow_colour)
            frames.append(c)
    return strip(frames)


def scroll_bar_track(look, width, height):
    """The thumb of a horizontal bar: start cap, middle, end cap. It is
    drawn opaque on the bar's colour, which fills the rounded corners."""
    fw = width // 3
    top, body, bottom = scroll_face(look, NORMAL)
    if look is MACOS:
        top, body, bottom = lighter(look.selected, 0.75), lighter(look.selected, 0.45), lighter(look.selected, 0.3)
    outline = darker(body, 0.45)
    rows = [look.scroll] + bands(height - 2, top, body, bottom, 3, height - 7) + [look.scroll]
    cap = shape(fw, height, rounded(fw, height, 4 if fw > 8 else 3, 'tl bl'), lambda x, y: rows[y], None, look.scroll)
    for y in range(1, height - 1):
        for x in range(fw):
            if cap.px[y][x] != look.scroll and (y in (1, height - 2) or cap.px[y][x - 1] == look.scroll or x == 0):
                cap.px[y][x] = outline
    middle = Canvas(fw, height, BLACK)
    middle.px = [[outline if y in (1, height - 2) else rows[y]] * fw for y in range(height)]
    return strip([cap, middle, mirror(cap)])


# ---- tabs ---------------------------------------------------------------------

def tab(look, width, height):
    """Two frames, the active tab and the others, each cut in three by the
    drawing code; transparent top corners (the top-left pixel names the
    transparent colour), flat middle third."""
    fw = width // 2
    third = fw // 3
    accent = look.selected_border if look is WINXP else look.selected
    frames = []
    for active in (True, False):
        face_top = look.control if active else darker(look.control, 0.06)
        face_bottom = look.control if active else darker(look.control, 0.16)
        grad = ramp([(0, lighter(face_top, 0.5)), (0.3, face_top), (1, face_bottom)], height)

        def face(x, y, grad=grad, active=active):
            if active and y in (1, 2) and look.name != 'MacOS':
                return accent if y == 1 else lighter(accent, 0.5)
            return grad[y]
        inside = rounded(fw, height + 4, min(third, 3), 'tl tr')[:height]
        c = shape(fw, height, inside, face, look.control_border, MAGENTA)
        if active:  # open at the bottom: the tab runs into the page below it
            for x in range(1, fw - 1):
                c.px[height - 1][x] = look.control
        frames.append(c)
    return strip(frames)


def tab_line(look, width, height):
    """The line under the tabs, running into the page's colour."""
    rows = {
        'MacOS': [look.control_border, WHITE, lighter(look.form, 0.4), lighter(look.form, 0.2), look.form,
                  darker(look.form, 0.05), look.control],
        'WinXP': [darker(look.form, 0.35)],
        'DeepBlue': [BLACK, look.selected, lighter(look.selected, 0.35), lighter(look.selected, 0.75), look.control],
        'Protein': [BLACK, lighter(look.selected, 0.2), lighter(look.selected, 0.6), lighter(look.selected, 0.85),
                    look.control],
        'BlueGlass': [BLACK, lighter(look.selected, 0.7), look.selected, lighter(look.selected, 0.5), look.control],
    }[look.name]
    c = Canvas(width, height, BLACK)
    c.px = [[rows[y]] * width for y in range(height)]
    return c


def scroll_button(look, width, height):
    """The tab strip's scroll buttons: right, right under the mouse, left,
    left under the mouse. Without a look (None) the neutral set that three
    looks share."""
    fw = width // 4
    if look is None:
        outline, face, hot, glyph, bg = BLACK, (0xEE, 0xEE, 0xEE), (0xC8, 0xCC, 0xEE), BLACK, (0xE8, 0xE8, 0xE8)
    elif look is MACOS:
        outline, face, hot, glyph, bg = darker(look.border, 0.5), lighter(look.form, 0.5), lighter(look.selected, 0.6), \
            BLACK, look.form
    else:
        outline, face, hot, glyph, bg = darker(look.border, 0.2), lighter(look.border, 0.85), \
            lighter(look.selected_border, 0.55), darker(look.border, 0.3), look.control
    frames = []
    for direction in ('right', 'left'):
        for under_mouse in (False, True):
            fill = hot if under_mouse else face
            grad = ramp([(0, lighter(fill, 0.6)), (1, darker(fill, 0.08))], height)
            c = shape(fw, height, rounded(fw, height, 2), lambda x, y: grad[y], outline, bg)
            arrow(c, fw // 2, height // 2, 5, direction, glyph)
            frames.append(c)
    return strip(frames)


# ---- side channel -----------------------------------------------------------------

def side_channel_handle(look, width, height):
    """The grip of the collapsed side channel: a rounded bar with an arrow
    that says it slides out, on the colour of the strip it lies on."""
    face_l, face_r = lighter(look.selected, 0.55), look.selected
    if look is WINXP:
        face_l, face_r = lighter(look.border, 0.6), lighter(look.border, 0.2)
    grad = ramp([(0, face_l), (1, face_r)], width)
    c = shape(width, height, rounded(width, height, 3), lambda x, y: grad[x], darker(face_r, 0.35), look.form)
    arrow(c, width // 2, height // 2, 3, 'right', WHITE)
    for y in list(range(8, height // 2 - 6, 3)) + list(range(height // 2 + 7, height - 8, 3)):
        c.put(width // 2 - 1, y, lighter(face_l, 0.6))
        c.put(width // 2, y + 1, darker(face_r, 0.4))
    return c


def side_channel_bar(look, width, height):
    """The side channel's header, stretched; its caption is drawn over it in
    the selected-menu font colour (black only for WinXP)."""
    if look is WINXP:
        stops = [(0, WHITE), (0.5, look.selected), (1, darker(look.selected, 0.12))]
    elif look.name == 'BlueGlass':
        stops = [(0, lighter(look.selected, 0.5)), (0.45, lighter(look.selected, 0.25)), (0.5, look.selected),
                 (1, darker(look.selected, 0.3))]
    else:
        stops = [(0, lighter(look.selected, 0.25)), (1, darker(look.selected, 0.35))]
    rows = ramp(stops, height)
    c = Canvas(width, height, BLACK)
    c.px = [[rows[y]] * width for y in range(height)]
    return c


# ---- progress bar -----------------------------------------------------------------

def progress_bar(look, width, height):
    """A tile of the progress bar's fill (no control of the program draws
    one; the table names it)."""
    c = Canvas(width, height, BLACK)
    rows = ramp([(0, lighter(look.selected if look is not WINXP else look.border, 0.6)),
                 (0.5, look.selected if look is not WINXP else lighter(look.border, 0.2)),
                 (1, darker(look.selected if look is not WINXP else look.border, 0.2))], height)
    for y in range(height):
        for x in range(width):
            colour = rows[y]
            if look is MACOS and (x + y) % width < 4:
                colour = lighter(colour, 0.35)
            if look is WINXP and x == width - 1:
                colour = look.control
            c.px[y][x] = colour
    return c
