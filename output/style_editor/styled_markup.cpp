/*
 * Turns a styled string into tagged UTF-8 by walking its format runs in order, each covering the
 * next run.length bytes. PieceToUtf8 converts a run's bytes and Marked puts the tags around the
 * result. Bytes beyond the last run are converted without tags.
 */
#include "output/style_editor/styled_markup.h"

#include <algorithm>
#include <array>
#include <utility>

#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// The order sets the nesting, first entry outermost: bold italic text becomes <b><i>x</i></b>.
constexpr std::array<std::pair<std::uint16_t, const char*>, 5> kMarks = {{
    {FormatRun::kBold, "b"},
    {FormatRun::kItalic, "i"},
    {FormatRun::kUnderline, "u"},
    {FormatRun::kSuperscript, "sup"},
    {FormatRun::kSubscript, "sub"},
}};

std::string PieceToUtf8(std::string_view bytes, const FormatRun* run)
{
    const CodePage page =
        run ? CodePageOfRun(run->sourceSet, run->charSet) : CodePage::kWindows1252;
    std::string out;
    for (const char c : StoredToUtf8(bytes, page)) {
        if (c == '\r')
            out += '\n';
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Line ends at the end of a run stay outside its marks, so every line closes what it opened.
std::string Marked(std::string body, std::uint16_t bits)
{
    // Bold "Title\n" gives <b>Title</b> and then the line end. A run of line ends alone gets no
    // tags.
    std::string lineEnds;
    while (!body.empty() && body.back() == '\n') {
        lineEnds += '\n';
        body.pop_back();
    }
    if (body.empty())
        return lineEnds;
    std::string open;
    std::string close;
    for (const auto& [bit, tag] : kMarks) {
        if (bits & bit) {
            open += std::string("<") + tag + ">";
            close = std::string("</") + tag + ">" + close;
        }
    }
    return open + body + close + lineEnds;
}

} // namespace

std::string StyledToMarkup(const CStyledString& text)
{
    const std::string& bytes = text.GetText();
    std::string out;
    std::size_t at = 0;
    for (const FormatRun& run : text.GetRuns()) {
        if (at >= bytes.size())
            break;
        // A negative length counts as 0, and a run can't reach past the text: at byte 8 of 10, a
        // length of 5 is cut to 2.
        const std::size_t length =
            std::min(bytes.size() - at, static_cast<std::size_t>(std::max(run.length, 0)));
        out += Marked(PieceToUtf8(std::string_view(bytes).substr(at, length), &run), run.styleBits);
        at += length;
    }
    if (at < bytes.size())
        out += PieceToUtf8(std::string_view(bytes).substr(at), nullptr);
    return out;
}

} // namespace qx
