/*
 * Checks that stored text, string-table text, file names and UTF-8 reach wxString as the same
 * characters and, where a way back exists, return as the same bytes. Expected strings are built
 * from spelled-out UTF-8, so the source file's encoding plays no part.
 */
#include "foundation/text/text_edge_ui.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(TextEdgeUi, EachKindReachesTheToolkitAsTheSameCharacters)
{
    const wxString cafe = wxString::FromUTF8("Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(StoredToWx("Caf\xE9 \x93q\x94"), cafe);
    EXPECT_EQ(WxToStored(cafe), "Caf\xE9 \x93q\x94");
    EXPECT_EQ(WxToStored(wxString::FromUTF8("\xD0\x9F")), "?"); // not in Windows-1252
    EXPECT_EQ(StoredToWx("\xCF", CodePage::kWindows1251), wxString::FromUTF8("\xD0\x9F"));
    // The literals are split because the letter a would otherwise extend the hex escape before it.
    EXPECT_EQ(StringTableToWx("\xAB"
                              "a\xBB"),
              wxString::FromUTF8("\xC2\xAB"
                                 "a\xC2\xBB"));
    EXPECT_EQ(FileNameToWx("M\xC3\xBCller.qdt"), wxString::FromUTF8("M\xC3\xBCller.qdt"));
    // A name that is not UTF-8 still shows (the toolkit would show nothing).
    EXPECT_EQ(FileNameToWx("M\xFCller.qdt"), wxString::FromUTF8("M\xEF\xBF\xBDller.qdt"));
    EXPECT_EQ(WxToFileName(wxString::FromUTF8("M\xC3\xBCller.qdt")),
              std::filesystem::path("M\xC3\xBCller.qdt"));
    EXPECT_EQ(Utf8ToWx("ok \xE2\x82"), wxString::FromUTF8("ok \xEF\xBF\xBD"));
    EXPECT_EQ(WxToUtf8(cafe), "Caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D");
}

} // namespace
} // namespace qx
