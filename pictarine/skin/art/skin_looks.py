"""The five built-in looks and the values of their style table that their
pictures follow. Colours stand as the table holds them (0x00BBGGRR) and are
turned into (red, green, blue) here.
"""
from skin_paint import rgb

NAMES = ('MacOS', 'WinXP', 'DeepBlue', 'Protein', 'BlueGlass')

# Element: the values of MacOS, WinXP, DeepBlue, Protein and BlueGlass.
TABLE = {
    'FormBackgroundColor': (0xE7E7E7, 0xDEEBEF, 0xE8E8E8, 0xFBFBFB, 0xE7E7E7),
    'FormBorderColor': (0x7F7F7F, 0xC82C00, 0x000000, 0x000000, 0x000000),
    'MenuSelectedBorderColor': (0xC47339, 0xC66931, 0xA04A44, 0xC4302D, 0xEC5E5E),
    'MenuSelectedBackgroundColor': (0xC47339, 0xEFD3C6, 0xA04A44, 0xC4302D, 0xEC5E5E),
    'ControlBorderColor': (0x7F7F7F, 0x686868, 0x000000, 0x000000, 0x000000),
    'ControlBackgroundColor': (0xE7E7E7, 0xDEEBEF, 0xE8E8E8, 0xFBFBFB, 0xE7E7E7),
    'ControlFontColor': (0x000000, 0xCF4602, 0x000000, 0x000000, 0x000000),
    'ScrollBarBackgroundColor': (0xC9C9C9, 0xF9F9F9, 0xF5F5F5, 0xF5F5F5, 0xF4F4F4),
    'ButtonTransparentBool': (True, False, False, False, True),
    'TitleBarButtonTransparentBool': (False, False, False, True, True),
    'TitleBarButtonTopInt': (4, 5, 2, 2, 6),
}


class Look:
    def __init__(self, i):
        def value(element):
            return TABLE[element][i]
        self.name = NAMES[i]
        self.prefix = self.name.upper() + '_'
        self.form = rgb(value('FormBackgroundColor'))
        self.border = rgb(value('FormBorderColor'))
        self.selected = rgb(value('MenuSelectedBackgroundColor'))
        self.selected_border = rgb(value('MenuSelectedBorderColor'))
        self.control_border = rgb(value('ControlBorderColor'))
        self.control = rgb(value('ControlBackgroundColor'))
        self.control_font = rgb(value('ControlFontColor'))
        self.scroll = rgb(value('ScrollBarBackgroundColor'))
        self.button_transparent = value('ButtonTransparentBool')
        self.title_button_transparent = value('TitleBarButtonTransparentBool')
        self.title_button_top = value('TitleBarButtonTopInt')
        self.title_height = None  # the height of its title-bar sections, set by draw_skin_art.py


LOOKS = [Look(i) for i in range(len(NAMES))]
MACOS, WINXP, DEEPBLUE, PROTEIN, BLUEGLASS = LOOKS
