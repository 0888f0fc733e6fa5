// The paragraph layout of a reference list: ApplyLayoutToOutput puts a bibliography layout's
// page setup, font and paragraph format into an output sink, and SetNumberingLayout sets the
// indents and tab stops that make room for the entry numbers.
//
// Numbering (on, alignment "Left" or "Right"): the widest number is the decimal form of
// start + entries - 1, measured as that many "0"s between the prefix and the suffix in the
// layout's font. With F the first-line indent, H the hanging indent and m(x) the smallest
// multiple of 180 twips not below x:
//   Left:  one left tab at F + m(width of prefix, zeros, suffix, tab);
//   Right: a right tab T1 = F + m(width of prefix, zeros, suffix) where the number ends, and a
//          left tab at the larger of F + m(width of prefix, zeros, suffix, tab) and T1 + 180.
//   Indents: H < F gives left indent H and first-line indent F - H; otherwise, with T the
//          last tab, left indent H + T and first-line indent F - H - T, so later lines start
//          after the number. The first line always starts at F.
// Without numbering (or alignment "None"): left indent H, first-line indent F - H, tab stops
// untouched.
#pragma once

#include <cstdint>
#include <string_view>

#include "output/styled_output_sink.h"
#include "platform/service_slot.h"
#include "styles/format/formatter_state.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

// Measures text as the output device will show it. The program installs one that asks the
// toolkit's fonts (text_measurer_ui.h); tests use a fixed pitch.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width in twips of single-byte (Windows-1252) text in the face at `pointSize` points,
    // normal weight; a tab measures as a blank.
    virtual int32_t MeasureTwips(std::string_view face, int32_t pointSize,
                                 std::string_view text) = 0;
};
ServiceSlot<TextMeasurer*>& TextMeasurerSlot();

// Every byte the same width: `perMille` thousandths of the point size (500: half an em).
class FixedPitchTextMeasurer : public TextMeasurer {
public:
    explicit FixedPitchTextMeasurer(int32_t perMille = 500) : m_perMille(perMille) {}
    int32_t MeasureTwips(std::string_view face, int32_t pointSize, std::string_view text) override;

private:
    int32_t m_perMille;
};

// The measurer used when none is passed, the installed one (output_services.h): the screen's
// fonts in the program, a FixedPitchTextMeasurer in tools.
TextMeasurer& DefaultTextMeasurer();

// Multiples of this many twips place the tab stops of numbers.
inline constexpr int32_t kNumberTabGrid = 180;

// Sets the indents and tab stops of `paragraph` for a list of `entryCount` entries (see above).
void SetNumberingLayout(const BibliographyLayout& layout, ParagraphFormat& paragraph,
                        int32_t entryCount, TextMeasurer& measurer = DefaultTextMeasurer());

// Copies the page setup, the default font and the paragraph format of the layout into the
// sink; its current paragraph format becomes the default one. A page break after every entry
// is the formatter's form feed: the sink's space after is then none.
void ApplyLayoutToOutput(StyledOutputSink& sink, const BibliographyLayout& layout,
                         int32_t entryCount, TextMeasurer& measurer = DefaultTextMeasurer());

} // namespace qx
