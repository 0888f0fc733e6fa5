/*
 * Joins pieces of styled text so that punctuation is not doubled where they meet, then passes them
 * to the sink run by run. Write settles the start of a template text against the stored tail,
 * while WriteFormatted takes a value as it is; both put the text in m_current and end in Emit.
 * Emit writes a tail still held, works out the new tail and sends the rest through WriteRuns. The
 * tail and the holding flag carry over between calls, so the result depends on their order.
 */
#include "styles/format/punctuation_composer.h"

#include <algorithm>

namespace qx {

namespace {

constexpr char kBlank = ' ';

bool IsTerminalMark(char c)
{
    return c == '.' || c == '!' || c == '?';
}
bool IsPausingMark(char c)
{
    return c == ',' || c == ':' || c == ';';
}

enum class PieceEnd { kText, kTerminal, kPausing, kBlanks };

} // namespace

uint32_t SinkStyleOfRun(uint16_t runStyleBits)
{
    uint32_t style = runStyleBits & (FormatRun::kBold | FormatRun::kItalic | FormatRun::kUnderline);
    if (runStyleBits & FormatRun::kSuperscript) {
        style |= ComposedRunFormat::kSuperscript;
    } else if (runStyleBits & FormatRun::kSubscript) {
        style |= ComposedRunFormat::kSubscript;
    }
    return style;
}

PunctuationComposer::PunctuationComposer(ComposedTextSink* sink) : m_sink(sink) {}

void PunctuationComposer::Flush()
{
    if (m_holding)
        WriteRuns(m_tail, 0, nullptr);
    m_tail.Empty();
}

void PunctuationComposer::WriteFormatted(const CStyledString& text, const FormatRun* runFormat)
{
    if (text.IsEmpty())
        return;
    m_current = text;
    Emit(runFormat);
}

// Marks are dropped only at the start of the text and only after a tail mark: after "J.", the text
// ". " loses its period and keeps its blank. A text dropped whole adds nothing, and the tail mark
// still counts for the next call.
void PunctuationComposer::Write(const CStyledString& text)
{
    if (text.IsEmpty())
        return;
    const std::string& s = text.GetText();
    const int length = text.GetLength();
    const std::string& tail = m_tail.GetText();

    const auto lastMark = tail.find_last_not_of(kBlank);
    const auto firstText = s.find_first_not_of(kBlank);
    int cut = 0;
    if (lastMark != std::string::npos && firstText != std::string::npos) {
        const char t = tail[lastMark];
        const bool tailTouches = lastMark + 1 == tail.size(); // no blanks after the mark
        const bool leadingBlanks = firstText > 0;
        cut = static_cast<int>(firstText);
        bool skipped = false;
        if (!IsTerminalMark(t) && !IsPausingMark(t)) {
            cut = 0;
        } else {
            while (cut < length) {
                const char c = s[static_cast<size_t>(cut)];
                bool skip = false;
                // After a terminal mark a comma survives only if the two touch: "J." then ", "
                // keeps both, "J. " then ", " loses the comma.
                if (IsTerminalMark(t)) {
                    skip =
                        IsTerminalMark(c) || (IsPausingMark(c) && !(tailTouches && !leadingBlanks));
                } else if (IsTerminalMark(c)) {
                    m_tail.Empty(); // a period replaces the held comma
                } else {
                    skip = IsPausingMark(c);
                }
                if (!skip) {
                    // Leading blanks were passed over to look for a mark. If ordinary text follows
                    // and nothing was dropped, they are put back, so "Smith," then " and" keeps
                    // its blank.
                    if (!IsTerminalMark(c) && !IsPausingMark(c) && leadingBlanks && !skipped)
                        cut = 0;
                    break;
                }
                skipped = true;
                ++cut;
            }
        }
    }

    CStyledString piece;
    // Tail and text become one piece. The flag must be cleared before Emit, which would otherwise
    // write the tail a second time.
    if (m_holding) {
        piece = m_tail;
        piece += text.Mid(cut);
        m_holding = 0;
    } else {
        piece = text.Mid(cut);
    }
    if (piece.IsEmpty())
        return;
    m_current = piece;
    Emit(nullptr);
}

void PunctuationComposer::Emit(const FormatRun* runFormat)
{
    // Any run format was merged into the tail when it was stored, hence the null. The text of
    // m_tail stays, because a value of blanks alone is appended to it below.
    if (m_holding) {
        m_holding = 0;
        WriteRuns(m_tail, 0, nullptr);
    }

    const std::string& s = m_current.GetText();
    const int length = m_current.GetLength();
    PieceEnd end = PieceEnd::kBlanks;
    int scanned = 0;
    // For "Smith, " the scan stops at the comma with scanned at 2: the tail becomes ", " and only
    // "Smith" goes out.
    for (int i = length - 1; i >= 0; --i) {
        ++scanned;
        const char c = s[static_cast<size_t>(i)];
        if (c == kBlank)
            continue;
        end = IsTerminalMark(c)  ? PieceEnd::kTerminal
              : IsPausingMark(c) ? PieceEnd::kPausing
                                 : PieceEnd::kText;
        break;
    }
    if (end == PieceEnd::kPausing)
        m_holding = 1;

    switch (end) {
    case PieceEnd::kTerminal:
    case PieceEnd::kPausing:
        m_tail = m_current.Right(scanned);
        break;
    case PieceEnd::kText:
        m_tail.Empty();
        break;
    case PieceEnd::kBlanks:
        // Blanks do not hide the mark before them: "." and then " " make the tail ". ", so a
        // following "." is still dropped.
        m_tail += m_current;
        break;
    }

    if (runFormat) {
        // The tail may be written later without the run format, so it keeps the format's
        // style, face and size now.
        FormatRunArray& runs = m_tail.Runs();
        for (int i = 0; i < runs.GetSize(); ++i) {
            FormatRun& run = runs[i];
            run.styleBits |= runFormat->styleBits;
            if (run.faceName[0] == 0)
                run.SetFaceName(runFormat->GetFaceName());
            if (run.pointSize == 0)
                run.pointSize = runFormat->pointSize;
        }
    }

    WriteRuns(m_current, m_holding ? scanned : 0, runFormat);
}

void PunctuationComposer::WriteRuns(const CStyledString& text, int holdBack,
                                    const FormatRun* runFormat)
{
    if (!m_sink)
        return;
    const int limit = text.GetLength() - holdBack;
    int offset = 0;
    for (const FormatRun& stored : text.GetRuns()) {
        const int start = offset;
        // A negative length counts as zero, so offset never moves back. For "Smith, " in runs of 5
        // and 2 with two characters held back, limit is 5 and the second run gets a count of 0.
        offset += std::max(stored.length, 0);
        // Text held back, or runs that reach past the text, are not written.
        const int count = std::min(offset, limit) - start;
        if (count <= 0)
            continue;

        FormatRun run = stored;
        if (runFormat)
            run.styleBits |= runFormat->styleBits;
        ComposedRunFormat format;
        format.style = SinkStyleOfRun(run.styleBits);
        format.face = run.GetFaceName();
        // Face and size are settled separately, each from the run, then the run format, then the
        // sink's default.
        if (format.face.empty() && runFormat)
            format.face = runFormat->GetFaceName();
        if (format.face.empty())
            format.face = m_sink->DefaultFace();
        format.pointSize = run.pointSize;
        if (format.pointSize == 0 && runFormat)
            format.pointSize = runFormat->pointSize;
        if (format.pointSize == 0)
            format.pointSize = m_sink->DefaultPointSize();
        format.charSet = run.charSet;
        m_sink->WriteComposedRun(format, text.GetText().data() + start, count);
    }
}

} // namespace qx
