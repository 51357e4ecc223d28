// The graphic base: change and progress events, file wrappers (a save never
// destroys the file it replaces), and the default content comparison.
#include "forms/graphic.h"

#include "forms/exceptions.h"
#include "forms/streams.h"
#include "save_replacing.h"

#include <cstring>

void TSharedImage::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order lets the deleting thread see what others wrote before they let go.
    if (FRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        FreeHandle();
        delete this;
    }
}

void TGraphic::Assign(const TPersistent* Source)
{
    TPersistent::Assign(Source);
}

void TGraphic::Changed(TObject*)
{
    // Set before the handler runs, so OnChange sees the graphic as modified and can clear the flag
    // itself.
    FModified = true;
    if (OnChange)
        OnChange(this);
}

void TGraphic::SetModified(bool Value)
{
    // Setting true goes through Changed and so fires OnChange even if already modified; clearing
    // is silent.
    if (Value)
        Changed(this);
    else
        FModified = false;
}

void TGraphic::SetTransparent(bool Value)
{
    if (Value != FTransparent) {
        FTransparent = Value;
        Changed(this);
    }
}

HPALETTE TGraphic::GetPalette()
{
    return nullptr;
}

bool TGraphic::Equals(TGraphic* Graphic)
{
    if (!Graphic || std::strcmp(Graphic->ClassName(), ClassName()) != 0)
        return false;
    // Two empty graphics of the same class are equal; an empty one never equals a filled one.
    if (GetEmpty() || Graphic->GetEmpty())
        return GetEmpty() && Graphic->GetEmpty();
    // Content is compared as the bytes WriteData produces, so both graphics are written out in
    // full to memory, and a difference that is not written does not count.
    TMemoryStream mine;
    TMemoryStream theirs;
    WriteData(mine);
    Graphic->WriteData(theirs);
    return mine.Size() == theirs.Size() &&
           (mine.Size() == 0 ||
            std::memcmp(mine.Memory(), theirs.Memory(), static_cast<size_t>(mine.Size())) == 0);
}

void TGraphic::ReadData(TStream& Stream)
{
    LoadFromStream(Stream);
}

void TGraphic::WriteData(TStream& Stream)
{
    SaveToStream(Stream);
}

void TGraphic::LoadFromFile(const std::string& FileName)
{
    // While loading, others may still read the file, but where share modes apply they cannot write
    // to it.
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const std::string& FileName)
{
    SaveReplacing(FileName, [this](TStream& Stream) { SaveToStream(Stream); });
}

void TGraphic::Progress(TObject* Sender, TProgressStage Stage, uint8_t PercentDone, bool RedrawNow,
                        const TRect& R, const std::string& Msg)
{
    if (OnProgress)
        OnProgress(Sender, Stage, PercentDone, RedrawNow, R, Msg);
}
