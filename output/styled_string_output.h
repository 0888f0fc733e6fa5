// Between styled strings and sinks: the conversions between the style bits of a styled
// string's runs and of a sink's character format, WriteStyledStringToSink, and
// StyledStringSink, the sink that collects its output into a styled string.
//
//   bit          run (FormatRun)   sink (FontDescriptor)
//   bold         0x0001            0x01
//   italic       0x0002            0x02
//   underline    0x0004            0x04
//   superscript  0x0100            0x20
//   subscript    0x0200            0x40
#pragma once

#include <cstdint>

#include "foundation/styled_string.h"
#include "output/styled_output_sink.h"

namespace qx {

// Run style to sink style: bold, italic and underline carry over; superscript or subscript
// alone carries over, both together give neither; all other bits are dropped.
std::uint32_t RunStyleToSinkStyle(std::uint16_t runStyle);

// Sink style to run style: bold, italic and underline carry over, superscript and subscript
// move to the run's bits. When both are set only superscript, the one the sink shows, is kept
// (a run with both would show neither).
std::uint16_t SinkStyleToRunStyle(std::uint32_t sinkStyle);

// A run of `length` bytes in the sink format `font`: its style, its point size (cut to the
// run's 16 bits), its face, its charset's low byte as the run's character set and source set 0.
FormatRun MakeRunFromFont(const FontDescriptor& font, std::int32_t length);

// Writes the string through the sink run by run: each run's style; its face and charset, or the
// page format's default face and charset when the run names no face; its size, or the default
// size when it has none. Runs are cut to the text; text that no run covers (a string loaded
// without runs, or runs that stop short) is written in the default font without styles.
void WriteStyledStringToSink(StyledOutputSink& sink, const CStyledString& string);

// Collects everything written into one styled string, control bytes included; the citation
// formatters read it after each citation and empty it.
class StyledStringSink : public StyledOutputSink {
public:
    void WriteRun(const char* text, int length) override;

    const CStyledString& GetString() const { return m_string; }
    CStyledString& GetString() { return m_string; }

private:
    CStyledString m_string;
};

} // namespace qx
