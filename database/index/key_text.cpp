/*
 * Turns styled text into term keys in two steps. FlattenStyledTextForKey writes the characters
 * with the marker that ScriptMarkerOfRun picks for their run; both overloads share FlatWriter,
 * which keeps the buffer bounds. BuildTermKey then steps through the flattened text with
 * FindWordBounds, joins the words and has the language sort make the key. The word search relies
 * on the pairing of marker and character, so it has to start at the beginning of a unit.
 */
#include "database/index/key_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "database/collation/language_collator.h"
#include "database/collation/language_sort.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

// Windows character set -> marker, source set 0.
constexpr uint8_t kWindowsCharsetMarkers[][2] = {
    {128, 0x90}, {129, 0x91}, {134, 0x92}, {136, 0x93}, {161, 0x94}, {162, 0x95},
    {177, 0x96}, {178, 0x97}, {186, 0x98}, {204, 0x99}, {222, 0x9A}, {238, 0x9B},
};
// Script 1 gets 0xB0 and each later script the next value, up to 0xCE for script 31.
constexpr uint8_t kFirstMacScriptMarker = 0xB0;
constexpr uint8_t kLastMacScript = 31;

bool IsAsciiAlnum(uint8_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Z and z with caron (142, 158) are letters too: without them a word such as "Žák" lost its
// first letter from every key.
bool IsWindowsWordChar(uint8_t c)
{
    return IsAsciiAlnum(c) || c == 138 || c == 140 || c == 142 || c == 154 || c == 156 ||
           c == 158 || c == 159 || c == 160 || (c >= 192 && c <= 214) || (c >= 216 && c <= 246) ||
           c >= 248;
}

bool IsMacWordChar(uint8_t c)
{
    return IsAsciiAlnum(c) || (c >= 128 && c <= 159) || c == 167 || c == 174 || c == 175 ||
           c == 185 || (c >= 189 && c <= 191) || (c >= 203 && c <= 207) || c == 216 || c == 217 ||
           c == 222 || c == 223 || (c >= 229 && c <= 239) || (c >= 241 && c <= 244);
}

// A marked character of a script without its own test counts as part of a word whatever its code,
// so such text is split only by unmarked ASCII separators or by non-word units of the tested
// scripts.
bool IsWordUnit(uint8_t marker, uint8_t c)
{
    switch (marker) {
    case 0:
        return IsAsciiAlnum(c);
    case kMarkerWindowsLatin:
        return IsWindowsWordChar(c);
    case kMarkerMacRoman:
        return IsMacWordChar(c);
    case kMarkerSymbol:
        return IsAsciiAlnum(c);
    default:
        return true;
    }
}

void BuildTermKey(char* key, const char* text, const CLanguageSort& sort,
                  const StopWordList& firstWordStops)
{
    // A pass starts with at most 252 bytes used. The blank makes that 253, so at least 2 of the
    // 255 are left: the subtraction for take cannot wrap, and words keeps a byte for its NUL. A
    // last word that is too long is cut.
    constexpr size_t kMaxWords = kKeyBufferSize - 1; // bytes of joined words
    constexpr size_t kStopJoining = 253;
    char words[kKeyBufferSize];
    size_t used = 0;
    size_t pos = 0;
    bool first = true;
    while (used < kStopJoining) {
        const TextSpan span = FindWordBounds(text + pos);
        if (span.Length() == 0)
            break;
        const char* word = text + pos + span.begin;
        // Only the first word is looked up. With "a" in the list, "a a cat" becomes "a cat", and a
        // text of "a" alone leaves words empty.
        const bool skip = first && firstWordStops.Find(word, span.Length()) >= 0;
        first = false;
        // span counts from text + pos, and its end falls between units, which is where the next
        // search has to begin.
        pos += span.end;
        if (skip)
            continue;
        if (used > 0)
            words[used++] = ' ';
        const size_t take = std::min(span.Length(), kMaxWords - used);
        std::memcpy(words + used, word, take);
        used += take;
    }
    words[used] = '\0';
    sort.MakeSortKey(key, kKeyBufferSize, words, kSortKeyNoLevel3);
}

} // namespace

uint8_t ScriptMarkerOfRun(const FormatRun& run)
{
    const bool windows = run.sourceSet == FormatRun::kSourceWindows;
    const bool mac = run.sourceSet == FormatRun::kSourceMacintosh;
    // Read in place: this runs for every run of every term.
    const std::string_view face(run.faceName, strnlen(run.faceName, FormatRun::kFaceSize));
    // The face is tested before the character set, so a Symbol run marked as ANSI still gets the
    // symbol marker. strnlen bounds the read in case the name fills its array without a NUL.
    if ((windows || mac) && EqualNoCase(face, "Symbol"))
        return kMarkerSymbol;
    if (windows) {
        if (run.charSet == FormatRun::kAnsiCharset || run.charSet == FormatRun::kDefaultCharset)
            return kMarkerWindowsLatin;
        if (run.charSet == FormatRun::kSymbolCharset)
            return kMarkerSymbol;
        for (const auto& entry : kWindowsCharsetMarkers)
            if (entry[0] == run.charSet)
                return entry[1];
        return kMarkerOtherScript;
    }
    if (mac) {
        if (run.charSet == 0)
            return kMarkerMacRoman;
        if (run.charSet <= kLastMacScript)
            return static_cast<uint8_t>(kFirstMacScriptMarker + run.charSet - 1);
    }
    // Reached by source sets other than the two above and by Macintosh script numbers over 31.
    return kMarkerOtherScript;
}

namespace {

// Writes flattened units into a key buffer, stopping where FlattenStyledTextForKey stops.
class FlatWriter {
public:
    // With n = 256 the limit is 254: a pair begun at 253 fills 253 and 254, and the NUL goes to
    // 255. For n = 1 or 2 the limit is 0 and the result is empty. n must not be 0, since Finish
    // would wrap; both callers return before that.
    FlatWriter(char* buffer, size_t n)
        : m_out(reinterpret_cast<uint8_t*>(buffer)), m_n(n), m_limit(n >= 2 ? n - 2 : 0)
    {
    }
    // The characters text[from, to) in the script of run; false once the buffer is full.
    bool Put(const FormatRun& run, const std::string& text, size_t from, size_t to)
    {
        const uint8_t marker = ScriptMarkerOfRun(run);
        for (size_t position = from; position < to; ++position) {
            if (m_i >= m_limit)
                return false;
            // In a symbol run even ASCII codes take the marker; otherwise its "a" would give the
            // same bytes as the Latin letter.
            const auto c = static_cast<uint8_t>(text[position]);
            if (marker == kMarkerSymbol || c >= 0x80)
                m_out[m_i++] = marker; // i < n - 2 leaves room for both bytes and the NUL
            m_out[m_i++] = c;
        }
        return true;
    }
    void Finish() { m_out[std::min(m_i, m_n - 1)] = 0; }

private:
    uint8_t* m_out;
    size_t m_n;
    size_t m_limit;
    size_t m_i = 0;
};

} // namespace

char* FlattenStyledTextForKey(const CStyledString& s, char* buffer, size_t n)
{
    if (n == 0)
        return buffer;
    const std::string& text = s.GetText();
    FlatWriter writer(buffer, n);
    size_t position = 0;
    for (const FormatRun& run : s.GetRuns()) {
        // A negative run length counts as 0, and a run reaching past the text is cut at its end.
        const size_t to =
            std::min(position + static_cast<size_t>(std::max(run.length, 0)), text.size());
        if (!writer.Put(run, text, position, to))
            break;
        position = std::max(position, to);
    }
    writer.Finish();
    return buffer;
}

char* FlattenStyledTextForKey(const CStyledString& s, int start, int count, char* buffer, size_t n)
{
    if (n == 0)
        return buffer;
    const std::string& text = s.GetText();
    // start is clamped first, so that the upper bound for count cannot be negative.
    start = std::clamp(start, 0, s.GetLength());
    count = std::clamp(count, 0, s.GetLength() - start);
    // The runs of s.Mid(start, count), as FormatRunArray::Extract cuts them.
    const FormatRunArray& runs = s.GetRuns();
    int i = 0;
    int offset = start;
    // Finds the run holding start and leaves in offset how far into it start lies. With runs of 5
    // and 10 characters, start 7 and count 4, the first run is passed, offset becomes 2, and the
    // second run supplies all 4 characters.
    while (i < runs.GetSize() && offset >= runs[i].length) {
        offset -= runs[i].length;
        ++i;
    }
    FlatWriter writer(buffer, n);
    const auto end = static_cast<size_t>(start + count);
    auto position = static_cast<size_t>(start);
    // offset applies to the first run taken only; later runs are read from their beginning.
    for (int left = count; i < runs.GetSize() && left > 0; ++i, offset = 0) {
        const int length = std::min(runs[i].length - offset, left);
        left -= length;
        const size_t to = std::min(position + static_cast<size_t>(std::max(length, 0)), end);
        if (!writer.Put(runs[i], text, position, to))
            break;
        position = std::max(position, to);
    }
    writer.Finish();
    return buffer;
}

TextSpan FindWordBounds(const char* flattened)
{
    const auto* s = reinterpret_cast<const uint8_t*>(flattened);
    size_t i = 0;
    // Length of the unit at i: 0 at the end (a marker followed by the NUL ends the text).
    const auto unit = [s](size_t at) -> size_t {
        if (s[at] == 0)
            return 0;
        if (s[at] < 0x80)
            return 1;
        return s[at + 1] == 0 ? 0 : 2;
    };
    // Most units are ASCII: tested in place, without the marker switch.
    const auto isWord = [s](size_t at) {
        return s[at] < 0x80 ? IsAsciiAlnum(s[at]) : IsWordUnit(s[at], s[at + 1]);
    };
    // Steps by whole units, because the character after a marker can be any byte and would be
    // misread if looked at alone.
    for (size_t length; (length = unit(i)) != 0 && !isWord(i);)
        i += length;
    const size_t start = i;
    for (size_t length; (length = unit(i)) != 0 && isWord(i);)
        i += length;
    // No word was found. The end comes from strlen because i stops one byte short of it when the
    // text ends in a lone marker.
    if (start == i) {
        const size_t end = std::strlen(flattened);
        return {end, end};
    }
    // For "-- cat," this is 3 to 6.
    return {start, i};
}

void MakeTermKey(char* key, const char* text, const CLanguageSort& sort,
                 const StopWordList& genericStops)
{
    BuildTermKey(key, text, sort, genericStops);
}

void MakeAuthorTermKey(char* key, const char* text, const CLanguageSort& sort,
                       const StopWordList& authorStops, const StopWordList& genericStops)
{
    // The "=" must be the very first byte; with a blank before it, the author list applies. It
    // only picks the list: not being a word unit, it never enters the key.
    BuildTermKey(key, text, sort, text[0] == '=' ? genericStops : authorStops);
}

} // namespace qx
