// The start and end every in-process test of the main frame shares: a fresh
// frame on the test application, waited for and taken down again, and the
// ways a test reaches its projects.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_test_app_win.h"

class CWarpwrightDoc;

// What an update handler asked of one command.
class RecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL on) noexcept override { enabled = on != FALSE; }
    void SetCheck(int check) noexcept override { checked = check; }
    bool enabled = true;
    int checked = -1;
};

// A file in the folder of ImageMagick's images made before the tests.
std::string Oracle(const char* name);

class MainFrameFixture : public testing::Test {
protected:
    // No message boxes yet, a No to questions, the render command on, and a
    // new frame that has run its first messages.
    void SetUp() override;
    // Closes the project without its question and destroys the frame, unless
    // the test closed it.
    void TearDown() override;

    // Starts a project and waits for its first fine pass.
    void StartProject(const std::string& source, const std::string& target);
    void WaitForFrame();
    // Renders the frame again ("&Preview") and waits for its fine pass.
    void Render();
    // The document of a role: 0 source, 1 target, 2 morph.
    CWarpwrightDoc* Doc(int role);
    // The titles of the frame's child windows, sorted.
    std::vector<std::string> ChildTitles();
    // How the frame would show a command in a menu or tool bar now.
    RecordingCmdUI Look(UINT id);

    CMainFrame* frame = nullptr;
    HWND frameWindow = nullptr;
};
