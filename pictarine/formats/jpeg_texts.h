// The JPEG class's messages, with their resource identifiers.
#pragma once

struct TResourceString {
    int Id;
    const char* Text;
};

constexpr TResourceString sChangeJPGSize{65221, "Cannot change the size of a JPEG image"};
constexpr TResourceString sJPEGError{65222, "JPEG error #%d"};
constexpr TResourceString sJPEGImageFile{65223, "JPEG Image File"};

// The text of a resource identifier of this unit, or null.
const char* JpegText(int Id);
