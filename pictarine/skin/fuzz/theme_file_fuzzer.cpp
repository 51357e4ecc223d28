// Fuzz target of the theme-file reader: any bytes read as a theme file, then
// every element asked for, bitmaps decoded, as the controls would.
#include "skin/zeb_style_table.h"
#include "skin/zeb_theme_file_reader.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    try {
        TzebThemeFileReader reader(Data, Size, "fuzz");
        for (int i = 1; i <= kzebElementCount; ++i) {
            reader.GetInt(ElementName(i));
            reader.GetBool(ElementName(i));
            if (TMemoryStream* data = reader.GetBitmap(ElementName(i))) {
                try {
                    TBitmap bmp;
                    bmp.LoadFromStream(*data);
                } catch (const Exception&) {
                }
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
