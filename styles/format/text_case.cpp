#include "styles/format/text_case.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/text/char_tables.h"
#include "foundation/text/stored_letters.h"
#include "styles/format/punctuation_composer.h"

namespace qx {

namespace {

// Upper or lower case of every one-byte character; the runs keep only their code page, so the
// run format alone styles the result. Double-byte characters have no case and stay as they are.
CStyledString MapCase(const CStyledString& text, bool upper)
{
    CStyledString result = text;
    std::string& bytes = result.Text();
    size_t pos = 0;
    for (const StoredChar& c : ReadStoredChars(text)) {
        if (c.length == 1)
            bytes[pos] = upper ? c.upperByte : c.lowerByte;
        pos += c.length;
    }
    for (int i = 0; i < result.Runs().GetSize(); ++i) {
        const FormatRun& old = text.GetRuns()[i];
        result.Runs()[i] = FormatRun(0, 0, std::string(), old.length, old.charSet, old.sourceSet);
    }
    if (result.Runs().GetSize() > 1) {
        CStyledString merged;
        for (int i = 0, at = 0; i < result.Runs().GetSize(); ++i) {
            const FormatRun& run = result.Runs()[i];
            merged.AppendRun(bytes.data() + at, run.length, run);
            at += run.length;
        }
        return merged;
    }
    return result;
}

// A word: a run of letters and digits, read in each run's code page.
struct WordSpan {
    size_t begin = 0;
    size_t end = 0;     // exclusive
    size_t letters = 0; // characters, not bytes
    char raised = 0;    // its first character's capital; 0 for a double-byte one (no case)
    char32_t first = 0; // its first character
};

std::vector<WordSpan> FindWords(const CStyledString& text)
{
    std::vector<WordSpan> words;
    size_t pos = 0;
    bool inWord = false;
    for (const StoredChar& c : ReadStoredChars(text)) {
        if (c.letterOrDigit) {
            if (!inWord)
                words.push_back({pos, pos, 0, c.length == 1 ? c.upperByte : '\0', c.codePoint});
            words.back().end = pos + c.length;
            ++words.back().letters;
        }
        inWord = c.letterOrDigit;
        pos += c.length;
    }
    return words;
}

// Whether only blanks and a colon lie between the two offsets: a subtitle starts after them.
bool OnlyColonBetween(const std::string& text, size_t from, size_t to)
{
    bool colon = false;
    for (size_t i = from; i < to; ++i) {
        if (text[i] == ':')
            colon = true;
        else if (text[i] != ' ')
            return false;
    }
    return colon;
}

bool IsGreek(char32_t c)
{
    return (c >= 0x370 && c <= 0x3FF) || (c >= 0x1F00 && c <= 0x1FFF);
}

bool IsLatin(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0x24F);
}

// A letter that Windows-1252 lacks: Latin letters of Central and Eastern Europe ("ě", "ś"),
// Greek, Cyrillic, ... ; Latin-1 and the few others of the page are not.
bool OutsideWesternEurope(char32_t c)
{
    switch (c) {
    case 0x152: // OE
    case 0x153:
    case 0x160: // S caron
    case 0x161:
    case 0x178: // Y diaeresis
    case 0x17D: // Z caron
    case 0x17E:
    case 0x192: // f hook
        return false;
    default:
        return c >= 0x100;
    }
}

// What the case rules need to know of the whole text.
struct TextTraits {
    bool latin = false;   // holds Latin letters: a Greek letter in it is a symbol ("β-catenin")
    bool foreign = false; // a title in another language: headline style leaves it as typed
};

TextTraits TraitsOf(const CStyledString& styled, const std::vector<StoredChar>& chars,
                    const std::vector<WordSpan>& words)
{
    TextTraits traits;
    bool outside = false;
    size_t pos = 0;
    size_t word = 0;
    for (const StoredChar& c : chars) {
        while (word < words.size() && words[word].end <= pos)
            ++word;
        traits.latin = traits.latin || IsLatin(c.codePoint);
        // A one-letter word such as "β" says nothing of the language.
        if (word < words.size() && pos >= words[word].begin && words[word].letters > 1 &&
            OutsideWesternEurope(c.codePoint))
            outside = true;
        pos += c.length;
    }
    if (!outside)
        return traits;
    // Letters English lacks, and none of its small words: a title in another language, whose
    // capitals are its own ("Osudy dobrého vojáka Švejka za světové války").
    const std::string& text = styled.GetText();
    const std::string stopWords = kHeadlineStopWords;
    traits.foreign = true;
    for (const WordSpan& w : words) {
        std::string key = " " + text.substr(w.begin, w.end - w.begin) + " ";
        LowerCaseBuffer(key.data(), key.size());
        if (stopWords.find(key) != std::string::npos) {
            traits.foreign = false;
            break;
        }
    }
    return traits;
}

void RaiseHeadlineWords(CStyledString& styled, CaseSubject subject)
{
    std::string& text = styled.Text();
    const std::string stopWords = kHeadlineStopWords;
    const std::vector<WordSpan> words = FindWords(styled);
    const std::vector<StoredChar> chars = ReadStoredChars(styled);
    const TextTraits traits = TraitsOf(styled, chars, words);
    if (traits.foreign && subject == CaseSubject::kTitle)
        return;
    for (size_t w = 0; w < words.size(); ++w) {
        const WordSpan& word = words[w];
        const size_t first = word.begin;
        // The first and last words of a title and of its subtitle are raised, stop words and
        // lone letters too.
        const bool opens = w == 0 || OnlyColonBetween(text, words[w - 1].end, first);
        const bool closes =
            w + 1 == words.size() || OnlyColonBetween(text, word.end, words[w + 1].begin);
        bool counts = true;
        if (word.letters == 1 && !opens) {
            // A one-letter word counts only when it starts a word-like unit: "x-ray", not "u.s."
            // after the period, and not a lone letter between blanks.
            counts = (first == 0 || text[first - 1] == ' ') && word.end < text.size() &&
                     text[word.end] != ' ';
        }
        if (!counts || !word.raised || (traits.latin && IsGreek(word.first)))
            continue;
        std::string key = " " + text.substr(first, word.end - first) + " ";
        LowerCaseBuffer(key.data(), key.size());
        if (opens || closes || stopWords.find(key) == std::string::npos)
            text[first] = word.raised;
    }
}

// Raises the first letter or digit at or after `from` (a double-byte one stays, and so does a
// Greek letter among Latin ones, a symbol); returns its offset or npos.
size_t RaiseFirstLetterOrDigit(CStyledString& styled, size_t from)
{
    std::string& text = styled.Text();
    const std::vector<StoredChar> chars = ReadStoredChars(styled);
    const bool latin = std::any_of(chars.begin(), chars.end(),
                                   [](const StoredChar& c) { return IsLatin(c.codePoint); });
    size_t pos = 0;
    for (const StoredChar& c : chars) {
        if (pos >= from && c.letterOrDigit) {
            if (c.length == 1 && !(latin && IsGreek(c.codePoint)))
                text[pos] = c.upperByte;
            return pos;
        }
        pos += c.length;
    }
    return std::string::npos;
}

} // namespace

std::optional<CStyledString> ConvertTextCase(const CStyledString& text, uint8_t caseCode,
                                             CaseSubject subject)
{
    if (!text.IsEmpty() && text.GetText()[0] == '=')
        return text.Mid(1);
    switch (caseCode) {
    case kCaseUnchanged:
        return text;
    case kCaseUpper:
        return MapCase(text, true);
    case kCaseLower:
        return MapCase(text, false);
    case kCaseHeadline: {
        CStyledString copy = text;
        RaiseHeadlineWords(copy, subject);
        return copy;
    }
    case kCaseSentence: {
        CStyledString copy = text;
        const size_t first = RaiseFirstLetterOrDigit(copy, 0);
        if (first != std::string::npos) {
            const size_t colon = copy.GetText().find(':', first + 1);
            if (colon != std::string::npos)
                RaiseFirstLetterOrDigit(copy, colon + 1);
        }
        return copy;
    }
    default:
        return std::nullopt;
    }
}

void ApplyTextCase(PunctuationComposer& composer, const CStyledString& text, uint8_t caseCode,
                   const FormatRun* runFormat, CaseSubject subject)
{
    if (auto converted = ConvertTextCase(text, caseCode, subject))
        composer.WriteFormatted(*converted, runFormat);
}

} // namespace qx
