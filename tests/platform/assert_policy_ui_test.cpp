// Failed toolkit checks: a test fails on one, and the program a user runs notes it on
// standard error without a dialog and goes on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/menu.h>

#include "platform/assert_policy_ui.h"

namespace qx {
namespace {

TEST(AssertPolicyUiTest, AFailedCheckFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("broken invariant"), "broken invariant");
}

TEST(AssertPolicyUiTest, TheReleaseProgramWritesOneLineAndGoesOn)
{
    const wxAssertHandler_t testHandler = wxSetAssertHandler(nullptr);
    InstallReleaseAssertPolicy();
    testing::internal::CaptureStderr();
    // A menu item id the toolkit refuses: the check fails, and the menu is still made.
    wxMenu menu;
    menu.Append(40000, wxS("Too high"));
    const bool checked = [] {
        wxCHECK_MSG(false, false, "refused here");
        return true;
    }();
    const std::string written = testing::internal::GetCapturedStderr();
    wxSetAssertHandler(testHandler);
    EXPECT_FALSE(checked);
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_NE(written.find("quillex: failed check in"), std::string::npos) << written;
    EXPECT_NE(written.find("invalid itemid value"), std::string::npos) << written;
    EXPECT_NE(written.find("refused here"), std::string::npos) << written;
}

TEST(AssertPolicyUiTest, TheLineNamesPlaceConditionAndMessage)
{
    EXPECT_EQ(DescribeFailedCheck(wxS("menu.cpp"), 12, wxS("Append"), wxS("id < 32767"),
                                  wxS("invalid itemid value")),
              "quillex: failed check in Append (menu.cpp:12): id < 32767: invalid itemid value");
    EXPECT_EQ(DescribeFailedCheck(wxS("a.cpp"), 1, wxS("F"), wxS("x"), wxS("")),
              "quillex: failed check in F (a.cpp:1): x");
}

} // namespace
} // namespace qx
