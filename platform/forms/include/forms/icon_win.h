// TIcon: an icon loaded from an icon file (its first image) or given as a
// handle, drawn at its own size with its transparency (Windows only).
#pragma once

#include "forms/graphic.h"

#include <windows.h>

#include <cstdint>
#include <vector>

class TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    static const char* StaticClassName() { return "TIcon"; }
    const char* ClassName() const override { return "TIcon"; }

    // From an icon: a copy of its handle and file bytes; from nothing: empty.
    void Assign(const TPersistent* Source) override;
    // At the icon's own size with its top-left corner at R's.
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    bool GetEmpty() const override { return FHandle == nullptr; }
    int32_t GetWidth() const override { return FWidth; }
    int32_t GetHeight() const override { return FHeight; }
    // An icon keeps the size it was made with: both raise.
    void SetWidth(int32_t) override;
    void SetHeight(int32_t) override;
    // An icon file (type 1) of one or more images, of which the first is
    // taken. Anything else raises EInvalidGraphic and keeps the present icon.
    void LoadFromStream(TStream& Stream) override;
    // The icon file the icon was loaded from; an icon given only as a handle
    // has none and raises.
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) override;

    HICON Handle() const { return FHandle; }
    // Takes the icon into the object's ownership (none: empty).
    void SetHandle(HICON Value);

private:
    void Take(HICON Handle, std::vector<uint8_t> FileBytes);

    HICON FHandle = nullptr; // owned
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint8_t> FFileBytes;
};
