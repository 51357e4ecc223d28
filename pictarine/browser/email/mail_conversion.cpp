// Converting an e-mail's pictures to JPEG copies in the temporary folder.
#include "email/mail_conversion.h"
#include "email/mail_request.h"

#include "formats/jpeg.h"
#include "imageio/image_loaders.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/sysutils.h"

#include <algorithm>

bool NeedsMailConversion(const std::string& FileName)
{
    return !SameText(ExtractFileExt(FileName), ".jpg");
}

std::string MailTempName(const std::string& TempDir, const std::string& FileName,
                         const std::vector<std::string>& Taken)
{
    const std::string stem = TempDir + ChangeFileExt(MailFilePart(FileName), "");
    auto taken = [&Taken](const std::string& Name) {
        return std::any_of(Taken.begin(), Taken.end(), [&Name](const std::string& t) { return SameText(t, Name); });
    };
    std::string name = stem + ".jpg";
    for (int n = 2; taken(name); ++n)
        name = stem + " (" + std::to_string(n) + ").jpg";
    return name;
}

void ConvertForMail(const std::string& Source, const std::string& Dest, int32_t Quality)
{
    TBitmap image;
    int32_t width = 0, height = 0;
    // Without a GIF picture to take it whole, an animation gives its first
    // frame. The loader reports a failure by its result alone.
    if (!LoadImageFile(Source, image, nullptr, clWhite, 0, 0, width, height, true, nullptr, nullptr, nullptr) ||
        image.Width() <= 0 || image.Height() <= 0)
        throw Exception("\"" + Source + "\" could not be loaded, so no e-mail was made.");
    TJpegPicture picture;
    picture.CompressionQuality = static_cast<uint8_t>(std::clamp(Quality, 1, 100));
    picture.Assign(&image);
    picture.Compress();
    picture.SaveToFile(Dest);
}

std::vector<std::string> ConvertMailFiles(const std::vector<std::string>& Files, const std::string& TempDir,
                                          int32_t Quality)
{
    std::vector<std::string> result = Files;
    // The names in use: the files of the message, and each copy once made.
    std::vector<std::string> taken = Files;
    for (std::string& file : result) {
        if (!NeedsMailConversion(file))
            continue;
        const std::string copy = MailTempName(TempDir, file, taken);
        ConvertForMail(file, copy, Quality);
        taken.push_back(copy);
        file = copy;
    }
    return result;
}
