// The picture-format registry and TPicture's loading by extension.
#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/picture.h"
#include "forms/streams.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Two stand-in graphic classes, registered and removed by the tests.
class TOldGif : public TBitmap {
public:
    // The static function gives the name without an object; the override gives the same name
    // through a base pointer.
    static const char* StaticClassName() { return "TOldGif"; }
    const char* ClassName() const override { return "TOldGif"; }
};

class TNewGif : public TBitmap {
public:
    static const char* StaticClassName() { return "TNewGif"; }
    const char* ClassName() const override { return "TNewGif"; }
};

} // namespace

TEST(PictureRegistry, LookUpIsCaseInsensitiveAndTheLaterRegistrationWins)
{
    TGraphicClass oldGif = GraphicClassOf<TOldGif>();
    TGraphicClass newGif = GraphicClassOf<TNewGif>();
    // The registry is shared by all tests, so every class registered here has to be unregistered
    // before the test ends.
    TPicture::RegisterFileFormat("gif", "CompuServe images", oldGif);
    EXPECT_EQ(TPicture::GraphicClassForExtension("GIF"), oldGif);
    TPicture::RegisterFileFormat("GIF", "GIF Image", newGif);
    // Look-up must ignore case and accept the extension with or without its leading dot.
    for (const char* ext : {"gif", "GIF", ".Gif", "gIf"}) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(TPicture::GraphicClassForExtension(ext), newGif);
        EXPECT_EQ(TPicture::DescriptionForExtension(ext), "GIF Image");
    }
    // Removing the later class uncovers the earlier registration.
    TPicture::UnregisterGraphicClass(newGif);
    // Registering the same extension twice keeps both rows. The later one only hides the earlier,
    // and with both classes gone the look-up returns null.
    EXPECT_EQ(TPicture::GraphicClassForExtension("gif"), oldGif);
    TPicture::UnregisterGraphicClass(oldGif);
    EXPECT_EQ(TPicture::GraphicClassForExtension("gif"), nullptr);
}

TEST(PictureRegistry, UnregisteringRemovesEveryRowOfTheClassOnly)
{
    TGraphicClass cls = GraphicClassOf<TOldGif>();
    for (const char* ext : {"tga", "win", "vst", "dib"})
        TPicture::RegisterFileFormat(ext, "Truevision images", cls);
    // Windows uses 0xC000 to 0xFFFF for registered clipboard formats, so this value cannot clash
    // with a predefined one such as CF_BITMAP.
    TPicture::RegisterClipboardFormat(0xC123, cls);
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(0xC123));
    // One call has to remove the four extension rows and the clipboard row of the class.
    TPicture::UnregisterGraphicClass(cls);
    for (const char* ext : {"tga", "win", "vst", "dib"})
        EXPECT_EQ(TPicture::GraphicClassForExtension(ext), nullptr) << ext;
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(0xC123));
    // The framework's own rows stay.
    EXPECT_EQ(TPicture::GraphicClassForExtension("bmp"), GraphicClassOf<TBitmap>());
    EXPECT_EQ(TPicture::GraphicClassForClipboardFormat(2), GraphicClassOf<TBitmap>()); // CF_BITMAP
    EXPECT_EQ(TPicture::GraphicClassForExtension(""), nullptr);
}

TEST(Picture, LoadsByExtensionAndRefusesUnknownOnes)
{
    const std::string name = testsupport::ScratchPath("picture.bmp");
    {
        // The block ends the bitmap's life before the picture reads the file it saved.
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(3, 2);
        bmp.SaveToFile(name);
    }
    TPicture pic;
    int changes = 0;
    pic.OnChange = [&](TObject*) { ++changes; };
    pic.LoadFromFile(name);
    ASSERT_NE(pic.Graphic(), nullptr);
    EXPECT_STREQ(pic.Graphic()->ClassName(), "TBitmap");
    EXPECT_EQ(pic.Width(), 3);
    // Loading may report more than one change, so only the minimum is checked.
    EXPECT_GE(changes, 1);
    try {
        // This test never writes a file of that name. The expected message is about the extension,
        // so the format has to be looked up before the file is opened.
        pic.LoadFromFile(name + ".xyz");
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
    }
    EXPECT_EQ(pic.Width(), 3); // the present graphic stays
    std::remove(name.c_str());
}

TEST(Picture, AssignCopiesTheGraphicAndBitmapGivesABitmap)
{
    TBitmap bmp;
    bmp.SetSize(4, 5);
    TPicture a;
    // Assigning a graphic makes the picture hold a copy, so bmp remains the test's own.
    a.Assign(&bmp);
    ASSERT_NE(a.Graphic(), nullptr);
    EXPECT_NE(a.Graphic(), &bmp);
    EXPECT_EQ(a.Height(), 5);
    TPicture b;
    // Between pictures the graphic is copied again, not shared.
    b.Assign(&a);
    EXPECT_NE(b.Graphic(), a.Graphic());
    EXPECT_EQ(b.Bitmap()->Width(), 4);
    // Assigning null clears the picture. Graphic is checked first, because Bitmap must still
    // return an object afterwards, an empty bitmap instead of null.
    b.Assign(nullptr);
    EXPECT_EQ(b.Graphic(), nullptr);
    EXPECT_TRUE(b.Bitmap()->Empty());
}
