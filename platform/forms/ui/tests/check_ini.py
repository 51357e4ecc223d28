#!/usr/bin/env python3
"""Reads the INI file the forms test wrote with configparser, as another
program would, and checks the values the typed writes promised."""
import configparser
import sys

ini = configparser.ConfigParser(interpolation=None)
with open(sys.argv[1], encoding="latin-1") as f:
    ini.read_file(f)
expected = {
    ("Self", "Caption"): "Pictarine = browser",
    ("Self", "Left"): "15",
    ("Self", "Width"): "2147483647",
    ("Startup", "ShowTips"): "1",
    ("Startup", "ShowAbout"): "0",
    ("Path", "Folders"): "C:\\users\\Pictures\\",
}
failed = False
for (section, key), value in expected.items():
    got = ini.get(section, key, fallback=None)
    if got != value:
        print(f"[{section}] {key}: expected {value!r}, got {got!r}")
        failed = True
# One key per name: the rewrite replaced the first value.
if sum(1 for k in ini["Self"] if k.lower() == "left") != 1:
    print("[Self] Left written twice")
    failed = True
sys.exit(1 if failed else 0)
