// The main window's EXIF panel: its reader object Exif1 (Tagloom) and the
// list view lvExif, joined by the panel's filling.
#include "browser/frm_main_win.h"

#include "exif/exif_win.h"
#include "exif/exif_panel.h"

namespace {

// Adapts the EXIF reader and the list view to the abstract reader and list that the panel filler
// takes. Each fill wraps the window's lasting objects in fresh adapters on the stack and hands
// them to the filler with the current file. Emptying the panel needs the list adapter alone.
class TReaderOfExif : public TExifPanelReader {
public:
    explicit TReaderOfExif(TExif& Exif) : FExif(Exif) {}
    bool ReadImage(const std::string& Path, int16_t& Status) override { return FExif.ReadImage(Path, Status); }
    bool MainUbound(int16_t& Bound) override { return FExif.MainUbound(Bound); }
    bool MakerUbound(int16_t& Bound) override { return FExif.MakerUbound(Bound); }
    bool MainExifName(TExifTextList& Texts) override { return FExif.MainExifName(Texts); }
    bool MainExifInfo(TExifTextList& Texts) override { return FExif.MainExifInfo(Texts); }
    bool MakerExifName(TExifTextList& Texts) override { return FExif.MakerExifName(Texts); }
    bool MakerExifInfo(TExifTextList& Texts) override { return FExif.MakerExifInfo(Texts); }

private:
    // Held by reference and not owned, so an adapter must not outlive the reader it wraps.
    TExif& FExif;
};

class TListOfExif : public TExifPanelList {
public:
    explicit TListOfExif(TListView& List) : FList(List) {}
    void SetListVisible(bool Visible) override { FList.SetVisible(Visible); }
    void ClearRows() override { FList.ClearItems(); }
    void AddRow(const std::string& Name, const std::string& Value) override { FList.AddItem(Name, {Value}); }

private:
    TListView& FList;
};

} // namespace

void TfrmMain::ShowExifInfo()
{
    // The first fill creates the reader and later fills reuse it; ClearExifPanel works without
    // one.
    if (!Exif1)
        Exif1 = std::make_unique<TExif>();
    TReaderOfExif reader(*Exif1);
    TListOfExif list(*lvExif);
    TExifPanelFiller(reader, list).Show(FCurrentFile);
}

void TfrmMain::ClearExifPanel()
{
    TListOfExif list(*lvExif);
    ClearExifList(list);
}
