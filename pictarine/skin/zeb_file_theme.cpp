// TzebFileTheme and its manager: finding the file, replacing the reader only
// once the new one has read the whole file, and answering by element.
#include "skin/zeb_file_theme.h"

#include "skin/zeb_frames.h"
#include "skin/zeb_skinned.h"

#include "forms/layout_reader.h"
#include "forms/sysutils.h"

#include <cstring>

bool TzebFileThemeMgr::LoadFile(const std::string& FileName)
{
    if (!FileExists(FileName))
        return false;
    // Built first: a file that fails leaves the current reader in place.
    auto reader = std::make_unique<TzebThemeFileReader>(FileName);
    FReader = std::move(reader);
    return true;
}

void TzebFileThemeMgr::GetBitmap(int Index, TBitmap& Bitmap)
{
    if (!FReader)
        return;
    TMemoryStream* data = FReader->GetBitmap(ElementName(Index));
    if (!data)
        return;
    // A record that holds no readable bitmap counts as missing: the control
    // keeps what it has.
    TBitmap read;
    try {
        read.LoadFromStream(*data);
    } catch (const Exception&) {
        return;
    }
    Bitmap.Assign(&read);
}

bool TzebFileThemeMgr::GetBool(int Index) const
{
    return FReader && FReader->GetBool(ElementName(Index));
}

int32_t TzebFileThemeMgr::GetInt(int Index) const
{
    return FReader ? FReader->GetInt(ElementName(Index)) : 0;
}

TzebFileTheme::TzebFileTheme(TComponent* AOwner) : TComponent(AOwner), ProgramFolder(ProgramFolderOfProcess()) {}

void TzebFileTheme::SetThemeFile(const std::string& Value)
{
    if (Value == FThemeFile)
        return;
    std::string name = Value;
    if (!FileExists(name)) {
        name = ProgramFolder + ExtractFileName(Value);
        if (!FileExists(name))
            return;
    }
    FThemeFile = name;
    FFrames.clear();
    FThemeLoaded = false;
    FThemeLoaded = FMgr.LoadFile(name); // a failing file raises with ThemeLoaded False
    if (FThemeLoaded && IsFormComponent(Owner()))
        RefreshUsers();
}

void TzebFileTheme::RefreshUsers()
{
    TComponent* form = Owner();
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* c = form->Components(i);
        auto* skinned = dynamic_cast<IzebSkinned*>(c);
        if (skinned && std::strncmp(c->ClassName(), "Tzeb", 4) == 0 && skinned->FileTheme() == this)
            skinned->SetFileTheme(this);
    }
}

void TzebFileTheme::GetBitmap(int Index, TBitmap& Bitmap)
{
    if (FThemeLoaded)
        FMgr.GetBitmap(Index, Bitmap);
}

void TzebFileTheme::GetFrame(int Index, TBitmap& Bitmap, int FrameCount, int FrameIndex)
{
    if (!FThemeLoaded)
        return;
    const auto key = std::make_tuple(Index, FrameCount, FrameIndex);
    auto it = FFrames.find(key);
    if (it == FFrames.end()) {
        TBitmap strip;
        FMgr.GetBitmap(Index, strip);
        std::unique_ptr<TBitmap> frame;
        if (!strip.Empty()) {
            frame = std::make_unique<TBitmap>();
            ExtractFrame(strip, *frame, FrameCount, FrameIndex);
        }
        it = FFrames.emplace(key, std::move(frame)).first;
    }
    if (it->second) // none: the file has no such bitmap, and Bitmap stays as it is
        Bitmap.Assign(it->second.get());
}

bool TzebFileTheme::GetBool(int Index) const
{
    return FThemeLoaded && FMgr.GetBool(Index);
}

TColor TzebFileTheme::GetColor(int Index) const
{
    return FThemeLoaded ? FMgr.GetColor(Index) : 0;
}

int32_t TzebFileTheme::GetInt(int Index) const
{
    return FThemeLoaded ? FMgr.GetInt(Index) : 0;
}

bool TzebFileTheme::ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader)
{
    if (Name == "ThemeFile") {
        SetThemeFile(Reader.String(Value));
        return true;
    }
    return TComponent::ReadProperty(Name, Value, Reader);
}

bool UsingFileTheme(const TzebFileTheme* FileTheme, TzebUIStyle UIStyle, TzebUIStyle& Style)
{
    Style = UIStyle;
    if (UIStyle != TzebUIStyle::FromThemeFile)
        return false;
    if (FileTheme && FileTheme->ThemeLoaded())
        return true;
    Style = TzebUIStyle::DeepBlue;
    return false;
}
