// TfrmViewer: one image in a window of its own, of standard controls, while
// the main window is hidden. Stepping goes through the main window's
// thumbnail browser, whose selections come back here through ShowFile. A
// close during a load waits until the view has stopped.
#pragma once

#include "commands/command_states.h"
#include "commands/viewer_close.h"
#include "viewer/viewer_win.h"

#include "forms/com_controls_win.h"
#include "forms/dialogs_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"
#include "forms/std_controls_win.h"

#include <functional>
#include <string>

class TfrmViewer : public TForm {
public:
    // Where the window opens help and the home page (target, show command);
    // tests put their own in.
    static std::function<void(const std::string& Target, int ShowCmd)> OpenWithShell;

    explicit TfrmViewer(TComponent* Owner);
    ~TfrmViewer() override;
    const char* ClassName() const override { return "TfrmViewer"; }

    // ---- stored layout
    TToolBar* tbarMain = nullptr;
    TToolButton *btnPrev = nullptr, *btnNext = nullptr, *btnEdit = nullptr, *btnPrint = nullptr;
    TToolButton *btnWallpaper = nullptr, *btnOption = nullptr, *btnHelp = nullptr, *btnHome = nullptr;
    TToolButton* btnAbout = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPanel* plBackground = nullptr;
    TMainMenu* mmMain = nullptr;
    TMenuItem *muViewAutoSize = nullptr, *muViewFirst = nullptr, *muViewPrevious = nullptr;
    TMenuItem *muViewNext = nullptr, *muViewLast = nullptr, *muFilePrintSetup = nullptr;
    TMenuItem *muViewWallpaperTiled = nullptr, *muViewWallpaperCentered = nullptr, *muViewWallpaperFit = nullptr;
    TPrinterSetupDialog* psDialog = nullptr;

    // ---- operations
    void ShowFile(const std::string& FileName);
    // Loads the shown file again, as after the editor overwrote it.
    void ReloadImage();
    // The main window's browser commands, enabled as the main window's own.
    void ApplyCommandStates(const TCommandStates& States);

    TViewer* Viewer() const { return FViewer; }
    const std::string& FileName() const { return FFileName; }
    const TViewerCloseGuard& Guard() const { return FGuard; }
    bool FullScreen() const { return Menu() == nullptr; }

private:
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCanResize(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize);
    void ViewerLoaded(TObject* Sender);
    void StatusBarDrawPanel(TObject* Sender, int Panel, const TRect& Rect);

    void btnEditClick(TObject* Sender);
    void btnPrintClick(TObject* Sender);
    void btnWallpaperClick(TObject* Sender);
    void btnOptionClick(TObject* Sender);
    void muFileExitClick(TObject* Sender);
    void muFilePrintSetupClick(TObject* Sender);
    void muViewFullScreenClick(TObject* Sender);
    void muViewAutoSizeClick(TObject* Sender);
    void muViewFirstClick(TObject* Sender);
    void muViewPreviousClick(TObject* Sender);
    void muViewNextClick(TObject* Sender);
    void muViewLastClick(TObject* Sender);
    void muViewWallpaperClick(TObject* Sender);
    void muHelpHelpClick(TObject* Sender);
    void muHelpHomeClick(TObject* Sender);
    void muHelpAboutClick(TObject* Sender);

    TViewer* FViewer = nullptr; // owned as a component
    TViewerCloseGuard FGuard;
    std::string FFileName;
    bool FSwitching = false;
    TRect FSavedBounds{};
};

extern TfrmViewer* frmViewer;
