"""What the browser's dialog scripts share beyond the Wine screen support:
selecting the listed pictures' cells with the mouse and opening a dialog from
the main tool bar, as a user does, read back through the window probe."""
import time

import wine_screen


def select_and_open(session, display, cells, missing, target, status_limit, button_text, title, dialog_limit=None):
    """Waits for cells() (the cells' file-name bands, left to right), clicks
    the first (up to three times, until the probe's status bar reads target,
    each time waiting status_limit s) and Ctrl-clicks the others, shoots
    selected.png, then clicks the tool bar's button_text and waits for the
    window title. Returns (failures, the main window's bounds, the window's
    rectangle); missing is the failure when the cells never show."""
    bands = session.wait_for(cells)
    if not bands:
        return [missing], None, None
    first = bands[0]
    shown = None
    for _ in range(3):
        wine_screen.click(display, (first[0] + first[1]) // 2, first[2] - 30)
        shown = session.wait_for(lambda: session.wine(session.probe, 'status', '1').stdout.strip() == target,
                                 status_limit)
        if shown:
            break
    if not shown:
        status = session.wine(session.probe, 'status', '1').stdout.strip()
        return [f'a click on the first cell does not make {target} current: status reads {status!r}'], None, None
    for band in bands[1:]:
        wine_screen.click(display, (band[0] + band[1]) // 2, band[2] - 30, ctrl=True)
        time.sleep(0.3)
    session.screenshot(display, 'selected.png')
    main_bounds = tuple(int(v) for v in session.wine(session.probe, 'bounds').stdout.split())

    button = session.probe_rect('toolbutton', button_text)
    if not button:
        return [f'the main tool bar has no "{button_text}" button'], main_bounds, None
    wine_screen.click_centre(display, button)
    dialog = session.wait_for(lambda: session.probe_rect('window', title), dialog_limit)
    if not dialog:
        return [f'the {button_text} tool button does not open "{title}"'], main_bounds, None
    return [], main_bounds, dialog
