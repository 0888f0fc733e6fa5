/*
 * Turns a bibliography layout into the page and paragraph format of an output sink.
 * ApplyLayoutToOutput copies the plain settings, then has SetNumberingLayout work out indents and
 * tabs from the measured width of the widest entry number. Lengths are in twips, and the measurer
 * is passed in so that the same arithmetic works with different fonts.
 */
#include "output/citations/numbering_layout.h"

#include <algorithm>
#include <string>

namespace qx {

namespace {

constexpr int32_t kPageBreakSpaceAfter = 4;

int32_t RoundUpToGrid(int32_t width)
{
    if (width <= 0)
        return 0;
    // Integer division after adding 179 rounds up: 180 stays 180, and 181 becomes 360.
    return (width + kNumberTabGrid - 1) / kNumberTabGrid * kNumberTabGrid;
}

} // namespace

int32_t FixedPitchTextMeasurer::MeasureTwips(std::string_view, int32_t pointSize,
                                             std::string_view text)
{
    // At 12 points and 500 per mille the em is 240 twips and a byte 120, so three bytes measure
    // 360. The 64-bit type keeps the products from overflowing early.
    const int64_t em = static_cast<int64_t>(pointSize) * 20; // twips
    return static_cast<int32_t>(em * m_perMille / 1000 * static_cast<int64_t>(text.size()));
}

ServiceSlot<TextMeasurer*>& TextMeasurerSlot()
{
    static ServiceSlot<TextMeasurer*> slot("textMeasurer");
    return slot;
}

TextMeasurer& DefaultTextMeasurer()
{
    return *TextMeasurerSlot().Get();
}

void SetNumberingLayout(const BibliographyLayout& layout, ParagraphFormat& paragraph,
                        int32_t entryCount, TextMeasurer& measurer)
{
    const ReferenceListSettings& list = layout.referenceList;
    const int32_t first = list.firstLineIndent;
    const int32_t hanging = list.hangingIndent;
    const bool numbered = list.numbered != 0 && list.alignment != EntryNumbering::kNone;
    if (!numbered) {
        paragraph.leftIndent = hanging;
        paragraph.firstIndent = first - hanging;
        paragraph.rightIndent = 0;
        return;
    }
    // Starting at 95 with 10 entries, the last number is 104, so three zeros are measured. The sum
    // is 64-bit against overflow, and a negative result is raised to 0 below so that no minus sign
    // is counted.
    const int64_t widest = static_cast<int64_t>(list.firstNumber) + std::max(entryCount, 0) - 1;
    const std::string zeros(std::to_string(std::max<int64_t>(widest, 0)).size(), '0');
    const std::string label = list.numberPrefix.GetText() + zeros + list.numberSuffix.GetText();
    const auto measure = [&](const std::string& text) {
        return measurer.MeasureTwips(layout.fontFace, layout.fontSize, text);
    };
    // Old tab stops go first, or the numbers would line up on them.
    paragraph.tabCount = 0;
    int32_t lastTab = 0;
    if (list.alignment == 0) {
        lastTab = first + RoundUpToGrid(measure(label + "\t"));
        paragraph.AddTabStop(lastTab, static_cast<int32_t>(TabKind::kLeft));
    } else {
        const int32_t numberEnd = first + RoundUpToGrid(measure(label));
        // Rounding can put both stops on the same spot: widths of 200 and 300 both become 360. The
        // maximum then moves the text stop to 540 past the first-line indent, one grid step after
        // the number.
        lastTab =
            std::max(first + RoundUpToGrid(measure(label + "\t")), numberEnd + kNumberTabGrid);
        paragraph.AddTabStop(numberEnd, static_cast<int32_t>(TabKind::kRight));
        paragraph.AddTabStop(lastTab, static_cast<int32_t>(TabKind::kLeft));
    }
    if (hanging < first) {
        paragraph.leftIndent = hanging;
        paragraph.firstIndent = first - hanging;
    } else {
        // With both indents 0 and the last tab at 540, the left indent is 540 and the first line
        // -540, which starts the number at 0.
        paragraph.leftIndent = hanging + lastTab;
        paragraph.firstIndent = first - hanging - lastTab;
    }
    paragraph.rightIndent = 0;
}

void ApplyLayoutToOutput(StyledOutputSink& sink, const BibliographyLayout& layout,
                         int32_t entryCount, TextMeasurer& measurer)
{
    PageFormat& page = sink.m_pageFormat;
    const BibliographyPageSetup& setup = layout.pageSetup;
    page.leftMargin = setup.leftMargin;
    page.topMargin = setup.topMargin;
    page.rightMargin = setup.rightMargin;
    page.bottomMargin = setup.bottomMargin;
    page.pageNumbers = setup.numberPages;
    page.firstPageNumber = setup.firstPageNumber;
    page.notOnFirstPage = setup.suppressFirstPageNumber;
    page.position = setup.numberLocation;
    page.alignment = setup.numberAlignment;
    page.defaultFont.SetFace(layout.fontFace);
    page.defaultFont.pointSize = layout.fontSize;
    const ReferenceListSettings& list = layout.referenceList;
    page.defaultParagraph.lineSpacing = list.lineSpacing;
    page.defaultParagraph.spaceAfter =
        list.spaceAfter == kPageBreakSpaceAfter ? 0 : list.spaceAfter;
    SetNumberingLayout(layout, page.defaultParagraph, entryCount, measurer);
    // Copied last, so that the current paragraph also gets the indents and tabs just computed.
    sink.m_currentParagraph = page.defaultParagraph;
}

} // namespace qx
