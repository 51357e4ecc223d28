// The thumbnail browser on a form under Wine: a fixture that shows the
// control, records its events, waits while serving messages, grabs its
// pixels, and loaders for tests that need a slow or counting one.
#pragma once

#include "thumbnails/thumbnailer_win.h"

#include "forms/application_win.h"
#include "forms/form_win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace thumbnail_test {

// A fixture folder or file as Windows sees it ("Z:\...").
std::string Fixture(const std::string& Relative);
// The fixture folder of pictures named outside ASCII: "Été 2004".
extern const char* const kNamesAlbum;
// A fixture file's lines.
std::vector<std::string> FixtureLines(const std::string& Relative);
// The file's bytes; Path is UTF-8.
std::string ReadFileBytes(const std::string& Path);

struct TListedReport {
    int32_t Count;
    int64_t Total;
    bool IsRefresh;
};

// Polls its callback every 2 ms and gives up when it answers false: a
// loader that runs until it is told to stop (or Steps polls have passed,
// when it makes a 20 x 10 picture).
TThumbLoader PollingLoader(std::atomic<int>& Calls, int Steps = 1000000);

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Serves messages until Done answers true; false after TimeoutMs.
    bool WaitUntil(const std::function<bool()>& Done, DWORD TimeoutMs = 60000);
    // SetFolder or Refresh, then waits for OnComplete.
    bool ListAndWait(const std::string& Folder);
    bool RefreshAndWait();
    void SetBoxSize(int Width, int Height);
    // The paint box as shown on screen, 0xBBGGRR per pixel.
    void Grab(std::vector<uint32_t>& Pixels, int& Width, int& Height);
    int32_t IndexOf(const std::string& Name);

    TForm* form = nullptr;
    TThumbnail* grid = nullptr;
    int completes = 0;
    std::vector<TListedReport> listed;
    std::vector<int32_t> percents;
    std::vector<std::string> selected;  // OnSelectImage file names
    std::vector<bool> deleted;          // OnDeleted arguments
    std::vector<std::string> errors;
};

} // namespace thumbnail_test
