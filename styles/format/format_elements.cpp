/*
 * The elements a compiled template is made of: literal texts, group brackets and fields, each
 * writing itself to the composer held in the formatter state. A field element fetches its text
 * from the record, applies the alternate texts, and writes its leading text, value and trailing
 * text in that order. Opening brackets wait in the state until something inside the group prints,
 * so an element must return before FlushPendingOpenings when it has nothing to print. Title,
 * journal, keyword and citation-number elements change how the value is obtained or cased, and the
 * helper functions keep a template's edition word from repeating what the value already says.
 */
#include "styles/format/format_elements.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "database/index/term_extractors.h"
#include "foundation/text/stored_letters.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_spans.h"
#include "styles/format/formattable_record.h"
#include "styles/format/text_case.h"

namespace qx {

namespace {

// The pointer is dereferenced unchecked, so the state must have a composer before an element
// writes.
PunctuationComposer& ComposerOf(FormatterState& state)
{
    return *state.output.composer;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Bytes outside A-Z are copied unchanged, which keeps multi-byte UTF-8 letters whole.
std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Words that say the same thing after an edition number.
bool SameWord(const std::string& a, const std::string& b)
{
    // Both words must already be in lower case. "ed" matches "edition", while "vol" matches only
    // "vol".
    const auto edition = [](const std::string& w) {
        return w == "ed" || w == "edn" || w == "edition";
    };
    return a == b || (edition(a) && edition(b));
}

// Where the value's last word begins ("1st ed." gives the offset of "ed"), with the word in
// lower case; npos when the value does not end in a word after a blank.
size_t LastWordStart(const std::string& value, std::string& word)
{
    // For "1st ed." the end moves from 7 to 6 past the period, the start moves back to 4, and the
    // blank at 3 confirms a separate word.
    size_t end = value.size();
    while (end > 0 && (value[end - 1] == '.' || value[end - 1] == ' '))
        --end;
    size_t begin = end;
    while (begin > 0 && IsAsciiLetter(value[begin - 1]))
        --begin;
    // A value that is one word alone has nothing before the word to keep, and in "2nd" the letters
    // follow a digit, so neither counts.
    if (begin == end || begin == 0 || value[begin - 1] != ' ')
        return std::string::npos;
    word = LowerAscii(std::string_view(value).substr(begin, end - begin));
    return begin;
}

} // namespace

// Returns what should follow an edition value: the whole trailing text, or the part after its
// "ed." when the value names the edition in its own words. With "5. vydání" and " ed., " the
// result is ", ". Trailing texts that do not start with an edition word, and empty values, leave
// the trailing text unchanged.
CStyledString TrailingAfterEdition(const CStyledString& value, const CStyledString& trailing)
{
    const std::string& tail = trailing.GetText();
    std::size_t first = 0;
    while (first < tail.size() && tail[first] == ' ')
        ++first;
    std::size_t end = first;
    while (end < tail.size() && IsAsciiLetter(tail[end]))
        ++end;
    const std::string word = LowerAscii(std::string_view(tail).substr(first, end - first));
    if (end == first || !SameWord(word, "ed") || value.IsEmpty())
        return trailing;
    // Words for edition beyond English ones, small, without their period.
    static const std::string_view kEditionWords[] = {
        "vyd",        "vydání",    "vydanie", "wyd",    "wydanie", "wydania", "izd",
        "izdanie",    "izdanje",   "издание", "изд",    "видання", "вид",     "aufl",
        "auflage",    "ausg",      "ausgabe", "éd",     "édition", "edición", "edicion",
        "ediz",       "edizione",  "edição",  "edicao", "uitg",    "uitgave", "druk",
        "opl",        "oplag",     "udg",     "udgave", "utg",     "utgåva",  "utgave",
        "painos",     "kiadás",    "kiad",    "έκδοση", "έκδ",     "baskı",   "bs",
        "saṃskaraṇa", "saṃskaraṇ", "phim",
    };
    const std::string text = StyledToUtf8(value);
    // These characters are looked for anywhere in the text, because they are usually written
    // without blanks around them, as in "第2版", and splitting into words would not isolate them.
    bool own = text.find("\xE7\x89\x88") != std::string::npos || // 版
               text.find("\xED\x8C\x90") != std::string::npos;   // 판
    // Splits at blanks and commas; runs of them yield no empty words.
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && (text[i] == ' ' || text[i] == ','))
            ++i;
        std::size_t stop = i;
        while (stop < text.size() && text[stop] != ' ' && text[stop] != ',')
            ++stop;
        if (stop > i)
            words.push_back(text.substr(i, stop - i));
        i = stop;
    }
    for (const std::string& w : words) {
        std::string key;
        // The list is in lower case and has accented, Greek and Cyrillic words, so ICU does the
        // lowering here; LowerAscii would miss "Édition".
        icu::UnicodeString::fromUTF8(w).toLower().toUTF8String(key);
        while (!key.empty() && key.back() == '.')
            key.pop_back();
        for (const std::string_view edition : kEditionWords)
            own = own || key == edition;
    }
    // "Vydání 5.": the number after the word is the edition's.
    const auto isNumber = [](std::string_view w) {
        // "5." counts as a number, but a lone "." is empty once stripped and does not.
        while (!w.empty() && w.back() == '.')
            w.remove_suffix(1);
        return !w.empty() && w.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // The word before the number must hold a letter, so "12 5" does not qualify. Any byte from
    // 0x80 up is taken as part of a letter, which lets words in other scripts through.
    if (words.size() >= 2 && isNumber(words.back()) &&
        std::any_of(words[words.size() - 2].begin(), words[words.size() - 2].end(), [](char c) {
            return IsAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80;
        }))
        own = true;
    if (!own)
        return trailing;
    // Only one period goes with the dropped word; any punctuation after it still prints.
    if (end < tail.size() && tail[end] == '.')
        ++end;
    return trailing.Mid(static_cast<int>(end));
}

// Drops the value's last word when the trailing text begins with the same word: "2nd ed." before "
// ed." becomes "2nd". Otherwise the value comes back unchanged, periods included.
CStyledString WithoutRepeatedWord(const CStyledString& value, const CStyledString& trailing)
{
    std::string last;
    const size_t begin = LastWordStart(value.GetText(), last);
    // A single letter at the end is more likely part of the value than a repeated word, so it
    // stays.
    if (begin == std::string::npos || last.size() < 2)
        return value;
    const std::string& text = trailing.GetText();
    size_t first = 0;
    while (first < text.size() && text[first] == ' ')
        ++first;
    size_t end = first;
    while (end < text.size() && IsAsciiLetter(text[end]))
        ++end;
    if (end == first ||
        !SameWord(last, LowerAscii(std::string_view(text).substr(first, end - first))))
        return value;
    // LastWordStart returns an offset of at least 1 with a blank before it, so begin - 1 is valid
    // and removes that blank too.
    return value.Left(static_cast<int>(begin - 1));
}

// The defaults for elements that override nothing: they write nothing, yet count as present and
// enabled.
void FormatElement::Format(FormatterState&, const FormattableRecord&) const {}

bool FormatElement::IsEmpty(const FormattableRecord&, const FormatterState&) const
{
    return false;
}

bool FormatElement::IsEnabled(const FormatterState&) const
{
    return true;
}

void LiteralTextElement::Format(FormatterState& state, const FormattableRecord&) const
{
    // A literal counts as content, so it brings out the openings that wait before it, even when
    // the fields of its group are empty.
    state.FlushPendingOpenings();
    ComposerOf(state).Write(m_text);
}

void GroupOpeningElement::Format(FormatterState& state, const FormattableRecord&) const
{
    // Held back rather than written, so that a group whose fields are all empty leaves no stray
    // bracket.
    state.entry.pendingOpenings.push_back(m_text);
}

void GroupClosingElement::Format(FormatterState& state, const FormattableRecord&) const
{
    // An opening that still waits means nothing in the group has printed. The innermost one is
    // dropped together with this closing text, so "(", an empty field and ")" print nothing.
    if (!state.entry.pendingOpenings.empty()) {
        state.entry.pendingOpenings.pop_back();
        return;
    }
    ComposerOf(state).Write(m_text);
}

FieldElement::FieldElement(uint8_t field, CStyledString leading, CStyledString trailing,
                           const FormatRun& runFormat)
    : m_field(field), m_leading(std::move(leading)), m_trailing(std::move(trailing)),
      m_runFormat(runFormat)
{
}

bool FieldElement::IsEmpty(const FormattableRecord& record, const FormatterState&) const
{
    // Field 0 stands for the record ID, which is not looked up as a field and does not count as
    // empty here.
    return m_field != 0 && record.GetFieldText(m_field).IsEmpty();
}

bool FieldElement::IsEnabled(const FormatterState& state) const
{
    return state.run.fieldsToPrint.Contains(m_field);
}

void FieldElement::WritePrefix(PunctuationComposer& composer) const
{
    composer.Write(m_leading);
}

void FieldElement::WriteSuffix(PunctuationComposer& composer) const
{
    composer.Write(m_trailing);
}

CStyledString FieldElement::SubstitutedText(const FormatterState& state,
                                            const FormattableRecord& record) const
{
    // The result can differ from the stored text, so a subclass that needs text to print checks it
    // again after IsEmpty.
    return SubstituteAlternateText(record.GetFieldText(m_field), state.output.alternateTextsOn,
                                   state.output.alternateTexts);
}

CStyledString FieldElement::PrintedValue(const FormatterState& state,
                                         const FormattableRecord& record) const
{
    // Imported values often carry the word the template adds ("2nd ed." before " ed."): the
    // template's word prints, once.
    return WithoutRepeatedWord(SubstitutedText(state, record), m_trailing);
}

void FieldElement::WriteValue(FormatterState& state, const FormattableRecord& record) const
{
    if (m_field == 0) {
        // Only the plain text of the ID is taken; its formatting comes from the template's run.
        ComposerOf(state).WriteFormatted(CStyledString(record.GetRecordIdText().GetText()),
                                         &m_runFormat);
        return;
    }
    ComposerOf(state).WriteFormatted(SubstitutedText(state, record), &m_runFormat);
}

void FieldElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    // Leaves before the flush, so the openings of a group with no other content stay pending.
    if (IsEmpty(record, state))
        return;
    state.FlushPendingOpenings();
    WritePrefix(ComposerOf(state));
    if (m_field == 0) {
        WriteValue(state, record);
        WriteSuffix(ComposerOf(state));
        return;
    }
    // An edition stated in another language keeps its own words, without the template's.
    const CStyledString trailing = TrailingAfterEdition(SubstitutedText(state, record), m_trailing);
    // The value is trimmed against the full m_trailing, while the shortened trailing text applies
    // to editions worded in another language. "2nd ed." with " ed." prints "2nd ed.", and "5.
    // vydání" with " ed., " prints "5. vydání, ".
    ComposerOf(state).WriteFormatted(PrintedValue(state, record), &m_runFormat);
    // WriteSuffix knows only the whole m_trailing, so a shortened text is written directly.
    if (trailing == m_trailing)
        WriteSuffix(ComposerOf(state));
    else
        ComposerOf(state).Write(trailing);
    state.entry.atStart = false;
}

// Writes the surrounding texts around a ready value, or on their own when `value` is null. It does
// no emptiness check, so callers must decide beforehand that the element prints.
void FieldElement::WriteFramed(FormatterState& state, const CStyledString* value) const
{
    state.FlushPendingOpenings();
    WritePrefix(ComposerOf(state));
    if (value)
        ComposerOf(state).WriteFormatted(*value, &m_runFormat);
    WriteSuffix(ComposerOf(state));
    state.entry.atStart = false;
}

TitleElement::TitleElement(uint8_t field, CStyledString leading, CStyledString trailing,
                           const FormatRun& runFormat, uint8_t textCase)
    : FieldElement(field, std::move(leading), std::move(trailing), runFormat), m_case(textCase)
{
}

void TitleElement::FormatCased(FormatterState& state, const CStyledString& text) const
{
    state.FlushPendingOpenings();
    WritePrefix(ComposerOf(state));
    // Field 10 holds the journal title, which is cased by the rules for periodicals; the other
    // fields are cased as titles.
    ApplyTextCase(ComposerOf(state), text, m_case, &m_runFormat,
                  m_field == 10 ? CaseSubject::kPeriodical : CaseSubject::kTitle);
    WriteSuffix(ComposerOf(state));
    state.entry.atStart = false;
}

// Removes the blank before a colon set off by blanks on both sides: "Rome : a history" becomes
// "Rome: a history".
CStyledString WithoutCatalogueColons(const CStyledString& title)
{
    CStyledString result = title;
    // After the removal `at` is the colon itself, so the search goes on from the blank after it
    // and also finds a colon that follows directly.
    for (size_t at = result.GetText().find(" : "); at != std::string::npos;
         at = result.GetText().find(" : ", at + 1))
        result.ReplaceRange(static_cast<int>(at), static_cast<int>(at + 1), "", 0);
    return result;
}

// A title's own closing period (as MEDLINE gives titles) leaves the punctuation to the style:
// "villages." then "," must not print "villages.,". An initial's period ("Vitamin D.") and an
// ellipsis stay.
CStyledString WithoutClosingPeriod(const CStyledString& title)
{
    const std::vector<StoredChar> chars = ReadStoredChars(title);
    const size_t n = chars.size();
    // The length test comes first because back() needs a text that is not empty.
    if (n < 3 || title.GetText().back() != '.' || chars[n - 1].length != 1)
        return title;
    size_t letters = 0;
    // Counts the letters and digits directly before the period. "villages." has 8 and loses it;
    // "Vitamin D." has 1 and "wait..." has 0, so both keep theirs. Testing i before the decrement
    // stops the unsigned index at 0.
    for (size_t i = n - 1; i-- > 0 && chars[i].letterOrDigit;)
        ++letters;
    if (letters < 2)
        return title;
    return title.Left(title.GetLength() - 1);
}

void TitleElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    if (IsEmpty(record, state))
        return;
    const CStyledString text =
        WithoutClosingPeriod(WithoutCatalogueColons(SubstitutedText(state, record)));
    // A filled field can still end up with no text after substitution and clean-up, and then its
    // surrounding texts must not print.
    if (text.IsEmpty())
        return;
    FormatCased(state, text);
}

JournalElement::JournalElement(CStyledString leading, CStyledString trailing,
                               const FormatRun& runFormat, uint8_t textCase)
    : TitleElement(10, std::move(leading), std::move(trailing), runFormat, textCase)
{
}

// Unlike a title, a journal name keeps its closing period and its colons, so an abbreviation such
// as "J. Biol. Chem." prints whole.
void JournalElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    if (IsEmpty(record, state))
        return;
    CStyledString text = SubstitutedText(state, record);
    if (text.IsEmpty())
        return;
    // The lookup is optional; without one the full title prints. It receives the text after the
    // alternate texts have been applied.
    if (state.run.journalAbbreviation) {
        // A list entry without an abbreviation must not lose the title from the entry.
        CStyledString abbreviation = state.run.journalAbbreviation(text);
        if (!abbreviation.IsEmpty())
            text = std::move(abbreviation);
    }
    FormatCased(state, text);
}

KeywordsElement::KeywordsElement(CStyledString leading, CStyledString trailing,
                                 const FormatRun& runFormat, CStyledString separator)
    : FieldElement(45, std::move(leading), std::move(trailing), runFormat),
      m_separator(std::move(separator))
{
}

// Cuts the field into terms with FindTermBounds and puts the separator between them, so none
// stands before the first or after the last. Terms are copied as pieces of the styled text.
CStyledString KeywordsElement::JoinKeywords(const CStyledString& text,
                                            const CStyledString& separator)
{
    CStyledString joined;
    CStyledString rest = text;
    bool first = true;
    for (;;) {
        // The bounds are relative to `rest`, not to the whole text, which is why `rest` is cut at
        // term.end on each turn. A term of length 0 ends the loop.
        const TextSpan term = FindTermBounds(rest.GetText());
        if (term.Length() == 0)
            break;
        if (!first)
            joined += separator;
        joined += rest.Mid(static_cast<int>(term.begin), static_cast<int>(term.Length()));
        first = false;
        rest = rest.Mid(static_cast<int>(term.end));
    }
    return joined;
}

void KeywordsElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    if (IsEmpty(record, state))
        return;
    const CStyledString text = SubstitutedText(state, record);
    if (text.IsEmpty())
        return;
    const CStyledString joined = JoinKeywords(text, m_separator);
    WriteFramed(state, &joined);
}

CitationNumberElement::CitationNumberElement(CStyledString leading, CStyledString trailing,
                                             const FormatRun& runFormat)
    : FieldElement(kCitationNumberField, std::move(leading), std::move(trailing), runFormat)
{
}

// The number comes from the formatter state, so an empty record cannot make this element empty.
bool CitationNumberElement::IsEmpty(const FormattableRecord&, const FormatterState&) const
{
    return false;
}

bool CitationNumberElement::IsEnabled(const FormatterState&) const
{
    // The number prints whether or not the fields to print include it.
    return true;
}

void CitationNumberElement::Format(FormatterState& state, const FormattableRecord&) const
{
    // WriteFramed is not used here because it clears atStart; after the number, the entry still
    // counts as being at its start.
    const CStyledString number(std::to_string(static_cast<long>(state.entry.currentNumber)));
    state.FlushPendingOpenings();
    WritePrefix(ComposerOf(state));
    ComposerOf(state).WriteFormatted(number, &m_runFormat);
    WriteSuffix(ComposerOf(state));
}

} // namespace qx
