#include "styles/format/name_format.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/stored_letters.h"
#include "styles/format/compiled_template.h"
#include "styles/format/formattable_record.h"
#include "styles/format/text_case.h"

namespace qx {

namespace {

// Capitals change letters only; the runs stay as they are. The blank and comma that join the
// parts of a name are plain, whatever format the parts have.
void RaiseLetters(CStyledString& text, int from)
{
    std::string& bytes = text.Text();
    size_t pos = 0;
    for (const StoredChar& c : ReadStoredChars(text)) {
        // Only one-byte characters are overwritten, in place, so the text keeps its length and the
        // run positions stay valid. `from` is a byte offset; text before it is passed over.
        if (pos >= static_cast<size_t>(from) && c.length == 1)
            bytes[pos] = c.upperByte;
        pos += c.length;
    }
}

// What follows the initials of a given name, by initials code 2 to 5.
const char* InitialsEnd(int32_t initials)
{
    switch (initials) {
    case kInitialsSpaced:
        return ". ";
    case kInitialsDotted:
        return ".";
    case kInitialsBlank:
        return " ";
    default:
        return "";
    }
}

bool AbbreviatesGivenNames(int32_t initials)
{
    return initials >= kInitialsSpaced && initials <= kInitialsBare;
}

// Given names with what follows each ("Karl ", "K. ", "K", ...), the blanks at the very end
// left off. An empty piece adds nothing.
class GivenNamesBuilder {
public:
    explicit GivenNamesBuilder(CStyledString& out) : m_out(out) {}

    // Holds back the ending of a piece until the next one arrives, so the last ending can still be
    // trimmed. "Karl" and "Heinz" with " " give "Karl Heinz"; "K" and "H" with ". " give "K. H.",
    // the final blank dropped by Finish.
    void Add(const CStyledString& piece, std::string_view end)
    {
        if (piece.IsEmpty())
            return;
        if (!m_end.empty())
            m_out.AppendText(std::string(m_end));
        m_out += piece;
        m_end = end;
    }
    // A given name as initials with their ending; the name itself when it gives no initials.
    void AddInitials(const CStyledString& name, bool periodsInside, std::string_view end)
    {
        const CStyledString initials = MakeInitials(name, periodsInside);
        if (initials.IsEmpty()) {
            // A name kept whole takes no period; its empty ending also leaves nothing between it
            // and the next piece.
            Add(name, "");
        } else {
            Add(initials, end);
        }
    }
    void Finish()
    {
        const size_t kept = m_end.find_last_not_of(' ');
        if (kept != std::string_view::npos)
            m_out.AppendText(std::string(m_end.substr(0, kept + 1)));
        m_end = {};
    }

private:
    CStyledString& m_out;
    // A view, not a copy: the endings passed in must outlive the builder, as the string literals
    // used here do.
    std::string_view m_end;
};

CStyledString GivenNames(const AuthorName& name, int32_t initials)
{
    CStyledString given;
    GivenNamesBuilder builder(given);
    const bool periodsInside = initials >= kInitialsMiddle && initials <= kInitialsDotted;
    if (AbbreviatesGivenNames(initials)) {
        builder.AddInitials(name.firstName, periodsInside, InitialsEnd(initials));
    } else {
        builder.Add(name.firstName, " ");
    }
    for (const CStyledString& other : name.otherNames) {
        // Middle mode keeps the first name and shortens the rest: "Karl" and "Heinz" give "Karl
        // H.".
        if (initials == kInitialsMiddle) {
            builder.AddInitials(other, periodsInside, ". ");
        } else if (AbbreviatesGivenNames(initials)) {
            builder.AddInitials(other, periodsInside, InitialsEnd(initials));
        } else {
            builder.Add(other, " ");
        }
    }
    builder.Finish();
    return given;
}

// Whether a name begins with a letter of a script without capitals (Han, kana, Hangul).
bool WrittenWithoutCapitals(const CStyledString& name)
{
    const std::vector<StoredChar> chars = ReadStoredChars(name);
    return !chars.empty() && chars.front().caseless;
}

// A suffix typed after "=" ("Jr."): a word follows the name after `separator` ("King, M. L.,
// Jr.", "M. L. King Jr."), without its periods where initials have none ("King ML Jr"); a
// suffix that begins with its own punctuation or blank is kept as typed.
void AppendSuffix(CStyledString& out, const CStyledString& suffix, const CStyledString& separator,
                  int32_t initials)
{
    const std::vector<StoredChar> chars = ReadStoredChars(suffix);
    if (chars.empty())
        return;
    if (!chars.front().letterOrDigit) {
        out += suffix;
        return;
    }
    out += separator;
    if (initials != kInitialsBlank && initials != kInitialsBare) {
        out += suffix;
        return;
    }
    CStyledString bare = suffix;
    // Runs backwards so that removing a period does not shift the positions still to be visited.
    for (int i = bare.GetLength() - 1; i >= 0; --i) {
        if (bare.GetText()[static_cast<size_t>(i)] == '.')
            bare.ReplaceRange(i, i + 1, "", 0);
    }
    out += bare;
}

// A name of a list: a corporate name as it stands, a person in the position's format.
void AppendListName(CStyledString& out, const AuthorName& name, const NamePositionFormat& format)
{
    if (name.corporate)
        out += name.lastName;
    else
        AppendPersonName(out, name, format);
}

PunctuationComposer& ComposerOf(FormatterState& state)
{
    return *state.output.composer;
}

const std::shared_ptr<const NameListOptions>& DefaultOptions()
{
    // Built once and shared by the elements that have been given no sheet; const, so no element
    // can change it for the others.
    static const auto options = std::make_shared<const NameListOptions>(AuthorFormatSheet());
    return options;
}

} // namespace

// Returns the initials without the last period, which the caller adds as the ending: "Karl" gives
// "K", "Jean-Paul" gives "J.-P" with periods inside and "J-P" without. An empty result tells the
// caller to keep the name whole.
CStyledString MakeInitials(const CStyledString& name, bool periodsInside)
{
    const std::string& s = name.GetText();
    // Two bytes and a period count as an abbreviation already made: "Ch." gives "Ch", not "C".
    if (s.size() == 3 && s[2] == '.')
        return name.Left(2);
    // Each character with the byte it starts at, read in its run's code page.
    std::vector<std::pair<int, StoredChar>> chars;
    int pos = 0;
    for (const StoredChar& c : ReadStoredChars(name)) {
        chars.emplace_back(pos, c);
        pos += c.length;
    }
    if (chars.empty())
        return {};
    // A name in a script without capitals (Han, kana, Hangul...) has no initials; the caller
    // keeps it whole.
    if (chars.front().second.caseless)
        return {};
    const auto charAt = [&](size_t i) { return name.Mid(chars[i].first, chars[i].second.length); };
    // Without a hyphen the first character is the initial, capital or not; only hyphenated names
    // are searched for capitals.
    if (chars.size() < 2 || s.find('-') == std::string::npos)
        return charAt(0);

    CStyledString initials;
    bool justTaken = false;
    if (chars[0].second.upper) {
        initials += charAt(0);
        justTaken = true;
    }
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].second.length != 1 || s[static_cast<size_t>(chars[i].first)] != '-')
            continue;
        // A part counts only if it begins with a capital: "Jean-paul" gives "J", "al-Hasan" gives
        // "H" with no hyphen in front, and "jean-paul" gives nothing.
        const bool upper = i + 1 < chars.size() && chars[i + 1].second.upper;
        if (upper && (justTaken || !initials.IsEmpty())) {
            if (periodsInside)
                initials.AppendText(".");
            initials.AppendText("-");
        }
        if (upper)
            initials += charAt(i + 1);
        justTaken = upper;
        ++i; // the character after the hyphen is taken or passed over
    }
    return initials;
}

// Appends to `out` without touching what it already holds: both capital modes raise letters from
// positions noted before the text is added. The given names are built first, because whether there
// are any decides the layout.
void AppendPersonName(CStyledString& out, const AuthorName& name, const NamePositionFormat& format)
{
    static const CStyledString blank(" ");
    static const CStyledString comma(", ");
    const int start = out.GetLength();
    const auto appendLast = [&] {
        const int from = out.GetLength();
        out += name.lastName;
        if (format.upperCase == kUpperLastName)
            RaiseLetters(out, from);
    };
    const CStyledString given = GivenNames(name, format.initials);
    if (given.IsEmpty()) {
        appendLast();
        AppendSuffix(out, name.suffix, blank, format.initials);
    } else if (WrittenWithoutCapitals(name.lastName) && format.order != kLastOnly) {
        // "王小明": a name in Chinese characters (or kana, Hangul) is family name then given
        // name, run together, in any order a style asks for.
        appendLast();
        out += given;
        AppendSuffix(out, name.suffix, blank, format.initials);
    } else {
        // A last name King with initials M. L. and the suffix "Jr." gives "M. L. King Jr." for
        // given first, "King M. L. Jr." for last then given, "King" for last only, and "King, M.
        // L., Jr." otherwise.
        switch (format.order) {
        case kGivenFirst:
            out += given;
            out += blank;
            appendLast();
            AppendSuffix(out, name.suffix, blank, format.initials);
            break;
        case kLastGiven:
            appendLast();
            out += blank;
            out += given;
            AppendSuffix(out, name.suffix, blank, format.initials);
            break;
        case kLastOnly:
            appendLast();
            break;
        default:
            appendLast();
            out += comma;
            out += given;
            AppendSuffix(out, name.suffix, comma, format.initials);
            break;
        }
    }
    if (format.upperCase == kUpperWholeName)
        RaiseLetters(out, start);
}

CStyledString FormatPersonName(const AuthorName& name, const NamePositionFormat& format)
{
    CStyledString out;
    AppendPersonName(out, name, format);
    return out;
}

NamesElement::NamesElement(uint8_t field, CStyledString leading, CStyledString trailing,
                           const FormatRun& runFormat)
    : FieldElement(field, std::move(leading), std::move(trailing), runFormat),
      m_options(DefaultOptions())
{
}

NameListOptions::NameListOptions(const AuthorFormatSheet& sheet)
{
    SetCommon(sheet.authorList.abbreviation, sheet.authorList.emptyAuthor, sheet.separators,
              sheet.names, sheet.text);
    repeatedMode = sheet.authorList.repeatedAuthorMode;
    repeatedText = sheet.authorList.repeatedAuthorText;
}

NameListOptions::NameListOptions(const CitationAuthorFormatSheet& sheet)
{
    // The repeated-author settings are not filled in from a citation sheet; CitationNamesElement
    // does not consult them.
    SetCommon(sheet.authorList.abbreviation, sheet.authorList.emptyAuthor, sheet.separators,
              sheet.names, sheet.text);
}

void NameListOptions::SetCommon(const AuthorAbbreviation& abbreviationPage,
                                const EmptyAuthorSubstitution& emptyAuthor,
                                const AuthorSeparatorsPage& separators,
                                const AuthorNamesPage& names, const AuthorTextPage& text)
{
    listAll = abbreviationPage.abbreviate ? 0 : 1;
    // Counts are words in the file; a negative one can only come from a damaged style.
    threshold = std::max(abbreviationPage.threshold, 0);
    listFirst = std::max(abbreviationPage.listFirstCount, 0);
    abbreviation = abbreviationPage.text;
    lastNameAfterText = abbreviationPage.lastNameAfterText;
    singlePreceding = text.singlePreceding;
    singleFollowing = text.singleFollowing;
    multiplePreceding = text.multiplePreceding;
    multipleFollowing = text.multipleFollowing;
    twoAuthorSeparator = separators.twoAuthorSeparator;
    separator = separators.separator;
    lastSeparator = separators.lastSeparator;
    first = {names.firstNameOrder, names.firstInitials, names.firstUpperCase};
    others = {names.otherNameOrder, names.otherInitials, names.otherUpperCase};
    emptyMode = emptyAuthor.mode;
    emptyText = emptyAuthor.text;
}

void NamesElement::SetOptions(const AuthorFormatSheet& sheet)
{
    // Replaces the pointer, not the shared object, so other elements holding the old options are
    // unaffected.
    m_options = std::make_shared<NameListOptions>(sheet);
}

// Writes the first `limit` names, or the whole list with `listAll`. A caller must set `listAll`
// when `limit` covers the list, because without it the abbreviation follows the last name even if
// none was left out. With separators "; " and " & ", the names A, B and C give "A; B & C"; cut to
// one, "A" and the abbreviation.
void NamesElement::FormatAuthorList(CStyledString& out, const AuthorList& list, bool listAll,
                                    int32_t limit, const CStyledString& separator,
                                    const CStyledString& abbreviation) const
{
    const NameListOptions& o = Options();
    const auto& names = list.Names();
    size_t count = names.size();
    if (!listAll && limit >= 0 && static_cast<size_t>(limit) < count)
        count = static_cast<size_t>(limit);
    for (size_t i = 0; i < count; ++i) {
        const AuthorName& name = *names[i];
        if (name.etAl)
            out += abbreviation;
        else
            AppendListName(out, name, i == 0 ? o.first : o.others);
        const size_t toCome = count - 1 - i;
        if (toCome > 1) {
            out += separator;
        } else if (toCome == 1) {
            // An "et al." entry in the list gets no separator before it; the abbreviation follows
            // the name directly. The last separator is for three or more names listed in full; two
            // names use the separator the caller chose.
            if (!names[i + 1]->etAl)
                out += (listAll && count > 2) ? o.lastSeparator : separator;
        } else if (!name.etAl && !listAll) {
            out += abbreviation;
            // "Author, N., . . . Last, L.": the list's own last name after the text.
            const AuthorName& last = *names.back();
            // Needs names left out, or the last one would print twice; a list ending in an "et
            // al." entry has no last name to give.
            if (o.lastNameAfterText && count < names.size() && !last.etAl)
                AppendListName(out, last, o.others);
        }
    }
}

bool NamesElement::EmptyFieldIsSkipped(const FormattableRecord& record) const
{
    // In title mode the element still prints while the title has text; with a fixed text it is not
    // skipped; in other modes an empty field is skipped.
    switch (Options().emptyMode) {
    case kEmptyMoveTitle:
        return record.GetFieldText(TitleFieldOfAuthorField(m_field)).IsEmpty();
    case kEmptyText:
        return false;
    default:
        return true;
    }
}

bool NamesElement::IsEmpty(const FormattableRecord& record, const FormatterState& state) const
{
    const NameListOptions& o = Options();
    const CStyledString& text = record.GetFieldText(m_field);
    if (text.IsEmpty())
        return EmptyFieldIsSkipped(record);
    // A field with text can still count as empty: when a previous list is kept, the mode neither
    // prints nor replaces repeats, and both lists are equal. The tests here save the parsing when
    // no comparison is due.
    if (!state.entry.previousAuthors || o.repeatedMode == kRepeatPrint ||
        o.repeatedMode == kRepeatReplace)
        return false;
    AuthorList list;
    list.Parse(text);
    return state.entry.previousAuthors->IsEqual(list);
}

// Fetches what to print and sets `substituted` when the author field is empty, so that the caller
// writes the value as it is and does not parse a title or fixed text into names.
CStyledString NamesElement::ValueToPrint(FormatterState& state, const FormattableRecord& record,
                                         bool& substituted) const
{
    const CStyledString& field = record.GetFieldText(m_field);
    substituted = field.IsEmpty();
    const bool alternates = state.output.alternateTextsOn;
    if (!substituted)
        return SubstituteAlternateText(field, alternates, state.output.alternateTexts);
    switch (Options().emptyMode) {
    case kEmptyNothing:
        return CStyledString();
    case kEmptyMoveTitle:
        return SubstituteAlternateText(record.GetFieldText(TitleFieldOfAuthorField(m_field)),
                                       alternates, state.output.alternateTexts);
    default:
        // The title keeps its own place.
        state.entry.movedTitleField = kNoMovedTitle;
        return SubstituteAlternateText(Options().emptyText, alternates,
                                       state.output.alternateTexts);
    }
}

void NamesElement::WriteSubstitute(FormatterState& state, const CStyledString& value) const
{
    PunctuationComposer& composer = ComposerOf(state);
    state.FlushPendingOpenings();
    composer.Write(m_leading);
    // The cast gives null both for no moved title element and for one of another kind; the value
    // is then written plainly. With a title element in title mode, its own case and run format
    // apply, not those of the names.
    const auto* title = dynamic_cast<const TitleElement*>(state.entry.movedTitleElement);
    if (Options().emptyMode == kEmptyMoveTitle && title) {
        ApplyTextCase(composer, value, title->GetTextCase(), &title->GetRunFormat());
    } else {
        composer.Write(value);
    }
    composer.Write(m_trailing);
}

void NamesElement::WriteNames(FormatterState& state, const AuthorList& list, int32_t n,
                              int32_t limit) const
{
    const NameListOptions& o = Options();
    PunctuationComposer& composer = ComposerOf(state);
    state.FlushPendingOpenings();
    composer.Write(m_leading);
    // Any one reason lists everyone: abbreviation off, fewer authors than the threshold, or a
    // limit that covers them. With threshold 4 and limit 1, three authors print in full and five
    // as the first and the abbreviation.
    const bool listAll = o.listAll != 0 || n < o.threshold || limit >= n;
    // The names are gathered into one string first, so that m_runFormat applies to the list as a
    // single value while the texts around it are written without it.
    CStyledString names;
    if (n == 1) {
        composer.Write(o.singlePreceding);
        FormatAuthorList(names, list, listAll, limit, o.twoAuthorSeparator, o.abbreviation);
        composer.WriteFormatted(names, &m_runFormat);
        composer.Write(o.singleFollowing);
    } else {
        composer.Write(o.multiplePreceding);
        FormatAuthorList(names, list, listAll, limit, n == 2 ? o.twoAuthorSeparator : o.separator,
                         o.abbreviation);
        composer.WriteFormatted(names, &m_runFormat);
        composer.Write(o.multipleFollowing);
    }
    composer.Write(m_trailing);
}

void NamesElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    const NameListOptions& o = Options();
    bool substituted = false;
    const CStyledString value = ValueToPrint(state, record, substituted);
    // Printing nothing leaves `atStart` set, so a later author list can still open the entry.
    if (value.IsEmpty())
        return;

    if (substituted) {
        WriteSubstitute(state, value);
        state.entry.atStart = false;
        return;
    }

    auto list = std::make_unique<AuthorList>();
    list->Parse(value);
    const int32_t n = list->GetAuthorCount();
    if (n == 0)
        return;
    // The caller can raise the style's count but not lower it: a least count of 3 over a listFirst
    // of 1 gives 3, and a negative one counts as 0.
    const int32_t limit = std::max(std::max(state.options.leastAuthorCount, 0), o.listFirst);

    if (!o.listAll && n > o.threshold && limit <= 0) {
        state.entry.atStart = false;
        return;
    }
    // Only a list that opens the entry is tested for repetition. Replace mode prints the fixed
    // text between the element's own texts; the remaining mode prints nothing. The stored list
    // stays, as it equals this one.
    if (state.entry.atStart && state.entry.previousAuthors && o.repeatedMode != kRepeatPrint &&
        state.entry.previousAuthors->IsEqual(*list)) {
        if (o.repeatedMode == kRepeatReplace) {
            PunctuationComposer& composer = ComposerOf(state);
            state.FlushPendingOpenings();
            composer.Write(m_leading);
            composer.WriteFormatted(o.repeatedText, &m_runFormat);
            composer.Write(m_trailing);
        }
        state.entry.atStart = false;
        return;
    }

    WriteNames(state, *list, n, limit);
    // Only a list that opens its entry is compared with the next entry's.
    if (state.entry.atStart)
        state.entry.previousAuthors = std::move(list);
    // Cleared only after the test above has read it; earlier, the list would never be remembered.
    state.entry.atStart = false;
}

void CitationNamesElement::SetCitationOptions(const CitationAuthorFormatSheet& sheet)
{
    m_options = std::make_shared<NameListOptions>(sheet);
}

bool CitationNamesElement::IsEmpty(const FormattableRecord& record, const FormatterState&) const
{
    // The repeated-author rule is not applied: a field with text is never empty here.
    return record.GetFieldText(m_field).IsEmpty() && EmptyFieldIsSkipped(record);
}

void CitationNamesElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    const NameListOptions& o = Options();
    bool substituted = false;
    const CStyledString value = ValueToPrint(state, record, substituted);
    if (value.IsEmpty() || state.options.hideAuthor)
        return;

    if (substituted) {
        // Citations never move a title (the state has no moved title element for them).
        WriteSubstitute(state, value);
        return;
    }

    AuthorList list;
    list.Parse(value);
    const auto n =
        static_cast<int32_t>(std::min<size_t>(list.Names().size(), AuthorList::kEtAlCount));
    if (n == 0)
        return;
    if (!o.listAll && n > o.threshold && o.listFirst <= 0)
        return;
    // The limit is the style's own count; unlike in NamesElement::Format, `leastAuthorCount` plays
    // no part.
    WriteNames(state, list, n, o.listFirst);
}

} // namespace qx
