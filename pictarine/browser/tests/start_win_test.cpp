// Program start under Wine: the image formats registered in order and
// removed at the end, the title on the program's one task-bar window, the
// main window created hidden with its layout and owned by that window, the
// Captures folder made, the loop ended by closing the main window.
#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/start.h"

#include "window/frm_editor_win.h"
#include "tools/frm_tools_win.h"

#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"
#include "gif/gif_picture.h"
#include "formats/gif_reader.h"
#include "gif/gif_unit.h"
#include "formats/jpeg.h"
#include "formats/pcd_reader.h"
#include "formats/pcx_reader.h"
#include "formats/ppm_reader.h"
#include "formats/psd_reader.h"
#include "formats/rla_reader.h"
#include "formats/sgi_reader.h"
#include "formats/targa_reader.h"
#include "formats/tiff_reader.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(Start, StartsRunsAndEndsWhenTheMainWindowCloses)
{
    std::string documents = Definition::MyDocumentsFolder();
    RemoveDirectoryA((documents + "Captures").c_str());

    StartPictarine();
    ASSERT_NE(frmMain, nullptr);
    // No tips dialog at the first show: it would wait for an answer.
    Definition::ShowTipsAtStartup = false;
    EXPECT_EQ(Application->MainForm(), frmMain);
    // The windows in their order: places 1 to 34.
    std::vector<std::string> forms;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* f = dynamic_cast<TForm*>(Application->Components(i)))
            forms.push_back(f->ClassName());
    EXPECT_EQ(forms,
              (std::vector<std::string>{"TfrmMain",           "TfrmViewer",        "TfrmPrint",
                                        "TfrmAbout",          "TfrmEditor",         "TfrmToolBrightness", "TfrmToolColor",
                                        "TfrmToolThreshold",  "TfrmToolSmooth",    "TfrmToolSharpen",
                                        "TfrmToolAddNoise",   "TfrmToolMax",       "TfrmToolMid",
                                        "TfrmToolMin",        "TfrmToolMosaic",    "TfrmTool3DGrid",
                                        "TfrmToolEmboss",     "TfrmToolMotionBlur", "TfrmToolFilmGrain",
                                        "TfrmToolSplash",     "TfrmToolFisheye",   "TfrmToolTwist",
                                        "TfrmToolSaturation", "TfrmToolSketch",    "TfrmToolCrayon",
                                        "TfrmToolSolarize",   "TfrmScreenCapture", "TfrmContactSheet",
                                        "TfrmSlideShow",      "TfrmEMail",         "TfrmOptions",
                                        "TfrmWallpaper",      "TfrmExport",        "TfrmTips"}));
    // The title is the text of the program's task-bar button: the
    // application window's, an unowned window that is no tool window.
    const HWND app = Application->Handle();
    char title[64] = {};
    GetWindowTextA(app, title, sizeof(title));
    EXPECT_STREQ(title, "Pictarine");
    EXPECT_EQ(GetWindow(app, GW_OWNER), nullptr);
    EXPECT_FALSE(GetWindowLongPtrA(app, GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW));
    // Created, but not shown before the loop runs, and owned by the
    // application window, so that it has no task-bar button of its own.
    EXPECT_TRUE(IsWindow(frmMain->Handle()));
    EXPECT_FALSE(IsWindowVisible(frmMain->Handle()));
    EXPECT_FALSE(IsWindowVisible(app));
    EXPECT_EQ(GetWindow(frmMain->Handle(), GW_OWNER), app);
    EXPECT_FALSE(GetWindowLongPtrA(frmMain->Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(frmMain->Color(), Definition::ThumbCellColor);
    EXPECT_EQ(Definition::CapturesDir, documents + "Captures");
    DWORD a = GetFileAttributesA(Definition::CapturesDir.c_str());
    EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));

    bool shownInLoop = false, buttonInLoop = false;
    Application->Queue([&] {
        shownInLoop = IsWindowVisible(frmMain->Handle()) != FALSE;
        buttonInLoop = IsWindowVisible(app) != FALSE;
        PostMessageA(frmMain->Handle(), WM_CLOSE, 0, 0);
    });
    Application->Run();
    EXPECT_TRUE(shownInLoop);
    EXPECT_TRUE(buttonInLoop);
    EXPECT_TRUE(Application->Terminated());
    StopPictarine();
    EXPECT_EQ(frmMain, nullptr);
}

TEST(Start, CreatesTheEffectDialogsAfterTheEditorInTheirOrder)
{
    StartPictarine();
    std::vector<std::string> order;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (dynamic_cast<TForm*>(Application->Components(i)))
            order.push_back(Application->Components(i)->ClassName());
    const std::vector<std::string> dialogs = {
        "TfrmToolBrightness", "TfrmToolColor", "TfrmToolThreshold", "TfrmToolSmooth", "TfrmToolSharpen",
        "TfrmToolAddNoise", "TfrmToolMax", "TfrmToolMid", "TfrmToolMin", "TfrmToolMosaic", "TfrmTool3DGrid",
        "TfrmToolEmboss", "TfrmToolMotionBlur", "TfrmToolFilmGrain", "TfrmToolSplash", "TfrmToolFisheye",
        "TfrmToolTwist", "TfrmToolSaturation", "TfrmToolSketch", "TfrmToolCrayon", "TfrmToolSolarize"};
    const auto editor = std::find(order.begin(), order.end(), "TfrmEditor");
    ASSERT_NE(editor, order.end());
    ASSERT_GE(order.end() - editor, 22);
    EXPECT_EQ(std::vector<std::string>(editor + 1, editor + 22), dialogs);
    EXPECT_NE(TfrmTool::Target, nullptr) << "the dialogs send to the editor window";
    EXPECT_FALSE(frmToolTwist->Visible());
    StopPictarine();
    EXPECT_EQ(frmToolBrightness, nullptr);
    EXPECT_EQ(frmToolSolarize, nullptr);
    EXPECT_EQ(TfrmTool::Target, nullptr);
}

// Every registration the start makes, typed in the order the start makes
// them: the JPEG class's two, then the readers' 28.
struct Registration {
    const char* extension;
    const char* description;
    TGraphicClass graphicClass;
};

std::vector<Registration> StartRegistrations()
{
    const TGraphicClass bitmap = GraphicClassOf<TBitmap>(), targa = GraphicClassOf<TTargaGraphic>(),
                        tiff = GraphicClassOf<TTIFFGraphic>(), pcx = GraphicClassOf<TPCXGraphic>(),
                        psd = GraphicClassOf<TPSDGraphic>(), ppm = GraphicClassOf<TPPMGraphic>(),
                        sgi = GraphicClassOf<TSGIGraphic>(), autodesk = GraphicClassOf<TAutodeskGraphic>(),
                        rla = GraphicClassOf<TRLAGraphic>();
    return {
        {"jpeg", "JPEG Image File", GraphicClassOf<TJpegPicture>()},
        {"jpg", "JPEG Image File", GraphicClassOf<TJpegPicture>()},
        {"dib", "Windows bitmap", bitmap},
        {"rle", "Windows bitmap", bitmap},
        {"win", "Truevision images", targa},
        {"vst", "Truevision images", targa},
        {"vda", "Truevision images", targa},
        {"icb", "Truevision images", targa},
        {"tga", "Truevision images", targa},
        {"tiff", "TIFF images", tiff},
        {"tif", "TIFF images", tiff},
        {"scr", "Word 5.x screen capture images", pcx},
        {"pcx", "ZSoft PCX images", pcx},
        {"pcc", "ZSoft PCC images", pcx},
        {"psd", "Photoshop images", psd},
        {"pdd", "Photoshop images", psd},
        {"gif", "CompuServe images", GraphicClassOf<TGifGraphic>()},
        {"ppm", "Portable pixel map images", ppm},
        {"pgm", "Portable grayscale images", ppm},
        {"pbm", "Portable b&w images", ppm},
        {"pcd", "Kodak Photo-CD images", GraphicClassOf<TPCDGraphic>()},
        {"sgi", "SGI true color images", sgi},
        {"bw", "SGI black/white images", sgi},
        {"rgba", "SGI true color images", sgi},
        {"rgb", "SGI true color images", sgi},
        {"pic", "Autodesk images", autodesk},
        {"cel", "Autodesk images", autodesk},
        {"rpf", "SGI Wavefront images", rla},
        {"rla", "SGI Wavefront images", rla},
        {"cut", "Dr. Halo images", GraphicClassOf<TCUTGraphic>()},
    };
}

TEST(Start, RegistersTheImageFormatsAndRemovesThemAtTheEnd)
{
    const std::vector<Registration> expected = StartRegistrations();
    ASSERT_EQ(expected.size(), 30u);
    // The readers' table, which the start walks, holds their rows in this order.
    const auto readerRows = ReaderRegistrations();
    ASSERT_EQ(readerRows.size(), 28u);
    for (size_t i = 0; i < readerRows.size(); ++i) {
        SCOPED_TRACE(expected[i + 2].extension);
        EXPECT_STREQ(readerRows[i].Extension, expected[i + 2].extension);
        EXPECT_STREQ(readerRows[i].Description, expected[i + 2].description);
        EXPECT_EQ(readerRows[i].Class, expected[i + 2].graphicClass);
    }

    // Nothing is registered before the program starts.
    EXPECT_EQ(TPicture::GraphicClassForExtension("jpg"), nullptr);
    EXPECT_EQ(TPicture::GraphicClassForExtension("tif"), nullptr);

    StartPictarine();
    for (const Registration& r : expected) {
        SCOPED_TRACE(r.extension);
        ASSERT_NE(r.graphicClass, nullptr);
        // The GIF picture class registers after the readers and wins "gif".
        const bool gif = std::string(r.extension) == "gif";
        EXPECT_EQ(TPicture::GraphicClassForExtension(r.extension), gif ? GraphicClassOf<TGifPicture>() : r.graphicClass);
        EXPECT_EQ(TPicture::DescriptionForExtension(r.extension), gif ? std::string("GIF Image") : r.description);
    }
    EXPECT_NE(GIFClipboardFormat(), 0);
    EXPECT_EQ(TPicture::GraphicClassForClipboardFormat(GIFClipboardFormat()), GraphicClassOf<TGifPicture>());
    Application->ProcessMessages();
    StopPictarine();

    // The end removes them all; the two bitmap rows stay with the library,
    // as its own "bmp" does.
    for (const Registration& r : expected) {
        SCOPED_TRACE(r.extension);
        const bool kept = r.graphicClass == GraphicClassOf<TBitmap>();
        EXPECT_EQ(TPicture::GraphicClassForExtension(r.extension), kept ? r.graphicClass : nullptr);
    }
    EXPECT_EQ(TPicture::GraphicClassForExtension("bmp"), GraphicClassOf<TBitmap>());
    EXPECT_EQ(TPicture::GraphicClassForExtension("GIF"), nullptr);
}

} // namespace
