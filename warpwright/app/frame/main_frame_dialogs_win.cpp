// The main frame's dialogs: a new project, the canvas of the rendered image
// and the preferences.
#include "main_frame_win.h"

#include "app/calc_morph_thread_win.h"
#include "app/canvas_size_dlg_win.h"
#include "morph/morph_engine.h"
#include "app/new_project_dlg_win.h"
#include "app/preference_dlg_win.h"
#include "imagelib/raster_image.h"
#include "frame/warpwright_app_win.h"
#include "app/warpwright_doc_win.h"
#include "app/warpwright_view_win.h"

namespace {
const char kRenderBusyText[] = "The image is still being rendered. Please try again in a moment.";
const char kRenderUnfinishedText[] = "The image to crop could not be rendered.";
}  // namespace

void CMainFrame::RunNewProjectDialog()
{
    CNewProjectDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    StartNewProject(dialog.sourcePath, dialog.targetPath);
}

void CMainFrame::OnCropResize()
{
    const int mode = GetRenderMode();
    CWarpwrightView* morphView = GetMorphView();
    if (mode < 0 || !engine || !morphView) {
        return;
    }
    // The dialog reads the buffer: no pass may write it meanwhile.
    if (!StopWorker()) {
        AfxMessageBox(kRenderBusyText, MB_ICONEXCLAMATION);
        return;
    }
    // A render that was cancelled, or that stopping the worker just cut
    // short, left the chosen image unfinished: finish it first, so the
    // dialog shows and crops the frame the user sees.
    if (state.renderComplete != 1 || engine->RenderMode() != mode) {
        if (!RenderFrameNow()) {
            AfxMessageBox(kRenderUnfinishedText, MB_ICONEXCLAMATION);
            return;
        }
    }
    const MorphImageBuffer* chosen = ChosenBuffer();
    if (!chosen || !chosen->IsComplete()) {
        AfxMessageBox(kRenderUnfinishedText, MB_ICONEXCLAMATION);
        return;
    }
    const MorphImageBuffer& buffer = *chosen;
    CCanvasSizeDlg dialog(this, state.cropLeft, state.cropRight, state.cropTop, state.cropBottom,
                          buffer.pixels.data(), buffer.width, buffer.height);
    const MorphCropRect crop = MorphCropOf(buffer.width, buffer.height, CurrentCanvas());
    dialog.resizeEnabled = state.resizeEnabled;
    dialog.outputWidth = state.resizeEnabled ? state.resizeWidth : crop.width;
    dialog.outputHeight = state.resizeEnabled ? state.resizeHeight : crop.height;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    state.cropBottom = dialog.marginBottom;
    state.cropRight = dialog.marginRight;
    state.cropLeft = dialog.marginLeft;
    state.cropTop = dialog.marginTop;
    state.resizeEnabled = dialog.resizeEnabled;
    state.resizeWidth = dialog.outputWidth;
    state.resizeHeight = dialog.outputHeight;
    ShowRenderedImage(buffer);
}

void CMainFrame::OnPreference()
{
    CWarpwrightApp* app = WarpwrightApp();
    if (!app) {
        return;
    }
    CPreferenceDlg dialog(this);
    dialog.controlPointStyle = app->settings.controlPointStyle;
    dialog.autoPreview = app->settings.enableAutoPreview;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    app->settings.controlPointStyle = dialog.controlPointStyle;
    app->settings.enableAutoPreview = dialog.autoPreview;
    app->SaveRegistrySettings();
    if (engine) {
        for (int role : {0, 1}) {
            if (CWarpwrightView* view = GetView(role)) {
                view->Invalidate(FALSE);
            }
        }
    }
}
