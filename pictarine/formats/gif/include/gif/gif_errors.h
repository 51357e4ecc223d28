// The GIF module's error type and the fixed texts of its exceptions and
// warnings, in one list so that tests compare them exactly.
#pragma once

#include "forms/exceptions.h"

#include <functional>
#include <string>

// Gives the GIF module an exception type that handlers for EInvalidGraphic also catch, along with
// its message texts. A fault can take two routes: an exception unwinds the caller, while a warning
// hands a severity and a text to a handler. The texts are constexpr pointers to literals, so they
// are usable even during static initialisation.
class GIFException : public EInvalidGraphic {
public:
    using EInvalidGraphic::EInvalidGraphic;
};

// Control never comes back to the caller, so anything that must be released needs a destructor or
// has to be released before the call.
[[noreturn]] void GifError(const char* Text);

// Warnings carry a severity (1 for every warning of the module) and a text.
using TGifWarningHandler = std::function<void(int Severity, const std::string& Message)>;

namespace gif_text {
// Exceptions.
constexpr const char* PrematureEOF = "Premature end of data";
constexpr const char* BadSignature = "Invalid GIF signature";
constexpr const char* BadScreenColors = "Invalid number of colors specified in Screen Descriptor";
constexpr const char* BadImageColors = "Invalid number of colors specified in Image Descriptor";
constexpr const char* UnknownExtension = "Unknown extension type";
constexpr const char* BadExtension = "Invalid extension introducer";
constexpr const char* ExtensionMismatch = "Internal error: Extension Instance does not match Extension Label";
constexpr const char* BadAppExtSize = "Unsupported Application Extension block size";
constexpr const char* BadData = "Invalid GIF data";
constexpr const char* BadVersion = "Unsupported GIF version";
// Pixels are one byte, so a table can serve at most 256 colours; importing a bitmap with 257 and
// no reduction raises this.
constexpr const char* TableOverflow = "Color table overflow";
constexpr const char* TableEmpty = "Color table is empty";
constexpr const char* BadColorIndex = "Invalid color index";
constexpr const char* BadPixelCoord = "Invalid pixel coordinates";
constexpr const char* ImageEmpty = "Image is empty";
constexpr const char* CircularTable = "Circular decoder table entry";
constexpr const char* ColorNotInTable = "Color not in color table";
constexpr const char* BadStreamOp = "Invalid stream operation";
constexpr const char* FrameTooLarge = "Image is too large";
// GIFFrameBeyondData carries this text as its own type, which lets the frame list tell it from
// other GIF errors and keep the frames before it.
constexpr const char* FrameBeyondData = "Image data cannot fill the frame";
constexpr const char* UnsupportedPixelFormat = "Unsupported PixelFormat";
constexpr const char* BadDimensions = "Invalid image dimensions";
constexpr const char* NoDIB = "Image has no DIB";
constexpr const char* DIBAllocFailed = "Failed to allocate memory for GIF DIB";
// Warnings.
constexpr const char* UnknownBlock = "Unknown GIF block type";
constexpr const char* ExceedsScreen = "Image exceeds Logical Screen size";
// Also raised as an exception, when a new picture width would no longer hold a frame; the old
// width then stays.
constexpr const char* WidthTooSmall = "Image width too small for contained frames";
constexpr const char* HeightTooSmall = "Image height too small for contained frames";
constexpr const char* BadTrailer = "Invalid Image trailer";
constexpr const char* BitUnderrun = "Decoder bit buffer under-run";
constexpr const char* BadCodeSize = "Invalid LZW minimum code size";
} // namespace gif_text
