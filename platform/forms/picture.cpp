// TPicture and the picture-format registry.
#include "forms/picture.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/sysutils.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

namespace {

// CF_BITMAP: the bitmap class answers for it from the start.
constexpr uint16_t kClipboardBitmap = 2;

// One file extension and the class that loads it. Several entries may share an extension; the
// latest registered wins.
struct FileFormat {
    std::string Extension; // lower case, no dot
    std::string Description;
    TGraphicClass Class;
};

struct ClipboardFormat {
    uint16_t Format;
    TGraphicClass Class;
};

// Both lists are guarded by Lock. They are appended to and searched from the back, so a later
// registration overrides an earlier one without removing it.
struct Registry {
    std::mutex Lock;
    std::vector<FileFormat> Files;          // in registration order
    std::vector<ClipboardFormat> Clipboard; // in registration order

    Registry()
    {
        Files.push_back({"bmp", "Bitmaps", GraphicClassOf<TBitmap>()});
        Clipboard.push_back({kClipboardBitmap, GraphicClassOf<TBitmap>()});
    }
};

// Built on the first call, so code that registers formats during static initialization finds it
// ready, whatever the order of the source files.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

// Drops one leading dot and lowers the case, so ".JPG" and "jpg" both become "jpg". Registration
// and lookup both use it, which is what makes them match.
std::string NormalExtension(const std::string& ext)
{
    std::string e = !ext.empty() && ext[0] == '.' ? ext.substr(1) : ext;
    // Taking unsigned char matters: tolower is undefined for negative values other than EOF.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

// The result points into the vector, so the caller must hold the registry lock until it has
// finished with it.
const FileFormat* FindFormat(const std::vector<FileFormat>& files, const std::string& ext)
{
    const std::string e = NormalExtension(ext);
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        if (it->Extension == e)
            return &*it;
    return nullptr;
}

} // namespace

void TPicture::RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                  TGraphicClass GraphicClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    r.Files.push_back({NormalExtension(Extension), Description, GraphicClass});
}

void TPicture::RegisterClipboardFormat(uint16_t AFormat, TGraphicClass GraphicClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    r.Clipboard.push_back({AFormat, GraphicClass});
}

// Removes each file and clipboard entry of the class. An earlier registration of the same
// extension by another class then takes effect again.
void TPicture::UnregisterGraphicClass(TGraphicClass GraphicClass)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    r.Files.erase(std::remove_if(r.Files.begin(), r.Files.end(),
                                 [&](const FileFormat& f) { return f.Class == GraphicClass; }),
                  r.Files.end());
    r.Clipboard.erase(std::remove_if(r.Clipboard.begin(), r.Clipboard.end(),
                                     [&](const ClipboardFormat& f) { return f.Class == GraphicClass; }),
                      r.Clipboard.end());
}

TGraphicClass TPicture::GraphicClassForExtension(const std::string& Extension)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    const FileFormat* f = FindFormat(r.Files, Extension);
    return f ? f->Class : nullptr;
}

// The string is copied while the lock is held; an unknown extension gives an empty one.
std::string TPicture::DescriptionForExtension(const std::string& Extension)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    const FileFormat* f = FindFormat(r.Files, Extension);
    return f ? f->Description : std::string();
}

TGraphicClass TPicture::GraphicClassForClipboardFormat(uint16_t AFormat)
{
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> lock(r.Lock);
    for (auto it = r.Clipboard.rbegin(); it != r.Clipboard.rend(); ++it)
        if (it->Format == AFormat)
            return it->Class;
    return nullptr;
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Listeners receive the picture as the sender, not the graphic that changed.
void TPicture::Changed(TObject*)
{
    if (OnChange)
        OnChange(this);
}

// Takes ownership of NewGraphic and destroys the one held before; null leaves the picture empty.
// Changed is raised in either case.
void TPicture::Take(TGraphic* NewGraphic)
{
    FGraphic.reset(NewGraphic);
    if (FGraphic) {
        FGraphic->OnChange = [this](TObject* sender) { Changed(sender); };
        // OnProgress is looked up at each call, so a handler set on the picture later is still
        // reached.
        FGraphic->OnProgress = [this](TObject* sender, TProgressStage stage, uint8_t percent, bool redraw,
                                      const TRect& r, const std::string& msg) {
            if (OnProgress)
                OnProgress(sender, stage, percent, redraw, r, msg);
        };
    }
    Changed(this);
}

// Stores a copy, so the caller keeps Value and later changes to it do not show here.
void TPicture::SetGraphic(TGraphic* Value)
{
    if (!Value) {
        Take(nullptr);
        return;
    }
    // A copy is a new object of the same class: found by its name among the
    // registered classes (plain bitmaps always qualify).
    TGraphicClass cls = nullptr;
    {
        // The lock covers only the search; creating and filling the copy happen after it is
        // released.
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> lock(r.Lock);
        for (const auto& f : r.Files)
            if (std::string(f.Class->Name) == Value->ClassName())
                cls = f.Class;
    }
    // Keeps bitmaps copyable even after their class was unregistered.
    if (!cls && std::string(Value->ClassName()) == TBitmap::StaticClassName())
        cls = GraphicClassOf<TBitmap>();
    if (!cls)
        throw EInvalidGraphic(std::string("Cannot copy a ") + Value->ClassName() + " that is not registered");
    // The copy is finished before Take destroys the old graphic. This lets Value be the graphic
    // already held, and if Assign throws, the copy is freed and the picture is unchanged.
    std::unique_ptr<TGraphic> copy(cls->Create());
    copy->Assign(Value);
    Take(copy.release());
}

// Despite looking like a getter, this replaces a missing graphic or one of another class with a
// new empty bitmap and raises Changed. The picture keeps ownership of the result.
TBitmap* TPicture::Bitmap()
{
    if (auto* bmp = dynamic_cast<TBitmap*>(FGraphic.get()))
        return bmp;
    Take(new TBitmap());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(const TPersistent* Source)
{
    if (!Source) {
        Take(nullptr);
        return;
    }
    if (const auto* pic = dynamic_cast<const TPicture*>(Source)) {
        // A source picture without a graphic empties this one.
        SetGraphic(pic->Graphic());
        return;
    }
    if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        SetGraphic(const_cast<TGraphic*>(graphic));
        return;
    }
    TPersistent::Assign(Source);
}

// The class is chosen by the extension alone, not by the file's content. The present graphic stays
// until the new one has loaded completely.
void TPicture::LoadFromFile(const std::string& FileName)
{
    const std::string ext = NormalExtension(ExtractFileExt(FileName));
    TGraphicClass cls = GraphicClassForExtension(ext);
    if (!cls)
        throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
    std::unique_ptr<TGraphic> graphic(cls->Create());
    // Progress during the load needs the handler set directly, because Take installs its
    // forwarding one only afterwards.
    graphic->OnProgress = OnProgress;
    graphic->LoadFromFile(FileName);
    Take(graphic.release());
}

// An empty picture creates no file.
void TPicture::SaveToFile(const std::string& FileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(FileName);
}
