// RtfOutputWriter: writes formatted output as a Rich Text Format document, for export, for the
// word-processor link's reference list and for the clipboard.
//
// It buffers one paragraph at a time, so the paragraph format in force at the paragraph end
// governs the whole paragraph; writes paragraph and character formatting only where it
// changes (every paragraph reopens its character group); and keeps every output line within
// 80 columns (control words never straddle lines, plain text may). The WordPerfect 6.x
// variant writes a paragraph format for every paragraph and tab positions relative to the
// left indent. The font table lists the families of the font provider (rtf_font_table.h);
// faces that are not in it are written without a font number.
//
// Document shape: "{\rtf1\ansi", the default font and font table, an empty line, the section
// line (margins, \sectd, \titlepg), the page-number header or footer group when page numbers
// are on, then per paragraph a new line, an optional \pard line and character groups, and
// finally the closing braces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "output/file_output_writer.h"
#include "output/rtf_font_table.h"

namespace qx {

class RtfOutputWriter : public FileOutputWriter {
public:
    enum class Variant { kStandard = 0, kWordPerfect6 = 1 };

    // The font table comes from the default provider (or is empty without one).
    explicit RtfOutputWriter(Variant variant = Variant::kStandard);
    // The font table comes from `fonts` (not owned; it must outlive BeginOutput).
    RtfOutputWriter(Variant variant, RtfFontProvider* fonts);

    void BeginOutput() override;
    // Writes the closing brace and completes an owned file.
    void EndOutput() override;
    // Writes the paragraph still pending, even without its paragraph end, and closes the group.
    void EndBody() override;
    // Buffers the piece; a piece ending in 13 writes the paragraph out.
    void WriteRun(const char* text, int length) override;

    // The page-number groups, written after the section formatting when page numbers are on.
    virtual void WritePageNumberHeader();
    virtual void WritePageNumberFooter();

    Variant GetVariant() const { return m_variant; }

    // The longest line the writer produces, without its CR LF.
    static constexpr int kLineWidth = 80;

protected:
    // Writing primitives that keep lines within kLineWidth columns.
    void WriteToken(std::string_view token);
    void WriteNumberToken(std::string_view controlWord, long long number);
    void WriteTextStretch(std::string_view text);
    void WriteNewLine();
    // Body text and font names, with RTF's escapes; bytes 128-255 of runs in other code pages
    // than ANSI also carry their Unicode character (\uN before the \'hh).
    void WriteEscapedText(std::string_view text, std::uint8_t charset);

private:
    struct PendingRun {
        FontDescriptor font;
        std::size_t length;
    };

    void FlushPendingParagraph();
    void WriteFormattedPiece(std::string_view text);
    void WriteParagraphFormat();
    void WriteCharacterFormat();
    void WriteFontNumber();
    void WritePointSize();
    void WritePageNumberGroup(std::string_view destination);
    // 1-based number of `face` in the font table, 0 when it is not there.
    int FontNumber(std::string_view face) const;

    Variant m_variant;
    RtfFontProvider* m_fontProvider;
    int m_room = kLineWidth;
    // Fallback bytes after each \u in the open group (\uc): 1 until a double-byte character.
    std::uint8_t m_unicodeSkip = 1;
    bool m_atParagraphStart = true;
    FontDescriptor m_lastFont;
    ParagraphFormat m_lastParagraph;
    bool m_paragraphFormatPending = false;
    bool m_groupOpen = false;
    std::vector<RtfFontRecord> m_fonts;
    std::string m_pendingText;
    std::vector<PendingRun> m_pendingRuns;
};

} // namespace qx
