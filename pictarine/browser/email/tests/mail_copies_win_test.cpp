// The e-mail's JPEG copies made under Wine from pictures ImageMagick made
// (make_email_files.sh): the list sent, a JPEG kept as it is, and a picture
// cut off halfway stopping the copies with its name. check_email_copies.py
// then reads the copies with ImageMagick.
#include "email/mail_conversion.h"

#include "forms/exceptions.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const std::string kFiles = EMAIL_FILES;
const std::string kCopies = EMAIL_COPIES;

bool Exists(const std::string& Utf8)
{
    return GetFileAttributesW(Utf8ToWide(Utf8).c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(MailCopies, ThePicturesButTheJpegGoAsCopiesAndACutPictureStopsThem)
{
    CreateDirectoryW(Utf8ToWide(kCopies).c_str(), nullptr);
    const std::string temp = kCopies + "\\";
    for (const char* name : {"caf\xC3\xA9 a.jpg", "\xE5\x9B\xBE anim.jpg", "cut short.jpg"})
        DeleteFileW(Utf8ToWide(temp + name).c_str());
    const std::string bitmap = kFiles + "\\caf\xC3\xA9 a.bmp", jpeg = kFiles + "\\b photo.jpg",
                      gif = kFiles + "\\\xE5\x9B\xBE anim.gif", cut = kFiles + "\\cut short.bmp";
    for (const std::string& f : {bitmap, jpeg, gif, cut})
        ASSERT_TRUE(Exists(f)) << f;

    // A picture that cannot be loaded, after one that can: raised with its
    // name, and no copy of it.
    try {
        ConvertMailFiles({jpeg, cut}, temp, 37);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find(cut), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(Exists(temp + "cut short.jpg"));

    EXPECT_EQ(ConvertMailFiles({bitmap, jpeg, gif}, temp, 37),
              (std::vector<std::string>{temp + "caf\xC3\xA9 a.jpg", jpeg, temp + "\xE5\x9B\xBE anim.jpg"}));
}

} // namespace
