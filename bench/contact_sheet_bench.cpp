// Times painting a contact sheet of nine files, 3 x 3 on the default page
// (400 x 500, file names under the thumbnails), best of three. Prints the
// file count and the time in ms.
#include "bench_timing.h"

#include "contactsheet/contact_sheet_paint_win.h"

#include "forms/bitmap.h"
#include "forms/canvas_win.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: contact_sheet_bench folder\n");
        return 2;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    files.resize(std::min<size_t>(files.size(), 9));
    std::vector<TContactSheetEntry> entries;
    for (const std::string& f : files)
        entries.push_back({f, "1 MB", "14:5 7-3-2004"});
    TContactSheetPage page;
    page.Texts.HeaderUse = page.Texts.FooterUse = false;
    TFont font;
    font.SetName("Tahoma");
    font.SetSize(8);
    TBitmap sheet;
    const double ms = BestMs(3, [&] { PaintContactSheet(sheet, page, font, entries); });
    std::printf("files %zu\nline_height %d\nsheet_ms %.1f\n", files.size(), ContactSheetLineHeight(font), ms);
    return sheet.Width() == 400 ? 0 : 1;
}
