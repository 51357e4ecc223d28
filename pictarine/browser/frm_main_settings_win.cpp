// The main window's side of Pictarine.ini: its own keys applied at creation
// with their clamps, and the values it hands to the save.
#include "browser/frm_main_win.h"

#include "browser/definition.h"
#include "settings/settings_stores.h"
#include "settings/window_bounds.h"

#include "forms/application_win.h"
#include "forms/sysutils.h"

namespace {

TSettingValue Number(int32_t N)
{
    return TSettingValue{"", N};
}

TSettingValue TextValue(const std::string& S)
{
    return TSettingValue{S, 0};
}

} // namespace

std::string TfrmMain::SettingsFileName() const
{
    return Definition::AppDir + "Pictarine.ini";
}

void TfrmMain::BindSettings()
{
    FSettings.Bind("Self", "Left", {[this] { return Number(Left()); }, {}});
    FSettings.Bind("Self", "Top", {[this] { return Number(Top()); }, {}});
    FSettings.Bind("Self", "Width", {[this] { return Number(Width()); }, {}});
    FSettings.Bind("Self", "Height", {[this] { return Number(Height()); }, {}});
    FSettings.Bind("Sub", "Height", {[this] { return Number(plFilelistBackground->Height()); }, {}});
    FSettings.Bind("Sub", "Width", {[this] { return Number(plLeftBackgroundBack->Width()); }, {}});
    FSettings.Bind("Path", "Folders", {[this] { return TextValue(stvFileListFolders->Path()); }, {}});
    FSettings.Bind("Path", "MyPictures", {[this] { return TextValue(stvFileListMyPictures->Path()); }, {}});
    FSettings.Bind("Path", "Captures", {[this] { return TextValue(stvFileListCaptures->Path()); }, {}});
    FSettings.Bind("Exif", "Width", {[this] { return Number(sideFileInfo->OpenWidth()); }, {}});
    FSettings.Bind("Exif", "Col1", {[this] { return Number(lvExif->ColumnWidth(0)); }, {}});
    FSettings.Bind("Exif", "Col2", {[this] { return Number(lvExif->ColumnWidth(1)); }, {}});
}

void TfrmMain::LoadSettings()
{
    const TIniSettingsStore ini(SettingsFileName());
    FSettings.Load(ini, rsCreate);
    Definition::ShowTipsAtStartup = FSettings.Value("Startup", "ShowTips").Number != 0;

    // Each folder, when it exists, becomes its tree's selection; one the tree
    // cannot show (outside its root) is reported rather than ending the start.
    const std::pair<const char*, TShellTreeView*> trees[] = {
        {"Folders", stvFileListFolders}, {"MyPictures", stvFileListMyPictures}, {"Captures", stvFileListCaptures}};
    for (const auto& t : trees)
        SelectExistingFolder(t.second, FSettings.Value("Path", t.first).Text);

    sideFileInfo->SetWidth(FSettings.Value("Exif", "Width").Number);
    lvExif->SetColumnWidth(0, FSettings.Value("Exif", "Col1").Number);
    lvExif->SetColumnWidth(1, FSettings.Value("Exif", "Col2").Number);

    const TWindowBounds b = ClampMainBounds(
        {FSettings.Value("Self", "Left").Number, FSettings.Value("Self", "Top").Number,
         FSettings.Value("Self", "Width").Number, FSettings.Value("Self", "Height").Number},
        Screen->Width(), Screen->Height());
    SetBounds(b.Left, b.Top, b.Width, b.Height);
    plFilelistBackground->SetHeight(ClampTreePaneHeight(FSettings.Value("Sub", "Height").Number,
                                                        plLeftBackground->Height()));
    plLeftBackgroundBack->SetWidth(ClampLeftColumnWidth(FSettings.Value("Sub", "Width").Number, ClientWidth()));
}

void TfrmMain::LoadDialogSettings()
{
    // The dialogs bind their keys when they land; until then their values
    // are kept as read.
    const TIniSettingsStore ini(SettingsFileName());
    FSettings.Load(ini, rsShow);
}

void TfrmMain::SaveSettings()
{
    TIniSettingsStore ini(SettingsFileName());
    FSettings.Save(ini);
}
