// The main frame's project: starting, rendering, the worker's hand-overs,
// undo and redo, and closing.
#include "main_frame_win.h"

#include <cstring>
#include <new>
#include <vector>
#include <stdexcept>

#include "advance/advance_control_bar_win.h"
#include "app/calc_morph_thread_win.h"
#include "morph/cancel_poll.h"
#include "app/control_point_list.h"
#include "morph/morph_engine.h"
#include "app/morph_frame_image.h"
#include "app/morph_worker_win.h"
#include "app/point_history.h"
#include "app/point_tools.h"
#include "imagelib/raster_image.h"
#include "frame/warpwright_app_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"
#include "utf8names/utf8_names.h"

namespace {
const char kSaveQuestion[] = "Do you want saving the project info?";
const char kCopyFailedText[] = "The target image could not be copied to a temporary folder.";
const char kProjectTooLargeText[] = "The images are too large to be morphed.";
// How long, beyond the cancel's own wait, the frame waits for a worker
// that does not stop before it gives the engine up.
constexpr int kWorkerIdleWaitMs = 10000;

const char* const kProjectTitles[] = {"Source Image", "Target Image", "Morph Image"};

CDocTemplate* FirstTemplate()
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        return nullptr;
    }
    POSITION pos = app->GetFirstDocTemplatePosition();
    return pos ? app->GetNextDocTemplate(pos) : nullptr;
}

CWarpwrightDoc* OpenProjectImage(const char* path, int role)
{
    CWinApp* app = AfxGetApp();
    auto* doc = app ? dynamic_cast<CWarpwrightDoc*>(app->OpenDocumentFile(path)) : nullptr;
    if (doc) {
        doc->SetRole(role);
        doc->SetTitle(kProjectTitles[role]);
    }
    return doc;
}

// A private copy of a file, for a project whose target is its source: the
// same path would give back the source's own document.
bool CopyToPrivateFolder(const char* path, std::string& copyPath)
{
    wchar_t temp[MAX_PATH + 1] = L"";
    if (!::GetTempPathW(MAX_PATH, temp)) {
        return false;
    }
    std::string folder = WideToUtf8(temp);
    folder += "Warpwright" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(::GetTickCount());
    if (!::CreateDirectoryW(Utf8ToWide(folder).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    const char* name = std::strrchr(path, '\\');
    const char* dot = std::strrchr(name ? name : path, '.');
    copyPath = folder + "\\target" + (dot ? dot : "");
    return ::CopyFileW(Utf8ToWide(path).c_str(), Utf8ToWide(copyPath).c_str(), FALSE) != 0;
}

void RemovePrivateCopy(std::string& copyPath)
{
    if (copyPath.empty()) {
        return;
    }
    ::DeleteFileW(Utf8ToWide(copyPath).c_str());
    const size_t slash = copyPath.rfind('\\');
    if (slash != std::string::npos) {
        ::RemoveDirectoryW(Utf8ToWide(copyPath.substr(0, slash)).c_str());
    }
    copyPath.clear();
}

std::string& SameFileCopy()
{
    static std::string path;
    return path;
}
} // namespace

// ---- the views' frame interface

void CMainFrame::SetClickTurn(int turn)
{
    state.clickTurn = turn;
    if (turn == 1) {
        PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
    }
}

void CMainFrame::SelectPoint(int index)
{
    for (int role : {0, 1}) {
        if (CWarpwrightView* view = GetView(role)) {
            view->SetSelected(index);
            view->Invalidate(FALSE);
        }
    }
    if (advanceBar) {
        advanceBar->SelectRow(index);
    }
}

void CMainFrame::DeletePointPair(int index)
{
    CWarpwrightView* source = GetSourceView();
    CWarpwrightView* target = GetTargetView();
    if (!source || !target) {
        return;
    }
    CPtrList& s = source->GetDocument()->GetPoints();
    CPtrList& t = target->GetDocument()->GetPoints();
    if (!IsPointPair(s, t, index)) {
        return;
    }
    RemoveControlPointAt(s, index);
    RemoveControlPointAt(t, index);
    if (history) {
        history->RecordBoth(s, t);
    }
    // The pair goes from both views, whichever it was deleted in.
    source->Invalidate(FALSE);
    target->Invalidate(FALSE);
    PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
}

void CMainFrame::SetStatusText(const char* text)
{
    if (statusBar.m_hWnd) {
        statusBar.SetPaneText(0, text);
    }
}

void CMainFrame::UpdateMagnifier(int x, int y)
{
    if (advanceBar) {
        advanceBar->UpdateMagnifier(x, y);
    }
}

void CMainFrame::RegisterView(CWarpwrightView* view) { viewList.AddTail(view); }

CWarpwrightView* CMainFrame::GetView(int role)
{
    if (role < 0 || role >= static_cast<int>(viewList.GetCount())) {
        return nullptr;
    }
    POSITION pos = viewList.FindIndex(role);
    return pos ? static_cast<CWarpwrightView*>(viewList.GetAt(pos)) : nullptr;
}

bool CMainFrame::GetBackgroundColours(COLORREF* source, COLORREF* target) const
{
    if (!engine) {
        return false;
    }
    *source = records->source.background;
    *target = records->target.background;
    return true;
}

void CMainFrame::SetBackgroundColours(COLORREF source, COLORREF target)
{
    if (!engine) {
        return;
    }
    // A pass that would not stop still reads them.
    if (!StopWorker()) {
        return;
    }
    records->source.background = source;
    records->target.background = target;
}

// ---- the worker

bool CMainFrame::StopWorker()
{
    if (!worker) {
        return true;
    }
    worker->Cancel();
    // Cancel gives up after its own wait; the engine must not go while a
    // pass still reads it.
    const DWORD begin = ::GetTickCount();
    while (!worker->IsIdle() && ::GetTickCount() - begin < static_cast<DWORD>(kWorkerIdleWaitMs)) {
        WaitHandlingSentMessages(worker->CancelAcknowledgedEvent(), 50);
    }
    if (!worker->IsIdle()) {
        return false;
    }
    // The pass that held on to them has ended.
    retiredEngines.clear();
    return true;
}

void CMainFrame::DestroyEngine()
{
    if (!engine) {
        return;
    }
    if (StopWorker()) {
        engine.reset();
        records.reset();
    } else {
        // The worker would not stop: keep the engine it reads alive, and
        // the records the engine reads.
        retiredEngines.push_back(RetiredEngine{std::move(engine), std::move(records)});
    }
    if (worker) {
        worker->SetEngine(nullptr);
    }
}

void CMainFrame::StartRender()
{
    if (worker && engine) {
        worker->SetEngine(engine.get());
        worker->Start();
    }
}

// ---- starting a project

void CMainFrame::OnNewProject() { RunNewProjectDialog(); }

void CMainFrame::StartNewProject(const char* sourcePath, const char* targetPath)
{
    if (!CloseProject()) {
        return;
    }
    // An image that does not open (its document has said why) ends the
    // project here: without it the others would be windows of no project.
    CWarpwrightDoc* source = OpenProjectImage(sourcePath, 0);
    if (!source) {
        AbandonProjectImages({});
        return;
    }
    std::string target = targetPath;
    if (lstrcmpiA(sourcePath, targetPath) == 0) {
        std::string copy;
        if (!CopyToPrivateFolder(sourcePath, copy)) {
            RemovePrivateCopy(copy);
            AfxMessageBox(kCopyFailedText);
            AbandonProjectImages({source});
            return;
        }
        SameFileCopy() = copy;
        target = copy;
    }
    CWarpwrightDoc* targetDoc = OpenProjectImage(target.c_str(), 1);
    if (!targetDoc) {
        AbandonProjectImages({source});
        RemovePrivateCopy(SameFileCopy());
        return;
    }
    // A project saved from here names the file chosen, not the private
    // copy, which goes when the project closes.
    targetDoc->path = targetPath;
    // The morph document: a new, empty one.
    if (CDocTemplate* docTemplate = FirstTemplate()) {
        if (auto* morph = dynamic_cast<CWarpwrightDoc*>(docTemplate->OpenDocumentFile(nullptr))) {
            morph->SetRole(2);
            morph->SetTitle(kProjectTitles[2]);
        }
    }
    PostMessage(WM_COMMAND, ID_START_PROJECT, 0);
    PostMessage(WM_COMMAND, ID_ARRANGE_1, 0);
    state.projectPath.clear();
    // The two images show as soon as they are open, not once the project
    // has started.
    for (CWarpwrightView* view : {GetSourceView(), GetTargetView()}) {
        if (view) {
            view->UpdateWindow();
        }
    }
}

void CMainFrame::OnStartProject()
{
    CWarpwrightView* views[3] = {GetSourceView(), GetTargetView(), GetMorphView()};
    if (!views[0] || !views[1] || !views[2]) {
        return;
    }
    CWarpwrightDoc* source = views[0]->GetDocument();
    CWarpwrightDoc* target = views[1]->GetDocument();
    CWarpwrightDoc* morph = views[2]->GetDocument();
    if (!source->GetImage() || !target->GetImage()) {
        return;
    }
    // An engine a worker still reads goes first, with its records.
    DestroyEngine();
    CRasterImage& s = *source->GetImage();
    CRasterImage& t = *target->GetImage();
    const ProjectSize size = CommonProjectSize(static_cast<int>(s.GetWidth()), static_cast<int>(s.GetHeight()),
                                               static_cast<int>(t.GetWidth()), static_cast<int>(t.GetHeight()));
    // Everything the project needs is made inside the check, and kept only
    // when all of it was: a failure leaves no half-made project behind.
    std::unique_ptr<MorphRecords> madeRecords;
    std::unique_ptr<CMorphEngine> madeEngine;
    std::unique_ptr<CPointHistory> madeHistory;
    try {
        if (!MorphEngineTakes(size.width, size.height)) {
            throw std::length_error(kProjectTooLargeText);
        }
        for (CRasterImage* image : {&s, &t}) {
            if (static_cast<int>(image->GetWidth()) != size.width ||
                static_cast<int>(image->GetHeight()) != size.height) {
                image->Resample(size.width, size.height, 1);
            }
            if (static_cast<int>(image->GetWidth()) != size.width ||
                static_cast<int>(image->GetHeight()) != size.height) {
                throw std::bad_alloc();
            }
        }
        morph->CopyImage(&s);
        madeRecords = std::make_unique<MorphRecords>();
        madeRecords->source = MakeMorphRecord(s);
        madeRecords->target = MakeMorphRecord(t);
        madeEngine = std::make_unique<CMorphEngine>(size.width, size.height);
        auto initial = std::make_unique<PointSnapshot>();
        initial->sourceCount = 0;
        initial->targetCount = 0;
        madeHistory = std::make_unique<CPointHistory>(*initial);
        madeHistory->RecordSource(source->GetPoints());
        madeHistory->RecordTarget(target->GetPoints());
        madeHistory->SetRecording(1);
    } catch (const std::exception&) {
        madeHistory.reset();
        madeEngine.reset();
        madeRecords.reset();
        CloseProject();
        AfxMessageBox(kProjectTooLargeText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    morph->SetTitle(kProjectTitles[2]);
    morph->SetRole(2);
    records = std::move(madeRecords);
    engine = std::move(madeEngine);
    history = std::move(madeHistory);
    // The images show now, before the first render is prepared.
    for (CWarpwrightView* view : views) {
        view->Invalidate();
        view->UpdateWindow();
    }
    PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
}

// ---- rendering

void CMainFrame::OnRenderCommand()
{
    CWarpwrightApp* app = WarpwrightApp();
    if (app && app->settings.enableAutoPreview != 1) {
        return;
    }
    RenderFrame();
}

void CMainFrame::OnPreview() { RenderFrame(); }

void CMainFrame::OnMorphTypeChange() { PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0); }

void CMainFrame::RenderFrame()
{
    if (!PrepareRender()) {
        return;
    }
    StartRender();
    if (advanceBar) {
        advanceBar->RefreshBackgroundButtons();
    }
}

bool CMainFrame::PrepareRender()
{
    CWarpwrightView* source = GetSourceView();
    CWarpwrightView* target = GetTargetView();
    if (!source || !target || !GetMorphView() || !engine) {
        return false;
    }
    // A pass that would not stop still writes the buffers Prepare rebuilds.
    if (!StopWorker()) {
        return false;
    }
    const MorphSettingsBlock block = MakeSettingsBlock(ReadAdvanceBarSettings(*this));
    state.renderComplete = 0;
    auto pairs = std::make_unique<ControlPointPairs>();
    MakeControlPointPairs(source->GetDocument()->GetPoints(), target->GetDocument()->GetPoints(), *pairs);
    const int position = GetSliderPosition();
    const int mode = GetRenderMode();
    if (mode < 0) {
        return false;
    }
    engine->SetSettings(block);
    engine->Prepare(&records->source, &records->target, *pairs, 100, position, mode);
    engine->FitWarps();
    if (advanceBar) {
        std::vector<float> morphX, morphY;
        for (int i = 0; i < engine->PointCount(); ++i) {
            morphX.push_back(engine->GetMorphPoints()[i].x);
            morphY.push_back(engine->GetMorphPoints()[i].y);
        }
        advanceBar->ShowPoints(source->GetDocument()->GetPoints(), target->GetDocument()->GetPoints(),
                               morphX.data(), morphY.data(), engine->PointCount());
    }
    return true;
}

bool CMainFrame::RenderFrameNow()
{
    if (!PrepareRender()) {
        return false;
    }
    CWaitCursor wait;
    CNeverCancel uninterrupted;
    if (!engine->RenderCoarse(uninterrupted) || !engine->RenderMedium(uninterrupted) ||
        !engine->RenderFine(uninterrupted)) {
        return false;
    }
    if (const MorphImageBuffer* buffer = ChosenBuffer()) {
        ShowRenderedImage(*buffer);
    }
    state.renderComplete = 1;
    return true;
}

MorphCanvas CMainFrame::CurrentCanvas() const
{
    MorphCanvas canvas;
    canvas.left = state.cropLeft;
    canvas.top = state.cropTop;
    canvas.right = state.cropRight;
    canvas.bottom = state.cropBottom;
    canvas.resize = state.resizeEnabled != 0;
    canvas.resizeWidth = state.resizeWidth;
    canvas.resizeHeight = state.resizeHeight;
    return canvas;
}

LRESULT CMainFrame::OnHandOver(WPARAM, LPARAM)
{
    const UINT message = static_cast<UINT>(GetCurrentMessage()->message);
    CWarpwrightView* morphView = GetMorphView();
    if (!morphView || !engine) {
        return 0;
    }
    const MorphImageBuffer* buffer = ChosenBuffer();
    if (!buffer) {
        return 0;
    }
    ShowRenderedImage(*buffer);
    if (message == kHandOverFine) {
        state.renderComplete = 1;
    }
    return 1;
}

const MorphImageBuffer* CMainFrame::ChosenBuffer() const
{
    if (!engine) {
        return nullptr;
    }
    switch (GetRenderMode()) {
    case kRenderSourceWarp:
        return &engine->SourceWarpBuffer();
    case kRenderTargetWarp:
        return &engine->TargetWarpBuffer();
    case kRenderMorphMerge:
        return &engine->MorphBuffer();
    default:
        return nullptr;
    }
}

void CMainFrame::ShowRenderedImage(const MorphImageBuffer& buffer)
{
    CWarpwrightView* morphView = GetMorphView();
    if (!morphView) {
        return;
    }
    if (CRasterImage* image = MakeMorphFrameImage(buffer, CurrentCanvas())) {
        morphView->GetDocument()->SetImage(image);
    }
    morphView->Invalidate(TRUE);
}

// ---- undo and redo

void CMainFrame::ApplyHistory()
{
    CWarpwrightView* source = GetSourceView();
    CWarpwrightView* target = GetTargetView();
    if (!history || !source || !target) {
        return;
    }
    const PointSnapshot& snapshot = history->Current();
    ReplaceControlPoints(source->GetDocument()->GetPoints(), snapshot.source, snapshot.sourceCount);
    ReplaceControlPoints(target->GetDocument()->GetPoints(), snapshot.target, snapshot.targetCount);
    // The turn goes back with the points: a source point that waited for its
    // partner is not in any snapshot.
    state.clickTurn = ClickTurnOfLists(snapshot.sourceCount, snapshot.targetCount);
    source->Invalidate(FALSE);
    target->Invalidate(FALSE);
    PostMessage(WM_COMMAND, ID_RENDER_FRAME, 0);
}

void CMainFrame::OnUndo()
{
    if (history && history->CanUndo()) {
        history->Undo();
        ApplyHistory();
    }
}

void CMainFrame::OnRedo()
{
    if (history && history->CanRedo()) {
        history->Redo();
        ApplyHistory();
    }
}

// ---- closing

bool CMainFrame::CloseProject()
{
    if (engine) {
        if (history && (history->CanUndo() || history->CanRedo()) &&
            AfxMessageBox(kSaveQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            // A save that was cancelled or failed keeps the project open.
            if (!WriteProject()) {
                return false;
            }
        }
        DestroyEngine();
    }
    history.reset();
    ResetProjectState(state);
    currentView = nullptr;
    if (advanceBar) {
        // The old pairs go from the list at once, not when the next project
        // has been opened and rendered.
        CPtrList none;
        advanceBar->ShowPoints(none, none, nullptr, nullptr, 0);
        ::RedrawWindow(advanceBar->m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    viewList.RemoveAll();
    CloseProjectDocuments();
    RemovePrivateCopy(SameFileCopy());
    ResetDialogBar();
    lastSliderPosition = GetSliderPosition();
    return true;
}

void CMainFrame::CloseProjectDocuments()
{
    if (!m_hWndMDIClient) {
        return;
    }
    // The children only minimise when asked to close: close their documents.
    std::vector<CDocument*> documents;
    for (HWND child = ::GetWindow(m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        char title[64] = "";
        ::GetWindowTextA(child, title, sizeof title);
        bool ours = false;
        for (const char* name : kProjectTitles) {
            ours = ours || std::strcmp(title, name) == 0;
        }
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(child));
        CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
        if (ours && doc) {
            documents.push_back(doc);
        }
    }
    for (CDocument* doc : documents) {
        doc->OnCloseDocument();
    }
}
