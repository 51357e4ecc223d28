// The image side of a Warpwright document, apart from any window: opening and
// saving by extension with the texts the user sees, the name proposed for a
// save, and the images a document makes for itself.
#pragma once

#include <string>

class CRasterImage;

// The three documents of a project, in the order the project creates them.
const char* DocumentTitleForRole(int role);

// Opens a file as the format its extension names. Returns null with an empty
// text for an empty or unknown extension (the document fails silently), or
// null with the text to show when the file does not load.
CRasterImage* OpenImageByExtension(const std::string& path, std::string* failureText);

enum class ImageSaveResult { Saved, UnknownExtension, Failed };
// Saves as the format the extension names (WMF and EMF cannot be saved).
ImageSaveResult SaveImageByExtension(CRasterImage& image, const std::string& path, std::string* failureText);

// The name the save dialog proposes: the document's path, or without one its
// title, which becomes "UntitledImage" when it holds one of "#%;/\"; either
// way with the extension of the image's own format (a format that cannot be
// saved proposes BMP).
std::string ProposedSaveName(const std::string& pathName, const std::string& title, unsigned imageFormat);

// A 24-bit, BMP-typed image of the same size with every pixel's colour.
CRasterImage* CopyAs24BitImage(const CRasterImage& source);
// A blank 24-bit image; null for a size the library refuses.
CRasterImage* NewBlankImage(int width, int height);
