// TMetafile: a picture of drawing records, read from an enhanced metafile
// (EMF) or a placeable Windows metafile (WMF), sized in screen pixels and
// played into any rectangle (Windows only).
#pragma once

#include "forms/graphic.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class TMetafile : public TGraphic {
public:
    TMetafile() = default;
    ~TMetafile() override;
    TMetafile(const TMetafile&) = delete;
    TMetafile& operator=(const TMetafile&) = delete;
    static const char* StaticClassName() { return "TMetafile"; }
    const char* ClassName() const override { return "TMetafile"; }

    // From a metafile: a copy of its records and size; from nothing: empty.
    void Assign(const TPersistent* Source) override;
    // Plays the records stretched into R.
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    bool GetEmpty() const override { return FHandle == nullptr; }
    int32_t GetWidth() const override { return FWidth; }
    int32_t GetHeight() const override { return FHeight; }
    // The size the metafile is drawn at by Canvas.Draw, in screen pixels.
    void SetWidth(int32_t Value) override;
    void SetHeight(int32_t Value) override;
    // An EMF, or a WMF with its placeable header (the frame and units per
    // inch give its size). Anything else raises EInvalidGraphic and keeps the
    // present metafile.
    void LoadFromStream(TStream& Stream) override;
    // The records as an EMF; nothing when empty.
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) override;

    HENHMETAFILE Handle() const { return FHandle; }
    // True when it was read from an EMF.
    bool Enhanced() const { return FEnhanced; }

private:
    void Take(HENHMETAFILE Handle, int32_t Width, int32_t Height, bool Enhanced);

    HENHMETAFILE FHandle = nullptr; // owned
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    bool FEnhanced = true;
};
