/*
 * Builds the clipboard object for a piece of RTF with its plain text and checks that the same
 * bytes come back under two format names, with Unicode text offered beside them.
 */
#include "foundation/text/text_edge_ui.h"
#include "output/rtf_clipboard_ui.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace qx {
namespace {

TEST(RtfClipboardTest, OffersRtfUnderBothNamesAndText)
{
    const std::string rtf = "{\\rtf1\\ansi {\\b bold}\\par }";
    std::unique_ptr<wxDataObject> object(
        NewStyledOutputDataObject(rtf, wxString::FromUTF8("bold \xc3\xa9")));
    EXPECT_EQ(object->GetPreferredFormat(), wxDataFormat(Utf8ToWx(kDesktopRtfFormat)));
    for (const char* name : {kDesktopRtfFormat, kRichTextFormatName}) {
        const wxDataFormat format(Utf8ToWx(name));
        ASSERT_TRUE(object->IsSupported(format)) << name;
        // GetDataHere fills the caller's buffer, so GetDataSize must come first; a size that
        // counted a closing NUL would fail the comparison below.
        std::vector<char> bytes(object->GetDataSize(format));
        ASSERT_TRUE(object->GetDataHere(format, bytes.data())) << name;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), rtf) << name;
    }
    EXPECT_TRUE(object->IsSupported(wxDataFormat(wxDF_UNICODETEXT)));
}

} // namespace
} // namespace qx
