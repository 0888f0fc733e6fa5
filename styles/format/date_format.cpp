/*
 * Prints a record's date fields with the order, separators and number styles that a style asks
 * for. DateElement::IsEmpty decides whether the element prints; Format then settles the text,
 * parses it into a DateValue and writes it as a single date, a range, a word or the text as typed.
 * Placed works out which components a date has and which separator precedes each, and both
 * WriteComponents and WriteRange build on it. The free functions turn single parts into text
 * without touching the formatter state. SetOptions has to run first, since the other methods read
 * the members it fills.
 */
#include "styles/format/date_format.h"

#include <algorithm>
#include <string_view>

#include "database/fields/workform_definition.h"
#include "styles/format/formattable_record.h"

namespace qx {

namespace {

constexpr uint16_t kFirstWordYear = 0x7FFC; // years from here on stand for the parser's words
constexpr int kReprintStatusField = 12;
constexpr int kPublicationDateField = 20;

constexpr std::string_view kMonthNames[12] = {"January",   "February", "March",    "April",
                                              "May",       "June",     "July",     "August",
                                              "September", "October",  "November", "December"};
constexpr std::string_view kSeasonNames[5] = {"Spring", "Summer", "Fall", "Winter", "Autumn"};

// Roman digits by place (units, tens, hundreds) and digit value 1 to 9.
constexpr std::string_view kRomanDigits[3][9] = {
    {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"},
    {"X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"},
    {"C", "CC", "CCC", "CD", "D", "DC", "DCC", "DCCC", "CM"},
};

// With padding, 5 becomes "05"; numbers of two or more digits are unchanged.
std::string Decimal(uint32_t value, bool pad)
{
    std::string text = std::to_string(value);
    if (pad && text.size() < 2)
        text.insert(0, 1, '0');
    return text;
}

// The month must not be 0, or the name index would be -1; DateComponentText returns before calling
// with 0. Seasons are handled first because they lie outside the twelve names, and they ignore the
// month format.
std::string MonthText(uint8_t month, uint8_t format, bool pad)
{
    if (month >= kSeasonSpring)
        return std::string(kSeasonNames[(month - kSeasonSpring) % 5]);
    const std::string_view name = kMonthNames[month - 1];
    switch (format) {
    case kMonthFull:
        return std::string(name);
    case kMonthAbbreviated: {
        // June, July and September keep four letters, giving "June", "July" and "Sept."; the
        // period is left off where the cut leaves the whole name, which is also true of "May".
        const bool four = month == 6 || month == 7 || month == 9;
        std::string text(name.substr(0, four ? 4 : 3));
        if (month != 5 && month != 6 && month != 7)
            text += '.';
        return text;
    }
    case kMonthThreeLetters:
        return std::string(name.substr(0, 3));
    case kMonthNumeric:
        return Decimal(month, pad);
    case kMonthRoman:
        return ToRomanNumeral(month);
    default:
        return std::string();
    }
}

// Library catalogues bracket a date they supplied ("[1972]"): it is the date all the same.
CStyledString WithoutCatalogueBrackets(const CStyledString& text)
{
    // The length test leaves "[]" as it is, so stripping never produces an empty text.
    if (text.GetLength() > 2 && text.GetText().front() == '[' && text.GetText().back() == ']')
        return text.Mid(1, text.GetLength() - 2);
    return text;
}

bool HasMonth(const CStyledString& field)
{
    const CStyledString text = WithoutCatalogueBrackets(field);
    // Text that starts with = is printed literally by DateElement::Format and never parsed, so it
    // counts as having no month.
    if (text.IsEmpty() || text.GetText()[0] == '=')
        return false;
    DateValue value(false);
    value.Parse(text.GetText());
    return value.start.year != 0 && value.start.month != 0;
}

// The exact opposite of IsMissing, so the two must change together. An open end counts as no year,
// which is why an open range prints no year after its dash.
bool IsPresent(uint8_t component, const DatePart& part)
{
    switch (component) {
    case kComponentMonth:
        return part.month != 0;
    case kComponentDay:
        return part.day != 0;
    case kComponentYear:
        return part.year != 0 && part.year != kYearOpenEnd;
    case kComponentNone:
        return false;
    default:
        return true;
    }
}

// An unused slot of the style counts as missing; DateRangeCollapses relies on this when it counts
// slots.
bool IsMissing(uint8_t component, const DatePart& part)
{
    switch (component) {
    case kComponentMonth:
        return part.month == 0;
    case kComponentDay:
        return part.day == 0;
    case kComponentYear:
        return part.year == 0 || part.year == kYearOpenEnd;
    case kComponentNone:
        return true;
    default:
        return false;
    }
}

// The status and date of a reprint status: "status, date", "status (date)" or "status".
struct ReprintStatus {
    CStyledString status;
    CStyledString date;
};

// The comma form is tried first and splits at the first ", ", so further commas stay in the date.
// In the other form the date lies between " (" and the closing parenthesis: in "On loan (May)" the
// opening is at 7, the date starts at 9, and 13 - 1 - 9 gives its 3 characters. Text in neither
// form is all status.
ReprintStatus SplitReprintStatus(const CStyledString& text)
{
    const std::string& s = text.GetText();
    const size_t comma = s.find(", ");
    if (comma != std::string::npos) {
        return {text.Left(static_cast<int>(comma)), text.Mid(static_cast<int>(comma + 2))};
    }
    const size_t open = s.find(" (");
    if (open != std::string::npos && s.back() == ')') {
        const auto from = static_cast<int>(open + 2);
        return {text.Left(static_cast<int>(open)), text.Mid(from, text.GetLength() - 1 - from)};
    }
    return {text, CStyledString()};
}

} // namespace

std::string ToRomanNumeral(uint32_t number)
{
    std::string text;
    const uint32_t thousands = (number / 1000) % 10;
    // Up to three thousands are written as M; from four on the digit itself is printed, so 4012
    // gives "4XII".
    if (thousands >= 4) {
        text += static_cast<char>('0' + thousands);
    } else {
        text.append(thousands, 'M');
    }
    const uint32_t digits[3] = {(number / 100) % 10, (number / 10) % 10, number % 10};
    for (int place = 0; place < 3; ++place) {
        // The table's rows run from units to hundreds while place runs from hundreds down, hence 2
        // - place. 1994 gives M, then CM, XC and IV; a zero digit adds nothing, so the number 0
        // gives an empty text.
        if (digits[place] != 0)
            text += kRomanDigits[2 - place][digits[place] - 1];
    }
    return text;
}

// Index 1 gives "a" and 26 gives "z"; after that the letters start over with a number behind them,
// so 27 gives "a1" and 28 gives "b1". An index of 0 or less means no letter.
std::string YearSuffixLetters(int32_t index)
{
    if (index <= 0)
        return {};
    std::string letters(1, static_cast<char>('a' + (index - 1) % 26));
    if (index > 26)
        letters += std::to_string(index / 26);
    return letters;
}

std::string FormatDateYear(uint8_t yearFormat, const DatePart& part, bool pad,
                           int32_t yearSuffixIndex)
{
    std::string text;
    // Only years in digits carry question marks and the date's own letter. Roman years skip both
    // but still take the suffix letters and the era.
    const bool digits = yearFormat == kYearFourDigits || yearFormat == kYearTwoDigits;
    if (yearFormat == kYearFourDigits) {
        text = std::to_string(part.year);
    } else if (yearFormat == kYearTwoDigits) {
        // The century is dropped only for 1900 to 1999, without an era and with at most one
        // missing digit: 1987 gives "87", while 2005 stays whole. The same test keeps the
        // subtraction below from going under zero.
        const bool full =
            part.era != kEraNone || part.missingDigits > 1 || part.year < 1900 || part.year > 1999;
        text = full ? std::to_string(part.year) : Decimal(part.year - 1900u, pad);
    } else if (yearFormat == kYearRoman) {
        text = ToRomanNumeral(part.year);
    }
    if (digits) {
        if (part.missingDigits == 1) {
            text += '?';
        } else if (part.missingDigits > 1) {
            // Never more than the text holds, whatever the part says.
            const size_t unknown = std::min<size_t>(part.missingDigits - 1u, text.size());
            text.replace(text.size() - unknown, unknown, unknown, '?');
        }
        // Letter 1 is "a". The date's own letter comes before the suffix letters, and the era
        // follows both.
        if (part.letter > 0)
            text += static_cast<char>('a' + part.letter - 1);
    }
    text += YearSuffixLetters(yearSuffixIndex);
    if (part.era == kEraAD) {
        text += " A.D.";
    } else if (part.era == kEraBC) {
        text += " B.C.";
    }
    return text;
}

std::string DateComponentText(uint8_t component, const DatePart& part, uint8_t dayFormat,
                              uint8_t monthFormat, uint8_t yearFormat, bool pad,
                              int32_t yearSuffixIndex)
{
    switch (component) {
    case kComponentMonth:
        return part.month == 0 ? std::string() : MonthText(part.month, monthFormat, pad);
    case kComponentDay:
        if (dayFormat == kDayNumeric)
            return Decimal(part.day, pad);
        if (dayFormat == kDayRoman)
            return ToRomanNumeral(part.day);
        return std::string();
    case kComponentYear:
        return FormatDateYear(yearFormat, part, pad, yearSuffixIndex);
    default:
        return std::string();
    }
}

// Tells WriteRange that one date is enough because the printed components do not differ. With the
// slots month, year and none, May 4 to May 6, 2022 has one missing slot on each side and equal
// months and years, so "May 2022" prints once. With the day as a third component nothing is
// missing, and both ends print.
bool DateRangeCollapses(const DateValue& value, const DateComponents& components)
{
    int startMissing = 0, endMissing = 0, years = 0, months = 0;
    for (const uint8_t component : components) {
        startMissing += IsMissing(component, value.start) ? 1 : 0;
        endMissing += IsMissing(component, value.end) ? 1 : 0;
        years += component == kComponentYear ? 1 : 0;
        months += component == kComponentMonth ? 1 : 0;
    }
    const bool sameYear = value.start.year == value.end.year;
    const bool sameMonth = value.start.month == value.end.month;
    if (startMissing == 2)
        return endMissing == 2 && ((years == 1 && sameYear) || (months == 1 && sameMonth));
    if (startMissing == 1)
        return endMissing == 1 && years == 1 && months == 1 && sameYear && sameMonth;
    return false;
}

DateElement::DateElement(uint8_t field, CStyledString leading, CStyledString trailing,
                         const FormatRun& runFormat)
    : FieldElement(field, std::move(leading), std::move(trailing), runFormat)
{
}

void DateElement::SetOptions(const DateFormatPage& page, bool later)
{
    const auto components = [](int32_t first, int32_t second, int32_t third) {
        return DateComponents{static_cast<uint8_t>(first), static_cast<uint8_t>(second),
                              static_cast<uint8_t>(third)};
    };
    // A later appearance with a format of its own takes its components, separators and month
    // format, and prints nothing for an empty field.
    m_laterAppearance = later && page.HasLaterAppearanceFormat();
    const bool own = m_laterAppearance;
    m_enable = static_cast<uint8_t>(page.enable);
    m_components = own ? components(page.laterFirstComponent, page.laterSecondComponent,
                                    page.laterThirdComponent)
                       : components(page.firstComponent, page.secondComponent, page.thirdComponent);
    m_firstSeparator = own ? page.laterFirstSeparator : page.firstSeparator;
    m_secondSeparator = own ? page.laterSecondSeparator : page.secondSeparator;
    // Day format, year format and padding have no later form, so first and later appearances share
    // them.
    m_dayFormat = static_cast<uint8_t>(page.dayFormat);
    m_monthFormat = static_cast<uint8_t>(own ? page.laterMonthFormat : page.monthFormat);
    m_yearFormat = static_cast<uint8_t>(page.yearFormat);
    m_pad = page.pad;
    m_noDateText = own ? CStyledString() : page.noDateText;
    m_onlyWithoutPublicationDate = page.onlyWithoutPublicationDate != 0;
    m_monthPeriods = !own && page.monthPeriods != 0;
    m_inPressText = page.inPressText;
    m_missingMiddleSeparator = own ? page.laterMissingMiddleSeparator : page.missingMiddleSeparator;
    m_shortRanges = page.shortRanges != 0;
    // An empty dash would run the two dates together, so a hyphen takes its place.
    m_rangeDash = page.rangeDash.IsEmpty() ? CStyledString("-") : page.rangeDash;
}

bool DateElement::IsEmpty(const FormattableRecord& record, const FormatterState& state) const
{
    // Holds back another date when the record has a publication date. Format does not repeat this
    // test, so IsEmpty must be asked first, as CompiledTemplate::Format does.
    if (m_onlyWithoutPublicationDate && m_field != kPublicationDateField &&
        !record.GetFieldText(kPublicationDateField).IsEmpty())
        return true;
    // An empty field still counts as printable when the style has a text for missing dates.
    if (record.GetFieldText(m_field).IsEmpty())
        return m_noDateText.IsEmpty();
    // A repeated date with a format of its own prints only when the field gives a month.
    if (m_laterAppearance && !HasMonth(SubstitutedText(state, record)))
        return true;
    return FieldElement::IsEmpty(record, state);
}

void DateElement::WriteComponent(FormatterState& state, uint8_t component, const DatePart& part,
                                 int32_t suffix) const
{
    std::string text = DateComponentText(component, part, m_dayFormat, m_monthFormat, m_yearFormat,
                                         m_pad != 0, suffix);
    // The abbreviated format gets its periods in MonthText; this adds them to the three-letter
    // format, so "Jun" becomes "Jun." while "May", a whole word, and the seasons stay bare.
    if (component == kComponentMonth && m_monthFormat == kMonthThreeLetters && m_monthPeriods &&
        part.month >= 1 && part.month <= 12 && part.month != 5)
        text += '.';
    state.output.composer->WriteFormatted(CStyledString(text), &m_runFormat);
}

// Lists the components the date has, each with the separator to write before it; the first one
// listed has none. The separators are pointers to this element's members, so the list must not
// outlive the element.
std::vector<DateElement::PlacedComponent> DateElement::Placed(const DatePart& part) const
{
    std::vector<PlacedComponent> placed;
    const bool first = IsPresent(m_components[0], part);
    const bool second = IsPresent(m_components[1], part);
    const bool third = IsPresent(m_components[2], part);
    if (first)
        placed.push_back({m_components[0], nullptr});
    if (second)
        placed.push_back({m_components[1], first ? &m_firstSeparator : nullptr});
    if (third) {
        // With the order month, day, year, "May 4, 2022" takes the second separator before the
        // year. Without a day, May and 2022 are joined by the missing-middle separator, or by the
        // second one when that is empty. A year alone gets no separator.
        const CStyledString* separator = nullptr;
        if (second)
            separator = &m_secondSeparator;
        else if (first)
            separator =
                m_missingMiddleSeparator.IsEmpty() ? &m_secondSeparator : &m_missingMiddleSeparator;
        placed.push_back({m_components[2], separator});
    }
    return placed;
}

void DateElement::WriteComponents(FormatterState& state, const DatePart& part, int32_t suffix) const
{
    for (const PlacedComponent& placed : Placed(part)) {
        if (placed.separator)
            state.output.composer->WriteFormatted(*placed.separator, &m_runFormat);
        WriteComponent(state, placed.component, part, suffix);
    }
}

namespace {

bool SameComponent(uint8_t component, const DatePart& a, const DatePart& b)
{
    switch (component) {
    case kComponentMonth:
        return a.month == b.month;
    case kComponentDay:
        return a.day == b.day;
    case kComponentYear:
        // Era, letter and missing digits count too, because they show in the printed year: 50 B.C.
        // and 50 A.D. are different years.
        return a.year == b.year && a.era == b.era && a.letter == b.letter &&
               a.missingDigits == b.missingDigits;
    default:
        return true;
    }
}

} // namespace

void DateElement::WriteRange(FormatterState& state, const DateValue& value, int32_t suffix) const
{
    PunctuationComposer& composer = *state.output.composer;
    const std::vector<PlacedComponent> start = Placed(value.start);
    const std::vector<PlacedComponent> end = Placed(value.end);
    // The shortening below compares both lists by index, so they must hold the same components in
    // the same order. A range whose end lacks a component that its start has is written in full
    // instead.
    const bool sameLayout = start.size() == end.size() &&
                            std::equal(start.begin(), start.end(), end.begin(),
                                       [](const PlacedComponent& a, const PlacedComponent& b) {
                                           return a.component == b.component;
                                       });
    if (!m_shortRanges || !sameLayout) {
        WriteComponents(state, value.start, suffix);
        if (!DateRangeCollapses(value, m_components)) {
            composer.WriteFormatted(m_rangeDash, &m_runFormat);
            WriteComponents(state, value.end, suffix);
        }
        return;
    }
    // What the start and the end share from the left prints once before the dash, what they
    // share from the right once after the end: "May 4-6, 2022", "2022 May 4-6".
    const size_t count = start.size();
    size_t left = 0;
    while (left < count && SameComponent(start[left].component, value.start, value.end))
        ++left;
    size_t right = 0;
    // Counting from the right stops where the left count ended, so no component is taken twice.
    // When both ends are equal, left takes everything and the date prints once, without a dash.
    while (left + right < count &&
           SameComponent(start[count - 1 - right].component, value.start, value.end))
        ++right;
    const auto write = [&](const std::vector<PlacedComponent>& placed, const DatePart& part,
                           size_t from, size_t to, bool firstSeparator) {
        for (size_t i = from; i < to; ++i) {
            if (placed[i].separator && (i > from || firstSeparator))
                composer.WriteFormatted(*placed[i].separator, &m_runFormat);
            WriteComponent(state, placed[i].component, part, suffix);
        }
    };
    // For "May 4-6, 2022" left and right are both 1: this call writes "May 4", the end adds "6"
    // and the last call adds ", 2022". For "2022 May 4-6" left is 2 and right is 0, so the last
    // call writes nothing.
    write(start, value.start, 0, count - right, false);
    if (left + right < count) {
        composer.WriteFormatted(m_rangeDash, &m_runFormat);
        // The end's first component drops its separator because the dash stands there; the shared
        // tail below keeps its own.
        write(end, value.end, left, count - right, false);
    }
    write(start, value.start, count - right, count, true);
}

void DateElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    if (record.GetFieldText(m_field).IsEmpty()) {
        if (m_noDateText.IsEmpty())
            return;
        const std::string letters = YearSuffixLetters(state.options.yearSuffixIndex);
        if (letters.empty()) {
            WriteFramed(state, &m_noDateText);
            return;
        }
        // An abbreviation takes the letter after a hyphen ("n.d.-a"), words after a space
        // ("no date a").
        CStyledString lettered = m_noDateText;
        // The text cannot be empty here, since that case has returned above, so back() has a
        // character to read.
        lettered.AppendText((m_noDateText.GetText().back() == '.' ? "-" : " ") + letters);
        WriteFramed(state, &lettered);
        return;
    }
    CStyledString text = SubstitutedText(state, record);
    if (text.IsEmpty() || (m_laterAppearance && !HasMonth(text)))
        return;
    PunctuationComposer& composer = *state.output.composer;
    // Held-back group openings are released only after the last early return, so a date that
    // prints nothing does not bring out the opening text of its group.
    state.FlushPendingOpenings();
    WritePrefix(composer);

    // The split applies only while the field carries its built-in label; under another label the
    // whole text is read as a date.
    if (m_field == kReprintStatusField &&
        record.GetFieldLabel(kReprintStatusField) == BuiltInFieldNames[kReprintStatusField - 1]) {
        ReprintStatus split = SplitReprintStatus(text);
        if (!split.status.IsEmpty()) {
            // Both accepted forms come out with a comma, so "status (date)" also prints as the
            // status, a comma and the formatted date.
            if (!split.date.IsEmpty())
                split.status.AppendText(", ");
            composer.WriteFormatted(split.status, &m_runFormat);
        }
        text = std::move(split.date);
    }

    // The letter belongs to the year the citation gives: the date of publication, or another
    // date standing in for it; never a date filed or accessed beside it, nor a repetition.
    const int32_t suffix =
        !m_laterAppearance && (m_field == kPublicationDateField ||
                               record.GetFieldText(kPublicationDateField).IsEmpty())
            ? state.options.yearSuffixIndex
            : 0;
    // Brackets go before the test for = and before parsing, so "[1972]" is read as 1972.
    text = WithoutCatalogueBrackets(text);
    const bool literal = !text.IsEmpty() && text.GetText()[0] == '=';
    DateValue value(false);
    if (!literal)
        value.Parse(text.GetText());
    // A date that gives no year is reported but still printed as typed below. Empty text, such as
    // a reprint status without a date leaves, causes no warning.
    if (!literal && !text.IsEmpty() && value.start.year == 0) {
        state.Warn({FormatterWarning::Kind::kUnreadableDate, record.GetRecordIdText().GetText(),
                    m_field, text});
    }

    if (!literal && value.start.year != 0 && value.range && m_enable == 1) {
        WriteRange(state, value, suffix);
    } else if (literal || value.start.year == 0 || value.range || m_enable != 1) {
        // Literal text loses only its = sign. Text printed as typed gets no year letter, because
        // the suffix is passed only to WriteRange and WriteComponents.
        composer.WriteFormatted(literal ? text.Mid(1) : text, &m_runFormat);
    } else if (value.start.year < kFirstWordYear) {
        WriteComponents(state, value.start, suffix);
    } else if (!m_inPressText.IsEmpty() &&
               (value.start.year == kYearInPress || value.start.year == kYearForthcoming)) {
        // The style's wording replaces these two word years; other words, or a style without such
        // a text, print what the record holds.
        composer.Write(m_inPressText);
    } else {
        composer.Write(text);
    }

    WriteSuffix(composer);
    state.entry.atStart = false;
}

} // namespace qx
