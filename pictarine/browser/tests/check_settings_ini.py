#!/usr/bin/env python3
"""Reads the Pictarine.ini the close test wrote with configparser, keeping
the keys' case, and checks the sections in their order, every key of each
in its order and spelling, and the values the test left."""
import configparser
import sys

EXPECTED = [
    ('Self', ['Left', 'Top', 'Width', 'Height']),
    ('Sub', ['Height', 'Width']),
    ('Path', ['Folders', 'MyPictures', 'Captures']),
    ('Exif', ['Width', 'Col1', 'Col2']),
    ('Startup', ['ShowAbout', 'ShowTips']),
    ('EMail', ['SendOriginal', 'SaveQuality']),
    ('SlideShow', ['StartFromFirst', 'Interval', 'Mode', 'FullScreen', 'Loop']),
    ('ScreenCapture', ['Target', 'Method', 'Delay', 'Hotkey1', 'Hotkey2', 'SaveFormat', 'SaveQuality',
                       'ClientArea', 'HideSelf', 'IncludeCursor', 'MulipleCapture']),
    ('Wallpaper', ['Mode', 'CalendarPos', 'CalendarSize', 'NormalColor', 'HolidayColor', 'SelectDayColor',
                   'SelectDayBackColor', 'TitleBackColor', 'DayBackColor', 'CalendarTitleTran', 'DayBlendLevel']),
    ('ContactSheet', ['PageWidth', 'PageHeight', 'MarginsHorz', 'MarginsVert', 'ThumbColumns', 'ThumbRows',
                      'SpacingHorz', 'SpacingVert', 'TextBackColorUse', 'TextBackColor', 'FooterUse', 'HeaderUse',
                      'Footer', 'Header', 'FilenameUse', 'FilesizeUse', 'FiledateUse', 'ThumbBackColor',
                      'BackColor', 'SaveFormat', 'Quality', 'SavePath']),
]
VALUES = {
    ('Self', 'Width'): '600', ('Self', 'Height'): '600', ('Exif', 'Width'): '200', ('Exif', 'Col1'): '50',
    ('Startup', 'ShowTips'): '1', ('EMail', 'SaveQuality'): '77', ('SlideShow', 'Interval'): '2000',
    ('SlideShow', 'Mode'): 'Current', ('ScreenCapture', 'Hotkey2'): '28', ('ScreenCapture', 'HideSelf'): '1',
    ('Wallpaper', 'Mode'): 'FitDesktop', ('Wallpaper', 'CalendarPos'): 'Center',
    ('Wallpaper', 'NormalColor'): '32768', ('Wallpaper', 'SelectDayBackColor'): '13426124',
    ('ContactSheet', 'ThumbBackColor'): '15780518', ('ContactSheet', 'SavePath'): 'Mypictures',
    ('ContactSheet', 'Footer'): '', ('Path', 'MyPictures'): '',
}

ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
with open(sys.argv[1], encoding='latin-1') as f:
    ini.read_file(f)
problems = []
if ini.sections() != [s for s, _ in EXPECTED]:
    problems.append(f'sections {ini.sections()}')
for section, keys in EXPECTED:
    if section in ini and list(ini[section]) != keys:
        problems.append(f'[{section}] keys {list(ini[section])}')
for (section, key), value in VALUES.items():
    got = ini.get(section, key, fallback=None)
    if got != value:
        problems.append(f'[{section}] {key} = {got!r}, expected {value!r}')
if not ini.get('Path', 'Folders', fallback='').endswith('\\closing'):
    problems.append(f"[Path] Folders = {ini.get('Path', 'Folders', fallback=None)!r}")
for p in problems:
    print('Pictarine.ini:', p)
sys.exit(1 if problems else 0)
