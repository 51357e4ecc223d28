// CWarpwrightDoc: one image of a project (source, target or morph) with its
// list of control points.
#pragma once

#include "mfc/mfc_win.h"
#include "mfc/doc_view_win.h"

#include "app/control_points.h"
#include "app/point_tools.h"

class CRasterImage;

class CWarpwrightDoc : public CDocument {
    DECLARE_DYNCREATE(CWarpwrightDoc)
public:
    CWarpwrightDoc() noexcept;
    ~CWarpwrightDoc() noexcept override;

    // ---- attributes
    CRasterImage* image = nullptr;  // owned; null until an image is loaded or made
    CPtrList points{10};             // PackedControlPoint values (control_point_list.h)
    int role = kRoleSource;         // set when the project creates the document
    CString path;                 // the last path given to open

    CRasterImage* GetImage() const noexcept { return image; }
    CPtrList& GetPoints() noexcept { return points; }
    int GetRole() const noexcept { return role; }

    // ---- operations
    void SetRole(int newRole) noexcept { role = newRole; }
    // A 24-bit, BMP-typed copy of every pixel's colour replaces the image.
    void CopyImage(const CRasterImage* source) noexcept;
    // A blank 24-bit image replaces the image.
    void NewImage(int width, int height) noexcept;
    // Takes the image over (the hand-over of a rendered frame).
    void SetImage(CRasterImage* newImage) noexcept;

    // ---- overridables
    BOOL OnNewDocument() noexcept override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) noexcept override;
    BOOL OnSaveDocument(LPCTSTR lpszPathName) noexcept override;
    // Image files never enter the recent-file list: that lists projects.
    void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE) noexcept override;
    BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) noexcept override;

protected:
    void OnUpdateFileSave(CCmdUI* pCmdUI);
    void OnUpdateFileSaveAs(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
