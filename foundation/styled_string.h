// CStyledString: 8-bit text plus the format runs that cover it; the value type of every record
// field and of formatted output.
//
// Invariant: the run lengths add up to the text length, and an empty text has no runs. A styled
// string made from plain text has one plain run over it. Text is bytes in the code page the
// runs name (never UTF-8). Styled strings are values: copies copy the runs.
//
// Ranges follow the platform string: Mid, Left and Right clamp their arguments to the text, and
// the runs are cut to the same clamped range. ReplaceRange clamps start and end into the text;
// replacing at the very end extends the last run.
#pragma once

#include <string>

#include "foundation/format_run.h"
#include "foundation/mac_roman_table.h"

namespace qx {

class CStyledString {
public:
    CStyledString() = default;
    CStyledString(const std::string& text); // NOLINT: plain text converts implicitly
    CStyledString(const char* text) : CStyledString(std::string(text)) {}
    CStyledString& operator=(const std::string& text);
    CStyledString& operator=(const char* text) { return *this = std::string(text); }

    const std::string& GetText() const { return m_text; }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    const FormatRunArray& GetRuns() const { return m_runs; }
    // For loaders and exchanges that set text and runs together; they keep the invariant.
    std::string& Text() { return m_text; }
    FormatRunArray& Runs() { return m_runs; }

    // Appends text; runs appended with merging at the seam.
    CStyledString& operator+=(const CStyledString& other);
    friend CStyledString operator+(const CStyledString& a, const CStyledString& b);
    // Same text and IsEqual runs.
    bool operator==(const CStyledString& other) const;

    CStyledString Mid(int start, int count) const;
    CStyledString Mid(int start) const { return Mid(start, GetLength()); }
    CStyledString Left(int count) const;
    CStyledString Right(int count) const;
    // *this = source.Mid(start, count), keeping this string's buffers for callers that take
    // many parts in turn.
    void AssignMid(const CStyledString& source, int start, int count);
    void Empty();

    // Appends one character: a run of the last run's format with these style bits (plain with
    // them when there are no runs), merged into the last run when the formats match.
    void AppendStyledChar(char c, uint16_t styleBits);
    // Appends count bytes in the run's format (its length is taken as count); nothing when
    // count <= 0.
    void AppendRun(const char* bytes, int count, const FormatRun& run);
    // Appends a character or a text in the last run's format (plain when there are no runs).
    void AppendChar(char c);
    void AppendText(const std::string& text);

    // Replaces the characters [start, end) by n new bytes, which take the format of the run
    // that held start.
    void ReplaceRange(int start, int end, const char* bytes, int n);
    // Removes trailing characters that occur in `set`.
    void TrimRight(const std::string& set);

    // Run by the loader: Macintosh runs are converted first; then, in Windows runs, character
    // set 1 becomes 0 and a named face in set 0 takes the set (and, above 2, the family name)
    // the font resolver gives it. A second run changes nothing.
    void NormalizeCharsets();
    // Symbol and Wingdings runs become symbol runs with their bytes kept; runs in (sourceSet,
    // charSet) are translated through the table and cut into pieces by the entries' codes.
    void ConvertMacintoshRuns(uint8_t sourceSet, uint8_t charSet, const MacCharTable& table);

private:
    std::string m_text;
    FormatRunArray m_runs;
};

// Replaces every occurrence of `searched` by `replacement` in one plain run, merged into a
// neighbouring run only when that one is plain too. An empty `searched` changes nothing.
void ReplaceAllStyled(CStyledString& string, const std::string& searched,
                      const std::string& replacement);

} // namespace qx
