/*
 * Turns runs of text into an RTF document with short output lines. BeginOutput writes the header
 * and font table; WriteRun then queues runs until a paragraph ends, and the flush replays them
 * through WriteFormattedPiece and WriteEscapedText. EndBody has to come before EndOutput: it
 * writes leftover text and closes the character group, while EndOutput adds just the document's
 * own brace. The writing primitives share m_room, the columns left on the current line, and the
 * last written font and paragraph format decide which control words are needed again.
 */
#include "output/rtf_output_writer.h"

#include <array>
#include <string>
#include <vector>

#include "foundation/text/charset_codec.h"
#include "output/charset_code_points.h"

namespace qx {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Family words by bits 4 to 6 of the pitch-and-family byte.
constexpr std::array<std::string_view, 8> kFamilyWords = {
    "\\fnil", "\\froman", "\\fswiss", "\\fmodern", "\\fscript", "\\fdecor", "\\ftech", "\\fbidi",
};

// Other values give no word, because the \pard written before it already resets the paragraph to
// left alignment.
constexpr std::string_view AlignmentWord(std::int32_t alignment)
{
    switch (alignment) {
    case kAlignCentred:
        return "\\qc";
    case kAlignRight:
        return "\\qr";
    case kAlignJustified:
        return "\\qj";
    default:
        return "";
    }
}

// Other kinds give no word: RTF reads a \tx without a kind as a left tab.
constexpr std::string_view TabKindWord(std::int32_t kind)
{
    switch (kind) {
    case static_cast<std::int32_t>(TabKind::kCentred):
        return "\\tqc";
    case static_cast<std::int32_t>(TabKind::kRight):
        return "\\tqr";
    case static_cast<std::int32_t>(TabKind::kDecimal):
        return "\\tqdec";
    default:
        return "";
    }
}

} // namespace

RtfOutputWriter::RtfOutputWriter(Variant variant)
    : RtfOutputWriter(variant, DefaultRtfFontProvider())
{
}

RtfOutputWriter::RtfOutputWriter(Variant variant, RtfFontProvider* fonts)
    : m_variant(variant), m_fontProvider(fonts), m_lastFont(DefaultFontDescriptor())
{
}

// --- writing primitives ---

void RtfOutputWriter::WriteToken(std::string_view token)
{
    // Lines break before a token that does not fit, never right after one, and a token leaves
    // a column free: a control word's delimiting space must follow it on its line, or the
    // space reads as text.
    const int length = static_cast<int>(token.size());
    // With 5 columns left, a token of 4 characters stays on the line and one of 5 moves to the
    // next.
    if (length >= m_room)
        WriteNewLine();
    WriteOutput(token);
    m_room -= length;
}

void RtfOutputWriter::WriteNumberToken(std::string_view controlWord, long long number)
{
    std::string token(controlWord);
    token += std::to_string(number);
    WriteToken(token);
}

// Text may be cut at any column because RTF readers ignore the CR LF. With 10 columns left, 25
// bytes go out as 10, a line break and 15, leaving 65.
void RtfOutputWriter::WriteTextStretch(std::string_view text)
{
    while (!text.empty()) {
        // m_room can be zero after a delimiting space, or negative after an overlong token; the
        // first pass then writes only a line break.
        const std::size_t room = m_room > 0 ? static_cast<std::size_t>(m_room) : 0;
        const std::size_t count = room < text.size() ? room : text.size();
        WriteOutput(text.substr(0, count));
        text.remove_prefix(count);
        m_room -= static_cast<int>(count);
        if (m_room <= 0)
            WriteNewLine();
    }
}

void RtfOutputWriter::WriteNewLine()
{
    WriteOutput(kLineEnd);
    m_room = kLineWidth;
}

// Plain characters are passed over and gather into a stretch, which is written just before the
// next escape and once more at the end. Each escape goes out as a single token, so its parts stay
// together on one line.
void RtfOutputWriter::WriteEscapedText(std::string_view text, std::uint8_t charset)
{
    static constexpr char kHex[] = "0123456789abcdef";
    // Readers decode \'hh through the document's ANSI code page and ignore \cchs, so bytes of
    // other code pages also name their character with \u (signed 16-bit), the \'hh bytes
    // staying as the fallback for readers without it (\uc says how many). Text is walked by
    // character: a double-byte character's second byte may look like "\\", "{" or "}". The
    // symbol font keeps its own bytes.
    const bool namesCharacters =
        charset != Charset::kAnsi && charset != Charset::kDefault && charset != Charset::kSymbol;
    const CharsetCodec& codec = CharsetCodec::For(charset);
    std::u32string characters;
    std::vector<std::uint8_t> widths;
    codec.Decode(text, characters, &widths);
    std::size_t stretch = 0;
    std::size_t at = 0;
    // `at` is the byte offset of character k. It advances in the loop header so that the continue
    // below still steps over the character's bytes.
    for (std::size_t k = 0; k < characters.size(); at += widths[k], ++k) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        std::string_view escape;
        std::string hexEscape;
        // A multi-byte character is switched on as 0x80, which has no case of its own, so its
        // first byte is not compared with the control bytes and braces.
        switch (widths[k] == 1 ? c : 0x80) {
        case 9:
            // The trailing space ends the control word and is swallowed by the reader; without it,
            // letters that follow would join the word.
            escape = "\\tab ";
            break;
        case 10:
            escape = "\\line ";
            break;
        case 12:
            escape = "\\page ";
            break;
        case 13:
            escape = "\\par ";
            break;
        case '\\':
            escape = "\\\\";
            break;
        case '{':
            escape = "\\{";
            break;
        case '}':
            escape = "\\}";
            break;
        default: {
            // This continues the for loop, leaving the ASCII byte in the running stretch.
            if (widths[k] == 1 && c < 128)
                continue;
            const char32_t character = characters[k];
            // Characters beyond 16 bits, and those in the codec's raw-byte range, get their \'hh
            // bytes alone.
            const bool named = namesCharacters && character <= 0xFFFF &&
                               (character < CharsetCodec::kRawByteBase ||
                                character > CharsetCodec::kRawByteBase + 0xFF);
            if (named) {
                if (widths[k] != m_unicodeSkip) {
                    m_unicodeSkip = widths[k];
                    hexEscape = "\\uc" + std::to_string(m_unicodeSkip);
                }
                // U+AC00 is 44032, above 32767, so it is written as 44032 - 65536 = -21504.
                const int value = character > 0x7FFF ? static_cast<int>(character) - 0x10000
                                                     : static_cast<int>(character);
                hexEscape += "\\u" + std::to_string(value);
            }
            for (std::size_t b = at; b < at + widths[k]; ++b) {
                const auto byte = static_cast<unsigned char>(text[b]);
                hexEscape += {'\\', '\'', kHex[byte >> 4], kHex[byte & 0x0F]};
            }
            escape = hexEscape;
            break;
        }
        }
        WriteTextStretch(text.substr(stretch, at - stretch));
        stretch = at + widths[k];
        WriteToken(escape);
        if (widths[k] == 1 && c == 12)
            WriteNewLine();
    }
    WriteTextStretch(text.substr(stretch));
}

// --- document ---

void RtfOutputWriter::BeginOutput()
{
    m_room = kLineWidth;
    m_fonts.clear();
    if (m_fontProvider != nullptr)
        m_fonts = m_fontProvider->FontFamilies();
    WriteToken("{");
    WriteToken("\\rtf1");
    WriteToken("\\ansi");
    // The lookup needs m_fonts filled, which is why the provider is asked first. Zero means the
    // face is not in the table, and \deff is then left out.
    if (const int deff = FontNumber(m_pageFormat.defaultFont.Face()); deff != 0) {
        WriteNumberToken("\\deff", deff);
    }
    WriteToken("\\deflang1033");
    WriteToken("{\\fonttbl");
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        WriteNumberToken("{\\f", static_cast<long long>(i + 1));
        // The mask keeps the index within the eight words; a byte of 0x20 gives index 2, \fswiss.
        WriteToken(kFamilyWords[(m_fonts[i].pitchAndFamily >> 4) & 0x07]);
        WriteToken(" ");
        WriteEscapedText(m_fonts[i].face, Charset::kAnsi);
        WriteToken(";}");
    }
    WriteToken("}");
    WriteNewLine();
    WriteNewLine();
    WriteNumberToken("\\margl", m_pageFormat.leftMargin);
    WriteNumberToken("\\margr", m_pageFormat.rightMargin);
    WriteNumberToken("\\margt", m_pageFormat.topMargin);
    WriteNumberToken("\\margb", m_pageFormat.bottomMargin);
    WriteToken("\\sectd");
    // \titlepg gives the first page a header and footer of its own. None is written for it, so
    // that page shows no number.
    if (m_pageFormat.notOnFirstPage)
        WriteToken("\\titlepg");
    if (m_pageFormat.pageNumbers && m_pageFormat.firstPageNumber != 1) {
        WriteNumberToken("\\pgnstarts", m_pageFormat.firstPageNumber);
        WriteToken("\\pgnrestart");
    }
    WriteNewLine();
    if (m_pageFormat.pageNumbers) {
        if (m_pageFormat.position == kPageNumberInFooter) {
            WritePageNumberFooter();
        } else {
            WritePageNumberHeader();
        }
    }
    // These two flags make the first piece write its paragraph and character formatting in full,
    // whatever an earlier document left in the last-written formats.
    m_paragraphFormatPending = true;
    m_atParagraphStart = true;
    m_lastParagraph = m_pageFormat.defaultParagraph;
    m_lastFont = m_currentFont;
    // A flag left set would make the first piece write a brace that closes the document group.
    m_groupOpen = false;
}

void RtfOutputWriter::WritePageNumberHeader()
{
    WritePageNumberGroup("{\\header ");
}

void RtfOutputWriter::WritePageNumberFooter()
{
    WritePageNumberGroup("{\\footer ");
}

void RtfOutputWriter::WritePageNumberGroup(std::string_view destination)
{
    std::string group(destination);
    group += "\\pard";
    group += AlignmentWord(m_pageFormat.alignment);
    group += "\\li0\\ri0\\fi0";
    if (const int font = FontNumber(m_pageFormat.defaultFont.Face()); font != 0) {
        group += "\\f" + std::to_string(font);
    }
    // \fs counts half points, so a 12-point font becomes \fs24.
    group += "\\fs" + std::to_string(2LL * m_pageFormat.defaultFont.pointSize);
    group += "{\\field{\\*\\fldinst PAGE}}\\par }";
    WriteToken(group);
    WriteNewLine();
}

void RtfOutputWriter::EndBody()
{
    // The flush comes first because it can open the group that is closed next.
    FlushPendingParagraph();
    if (m_groupOpen) {
        WriteToken("}");
        m_groupOpen = false;
    }
}

void RtfOutputWriter::EndOutput()
{
    WriteToken("}");
    CloseOutputFile();
}

// --- paragraphs ---

void RtfOutputWriter::WriteRun(const char* text, int length)
{
    // This also protects the read of the last byte, text[length - 1], below.
    if (length <= 0)
        return;
    m_pendingText.append(text, static_cast<std::size_t>(length));
    // The font is kept with the run because it may change before the paragraph is written. The
    // lengths cut the shared text buffer back into runs.
    m_pendingRuns.push_back(PendingRun{m_currentFont, static_cast<std::size_t>(length)});
    if (text[length - 1] == kParagraphEndByte)
        FlushPendingParagraph();
}

void RtfOutputWriter::FlushPendingParagraph()
{
    std::size_t offset = 0;
    for (const PendingRun& run : m_pendingRuns) {
        // The formatting methods read m_currentFont, so each run's font is put back before its
        // piece is written.
        m_currentFont = run.font;
        WriteFormattedPiece(std::string_view(m_pendingText).substr(offset, run.length));
        offset += run.length;
    }
    m_pendingText.clear();
    m_pendingRuns.clear();
}

void RtfOutputWriter::WriteFormattedPiece(std::string_view text)
{
    bool fontChanged = m_currentFont.Differs(m_lastFont);
    const bool paragraphNeeded =
        m_paragraphFormatPending ||
        (m_atParagraphStart &&
         (m_currentParagraph.Differs(m_lastParagraph) || m_variant == Variant::kWordPerfect6));
    if (m_atParagraphStart) {
        // The previous paragraph's group stays open until here. It must close before the new
        // \pard, which would otherwise sit inside it and lose its effect when the group ends.
        if (m_groupOpen) {
            WriteToken("}");
            m_groupOpen = false;
        }
        WriteNewLine();
        // With the old group closed, the piece needs a new one even when the font is the same.
        fontChanged = true;
    }
    if (paragraphNeeded) {
        WriteParagraphFormat();
        m_lastParagraph = m_currentParagraph;
        m_paragraphFormatPending = false;
    }
    if (fontChanged) {
        WriteCharacterFormat();
        m_lastFont = m_currentFont;
    }
    if (paragraphNeeded || fontChanged) {
        // Separates the last control word from the text: without it, \fs24 before the text 10
        // would read as \fs2410. It bypasses WriteToken so that no line break can slip in before
        // it.
        WriteOutput(" ");
        --m_room;
    }
    WriteEscapedText(text, m_currentFont.CharsetByte());
    m_atParagraphStart = !text.empty() && text.back() == kParagraphEndByte;
}

void RtfOutputWriter::WriteParagraphFormat()
{
    const ParagraphFormat& format = m_currentParagraph;
    WriteToken("\\pard");
    if (const std::string_view word = AlignmentWord(format.alignment); !word.empty()) {
        WriteToken(word);
    }
    WriteNumberToken("\\li", format.leftIndent);
    WriteNumberToken("\\ri", format.rightIndent);
    WriteNumberToken("\\fi", format.firstIndent);
    if (format.lineSpacing == 1 || format.lineSpacing == 2) {
        // With \slmult1, \sl counts in 240ths of a line: 360 is one and a half lines and 480 is
        // double spacing.
        WriteNumberToken("\\sl", format.lineSpacing == 1 ? 360 : 480);
        WriteToken("\\slmult1");
    }
    // \sa is in twips, 20 to the point, so two half lines give 240, or 12 points.
    if (const std::int32_t halfLines = SpaceAfterHalfLines(format.spaceAfter); halfLines > 0)
        WriteNumberToken("\\sa", 120LL * halfLines);
    for (int i = 0; i < format.UsedTabCount(); ++i) {
        const TabStop& tab = format.tabs[static_cast<std::size_t>(i)];
        if (const std::string_view word = TabKindWord(tab.kind); !word.empty())
            WriteToken(word);
        long long position = tab.position;
        // For this variant, a tab at 1440 in a paragraph indented by 720 is written as \tx720.
        if (m_variant == Variant::kWordPerfect6)
            position -= format.leftIndent;
        WriteNumberToken("\\tx", position);
    }
    // During a flush, m_currentFont is the font of the piece that starts the paragraph, so the
    // paragraph line carries that run's font, charset and size.
    WriteFontNumber();
    WriteNumberToken("\\cchs", m_currentFont.CharsetByte());
    WritePointSize();
    WriteNewLine();
}

void RtfOutputWriter::WriteCharacterFormat()
{
    // Still open here when the font changes inside a paragraph; groups follow one another and do
    // not nest, so one closing brace is enough at the end.
    if (m_groupOpen)
        WriteToken("}");
    WriteToken("{");
    m_groupOpen = true;
    m_unicodeSkip = 1; // a group starts with the reader's default
    WriteFontNumber();
    WriteNumberToken("\\cchs", m_currentFont.CharsetByte());
    WritePointSize();
    const std::uint32_t style = m_currentFont.style;
    if (style & SinkStyle::kBold)
        WriteToken("\\b");
    if (style & SinkStyle::kItalic)
        WriteToken("\\i");
    if (style & SinkStyle::kUnderline)
        WriteToken("\\ul");
    if (m_currentFont.IsSuperscript()) {
        WriteToken("\\super");
    } else if (m_currentFont.IsSubscript()) {
        WriteToken("\\sub");
    }
}

void RtfOutputWriter::WriteFontNumber()
{
    if (const int font = FontNumber(m_currentFont.Face()); font != 0) {
        WriteNumberToken("\\f", font);
    }
}

void RtfOutputWriter::WritePointSize()
{
    // Raised and lowered text keeps the document's size; the reader shrinks it.
    const bool shifted =
        (m_currentFont.style & (SinkStyle::kSuperscript | SinkStyle::kSubscript)) != 0;
    // In a 12-point document, a superscript run whose own size is 8 is still written as \fs24.
    const std::int32_t points =
        shifted ? m_pageFormat.defaultFont.pointSize : m_currentFont.pointSize;
    WriteNumberToken("\\fs", 2LL * points);
}

int RtfOutputWriter::FontNumber(std::string_view face) const
{
    // Index plus one has to match the numbers BeginOutput gives the entries of the font table. If
    // several entries match, the first one is used.
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (FaceNamesEqual(m_fonts[i].face, face))
            return static_cast<int>(i + 1);
    }
    return 0;
}

} // namespace qx
