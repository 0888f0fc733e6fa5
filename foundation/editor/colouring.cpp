/*
 * Turns the formater's token flags into colours, either as an RTF stream or directly in the text
 * model. On the model's path ColourFlags produces the flags, CutColourRuns groups them, and
 * ColourRange applies each run and may correct a keyword's case. Block markers are used by
 * position, so after an edit UpdateMarkers has to run before LinkMarkers, and both before the
 * changed lines are coloured. ColourRange also sets the pending keyword, which SelectionChanged
 * settles later.
 */
#include "foundation/editor/colouring.h"

#include <algorithm>
#include <cstdio>

namespace qx {

std::vector<std::uint16_t> ColourFlags(CKxFormater* formater, std::string_view text, KxPos start,
                                       const KxBlockMarkerList& markers)
{
    if (!formater)
        return {};
    std::u16string wide = KxWiden(text);
    // Blanking comes before Tokenize so that a lone delimiter is not seen; forcing comes after it
    // because Tokenize fills the flags. Blanks replace characters one for one, so positions still
    // match.
    BlankUnpairedMarkers(markers, start, wide);
    std::vector<std::uint16_t> flags(wide.size());
    formater->Tokenize(wide.data(), static_cast<int>(wide.size()), flags.data());
    ForcePairedComments(markers, start, flags);
    return flags;
}

std::vector<KxColourRun> CutColourRuns(const std::vector<std::uint16_t>& flags, KxPos start)
{
    // Flags {1, 1, 0} from position 10 give a run at 10 of length 2, class 1, and a run at 12 of
    // length 1, class 0.
    std::vector<KxColourRun> runs;
    std::size_t i = 0;
    while (i < flags.size()) {
        std::size_t j = i + 1;
        while (j < flags.size() && flags[j] == flags[i])
            ++j;
        runs.push_back({start + static_cast<KxPos>(i), static_cast<KxPos>(j - i),
                        ColourClassOfFlags(flags[i]), flags[i]});
        i = j;
    }
    return runs;
}

std::string BuildColourRtf(std::string_view text, bool paragraphEnd, CKxFormater* formater,
                           const KxColorClasses& classes, KxBlockMarkerList* markers)
{
    if (!formater)
        return {};
    std::string rtf = "{{\\colortbl";
    char buffer[64];
    // No empty entry precedes the colours, so "\cf" with a class number picks that class's colour.
    for (const KxColorClass& c : classes) {
        std::snprintf(buffer, sizeof buffer, "\\red%d\\green%d\\blue%d;", ColourRed(c.colour),
                      ColourGreen(c.colour), ColourBlue(c.colour));
        rtf += buffer;
    }
    rtf += "}\r\n";

    std::u16string wide = KxWiden(text);
    if (markers) {
        markers->clear();
        formater->ScanBlockMarkers(wide.data(), static_cast<int>(wide.size()), *markers);
        LinkBlockMarkers(*markers);
        BlankUnpairedMarkers(*markers, 0, wide);
    }
    std::vector<std::uint16_t> flags(wide.size());
    formater->Tokenize(wide.data(), static_cast<int>(wide.size()), flags.data());

    std::uint32_t previous = 0xFFFF0000; // no flags value: the first character opens a run
    // Flags are read by byte index, which relies on KxWiden giving at least one unit for each
    // byte.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (flags[i] != previous) {
            previous = flags[i];
            const KxColorClass& c = classes[ColourClassOfFlags(flags[i])];
            rtf += "\\cf";
            // One digit is enough because class numbers end at 9.
            rtf += static_cast<char>('0' + ColourClassOfFlags(flags[i]));
            rtf += c.bold ? "\\b" : "\\b0";
            rtf += c.italic ? "\\i " : "\\i0 ";
        }
        char ch = text[i];
        switch (ch) {
        case '\\':
        case '{':
        case '}':
            rtf += '\\';
            rtf += ch;
            break;
        case '\r':
            // A "\r\n" pair counts as one break; a lone '\r' or '\n' makes one too.
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            [[fallthrough]];
        case '\n':
            rtf += "\r\n\\par ";
            break;
        case '\t':
            rtf += "\\tab ";
            break;
        default:
            rtf += ch;
        }
    }
    rtf += paragraphEnd ? "\r\n\\par }" : "}";
    return rtf;
}

void KxColouring::ColourAll()
{
    m_markers.clear();
    m_pending = {};
    const KxPos length = m_model.GetLength();
    if (m_on && m_formater) {
        std::u16string wide = KxWiden(m_model.GetText());
        m_formater->ScanBlockMarkers(wide.data(), static_cast<int>(wide.size()), m_markers);
        LinkBlockMarkers(m_markers);
    }
    // Keyword case is off for this pass, so colouring a whole text neither changes its words nor
    // leaves one pending.
    const bool keywordCase = m_keywordCase;
    m_keywordCase = false;
    ColourRange(0, length);
    m_keywordCase = keywordCase;
}

void KxColouring::ColourRange(KxPos start, KxPos end)
{
    start = std::max<KxPos>(start, 0);
    end = std::min(end, m_model.GetLength());
    if (start >= end || m_bulkEdit)
        return;
    m_pending = {};
    // 1536 characters still count as small; from 1537 on, redraw is held back until the end and
    // keyword case is skipped.
    const bool large = end - start > kLargeColourRange;
    if (large)
        m_model.SetRedraw(false);
    std::vector<std::uint16_t> flags;
    if (m_on)
        flags = ColourFlags(m_formater, m_model.GetTextRange(start, end), start, m_markers);
    // No flags means colouring is off or there is no formater; class 0 then clears colours left
    // from before.
    if (flags.empty()) {
        m_model.SetColourClass(start, end, 0);
    } else {
        const KxRange selection = m_model.GetSelection();
        // With a selection the caret is -1, which lies in no run, so no keyword is held back.
        const KxPos caret = selection.Empty() ? selection.start : -1;
        for (const KxColourRun& run : CutColourRuns(flags, start)) {
            m_model.SetColourClass(run.start, run.start + run.length, run.colourClass);
            if (!m_keywordCase || large || !(run.flags & kKeywordCaseMask))
                continue;
            // Both ends count: for a run at 5 of length 3, a caret from 5 to 8 keeps the word
            // pending.
            if (caret >= run.start && caret <= run.start + run.length)
                m_pending = {{run.start, run.start + run.length}, run.flags};
            else
                ApplyKeywordCase(run);
        }
    }
    if (large)
        m_model.SetRedraw(true);
}

// The line of `a` must not come after that of `b`, or the range is empty and nothing is coloured.
void KxColouring::ColourLines(KxPos a, KxPos b)
{
    const int first = m_model.LineFromPosition(a);
    const int last = m_model.LineFromPosition(b);
    ColourRange(m_model.LineStart(first), m_model.LineStart(last) + m_model.LineLength(last));
}

// ColourRange calls this while walking its runs, so a word of another length is refused: it would
// shift the runs still to come. A formater is present here, since without one there are no runs.
void KxColouring::ApplyKeywordCase(const KxColourRun& run)
{
    const KxPos end = run.start + run.length;
    std::string word = m_model.GetTextRange(run.start, end);
    const std::string typed = word;
    // Only a real change of case touches the text.
    if (!m_formater->MatchKeywordCase(word, run.flags) || word == typed ||
        word.size() != typed.size())
        return;
    const KxRange selection = m_model.GetSelection();
    m_model.Replace(run.start, end, word);
    m_model.SetColourClass(run.start, end, run.colourClass);
    m_model.SetSelection(selection.start, selection.end);
}

// Call this once the model holds the new text, because the lines are looked up there.
void KxColouring::UpdateMarkers(bool deleted, KxPos start, KxPos end)
{
    if (!m_on || !m_formater)
        return;
    const int firstLine = m_model.LineFromPosition(start);
    // After a deletion only the line at `start` remains to scan; an insertion may have spread over
    // several lines.
    const int lastLine = m_model.LineFromPosition(deleted ? start : end);
    const KxPos from = m_model.LineStart(firstLine);
    const KxPos to = m_model.LineStart(lastLine) + m_model.LineLength(lastLine);
    UpdateBlockMarkers(m_markers, deleted, start, end, from, to, [this](KxPos a, KxPos b) {
        KxBlockMarkerList found;
        std::u16string wide = KxWiden(m_model.GetTextRange(a, b));
        m_formater->ScanBlockMarkers(wide.data(), static_cast<int>(wide.size()), found);
        // The scan counts from the start of its piece: a marker at 3 in a piece from 40 becomes
        // 43.
        for (KxBlockMarker& m : found)
            m.start += a;
        return found;
    });
}

void KxColouring::LinkMarkers(bool recolour)
{
    // Recolouring after a pairing change may reach text far from the edit, so keyword case is off
    // and only colours change there.
    const bool keywordCase = m_keywordCase;
    m_keywordCase = false;
    if (recolour)
        LinkBlockMarkers(m_markers, [this](KxPos a, KxPos b) { ColourRange(a, b); });
    else
        LinkBlockMarkers(m_markers);
    m_keywordCase = keywordCase;
}

// For a pending word at 5 to 8, a caret at 8 leaves it waiting and a caret at 9 settles it; a
// non-empty selection settles it too. Colouring its lines again finds the caret elsewhere and so
// corrects the case.
void KxColouring::SelectionChanged(KxRange selection)
{
    if (!m_pending.Active())
        return;
    const KxRange word = m_pending.range;
    if (selection.Empty() && selection.start >= word.start && selection.start <= word.end)
        return;
    ColourLines(word.start, word.end);
}

} // namespace qx
