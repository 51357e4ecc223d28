#!/usr/bin/env python3
"""The form library and the skin make and free device contexts, GDI objects
and image lists only through the counting holders of forms/gdi_scope_win.h.

Usage: check_gdi_makers.py <folder>... ; every C++ source below the folders,
tests aside, is searched for a direct call of a Windows function that makes
or frees one. Exits 1 and names each call found."""

import pathlib
import re
import sys

HOLDERS = "gdi_scope_win.h"
MAKERS = [
    # device contexts
    "GetDC", "GetDCEx", "GetWindowDC", "ReleaseDC", "BeginPaint", "EndPaint",
    "CreateCompatibleDC", "CreateDC", "CreateDCA", "CreateDCW", "CreateIC", "CreateICA", "CreateICW", "DeleteDC",
    # bitmaps
    "CreateBitmap", "CreateBitmapIndirect", "CreateCompatibleBitmap", "CreateDiscardableBitmap",
    "CreateDIBSection", "CreateDIBitmap", "LoadBitmap", "LoadBitmapA", "LoadBitmapW",
    "LoadImage", "LoadImageA", "LoadImageW", "CopyImage", "GetIconInfo",
    # brushes, pens, fonts, regions, palettes
    "CreateSolidBrush", "CreatePatternBrush", "CreateBrushIndirect", "CreateHatchBrush",
    "CreateDIBPatternBrush", "CreateDIBPatternBrushPt",
    "CreatePen", "CreatePenIndirect", "ExtCreatePen",
    "CreateFont", "CreateFontA", "CreateFontW", "CreateFontIndirect", "CreateFontIndirectA",
    "CreateFontIndirectW", "CreateFontIndirectExA", "CreateFontIndirectExW",
    "CreateRectRgn", "CreateRectRgnIndirect", "CreateRoundRectRgn", "CreateEllipticRgn",
    "CreateEllipticRgnIndirect", "CreatePolygonRgn", "CreatePolyPolygonRgn", "ExtCreateRegion", "PathToRegion",
    "CreatePalette", "CreateHalftonePalette",
    "DeleteObject",
    # image lists
    "ImageList_Create", "ImageList_Destroy", "ImageList_Duplicate", "ImageList_Merge", "ImageList_Read",
    "ImageList_LoadImage", "ImageList_LoadImageA", "ImageList_LoadImageW",
]
CALL = re.compile(r"(?<![\w.>])(?:::)?(" + "|".join(MAKERS) + r")\s*\(")


def strip_comment(line):
    cut = line.find("//")
    return line if cut < 0 else line[:cut]


def main(folders):
    found = []
    checked = 0
    for folder in folders:
        root = pathlib.Path(folder)
        if not root.is_dir():
            print(f"no folder {folder}")
            return 2
        for path in sorted(root.rglob("*")):
            if path.suffix not in (".cpp", ".h") or "tests" in path.relative_to(root).parts:
                continue
            if path.name == HOLDERS:
                continue
            checked += 1
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                for match in CALL.finditer(strip_comment(line)):
                    found.append(f"{path}:{number}: {match.group(1)} outside {HOLDERS}")
    if checked == 0:
        print("no sources found")
        return 2
    for line in found:
        print(line)
    print(f"{checked} files checked, {len(found)} direct calls")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
