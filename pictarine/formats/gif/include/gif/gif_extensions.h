// The extension blocks that precede a frame's image descriptor: graphic
// control, plain text, comment and application extensions (the NETSCAPE /
// ANIMEXTS loop and unknown ones kept as raw sub-blocks), and the two
// process-wide registries that name the class for a label or application
// identifier.
#pragma once

#include "gif/gif_item.h"

#include "forms/string_list.h"

#include <array>
#include <cstdint>

class TGifSubImage;
class TGifExtension;

constexpr uint8_t kGifExtensionIntroducer = 0x21; // "!"
constexpr uint8_t kGifImageSeparator = 0x2C;      // ","
constexpr uint8_t kGifTrailer = 0x3B;             // ";"

// A class reference for extensions: its name, how to make one for a frame,
// and how it narrows the class for the block at the stream (after the "!").
struct TGifExtensionClassInfo {
    const char* Name;
    TGifExtension* (*Create)(TGifSubImage* SubImage);
    const TGifExtensionClassInfo* (*Resolve)(TStream& Stream);
};
using TGifExtensionClass = const TGifExtensionClassInfo*;

class TGifExtension : public TGifItem {
public:
    explicit TGifExtension(TGifSubImage* SubImage);
    const char* ClassName() const override { return "TGifExtension"; }
    int GetVersion() const override { return 2; }
    void Warning(int Severity, const std::string& Message) override;
    virtual uint8_t ExtensionType() const = 0;
    TGifSubImage* SubImage() const { return FSubImage; }

    // Reads "!" and the label and checks both.
    void LoadFromStream(TStream& Stream) override;
    // Writes "!" and the label.
    void SaveToStream(TStream& Stream) override;

    // The class that should read the extension at the stream, which stands
    // just after the "!"; the stream position is restored. None when the
    // label is not registered.
    static TGifExtensionClass FindExtensionClass(TStream& Stream);

protected:
    TGifSubImage* FSubImage; // the frame it belongs to, not owned
};

class TGifGraphicControlExtension : public TGifExtension {
public:
    static constexpr uint8_t Label = 0xF9;
    explicit TGifGraphicControlExtension(TGifSubImage* SubImage);
    ~TGifGraphicControlExtension() override;
    const char* ClassName() const override { return "TGifGraphicControlExtension"; }
    uint8_t ExtensionType() const override { return Label; }
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    static const TGifExtensionClassInfo Class;

    bool Transparent() const { return (FPacked & 0x01) != 0; }
    void SetTransparent(bool Value);
    bool UserInput() const { return (FPacked & 0x02) != 0; }
    void SetUserInput(bool Value) { FPacked = uint8_t(Value ? FPacked | 0x02 : FPacked & ~0x02); }
    // 0 none, 1 leave in place, 2 restore to background, 3 restore to previous.
    uint8_t Disposal() const { return uint8_t((FPacked >> 2) & 0x07); }
    void SetDisposal(uint8_t Value) { FPacked = uint8_t((FPacked & ~0x1C) | ((Value & 0x07) << 2)); }
    uint16_t Delay() const { return FDelay; }
    void SetDelay(uint16_t Value) { FDelay = Value; }
    uint8_t TransparentColorIndex() const { return FTransparentColorIndex; }
    void SetTransparentColorIndex(uint8_t Value);

    uint8_t BlockSize = 4;

private:
    uint8_t FPacked = 0;
    uint16_t FDelay = 0; // hundredths of a second
    uint8_t FTransparentColorIndex = 0;
    uint8_t FTerminator = 0;
};

class TGifTextExtension : public TGifExtension {
public:
    static constexpr uint8_t Label = 0x01;
    using TGifExtension::TGifExtension;
    const char* ClassName() const override { return "TGifTextExtension"; }
    uint8_t ExtensionType() const override { return Label; }
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    static const TGifExtensionClassInfo Class;

    TStringList Text;
    uint8_t BlockSize = 12;
    uint16_t Left = 0, Top = 0, Width = 0, Height = 0; // the text grid
    uint8_t CellWidth = 0, CellHeight = 0, ForegroundColorIndex = 0, BackgroundColorIndex = 0;
};

class TGifCommentExtension : public TGifExtension {
public:
    static constexpr uint8_t Label = 0xFE;
    using TGifExtension::TGifExtension;
    const char* ClassName() const override { return "TGifCommentExtension"; }
    uint8_t ExtensionType() const override { return Label; }
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    static const TGifExtensionClassInfo Class;

    TStringList Text;
};

class TGifApplicationExtension : public TGifExtension {
public:
    static constexpr uint8_t Label = 0xFF;
    using TGifExtension::TGifExtension;
    const char* ClassName() const override { return "TGifApplicationExtension"; }
    uint8_t ExtensionType() const override { return Label; }
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    static const TGifExtensionClassInfo Class;

    // 8 identifier characters followed by 3 authentication bytes.
    std::array<uint8_t, 11> Identifier{};

protected:
    // The base knows no application data: a block that only it could read
    // has an unsupported size.
    virtual void WriteAppData(TStream& Stream);
    virtual void ReadAppData(TStream& Stream);
};

class TGifAppExtNSLoop : public TGifApplicationExtension {
public:
    explicit TGifAppExtNSLoop(TGifSubImage* SubImage);
    const char* ClassName() const override { return "TGifAppExtNSLoop"; }
    static const TGifExtensionClassInfo Class;

    uint16_t Loops = 0;
    uint32_t BufferSize = 0;

protected:
    void WriteAppData(TStream& Stream) override;
    void ReadAppData(TStream& Stream) override;
};

// One raw data sub-block.
struct TGifBlock {
    explicit TGifBlock(uint8_t ASize) : Size(ASize), Data(ASize, 0) {}
    uint8_t Size;
    std::vector<uint8_t> Data;
};

class TGifUnknownAppExtension : public TGifApplicationExtension {
public:
    using TGifApplicationExtension::TGifApplicationExtension;
    const char* ClassName() const override { return "TGifUnknownAppExtension"; }
    static const TGifExtensionClassInfo Class;

    std::vector<TGifBlock> Blocks;

protected:
    void WriteAppData(TStream& Stream) override;
    void ReadAppData(TStream& Stream) override;
};

class TGifExtensionList : public TGifList<TGifExtension> {
public:
    TGifExtensionList(TGifPicture* Image, TGifSubImage* SubImage) : TGifList(Image), FSubImage(SubImage) {}
    const char* ClassName() const override { return "TGifExtensionList"; }
    void LoadFromStream(TStream& Stream);

private:
    TGifSubImage* FSubImage; // owner
};

// ---- registries: lookups search from the last record, so a later
// registration of a label or identifier wins.
class TExtensionList {
public:
    static TExtensionList& Instance();
    void Add(uint8_t ExtensionLabel, TGifExtensionClass Class);
    TGifExtensionClass Find(uint8_t ExtensionLabel) const;

private:
    TExtensionList();
    std::vector<std::pair<uint8_t, TGifExtensionClass>> FRecords;
};

class TAppExtensionList {
public:
    static TAppExtensionList& Instance();
    void Add(const char* IdentifierAndAuthentication, TGifExtensionClass Class);
    TGifExtensionClass Find(const uint8_t* IdentifierAndAuthentication) const;

private:
    TAppExtensionList();
    std::vector<std::pair<std::array<uint8_t, 11>, TGifExtensionClass>> FRecords;
};
