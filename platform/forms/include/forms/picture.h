// TPicture: holds one graphic of any registered class, and the process-wide
// picture-format registry that maps file extensions and clipboard formats to
// graphic classes.
#pragma once

#include "forms/graphic.h"

#include <cstdint>
#include <memory>
#include <string>

class TBitmap;

class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    const char* ClassName() const override { return "TPicture"; }

    // From a picture or a graphic: a copy of its graphic; from nothing: none.
    void Assign(const TPersistent* Source) override;

    // The held graphic (owned), or none.
    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of Value (a new object of Value's class), or none.
    void SetGraphic(TGraphic* Value);
    // The graphic as a bitmap; a picture that holds another kind gets an
    // empty bitmap in its place.
    TBitmap* Bitmap();
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Picks the class by the file's extension; an unregistered extension
    // raises EInvalidGraphic and keeps the present graphic.
    void LoadFromFile(const std::string& FileName);
    void SaveToFile(const std::string& FileName);

    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

    // ---- the registry. Extensions are given without the dot and compared
    // without regard to case; of two registrations of one extension the later
    // one counts.
    static void RegisterFileFormat(const std::string& Extension, const std::string& Description,
                                   TGraphicClass GraphicClass);
    static void RegisterClipboardFormat(uint16_t AFormat, TGraphicClass GraphicClass);
    // Removes every extension and clipboard format registered for the class.
    static void UnregisterGraphicClass(TGraphicClass GraphicClass);
    // The class for an extension ("gif" or ".gif"), or none.
    static TGraphicClass GraphicClassForExtension(const std::string& Extension);
    static std::string DescriptionForExtension(const std::string& Extension);
    static TGraphicClass GraphicClassForClipboardFormat(uint16_t AFormat);
    static bool SupportsClipboardFormat(uint16_t AFormat) { return GraphicClassForClipboardFormat(AFormat) != nullptr; }

private:
    void Take(TGraphic* NewGraphic);
    void Changed(TObject* Sender);

    std::unique_ptr<TGraphic> FGraphic;
};
