// The abstract graphic (a picture that loads, saves, draws and reports
// progress), the reference-counted image data that copies of a graphic share,
// and the class references that the picture-format registry stores.
#pragma once

#include "forms/objects.h"
#include "forms/types.h"

#include "win_types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class TCanvas; // Windows only: the device side
class TStream;
class TGraphic;

enum class TProgressStage { psStarting, psRunning, psEnding };
constexpr TProgressStage psStarting = TProgressStage::psStarting;
constexpr TProgressStage psRunning = TProgressStage::psRunning;
constexpr TProgressStage psEnding = TProgressStage::psEnding;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TProgressEvent = std::function<void(TObject* Sender, TProgressStage Stage, uint8_t PercentDone,
                                          bool RedrawNow, const TRect& R, const std::string& Msg)>;

// Image data shared by copies of a graphic; the last Release frees it.
class TSharedImage {
public:
    void Reference() { FRefCount.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int RefCount() const { return FRefCount.load(std::memory_order_acquire); }

protected:
    TSharedImage() = default;
    virtual ~TSharedImage() = default;
    // Frees the device handles of the data, if any.
    virtual void FreeHandle() {}

private:
    std::atomic<int> FRefCount{0};
};

// A class reference: the name of a graphic class and how to make one.
struct TGraphicClassInfo {
    const char* Name;
    TGraphic* (*Create)();
};
using TGraphicClass = const TGraphicClassInfo*;

// GraphicClassOf<TBitmap>() is the one reference to TBitmap.
template <class T>
TGraphicClass GraphicClassOf()
{
    static const TGraphicClassInfo info{T::StaticClassName(), []() -> TGraphic* { return new T(); }};
    return &info;
}

class TGraphic : public TPersistent {
public:
    ~TGraphic() override = default;
    const char* ClassName() const override { return "TGraphic"; }

    // ---- overridables, in the order the picture classes list them
    void Assign(const TPersistent* Source) override;
    virtual void Changed(TObject* Sender);
    virtual void Draw(TCanvas& ACanvas, const TRect& R) = 0;
    virtual bool Equals(TGraphic* Graphic);
    virtual bool GetEmpty() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual HPALETTE GetPalette();
    virtual bool GetTransparent() const { return FTransparent; }
    virtual int32_t GetWidth() const = 0;
    // The stored-property form: the graphic's file bytes.
    virtual void ReadData(TStream& Stream);
    virtual void SetHeight(int32_t Value) = 0;
    virtual void SetPalette(HPALETTE) {}
    virtual void SetTransparent(bool Value);
    virtual void SetWidth(int32_t Value) = 0;
    virtual void WriteData(TStream& Stream);
    // Opens the file (read, deny write) and calls LoadFromStream.
    virtual void LoadFromFile(const std::string& FileName);
    // Calls SaveToStream on a new file that takes the named file's place
    // only when the whole graphic was written.
    virtual void SaveToFile(const std::string& FileName);
    virtual void LoadFromStream(TStream& Stream) = 0;
    virtual void SaveToStream(TStream& Stream) = 0;
    virtual void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) = 0;
    virtual void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) = 0;

    // ---- properties
    bool Empty() const { return GetEmpty(); }
    int32_t Width() const { return GetWidth(); }
    int32_t Height() const { return GetHeight(); }
    HPALETTE Palette() { return GetPalette(); }
    bool Transparent() const { return GetTransparent(); }
    bool Modified() const { return FModified; }
    void SetModified(bool Value);
    bool PaletteModified() const { return FPaletteModified; }
    void SetPaletteModified(bool Value) { FPaletteModified = Value; }

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    TGraphic() = default;
    virtual void Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                          const TRect& R, const std::string& Msg);

private:
    bool FModified = false;
    bool FPaletteModified = false;
    bool FTransparent = false;
};
