#include "exchange/convert/earlier_style_options.h"

#include <cstddef>

#include "exchange/convert/earlier_style_text.h"

namespace qx {
namespace {

// Names page choices.
constexpr std::int32_t kGivenFirst = 0;     // "First Middle Last"
constexpr std::int32_t kLastCommaGiven = 1; // "Last, First Middle"
constexpr std::int32_t kLastGiven = 2;      // "Last First Middle"
constexpr std::int32_t kFullNames = 0;      // "First Middle"
constexpr std::int32_t kSpaced = 2;         // "F. M. "
constexpr std::int32_t kDotted = 3;         // "F.M."
constexpr std::int32_t kBlank = 4;          // "F M"
constexpr std::int32_t kBare = 5;           // "FM"
constexpr std::int32_t kUpperNone = 0;
constexpr std::int32_t kUpperLastName = 1;

// A choice for the first and the other authors; -1 leaves a choice unchanged.
struct ChoicePair {
    std::int32_t first = -1;
    std::int32_t other = -1;
};

void Apply(const ChoicePair& pair, std::int32_t& first, std::int32_t& other)
{
    if (pair.first >= 0)
        first = pair.first;
    if (pair.other >= 0)
        other = pair.other;
}

CStyledString Toggled(const CStyledString& text)
{
    CStyledString result = text;
    StyleToggles toggles;
    ApplyStyleToggles(result, toggles);
    return result;
}

ChoicePair NameOrder(std::int32_t o3, std::int32_t o9)
{
    if (o3 == 0) {
        if (o9 == 0)
            return {kLastGiven, kLastGiven};
        if (o9 == 1)
            return {kLastGiven, kLastCommaGiven};
        if (o9 == 99)
            return {kLastCommaGiven, kLastCommaGiven};
        return {};
    }
    if (o3 == 1) {
        if (o9 == 0 || o9 == 1)
            return {kLastCommaGiven, -1};
        if (o9 == 99)
            return {kGivenFirst, kLastGiven};
        return {kGivenFirst, -1};
    }
    if (o3 == 99)
        return {kGivenFirst, kGivenFirst};
    return {};
}

// o7 and o8 read as 0, 1 or 99 (index 0, 1, 2); -1 for any other value.
int Level(std::int32_t value)
{
    return value == 0 ? 0 : value == 1 ? 1 : value == 99 ? 2 : -1;
}

ChoicePair Initials(std::int32_t o4, std::int32_t o7, std::int32_t o8)
{
    const int l7 = Level(o7);
    const int l8 = Level(o8);
    if (o4 == 0)
        return {kFullNames, kFullNames};
    if (o4 == 1) {
        if (l7 < 0 || l8 < 0)
            return {-1, kFullNames};
        static constexpr std::int32_t kFirst[2][2] = {{kSpaced, kDotted}, {kBlank, kBare}};
        return {kFirst[l7 > 0][l8 > 0], kFullNames};
    }
    if (o4 == 99) {
        if (l7 < 0 || l8 < 0)
            return {};
        static constexpr ChoicePair kTable[3][3] = {
            {{kSpaced, kSpaced}, {kDotted, kSpaced}, {kDotted, kDotted}},
            {{kBlank, kSpaced}, {kBare, kSpaced}, {kBare, kDotted}},
            {{kBlank, kBlank}, {kBare, kBlank}, {kBare, kBare}},
        };
        return kTable[l7][l8];
    }
    return {};
}

// Date components of the page and the texts T1..T6 around each.
constexpr std::int32_t kMonth = 0;
constexpr std::int32_t kDay = 1;
constexpr std::int32_t kYear = 2;
constexpr std::int32_t kNone = 3;

struct Layout {
    std::int32_t components[3];
};

// Layouts 1..15.
constexpr Layout kLayouts[15] = {
    {{kYear, kNone, kNone}},  {{kYear, kMonth, kNone}}, {{kYear, kDay, kNone}},
    {{kYear, kMonth, kDay}},  {{kYear, kDay, kMonth}},  {{kMonth, kNone, kNone}},
    {{kMonth, kYear, kNone}}, {{kMonth, kDay, kNone}},  {{kMonth, kYear, kDay}},
    {{kMonth, kDay, kYear}},  {{kDay, kNone, kNone}},   {{kDay, kMonth, kNone}},
    {{kDay, kYear, kNone}},   {{kDay, kYear, kMonth}},  {{kDay, kMonth, kYear}},
};

// Index into T1..T6 of the text before a component (the one after it follows).
std::size_t BeforeIndex(std::int32_t component)
{
    return component == kDay ? 0 : component == kMonth ? 2 : 4;
}

// What a format code (1..n) of a "$DATE" line chooses on the page: the format and whether it
// turns leading zeros on.
struct FormatChoice {
    std::int32_t format;
    bool leadingZeros;
};
// Day: numeric, numeric with zeros, roman.
constexpr FormatChoice kDayFormats[] = {{0, false}, {0, true}, {1, false}};
// Month (page choices 0 full, 1 "Sept.", 2 "Sep", 3 numeric, 4 roman): numeric, numeric with
// zeros, roman, full, "Sep", "Sept.".
constexpr FormatChoice kMonthFormats[] = {{3, false}, {3, true},  {4, false},
                                          {0, false}, {2, false}, {1, false}};
// Year: four digits, two digits, roman.
constexpr FormatChoice kYearFormats[] = {{0, false}, {1, false}, {2, false}};

// Leading zeros are only ever turned on here; codes outside the table change nothing.
template <std::size_t N>
void ApplyFormat(std::int32_t code, const FormatChoice (&choices)[N], std::int32_t& format,
                 std::int32_t& pad)
{
    if (code < 1 || code > static_cast<std::int32_t>(N))
        return;
    const FormatChoice& choice = choices[code - 1];
    format = choice.format;
    if (choice.leadingZeros)
        pad = 1;
}

} // namespace

void ApplyEarlierAuthorSettings(const EarlierAuthorSettings& settings, AuthorFormatSheet& sheet)
{
    AuthorAbbreviation& abbreviation = sheet.authorList.abbreviation;
    const std::int32_t o1 = settings.Option(1);
    if (o1 < 99) {
        abbreviation.abbreviate = 1;
        // The stored counts are unsigned words.
        abbreviation.threshold = o1 < 0 ? 0 : o1;
        abbreviation.listFirstCount = abbreviation.threshold;
    } else {
        abbreviation.abbreviate = 0;
    }
    abbreviation.text = Toggled(settings.separatorC);
    sheet.authorList.repeatedAuthorMode = settings.dashFlag ? 1 : 0;
    sheet.authorList.repeatedAuthorText = Toggled(settings.dashText);
    sheet.separators.separator = Toggled(settings.separatorA);
    sheet.separators.lastSeparator = Toggled(settings.separatorB);

    AuthorNamesPage& names = sheet.names;
    switch (settings.Option(2)) {
    case 0:
        names.firstUpperCase = names.otherUpperCase = kUpperNone;
        break;
    case 1:
        names.firstUpperCase = kUpperLastName;
        names.otherUpperCase = kUpperNone;
        break;
    case 99:
        names.firstUpperCase = names.otherUpperCase = kUpperLastName;
        break;
    default:
        break;
    }
    Apply(NameOrder(settings.Option(3), settings.Option(9)), names.firstNameOrder,
          names.otherNameOrder);
    Apply(Initials(settings.Option(4), settings.Option(7), settings.Option(8)), names.firstInitials,
          names.otherInitials);
}

std::optional<DateLayoutTexts> ApplyEarlierDateSettings(const EarlierDateSettings& settings,
                                                        DateFormatPage& page)
{
    page.enable = settings.disable == 0 ? 1 : 0;

    ApplyFormat(settings.dayFormat, kDayFormats, page.dayFormat, page.pad);
    ApplyFormat(settings.monthFormat, kMonthFormats, page.monthFormat, page.pad);
    ApplyFormat(settings.yearFormat, kYearFormats, page.yearFormat, page.pad);

    if (settings.layout < 1 || settings.layout > 15)
        return std::nullopt;
    const Layout& layout = kLayouts[settings.layout - 1];
    const auto& t = settings.texts;
    auto before = [&](std::int32_t c) { return t[BeforeIndex(c)]; };
    auto after = [&](std::int32_t c) { return t[BeforeIndex(c) + 1]; };

    page.firstComponent = layout.components[0];
    page.secondComponent = layout.components[1];
    page.thirdComponent = layout.components[2];
    DateLayoutTexts texts;
    texts.before = before(layout.components[0]);
    std::int32_t last = layout.components[0];
    if (layout.components[1] != kNone) {
        page.firstSeparator = after(last) + before(layout.components[1]);
        last = layout.components[1];
    }
    if (layout.components[2] != kNone) {
        page.secondSeparator = after(last) + before(layout.components[2]);
        last = layout.components[2];
    }
    texts.after = after(last);
    return texts;
}

} // namespace qx
