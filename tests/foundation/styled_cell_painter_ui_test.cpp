/*
 * Compares two cell painters pixel by pixel: one that keeps text layouts between draws, and a
 * reference built with false that stands for the DC's own text drawing. Each cell is painted into
 * a new bitmap and returned as raw RGB bytes, so the two outputs can be compared for equality. The
 * keeping painter lives through the whole test, and what it stored for one font or text must not
 * leak into a later draw.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <string>
#include <vector>

#include "foundation/format_run.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/grid/styled_cell_painter_ui.h"

namespace qx {
namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 20;

struct Cell {
    const char* name;
    CStyledString text;
    int32_t alignment = TA_LEFT;
    GridColour text_colour = 0x000000;
    GridColour back_colour = 0xFFFFFF;
};

CStyledString TwoFaces()
{
    CStyledString text;
    // The count passed and the length in the run both have to match the text: 6 bytes here, 9 in
    // the next run.
    text.AppendRun("Serif ", 6, FormatRun(0, 10, "DejaVu Serif", 6));
    text.AppendRun("then grid", 9, FormatRun(0, 10, "", 9));
    return text;
}

// The cell painted into a fresh bitmap, as RGB bytes.
std::vector<unsigned char> Paint(StyledCellPainter& painter, const Cell& cell, const wxFont& font)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    {
        // The inner scope releases the bitmap from the DC before it is converted, since a bitmap
        // should not be read while still selected into one.
        wxMemoryDC dc(bitmap);
        // A new bitmap has undefined contents; without the clearing, pixels outside the cell could
        // differ between two equal draws.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(font);
        GridNotification record;
        record.dc = &dc;
        record.rect = {10, 2, 120, 16};
        record.alignment = cell.alignment;
        record.textColour = cell.text_colour;
        record.backColour = cell.back_colour;
        wxDCClipper clip(dc, wxRect(10, 2, 120, 16));
        painter.Draw(cell.text, record, font);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Copies 160 * 20 * 3 = 9600 bytes, because the buffer belongs to the local image and goes
    // away with it.
    return {image.GetData(), image.GetData() + kWidth * kHeight * 3};
}

std::vector<Cell> Cells()
{
    // 300 narrow and 200 wide letters overrun the 120 pixel cell by very different amounts, so
    // shortening a text by a fixed count of letters would show in one of them.
    return {
        {"plain", CStyledString("Smith, J.; Brown, A. 1999")},
        {"Windows-1252 letters", CStyledString("G\xfcnther \x93quoted\x94 \x96 na\xefve")},
        {"longer than the cell",
         CStyledString("Effects of a long title on patients, clipped at the cell's edge")},
        {"narrow letters far past the cell", CStyledString(std::string(300, 'i') + " end")},
        {"wide letters far past the cell", CStyledString(std::string(200, 'W'))},
        {"quotes and accents far past the cell",
         CStyledString("\x93" + std::string(40, 'a') + "\x94 \xe0\xe1\xe2 " +
                       std::string(120, 'b'))},
        {"right-aligned", CStyledString("1999"), TA_RIGHT},
        {"right-aligned far past the cell", CStyledString(std::string(150, 'x')), TA_RIGHT},
        {"selected colours", CStyledString("Selected row"), TA_LEFT, 0xFFFFFF, 0x3465A4},
        {"a run in another face", TwoFaces()},
        {"right-aligned runs", TwoFaces(), TA_RIGHT},
        {"empty", CStyledString()},
    };
}

// Kept layouts draw exactly what the DC's own text drawing draws: first time, drawn again, on
// another target, in another font size, and after the texts were pushed out by many others.
TEST(StyledCellPainterTest, KeptLayoutsDrawWhatTheDCDraws)
{
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont larger = font;
    larger.SetPointSize(font.GetPointSize() + 3);
    StyledCellPainter kept;
    StyledCellPainter reference(false);
    // The same kept painter serves both sizes, so a layout stored for the first font and reused
    // for the larger one would show as a mismatch.
    for (const wxFont& f : {font, larger}) {
        for (const Cell& cell : Cells()) {
            SCOPED_TRACE(std::string(cell.name) + (f == font ? "" : ", larger font"));
            const auto expected = Paint(reference, cell, f);
            // Compared whole: a mismatch would print thousands of bytes.
            EXPECT_TRUE(Paint(kept, cell, f) == expected);
            EXPECT_TRUE(Paint(kept, cell, f) == expected) << "drawn again";
        }
    }
    // Every filler text is different, so each needs a layout of its own. Their pixels are not
    // checked; they are there to crowd out the layouts of the cells above.
    for (int i = 0; i < 3000; ++i)
        Paint(kept, {"filler", CStyledString("Filler text " + std::to_string(i))}, font);
    for (const Cell& cell : Cells()) {
        SCOPED_TRACE(std::string(cell.name) + " after many other texts");
        EXPECT_TRUE(Paint(kept, cell, font) == Paint(reference, cell, font));
    }
}

} // namespace
} // namespace qx
