// The draw context on a bitmap, as the print preview draws pages.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text/stored_text.h"
#include "output/print/wx_draw_context_ui.h"

namespace qx {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 420;

struct Line {
    const char* utf8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// References in several scripts, each stored in its own character set (Chinese in a double-byte
// one), with bold, italic and underlined lines.
const std::vector<Line>& Lines()
{
    static const std::vector<Line> lines = {
        {"\u010Capek, Karel: V\u00E1lka s mloky. \u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148"},
        {"\u039A\u03B1\u03B6\u03B1\u03BD\u03C4\u03B6\u03AC\u03BA\u03B7\u03C2, \u039D\u03AF\u03BA"
         "\u03BF\u03C2: \u0392\u03AF\u03BF\u03C2 \u03BA\u03B1\u03B9 \u03C0\u03BF\u03BB\u03B9"
         "\u03C4\u03B5\u03AF\u03B1",
         false, true},
        {"\u0422\u043E\u043B\u0441\u0442\u043E\u0439, \u041B\u0435\u0432: \u0412\u043E\u0439"
         "\u043D\u0430 \u0438 \u043C\u0438\u0440, \u0451\u043B\u043A\u0430",
         true},
        {"\u9C81\u8FC5\uFF1A\u5450\u558A\u3002\u4E2D\u56FD\u5C0F\u8BF4\u53F2\u7565 (1923)"},
        {"Journal of Sleep Research, 12(3), 245-257", false, false, true},
    };
    return lines;
}

// The lines drawn run by run at `scale` device pixels to the twip into a fresh bitmap, as RGB
// bytes.
std::vector<unsigned char> Paint(WxMeasureContext& measure, double scale, bool keepLayouts)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetUserScale(scale, scale);
        WxDrawContext context(dc, measure, nullptr, keepLayouts);
        std::int32_t baseline = 300;
        for (const Line& line : Lines()) {
            const CStyledString text = Utf8ToStyled(line.utf8);
            std::int32_t x = 100;
            size_t at = 0;
            for (const FormatRun& run : text.GetRuns()) {
                FontSpec font;
                font.face = "DejaVu Serif";
                font.bold = line.bold;
                font.italic = line.italic;
                font.underline = line.underline;
                font.charset = run.charSet;
                const std::string_view bytes =
                    std::string_view(text.GetText()).substr(at, static_cast<size_t>(run.length));
                context.DrawText(font, x, baseline, bytes);
                x += context.GetTextWidth(font, bytes);
                at += bytes.size();
            }
            baseline += 320;
        }
    }
    const wxImage image = bitmap.ConvertToImage();
    return {image.GetData(), image.GetData() + kWidth * kHeight * 3};
}

// Kept layouts draw exactly what the DC's own text drawing draws, letter by letter at preview
// sizes and word by word at large ones: the first time, drawn again, and at another scale
// after that.
TEST(WxDrawContextTest, KeptLayoutsDrawWhatTheDCDraws)
{
    WxMeasureContext measure;
    for (const double scale : {0.05, 0.1, 0.25, 0.05}) {
        SCOPED_TRACE(scale);
        const auto expected = Paint(measure, scale, false);
        EXPECT_NE(std::count(expected.begin(), expected.end(), 255), long(expected.size()))
            << "nothing drawn";
        // Compared whole: a mismatch would print thousands of bytes.
        EXPECT_TRUE(Paint(measure, scale, true) == expected);
        EXPECT_TRUE(Paint(measure, scale, true) == expected) << "drawn again";
    }
}

} // namespace
} // namespace qx
