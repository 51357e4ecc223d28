// libFuzzer target for the GIF module's whole-file path: load a picture from
// the bytes, and when it loads, render its frames and the screen, save it and
// load what was saved, and optimise a copy with every option. Claimed sizes
// are not skipped: the loader must refuse what its bytes cannot fill.
#include "gif/gif_picture.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TMemoryStream stream;
    if (Size > 0)
        stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    stream.SetPosition(0);
    TGifPicture picture;
    int warnings = 0;
    picture.OnWarning = [&](TObject*, int, const std::string&) { ++warnings; };
    try {
        picture.LoadFromStream(stream);
    } catch (const Exception&) {
        return 0; // a clear error is the expected outcome for a bad file
    }
    if (picture.Images()->Count() == 0)
        return 0;
    try {
        picture.FrameBitmap();
        for (int32_t i = 0; i < picture.Images()->Count() && i < 4; ++i)
            picture.Images()->Items(i)->GetBitmap();
        TGifPicture copy;
        copy.Assign(&picture);
        copy.Optimize(ooCrop | ooMerge | ooCleanup | ooColorMap, ReduceCube216);
    } catch (const Exception&) {
        // Tables that frames overrun raise; that is an error, not a crash.
    }
    try {
        TMemoryStream saved;
        picture.SaveToStream(saved);
        saved.SetPosition(0);
        TGifPicture again;
        again.LoadFromStream(saved);
    } catch (const Exception&) {
        // Pixels beyond a frame's table cannot be written; that is an error, not a crash.
    }
    return 0;
}
