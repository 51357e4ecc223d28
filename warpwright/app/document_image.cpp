// Opening, saving and making a document's image.
#include "document_image.h"

#include <memory>

#include "filetypes/image_file_types.h"
#include "app/point_tools.h"
#include "imagelib/raster_image.h"
#include "utf8names/utf8_names.h"

namespace {

// File names are UTF-8; on Windows the library takes them wide, since its
// narrow names are read in the system's code page.
bool LoadNamed(CRasterImage& image, const std::string& path, DWORD format)
{
#ifdef _WIN32
    return image.Load(Utf8ToWide(path).c_str(), format);
#else
    return image.Load(path.c_str(), format);
#endif
}

bool SaveNamed(CRasterImage& image, const std::string& path, DWORD format)
{
#ifdef _WIN32
    return image.Save(Utf8ToWide(path).c_str(), format);
#else
    return image.Save(path.c_str(), format);
#endif
}

// The library leaves some failures without a text (a decoder that gives up
// quietly); the user still learns what did not work.
std::string TextOf(const CRasterImage& image, const char* what, const std::string& path)
{
    // The library's own text wins when there is one; the fallback names the file after the
    // caller's phrase.
    const char* text = image.GetLastError();
    if (text && *text) {
        return text;
    }
    return std::string(what) + " \"" + path + "\".";
}

} // namespace

const char* DocumentTitleForRole(int role)
{
    switch (role) {
    case kRoleSource:
        return "Source Image";
    case kRoleTarget:
        return "Target Image";
    default:
        return "Morph Image";
    }
}

CRasterImage* OpenImageByExtension(const std::string& path, std::string* failureText)
{
    failureText->clear();
    // The last argument asks for a format to open; SaveImageByExtension passes false, so an
    // extension accepted here can still be unknown there.
    const int format = ImageFormatFromExtension(FileExtensionOf(path), true);
    if (format < 0) {
        return nullptr;
    }
    auto image = std::make_unique<CRasterImage>(static_cast<DWORD>(format));
    // The result is not looked at: the image itself decides below, and one without width or height
    // counts as a failure too.
    LoadNamed(*image, path, static_cast<DWORD>(format));
    if (!image->IsValid() || image->GetWidth() == 0 || image->GetHeight() == 0) {
        *failureText = TextOf(*image, "The image file could not be read:", path);
        return nullptr;
    }
    // Until here the unique_ptr frees the image on every early return; from here the caller owns
    // it and must delete it.
    return image.release();
}

ImageSaveResult SaveImageByExtension(CRasterImage& image, const std::string& path, std::string* failureText)
{
    failureText->clear();
    const int format = ImageFormatFromExtension(FileExtensionOf(path), false);
    if (format < 0) {
        return ImageSaveResult::UnknownExtension;
    }
    if (!SaveNamed(image, path, static_cast<DWORD>(format))) {
        *failureText = TextOf(image, "The image could not be saved as", path);
        return ImageSaveResult::Failed;
    }
    return ImageSaveResult::Saved;
}

std::string ProposedSaveName(const std::string& pathName, const std::string& title, unsigned imageFormat)
{
    std::string name = pathName;
    if (name.empty()) {
        // Only a title is tested for these characters; a path is used as it stands, separators
        // included.
        name = title.find_first_of("#%;/\\") == std::string::npos ? title : "UntitledImage";
    }
    const int format = ImageFileTypeCanSave(static_cast<int>(imageFormat)) ? static_cast<int>(imageFormat) : 0;
    const size_t nameStart = name.find_last_of("\\/:");
    const size_t dot = name.rfind('.');
    // A dot counts as the start of an extension only after the last separator. "C:\my.dir\photo"
    // therefore keeps its whole name, and "a.b.png" loses just ".png". A title is cut in the same
    // way, so "v1.2" becomes "v1" before the new extension is added.
    if (dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart)) {
        name.erase(dot);
    }
    return name + "." + ImageFileDefaultExtension(format);
}

// Copies colour by colour through the pixel accessors, so the source's own bit depth does not
// matter. The source stays unchanged and the caller owns the copy.
CRasterImage* CopyAs24BitImage(const CRasterImage& source)
{
    if (!source.IsValid()) {
        return nullptr;
    }
    const long w = static_cast<long>(source.GetWidth());
    const long h = static_cast<long>(source.GetHeight());
    auto copy = std::make_unique<CRasterImage>(static_cast<DWORD>(w), static_cast<DWORD>(h), 24, RASTER_FORMAT_BMP);
    // A constructor cannot return a failure, so the new image has to be asked before its pixels
    // are written.
    if (!copy->IsValid()) {
        return nullptr;
    }
    for (long y = 0; y < h; ++y) {
        for (long x = 0; x < w; ++x) {
            copy->SetPixelColor(x, y, source.GetPixelColor(x, y));
        }
    }
    return copy.release();
}

CRasterImage* NewBlankImage(int width, int height)
{
    // The sign test must come before the casts: as a DWORD, -1 would turn into 4294967295.
    // SizeAllowed then turns down a refused size before anything is constructed.
    if (width <= 0 || height <= 0 || !CRasterImage::SizeAllowed(static_cast<DWORD>(width), static_cast<DWORD>(height), 24)) {
        return nullptr;
    }
    auto image = std::make_unique<CRasterImage>(static_cast<DWORD>(width), static_cast<DWORD>(height), 24,
                                                RASTER_FORMAT_BMP);
    // An invalid image stays with the unique_ptr and is freed on return; a valid one passes to the
    // caller.
    return image->IsValid() ? image.release() : nullptr;
}
