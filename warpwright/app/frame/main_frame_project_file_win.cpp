// The main frame's ".mor" projects: opening one (its dialog, the recent
// entries), saving, and saving under a new name. The file's bytes and rules
// live in project_file; this side opens the images and fills the lists.
#include "main_frame_win.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/control_point_list.h"
#include "project/project_file.h"
#include "imagelib/raster_image.h"
#include "frame/warpwright_app_win.h"
#include "app/warpwright_doc_win.h"
#include "warpwright_resource.h"
#include "app/warpwright_view_win.h"
#include "utf8names/utf8_names.h"

namespace {
const char kProjectFilter[] = "Mor File (*.Mor)|*.mor||";
const char kProjectDefaultExtension[] = "MOR";
const DWORD kProjectDialogFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
// The reader takes a path of at most MAX_PATH characters with its terminator.
constexpr size_t kProjectPathBuffer = MAX_PATH;

const char* const kRoleTitles[] = {"Source Image", "Target Image", "Morph Image"};

CDocTemplate* ProjectTemplate()
{
    CWinApp* app = AfxGetApp();
    if (!app) {
        return nullptr;
    }
    POSITION pos = app->GetFirstDocTemplatePosition();
    return pos ? app->GetNextDocTemplate(pos) : nullptr;
}

// Opens an image as a project document. A second document for a path that
// is already open comes from the template: the application would hand back
// the open one.
CWarpwrightDoc* OpenRoleImage(const std::string& path, int role, bool alreadyOpen)
{
    CDocument* doc = nullptr;
    if (alreadyOpen) {
        CDocTemplate* docTemplate = ProjectTemplate();
        doc = docTemplate ? docTemplate->OpenDocumentFile(path.c_str()) : nullptr;
    } else if (CWinApp* app = AfxGetApp()) {
        doc = app->OpenDocumentFile(path.c_str());
    }
    auto* image = dynamic_cast<CWarpwrightDoc*>(doc);
    if (image) {
        image->SetRole(role);
        image->SetTitle(kRoleTitles[role]);
    }
    return image;
}

// The project dialogs start in the "samples" folder beside the program.
struct ProjectDialog : CFileDialog {
    std::string folder = ProgramFolder() + "\\samples";
    ProjectDialog(BOOL open, CWnd* owner)
        : CFileDialog(open, kProjectDefaultExtension, nullptr, kProjectDialogFlags, kProjectFilter, owner)
    {
        m_ofn.lpstrInitialDir = folder.c_str();
    }
};

// The question the file dialogs ask before they replace a file.
std::string ReplaceQuestion(const std::string& path)
{
    return path + " already exists.\nDo you want to replace it?";
}

// The project's messages are stored in GBK (the ASCII ones read the same).
void ShowFault(ProjectFault fault) { GbkMessageBox(ProjectFaultText(fault), MB_OK | MB_ICONEXCLAMATION); }

bool NamesAFile(const std::string& path)
{
    return ::GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The image a stored field names. Fields are written as UTF-8; projects of
// the program's earlier versions hold them in the system's code page, so a
// field whose UTF-8 reading names no file is read in the code page when
// that names one.
ProjectFault ResolveStoredImagePath(const std::string& projectPath, const std::string& field, std::string& path)
{
    const ProjectFault fault = ResolveProjectImagePath(projectPath, field, path);
    if (fault != ProjectFault::None || NamesAFile(path)) {
        return fault;
    }
    const std::string codePageField = CodePageToUtf8(field);
    std::string codePagePath;
    if (codePageField != field &&
        ResolveProjectImagePath(projectPath, codePageField, codePagePath) == ProjectFault::None &&
        NamesAFile(codePagePath)) {
        path = codePagePath;
    }
    return fault;
}
} // namespace

// ---- commands

void CMainFrame::OnOpenProject()
{
    ProjectDialog dialog(TRUE, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    const CString chosen = dialog.GetPathName();
    char path[kProjectPathBuffer] = "";
    if (chosen.GetLength() >= static_cast<int>(sizeof path)) {
        ShowFault(ProjectFault::PathTooLong);
        return;
    }
    lstrcpynA(path, chosen, sizeof path);
    ReadProject(path);
}

void CMainFrame::OnSaveProject() { WriteProject(); }

void CMainFrame::OnSaveProjectAs() { SaveProjectAs(); }

// ---- reading

void CMainFrame::AbandonProjectImages(const std::vector<CWarpwrightDoc*>& docs)
{
    // Only this attempt's views are in the list: closing the project emptied it.
    viewList.RemoveAll();
    for (CWarpwrightDoc* doc : docs) {
        if (doc) {
            doc->OnCloseDocument();
        }
    }
}

BOOL CMainFrame::ReadProject(LPCTSTR path)
{
    if (!path || !CloseProject()) {
        return FALSE;
    }
    MorphProjectFile project;
    ProjectFault fault = LoadProjectFile(path, project);
    std::string folder;
    if (fault == ProjectFault::None && !ProjectFolderOf(path, folder)) {
        fault = ProjectFault::NoFolder;
    }
    std::string sourcePath, targetPath;
    if (fault == ProjectFault::None) {
        fault = ResolveStoredImagePath(path, project.sourceField, sourcePath);
    }
    if (fault == ProjectFault::None) {
        fault = ResolveStoredImagePath(path, project.targetField, targetPath);
    }
    if (fault != ProjectFault::None) {
        ShowFault(fault);
        return FALSE;
    }

    CWarpwrightDoc* source = OpenRoleImage(sourcePath, 0, false);
    if (!source) {
        GbkMessageBox(kProjectSourceImageText, MB_OK | MB_ICONEXCLAMATION);
        AbandonProjectImages({});
        return FALSE;
    }
    CWarpwrightDoc* target = OpenRoleImage(targetPath, 1, lstrcmpiA(sourcePath.c_str(), targetPath.c_str()) == 0);
    if (!target) {
        GbkMessageBox(kProjectTargetImageText, MB_OK | MB_ICONEXCLAMATION);
        AbandonProjectImages({source});
        return FALSE;
    }
    // The project resamples both images to the larger width and height, and
    // the points lie in that common size.
    const CRasterImage* s = source->GetImage();
    const CRasterImage* t = target->GetImage();
    const uint32_t width = static_cast<uint32_t>(std::max(s->GetWidth(), t->GetWidth()));
    const uint32_t height = static_cast<uint32_t>(std::max(s->GetHeight(), t->GetHeight()));
    fault = CheckProjectPoints(project, width, height, width, height);
    if (fault != ProjectFault::None) {
        ShowFault(fault);
        AbandonProjectImages({source, target});
        return FALSE;
    }
    CDocTemplate* docTemplate = ProjectTemplate();
    auto* morph = docTemplate ? dynamic_cast<CWarpwrightDoc*>(docTemplate->OpenDocumentFile(nullptr)) : nullptr;
    if (!morph) {
        AbandonProjectImages({source, target});
        return FALSE;
    }
    morph->SetRole(2);
    morph->SetTitle(kRoleTitles[2]);
    PostMessage(WM_COMMAND, ID_START_PROJECT, 0);
    PostMessage(WM_COMMAND, ID_ARRANGE_1, 0);

    // The start-project command runs after this: the history's first
    // snapshot holds the loaded points.
    for (PackedControlPoint p : project.sourcePoints) {
        AppendControlPoint(source->GetPoints(), p);
    }
    for (PackedControlPoint p : project.targetPoints) {
        AppendControlPoint(target->GetPoints(), p);
    }
    // The two images show now, with their points, not once the project has
    // started.
    for (CWarpwrightView* view : {GetSourceView(), GetTargetView()}) {
        if (view) {
            view->UpdateWindow();
        }
    }
    state.projectPath = path;
    if (CWinApp* app = AfxGetApp()) {
        app->AddToRecentFileList(path);
    }
    return TRUE;
}

// ---- writing

BOOL CMainFrame::WriteProject()
{
    CWarpwrightView* sourceView = GetSourceView();
    CWarpwrightView* targetView = GetTargetView();
    if (!sourceView || !targetView || !GetMorphView()) {
        return FALSE;
    }
    std::string path = state.projectPath;
    const bool named = path.empty();
    if (named) {
        ProjectDialog dialog(FALSE, this);
        if (dialog.DoModal() != IDOK) {
            return FALSE;
        }
        const std::string chosen = static_cast<const char*>(dialog.GetPathName());
        path = WithProjectExtension(chosen);
        // The dialog asked about the name it was given; the extension added
        // here may name another file that exists.
        if (path != chosen && ::GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES &&
            AfxMessageBox(ReplaceQuestion(path).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            return FALSE;
        }
    }
    // Everything is checked before the file is touched; the file is written
    // aside and takes the old one's place only when complete.
    CWarpwrightDoc* source = sourceView->GetDocument();
    CWarpwrightDoc* target = targetView->GetDocument();
    std::string sourceField, targetField;
    std::vector<uint8_t> bytes;
    ProjectFault fault = path.size() < kProjectPathBuffer ? ProjectFault::None : ProjectFault::PathTooLong;
    if (fault == ProjectFault::None) {
        fault = ProjectImageField(path, static_cast<const char*>(source->path), sourceField);
    }
    if (fault == ProjectFault::None) {
        fault = ProjectImageField(path, static_cast<const char*>(target->path), targetField);
    }
    if (fault == ProjectFault::None) {
        fault = BuildProjectFile(sourceField, targetField, ControlPointsOf(source->GetPoints()),
                                 ControlPointsOf(target->GetPoints()), bytes);
    }
    if (fault == ProjectFault::None) {
        fault = SaveProjectFile(path, bytes);
    }
    if (fault != ProjectFault::None) {
        ShowFault(fault);
        return FALSE;
    }
    state.projectPath = path;
    if (named) {
        if (CWinApp* app = AfxGetApp()) {
            app->AddToRecentFileList(path.c_str());
        }
    }
    return TRUE;
}

BOOL CMainFrame::SaveProjectAs()
{
    const std::string old = state.projectPath;
    state.projectPath.clear();
    if (!WriteProject()) {
        state.projectPath = old;
        return FALSE;
    }
    if (CWinApp* app = AfxGetApp()) {
        app->AddToRecentFileList(state.projectPath.c_str());
    }
    return TRUE;
}
