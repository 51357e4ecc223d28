// The "Save as" target and reload flags.
#include "window/save_target.h"

#include <cctype>

namespace {

// The position after the last folder separator (0 without one).
size_t NameStart(const std::string& Path)
{
    const size_t p = Path.find_last_of("\\/:");
    return p == std::string::npos ? 0 : p + 1;
}

// The extension's dot, npos without one; a dot that starts the name (".bmp")
// is an extension, as the form library's ExtractFileExt sees it.
size_t ExtensionDot(const std::string& Path)
{
    const size_t dot = Path.rfind('.');
    if (dot == std::string::npos || dot < NameStart(Path))
        return std::string::npos;
    return dot;
}

char Fold(char C)
{
    if (C == '/')
        return '\\';
    return static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
}

bool SameName(const std::string& A, const std::string& B)
{
    if (A.size() != B.size())
        return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (Fold(A[i]) != Fold(B[i]))
            return false;
    return true;
}

} // namespace

TSaveTarget SaveTargetFor(const std::string& Chosen)
{
    TSaveTarget t;
    const size_t dot = ExtensionDot(Chosen);
    const std::string ext = dot == std::string::npos ? std::string() : Chosen.substr(dot);
    if (SameName(ext, ".bmp")) {
        t.Path = Chosen;
        t.Format = TSaveFormat::sfBmp;
        return t;
    }
    t.Path = (dot == std::string::npos ? Chosen : Chosen.substr(0, dot)) + ".jpg";
    t.Format = TSaveFormat::sfJpeg;
    t.Renamed = !SameName(t.Path, Chosen);
    return t;
}

TSaveFlags SaveFlagsFor(const std::string& Written, const std::string& Chosen, const std::string& Edited)
{
    TSaveFlags f;
    if (SameName(Written, Edited) || SameName(Chosen, Edited)) {
        f.OverwroteFile = true;
        f.SavedIntoFolder = true;
        return f;
    }
    // The ".jpg" rule changes only the extension, never the folder.
    f.SavedIntoFolder = SameName(Written.substr(0, NameStart(Written)), Edited.substr(0, NameStart(Edited)));
    return f;
}

TBrowserReloads BrowserReloadsAtClose(const TSaveFlags& Flags, bool ViewerShown)
{
    TBrowserReloads r;
    if (!Flags.SavedIntoFolder)
        return r;
    r.Thumbnails = true;
    r.Preview = Flags.OverwroteFile;
    r.ViewerImage = Flags.OverwroteFile && ViewerShown;
    return r;
}
