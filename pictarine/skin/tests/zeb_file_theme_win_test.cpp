// A theme file read by a component of a form makes the skinned controls of
// that form which use it read their looks again, and no one else.
#include "skin/zeb_file_theme.h"

#include "skinned_stub.h"

#include "forms/application_win.h"
#include "forms/form_win.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ThemePath(const std::string& name)
{
    return std::string(SKIN_THEME_FILES_DIR) + "/" + name;
}

TEST(FileThemeUsers, ALoadedFileMakesTheSkinnedControlsOfItsFormReadTheirLooksAgain)
{
    TForm form(Application);
    auto* theme = new TzebFileTheme(&form);
    auto* other = new TzebFileTheme(&form);
    auto* user = new TTestSkinned(&form, "TzebButton");
    auto* notSkin = new TTestSkinned(&form, "TMyButton");
    auto* otherUser = new TTestSkinned(&form, "TzebEdit");
    user->SetFileTheme(theme);
    notSkin->SetFileTheme(theme);
    otherUser->SetFileTheme(other);
    const int before[3] = {user->LookReads, notSkin->LookReads, otherUser->LookReads};
    theme->SetThemeFile(ThemePath("valid.theme"));
    ASSERT_TRUE(theme->ThemeLoaded());
    EXPECT_EQ(user->LookReads, before[0] + 1);
    EXPECT_EQ(notSkin->LookReads, before[1]);
    EXPECT_EQ(otherUser->LookReads, before[2]);

    // Owned by a component that is no form: nobody is told.
    TComponent owner(nullptr);
    auto* loose = new TzebFileTheme(&owner);
    auto* alone = new TTestSkinned(&owner, "TzebButton");
    alone->SetFileTheme(loose);
    const int reads = alone->LookReads;
    loose->SetThemeFile(ThemePath("valid.theme"));
    ASSERT_TRUE(loose->ThemeLoaded());
    EXPECT_EQ(alone->LookReads, reads);
}

} // namespace
