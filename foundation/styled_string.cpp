/*
 * Edits byte strings whose formatting lives in a parallel list of runs, so each method that
 * changes the text also changes the runs in the same call. Cutting goes through Mid, on which
 * Left, Right, TrimRight and ReplaceAllStyled rest; AssignMid gives the same result in place. The
 * appending methods differ in where the new text gets its format: from the last run, from that run
 * with other style bits, or from a run passed in. NormalizeCharsets rewrites run fields and,
 * through ConvertMacintoshRuns, text bytes and run boundaries too.
 */
#include "foundation/styled_string.h"

#include <strings.h>

#include <algorithm>
#include <vector>

#include "foundation/font_charset_resolver.h"

namespace qx {

CStyledString::CStyledString(const std::string& text)
{
    *this = text;
}

CStyledString& CStyledString::operator=(const std::string& text)
{
    m_text = text;
    // The old runs go first, so assigning an empty text ends with no runs at all rather than one
    // run of length 0.
    m_runs.SetSize(0);
    if (!m_text.empty())
        m_runs.Add(FormatRun(0, 0, "", GetLength()));
    return *this;
}

CStyledString& CStyledString::operator+=(const CStyledString& other)
{
    // Appending a string to itself would read text and runs while they grow, so it works from a
    // copy.
    if (&other == this) {
        const CStyledString copy = other;
        return *this += copy;
    }
    m_text += other.m_text;
    m_runs.Append(other.m_runs);
    return *this;
}

CStyledString operator+(const CStyledString& a, const CStyledString& b)
{
    CStyledString result = a;
    result += b;
    return result;
}

bool CStyledString::operator==(const CStyledString& other) const
{
    return m_text == other.m_text && m_runs.IsEqual(other.m_runs);
}

CStyledString CStyledString::Mid(int start, int count) const
{
    start = std::clamp(start, 0, GetLength());
    // Count is limited by what is left after the clamped start: on 10 characters, Mid(7, 10)
    // becomes start 7, count 3. Comparing with the remainder also avoids adding start and count,
    // which could overflow.
    count = std::clamp(count, 0, GetLength() - start);
    CStyledString result;
    result.m_text = m_text.substr(static_cast<size_t>(start), static_cast<size_t>(count));
    result.m_runs = m_runs.Extract(start, count);
    return result;
}

void CStyledString::AssignMid(const CStyledString& source, int start, int count)
{
    // The code below overwrites text and runs while reading the source, so a string cut from
    // itself goes through a temporary.
    if (&source == this) {
        *this = source.Mid(start, count);
        return;
    }
    start = std::clamp(start, 0, source.GetLength());
    count = std::clamp(count, 0, source.GetLength() - start);
    m_text.assign(source.m_text, static_cast<size_t>(start), static_cast<size_t>(count));
    // The pieces FormatRunArray::Extract gives, written over the runs already held.
    const FormatRunArray& runs = source.m_runs;
    int first = 0;
    int offset = start;
    // Finds the run that holds start; offset ends as the position inside it. A start exactly on a
    // boundary moves on to the next run, so no piece of length 0 arises.
    while (first < runs.GetSize() && offset >= runs[first].length) {
        offset -= runs[first].length;
        ++first;
    }
    int pieces = 0;
    // Counts the pieces first so the run array is sized once. With runs of 5 and 4, start 3 and
    // count 4, the pieces are 2 and 2. A count of 0 gives no pieces, as an empty text requires.
    for (int i = first, left = count, cut = offset; i < runs.GetSize() && left > 0; ++i, cut = 0) {
        left -= std::min(runs[i].length - cut, left);
        ++pieces;
    }
    m_runs.SetSize(pieces);
    // Only the first piece loses its front, hence cut falls to 0 after one step; left shortens the
    // last piece.
    for (int i = 0, left = count, cut = offset; i < pieces; ++i, cut = 0) {
        FormatRun& piece = m_runs[i];
        piece = runs[first + i];
        piece.length = std::min(piece.length - cut, left);
        left -= piece.length;
    }
}

CStyledString CStyledString::Left(int count) const
{
    return Mid(0, count);
}

CStyledString CStyledString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

void CStyledString::Empty()
{
    m_text.clear();
    m_runs.SetSize(0);
}

void CStyledString::AppendStyledChar(char c, uint16_t styleBits)
{
    m_text += c;
    if (m_runs.IsEmpty()) {
        m_runs.Add(FormatRun(styleBits, 0, "", 1));
        return;
    }
    FormatRun& last = m_runs[m_runs.GetSize() - 1];
    // Copying the last run carries over its face, point size and character set, so only the style
    // bits can make the new character differ.
    FormatRun candidate = last;
    candidate.length = 1;
    candidate.styleBits = styleBits;
    if (candidate.IsSameFormat(last))
        ++last.length;
    else
        m_runs.Add(candidate);
}

void CStyledString::AppendRun(const char* bytes, int count, const FormatRun& run)
{
    if (count <= 0)
        return;
    m_text.append(bytes, static_cast<size_t>(count));
    // Equal formats lengthen the last run instead of adding a neighbour, so text built in small
    // parts does not gather needless runs.
    if (!m_runs.IsEmpty() && m_runs[m_runs.GetSize() - 1].IsSameFormat(run)) {
        m_runs[m_runs.GetSize() - 1].length += count;
    } else {
        FormatRun added = run;
        added.length = count; // keeps the invariant whatever the caller's length field says
        m_runs.Add(added);
    }
}

void CStyledString::AppendChar(char c)
{
    AppendText(std::string(1, c));
}

void CStyledString::AppendText(const std::string& text)
{
    if (text.empty())
        return;
    m_text += text;
    if (m_runs.IsEmpty())
        m_runs.Add(FormatRun(0, 0, "", static_cast<int32_t>(text.size())));
    else
        m_runs[m_runs.GetSize() - 1].length += static_cast<int32_t>(text.size());
}

void CStyledString::ReplaceRange(int start, int end, const char* bytes, int n)
{
    start = std::clamp(start, 0, GetLength());
    // Using start as the lower bound turns a reversed range into a pure insertion at start.
    end = std::clamp(end, start, GetLength());
    n = std::max(n, 0);
    m_text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), bytes,
                   static_cast<size_t>(n));
    // The runs are told the old range and the new byte count. Replacing [2, 5) by 2 bytes in a
    // text of 10 passes 2, 3, 2, and text and runs both come to 9.
    m_runs.AdjustForReplace(start, end - start, n);
}

void CStyledString::TrimRight(const std::string& set)
{
    int count = GetLength();
    while (count > 0 && set.find(m_text[static_cast<size_t>(count - 1)]) != std::string::npos)
        --count;
    *this = Left(count);
}

void CStyledString::NormalizeCharsets()
{
    // Macintosh runs first: the Windows runs they become get their faces resolved below, so a
    // second normalisation finds nothing left to change.
    ConvertMacintoshRuns(FormatRun::kSourceMacintosh, FormatRun::kAnsiCharset,
                         MacRomanToWindowsTable);
    const FontCharsetResolver& resolver = GetFontCharsetResolver();
    for (int i = 0; i < m_runs.GetSize(); ++i) {
        FormatRun& run = m_runs[i];
        if (run.sourceSet != FormatRun::kSourceWindows)
            continue;
        // Must precede the face lookup, which accepts only the ANSI set; a default-set run with a
        // named face is thus resolved in the same pass.
        if (run.charSet == FormatRun::kDefaultCharset)
            run.charSet = FormatRun::kAnsiCharset;
        if (run.faceName[0] != '\0' && run.charSet == FormatRun::kAnsiCharset) {
            // The name is copied because SetFaceName overwrites the run's field while the lookup
            // still needs the old name. If the resolver knows no set for the face, the run stays
            // as it is.
            const std::string face = run.GetFaceName();
            if (const auto charSet = resolver.GetPrinterFontCharset(face)) {
                run.charSet = *charSet;
                if (run.charSet > FormatRun::kSymbolCharset)
                    run.SetFaceName(resolver.GetFontFamilyName(face, run.charSet).value_or(""));
            }
        }
    }
}

void CStyledString::ConvertMacintoshRuns(uint8_t sourceSet, uint8_t charSet,
                                         const MacCharTable& table)
{
    size_t position = 0;
    for (int i = 0; i < m_runs.GetSize(); ++i) {
        FormatRun& run = m_runs[i];
        const size_t start = position;
        // A negative run length counts as 0 and one past the end of the text is cut, so the byte
        // loop stays inside m_text.
        const size_t length =
            std::min<size_t>(static_cast<size_t>(std::max(run.length, 0)), m_text.size() - start);
        // Advances before the early exits, so skipped runs still move the position of those that
        // follow.
        position += length;

        // The face test comes before the source test, so runs with these faces become symbol runs
        // whatever their source was.
        const std::string face = run.GetFaceName();
        if (::strcasecmp(face.c_str(), "Symbol") == 0 ||
            ::strcasecmp(face.c_str(), "Wingdings") == 0) {
            run.sourceSet = FormatRun::kSourceWindows;
            run.charSet = FormatRun::kSymbolCharset;
            continue;
        }
        // An empty run must leave here: it would produce no pieces, and pieces[0] is read below.
        if (run.sourceSet != sourceSet || run.charSet != charSet || length == 0)
            continue;

        // Translate, then cut the run where the code changes.
        const FormatRun original = run;
        std::vector<FormatRun> pieces;
        // No table entry may have the code -1, because the first byte has to open a piece.
        int pieceCode = -1;
        for (size_t j = start; j < start + length; ++j) {
            const MacCharEntry entry = table[static_cast<uint8_t>(m_text[j])];
            m_text[j] = static_cast<char>(entry.byte);
            if (entry.code != pieceCode) {
                pieceCode = entry.code;
                FormatRun piece = original;
                piece.length = 0;
                piece.sourceSet = pieceCode == kMacCodeMacintosh ? FormatRun::kSourceMacintosh
                                                                 : FormatRun::kSourceWindows;
                piece.charSet = pieceCode == kMacCodeSymbol ? FormatRun::kSymbolCharset
                                                            : FormatRun::kAnsiCharset;
                if (pieceCode == kMacCodeSymbol)
                    piece.SetFaceName("Symbol");
                pieces.push_back(piece);
            }
            ++pieces.back().length;
        }
        // The first piece takes the old run's place and the rest follow it. Six bytes with codes A
        // A B B B A give lengths 2, 3 and 1 at i, i + 1 and i + 2.
        m_runs[i] = pieces[0];
        for (size_t p = 1; p < pieces.size(); ++p)
            m_runs.InsertAt(i + static_cast<int>(p), pieces[p]);
        // Steps over the inserted pieces; visiting them again would translate their bytes twice.
        i += static_cast<int>(pieces.size()) - 1;
    }
}

void ReplaceAllStyled(CStyledString& string, const std::string& searched,
                      const std::string& replacement)
{
    if (searched.empty())
        return;
    const CStyledString inserted(replacement);
    size_t from = 0;
    for (;;) {
        const size_t found = string.GetText().find(searched, from);
        if (found == std::string::npos)
            return;
        const int position = static_cast<int>(found);
        const int rest = string.GetLength() - position - static_cast<int>(searched.size());
        string = string.Left(position) + inserted + string.Right(rest);
        // The search resumes behind the inserted text, so replacing "a" by "aa" ends. Text that a
        // deletion brings together is not matched across the seam: removing "ab" from "aabb"
        // leaves "ab".
        from = found + replacement.size();
    }
}

} // namespace qx
