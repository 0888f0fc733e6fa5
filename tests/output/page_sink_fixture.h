// A page sink over the fake draw context: pages `columns` characters of 10 points wide (100
// twips each) and `rows` lines high (240 twips each), no margins. Dump shows the laid-out
// pages: pages split by "|", lines by "/", the blocks of a line joined by "_".
#pragma once

#include <string>

#include "output/print/styled_page_sink.h"
#include "tests/output/fake_draw_context.h"

namespace qx::test {

inline constexpr std::int32_t kCharWidth = 100;
inline constexpr std::int32_t kLineHeight = 240;

struct PageSinkFixture {
    explicit PageSinkFixture(PageImageStoreFactory makeStore = MakeTempFilePageImageStore)
        : sink(makeStore)
    {
    }

    void Begin(int columns = 20, int rows = 5)
    {
        PageFormat& page = sink.m_pageFormat;
        page.leftMargin = page.topMargin = page.rightMargin = page.bottomMargin = 0;
        page.defaultFont = FontDescriptor("Fake", 0, 10, 0);
        paper.paperWidth = paper.printableWidth = columns * kCharWidth;
        paper.paperHeight = paper.printableHeight = rows * kLineHeight;
        sink.BeginPrinting(context, paper);
        sink.BeginOutput();
        sink.m_currentFont = page.defaultFont;
        sink.BeginBody();
    }
    // Writes a paragraph (a paragraph end is added) in the given format.
    void Para(const std::string& text, const ParagraphFormat& format = {})
    {
        sink.m_currentParagraph = format;
        Write(text + "\r");
    }
    void Write(const std::string& text)
    {
        sink.WriteBytes(text.data(), static_cast<int>(text.size()));
    }
    void End()
    {
        sink.EndBody();
        sink.EndOutput();
    }
    std::string Dump()
    {
        std::string out;
        for (int p = 0; p < sink.GetPageCount(); ++p) {
            if (p > 0)
                out += "|";
            const CStyledPage& page = sink.Composer().GetPage(p);
            for (size_t l = 0; l < page.lines.size(); ++l) {
                if (l > 0)
                    out += "/";
                for (size_t b = 0; b < page.lines[l].blocks.size(); ++b) {
                    if (b > 0)
                        out += '_';
                    out += page.lines[l].blocks[b].text.GetText();
                }
            }
        }
        return out;
    }
    // The first page's line `index`.
    LayoutLine Line(int index, int page = 0)
    {
        return sink.Composer().GetPage(page).lines.at(static_cast<size_t>(index));
    }

    FakeDrawContext context;
    PaperGeometry paper;
    StyledPageSink sink;
};

} // namespace qx::test
