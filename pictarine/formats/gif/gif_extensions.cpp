// Extension blocks: reading and writing their bytes, the class look-up and
// the two registries.
#include "gif/gif_extensions.h"

#include "gif/gif_image.h"
#include "gif/gif_picture.h"
#include "gif_sub_blocks.h"

#include <cstring>

namespace {

// Reads and writes the extension blocks that stand before a frame, keeping what it understands as
// fields and unknown application data as raw blocks. TGifExtensionList::LoadFromStream drives the
// reading: FindExtensionClass peeks at the label, and for application blocks at the identifier, to
// choose a class record from the registries; the record's Create makes the object, which then
// reads its own block from the introducer on. Saving mirrors this, with the shared introducer and
// label first. Graphic control extensions also keep their frame's pointer and transparent flag in
// step with themselves.
template <class T> TGifExtension* Make(TGifSubImage* SubImage)
{
    return new T(SubImage);
}

const TGifExtensionClassInfo* ResolveSelf(TStream&)
{
    return nullptr; // no narrower class: the one asked answers itself
}

// For an application block, the stream stands at its block size byte.
const TGifExtensionClassInfo* ResolveApplication(TStream& Stream)
{
    const int size = ReadByte(Stream);
    if (size < 0)
        return nullptr;
    uint8_t id[11] = {};
    if (size == 10)
        return Stream.Read(id, 10) == 10 ? &TGifUnknownAppExtension::Class : nullptr;
    // A known identifier gets its registered class; an unknown one still gets a class that keeps
    // its blocks, so saving can write them back.
    if (size == 11 && Stream.Read(id, 11) == 11) {
        TGifExtensionClass c = TAppExtensionList::Instance().Find(id);
        return c ? c : &TGifUnknownAppExtension::Class;
    }
    // Other sizes get the base class, whose LoadFromStream raises the bad-size error.
    return &TGifApplicationExtension::Class;
}

uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

void PutU16(TStream& Stream, uint16_t v)
{
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    Stream.WriteBuffer(b, 2);
}

} // namespace

const TGifExtensionClassInfo TGifGraphicControlExtension::Class{"TGifGraphicControlExtension",
                                                                 Make<TGifGraphicControlExtension>, ResolveSelf};
const TGifExtensionClassInfo TGifTextExtension::Class{"TGifTextExtension", Make<TGifTextExtension>, ResolveSelf};
const TGifExtensionClassInfo TGifCommentExtension::Class{"TGifCommentExtension", Make<TGifCommentExtension>,
                                                          ResolveSelf};
const TGifExtensionClassInfo TGifApplicationExtension::Class{"TGifApplicationExtension",
                                                              Make<TGifApplicationExtension>, ResolveApplication};
const TGifExtensionClassInfo TGifAppExtNSLoop::Class{"TGifAppExtNSLoop", Make<TGifAppExtNSLoop>, ResolveSelf};
const TGifExtensionClassInfo TGifUnknownAppExtension::Class{"TGifUnknownAppExtension",
                                                             Make<TGifUnknownAppExtension>, ResolveSelf};

// ---- registries

TExtensionList::TExtensionList()
{
    Add(TGifTextExtension::Label, &TGifTextExtension::Class);
    Add(TGifGraphicControlExtension::Label, &TGifGraphicControlExtension::Class);
    Add(TGifCommentExtension::Label, &TGifCommentExtension::Class);
    Add(TGifApplicationExtension::Label, &TGifApplicationExtension::Class);
}

TExtensionList& TExtensionList::Instance()
{
    static TExtensionList list; // made once, safely, on first use by any thread
    return list;
}

void TExtensionList::Add(uint8_t ExtensionLabel, TGifExtensionClass Class)
{
    FRecords.emplace_back(ExtensionLabel, Class);
}

TGifExtensionClass TExtensionList::Find(uint8_t ExtensionLabel) const
{
    // Searched from the newest record back, so a class registered later for the same label takes
    // over from a built-in one.
    for (auto it = FRecords.rbegin(); it != FRecords.rend(); ++it)
        if (it->first == ExtensionLabel)
            return it->second;
    return nullptr;
}

TAppExtensionList::TAppExtensionList()
{
    Add("NETSCAPE2.0", &TGifAppExtNSLoop::Class);
    Add("ANIMEXTS1.0", &TGifAppExtNSLoop::Class);
}

TAppExtensionList& TAppExtensionList::Instance()
{
    static TAppExtensionList list;
    return list;
}

void TAppExtensionList::Add(const char* IdentifierAndAuthentication, TGifExtensionClass Class)
{
    std::array<uint8_t, 11> id{};
    // Copies exactly 11 characters and no terminator, so the argument must have at least that
    // many: 8 of identifier and 3 of authentication, as in "NETSCAPE2.0".
    std::memcpy(id.data(), IdentifierAndAuthentication, 11);
    FRecords.emplace_back(id, Class);
}

TGifExtensionClass TAppExtensionList::Find(const uint8_t* IdentifierAndAuthentication) const
{
    for (auto it = FRecords.rbegin(); it != FRecords.rend(); ++it)
        if (std::memcmp(it->first.data(), IdentifierAndAuthentication, 11) == 0)
            return it->second;
    return nullptr;
}

// ---- the common part

TGifExtension::TGifExtension(TGifSubImage* SubImage)
    : TGifItem(SubImage ? SubImage->Image() : nullptr), FSubImage(SubImage)
{
}

void TGifExtension::Warning(int Severity, const std::string& Message)
{
    if (FSubImage)
        FSubImage->Warning(Severity, Message);
    else
        TGifItem::Warning(Severity, Message);
}

TGifExtensionClass TGifExtension::FindExtensionClass(TStream& Stream)
{
    // The stream stands at the label, just past the introducer. Resolving may read further, so the
    // position is put back before returning and the chosen class can read the block from its
    // start.
    const int64_t at = Stream.Position();
    TGifExtensionClass c = nullptr;
    const int label = ReadByte(Stream);
    if (label >= 0) {
        c = TExtensionList::Instance().Find(uint8_t(label));
        // Asked once: a class narrows itself or answers itself.
        if (c) {
            TGifExtensionClass narrower = c->Resolve(Stream);
            // A null answer has two meanings: from ResolveSelf it confirms the class found by
            // label, from any other resolver it means the block was cut short.
            if (narrower)
                c = narrower;
            else if (c->Resolve != ResolveSelf)
                c = nullptr; // the block could not be read far enough to tell
        }
    }
    Stream.SetPosition(at);
    return c;
}

void TGifExtension::LoadFromStream(TStream& Stream)
{
    uint8_t b[2];
    ReadExact(Stream, b, 2);
    if (b[0] != kGifExtensionIntroducer)
        GifError(gif_text::BadExtension);
    // Reads the label again although the class was chosen by it, so loading a block into an object
    // of another kind raises an error.
    if (b[1] != ExtensionType())
        GifError(gif_text::ExtensionMismatch);
}

void TGifExtension::SaveToStream(TStream& Stream)
{
    WriteByte(Stream, kGifExtensionIntroducer);
    WriteByte(Stream, ExtensionType());
}

// ---- graphic control

TGifGraphicControlExtension::TGifGraphicControlExtension(TGifSubImage* SubImage) : TGifExtension(SubImage)
{
    // The first graphic control extension of a frame becomes its current one; a later one does not
    // replace it. This happens before loading, so the frame already points here while the fields
    // are read.
    if (FSubImage && !FSubImage->GraphicControlExtension())
        FSubImage->SetGraphicControlExtension(this);
}

TGifGraphicControlExtension::~TGifGraphicControlExtension()
{
    if (!FSubImage)
        return;
    if (Transparent())
        FSubImage->SetTransparentFlag(false);
    // Clears the frame's pointer only if it names this object, so deleting a second extension
    // leaves the first in place.
    if (FSubImage->GraphicControlExtension() == this)
        FSubImage->SetGraphicControlExtension(nullptr);
}

void TGifGraphicControlExtension::SetTransparent(bool Value)
{
    FPacked = uint8_t(Value ? FPacked | 0x01 : FPacked & ~0x01);
    if (FSubImage)
        FSubImage->SetTransparentFlag(Value);
}

void TGifGraphicControlExtension::SetTransparentColorIndex(uint8_t Value)
{
    if (FSubImage) {
        TGifColorMap* map = FSubImage->EffectiveColorMap();
        // Checked against the map in effect, local or otherwise. With 16 colours, index 20 gives a
        // warning and becomes 0; an empty map accepts any index, as there is nothing to compare
        // with.
        if (map->Count() > 0 && Value >= map->Count()) {
            Warning(1, gif_text::BadColorIndex);
            Value = 0;
        }
    }
    FTransparentColorIndex = Value;
}

// A block of a size other than 4 keeps the fields it has and is skipped to
// its terminator, so the blocks after it are read where they start.
void TGifGraphicControlExtension::LoadFromStream(TStream& Stream)
{
    TGifExtension::LoadFromStream(Stream);
    // Zeroed so that fields the stream does not supply read as 0. b[0] is the size, b[1] to b[4]
    // the fields and b[5] the terminator.
    uint8_t b[6] = {};
    const int64_t got = Stream.Read(b, 1);
    const int size = got == 1 ? b[0] : 0;
    int64_t fields = got == 1 ? Stream.Read(b + 1, std::min(size, 4)) : 0;
    bool complete = got == 1 && fields == std::min(size, 4);
    if (size == 4) {
        complete = complete && Stream.Read(b + 5, 1) == 1;
        // A non-zero byte where the terminator belongs is the size of a further sub-block, so it
        // is handed back for SkipSubBlocks to read.
        if (complete && b[5] != 0) {
            Stream.Seek(-1, soCurrent);
            SkipSubBlocks(Stream);
        }
    } else if (got == 1) {
        // A size of 6 keeps four bytes and seeks past two; the minimum keeps the seek inside the
        // stream.
        if (size > 4)
            Stream.Seek(std::min<int64_t>(size - 4, Stream.Size() - Stream.Position()), soCurrent);
        SkipSubBlocks(Stream);
    }
    // Set to the standard values whatever was read, so SaveToStream writes a regular block of four
    // field bytes.
    BlockSize = 4;
    FPacked = b[1];
    FDelay = U16(b + 2);
    FTransparentColorIndex = b[4];
    FTerminator = 0;
    // A cut-off block is only warned about and keeps the fields it got, but the frame is not
    // marked transparent on its account.
    if (!complete) {
        Warning(1, gif_text::PrematureEOF);
        return;
    }
    if (Transparent() && FSubImage)
        FSubImage->SetTransparentFlag(true);
}

void TGifGraphicControlExtension::SaveToStream(TStream& Stream)
{
    TGifExtension::SaveToStream(Stream);
    WriteByte(Stream, BlockSize);
    WriteByte(Stream, FPacked);
    PutU16(Stream, FDelay);
    WriteByte(Stream, FTransparentColorIndex);
    WriteByte(Stream, FTerminator);
}

// ---- plain text

void TGifTextExtension::LoadFromStream(TStream& Stream)
{
    TGifExtension::LoadFromStream(Stream);
    uint8_t b[13];
    // Size byte and fields have a fixed layout and come in one read; the text follows as
    // sub-blocks. Two-byte values are low byte first, so 0x2C 0x01 is 300.
    ReadExact(Stream, b, 13);
    BlockSize = b[0];
    Left = U16(b + 1);
    Top = U16(b + 3);
    Width = U16(b + 5);
    Height = U16(b + 7);
    CellWidth = b[9];
    CellHeight = b[10];
    ForegroundColorIndex = b[11];
    BackgroundColorIndex = b[12];
    ReadTextBlocks(Stream, Text);
}

void TGifTextExtension::SaveToStream(TStream& Stream)
{
    TGifExtension::SaveToStream(Stream);
    WriteByte(Stream, BlockSize);
    for (uint16_t v : {Left, Top, Width, Height})
        PutU16(Stream, v);
    for (uint8_t v : {CellWidth, CellHeight, ForegroundColorIndex, BackgroundColorIndex})
        WriteByte(Stream, v);
    WriteTextBlocks(Stream, Text);
}

// ---- comment

void TGifCommentExtension::LoadFromStream(TStream& Stream)
{
    TGifExtension::LoadFromStream(Stream);
    ReadTextBlocks(Stream, Text);
}

void TGifCommentExtension::SaveToStream(TStream& Stream)
{
    TGifExtension::SaveToStream(Stream);
    WriteTextBlocks(Stream, Text);
}

// ---- application

void TGifApplicationExtension::LoadFromStream(TStream& Stream)
{
    TGifExtension::LoadFromStream(Stream);
    const int size = ReadByte(Stream);
    if (size < 0)
        GifError(gif_text::PrematureEOF);
    // Cleared first so that a 10-byte identifier leaves the last byte zero and nothing of an
    // earlier value remains.
    Identifier.fill(0);
    if (size == 10)
        ReadExact(Stream, Identifier.data(), 10);
    else if (size == 11)
        ReadExact(Stream, Identifier.data(), 11);
    else
        GifError(gif_text::BadAppExtSize);
    ReadAppData(Stream);
}

void TGifApplicationExtension::SaveToStream(TStream& Stream)
{
    TGifExtension::SaveToStream(Stream);
    // The size is 11 whichever length was read; a 10-byte identifier is written with its zero last
    // byte.
    WriteByte(Stream, 11);
    Stream.WriteBuffer(Identifier.data(), 11);
    WriteAppData(Stream);
}

void TGifApplicationExtension::ReadAppData(TStream&)
{
    // Reached only when no subclass supplies a reader, since the base class has no place to keep
    // application data.
    GifError(gif_text::BadAppExtSize);
}

void TGifApplicationExtension::WriteAppData(TStream& Stream)
{
    WriteByte(Stream, 0);
}

TGifAppExtNSLoop::TGifAppExtNSLoop(TGifSubImage* SubImage) : TGifApplicationExtension(SubImage)
{
    // A default for newly made loops; loading overwrites it, so a block read as ANIMEXTS1.0 keeps
    // that name when saved.
    std::memcpy(Identifier.data(), "NETSCAPE2.0", 11);
}

void TGifAppExtNSLoop::ReadAppData(TStream& Stream)
{
    // Both the zero terminator and the end of the stream (a negative result) end the loop. A size
    // is at most 255, which the buffer just holds.
    for (int n = ReadByte(Stream); n > 0; n = ReadByte(Stream)) {
        uint8_t block[255];
        ReadExact(Stream, block, n);
        // The low three bits select the kind of sub-block. Bytes 3, 1, 5, 0 give Loops = 5; kinds
        // other than 1 and 2 are read past and not kept.
        const int id = block[0] & 7;
        if (id == 1) {
            if (n < 3)
                GifError(gif_text::BadData);
            Loops = U16(block + 1);
        } else if (id == 2) {
            if (n < 5)
                GifError(gif_text::BadData);
            // The top byte is widened before its shift, because shifting a value of 128 or more by
            // 24 would overflow a signed int.
            BufferSize = uint32_t(block[1] | (block[2] << 8) | (block[3] << 16)) | (uint32_t(block[4]) << 24);
        }
    }
}

void TGifAppExtNSLoop::WriteAppData(TStream& Stream)
{
    WriteByte(Stream, 3);
    WriteByte(Stream, 1);
    PutU16(Stream, Loops);
    if (BufferSize != 0) {
        WriteByte(Stream, 5);
        WriteByte(Stream, 2);
        // Low half first, then high half, which gives the same four-byte order that ReadAppData
        // puts together: 65536 is written as 0, 0, 1, 0.
        PutU16(Stream, uint16_t(BufferSize));
        PutU16(Stream, uint16_t(BufferSize >> 16));
    }
    WriteByte(Stream, 0);
}

void TGifUnknownAppExtension::ReadAppData(TStream& Stream)
{
    // Loading replaces the blocks rather than adding to them, and their order and sizes are kept
    // for saving.
    Blocks.clear();
    for (int n = ReadByte(Stream); n > 0; n = ReadByte(Stream)) {
        TGifBlock block(static_cast<uint8_t>(n));
        ReadExact(Stream, block.Data.data(), n);
        Blocks.push_back(std::move(block));
    }
}

void TGifUnknownAppExtension::WriteAppData(TStream& Stream)
{
    for (const TGifBlock& b : Blocks) {
        WriteByte(Stream, b.Size);
        Stream.WriteBuffer(b.Data.data(), b.Size);
    }
    WriteByte(Stream, 0);
}

// ---- one frame's extensions

void TGifExtensionList::LoadFromStream(TStream& Stream)
{
    int b = ReadByte(Stream);
    if (b < 0)
        return;
    // An image separator or trailer ends the list. Any other byte that is not an introducer gives
    // a warning and ends it too, while an introducer with an unknown label raises an error.
    while (b != kGifImageSeparator && b != kGifTrailer) {
        if (b != kGifExtensionIntroducer) {
            FSubImage->Warning(1, gif_text::BadExtension);
            break;
        }
        TGifExtensionClass c = TGifExtension::FindExtensionClass(Stream);
        if (!c)
            GifError(gif_text::UnknownExtension);
        // Back onto the introducer, which the extension's own LoadFromStream reads and checks.
        Stream.Seek(-1, soCurrent);
        // Held here until loaded: if loading raises, the object is deleted, and a graphic control
        // extension takes its pointer out of the frame again.
        std::unique_ptr<TGifExtension> ext(c->Create(FSubImage));
        ext->LoadFromStream(Stream);
        Add(ext.release());
        b = ReadByte(Stream);
        if (b < 0)
            return;
    }
    // The byte that ended the list belongs to the caller, so it is put back.
    Stream.Seek(-1, soCurrent);
}
