/*
 * Prints the page field of a record, cutting closing pages down to the style's range format. The
 * text is split at commas, and each piece is parsed either into a range (leading text, first page,
 * last page, suffix) or into plain text. Format then writes the pieces back in order between the
 * texts chosen for a range, a single page or an article number. A field starting with "=" is
 * literal: it is still split to choose those texts, but its wording prints unchanged. SetOptions
 * copies the page options that Format reads.
 */
#include "styles/format/page_format.h"

#include <algorithm>

#include "foundation/text/char_tables.h"
#include "styles/format/formattable_record.h"

namespace qx {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

size_t SkipBlanks(const std::string& s, size_t from, size_t end)
{
    while (from < end && s[from] == ' ')
        ++from;
    return from;
}

// Letters belong to the page number, so "12a" is one run; the caller makes sure that it starts at
// a digit.
size_t LetterOrDigitRunEnd(const std::string& s, size_t from, size_t end)
{
    while (from < end && IsLetterOrDigitChar(s[from]))
        ++from;
    return from;
}

// Drops the characters the last page shares with the first, from the left, keeping `keep`.
std::string DropSharedStart(const std::string& first, const std::string& last, size_t keep)
{
    size_t dropped = 0;
    // At least `keep` characters survive even when more are shared: "321" and "328" with keep 2
    // lose only the "3" and give "28".
    while (dropped < last.size() && dropped < first.size() && last.size() - dropped > keep &&
           last[dropped] == first[dropped]) {
        ++dropped;
    }
    return last.substr(dropped);
}

// How many numbers a range of digits spans ("1" to "4": "4"); empty when either end is no
// number of digits or the range runs backwards.
std::string SpannedCount(const std::string& first, const std::string& last)
{
    const auto digits = [](const std::string& s) {
        // Six digits at most, so std::stol below can neither throw nor overflow.
        return !s.empty() && s.size() <= 6 && std::all_of(s.begin(), s.end(), IsDigit);
    };
    if (!digits(first) || !digits(last))
        return {};
    const long from = std::stol(first);
    const long to = std::stol(last);
    return to >= from ? std::to_string(to - from + 1) : std::string();
}

} // namespace

// Only the first number in the item can open a range: "A12-15 ff" gives text "A", pages "12" and
// "15" and suffix " ff". In "S12-S15" no digit follows the dash, so the whole item stays plain
// text. The page and suffix fields are set only for a range, so check `range` before reading them.
void PageNumberItem::Parse(const CStyledString& item)
{
    range = 0;
    const std::string& s = item.GetText();
    if (!s.empty() && s[0] != '=') {
        const size_t scan = std::min<size_t>(s.size(), kPageItemScanLength);
        size_t firstBegin = 0;
        while (firstBegin < scan && !IsDigit(s[firstBegin]))
            ++firstBegin;
        if (firstBegin < scan) {
            const size_t firstEnd = LetterOrDigitRunEnd(s, firstBegin, scan);
            size_t p = SkipBlanks(s, firstEnd, scan);
            // A slash also marks a range; the sign itself is not stored, and Format writes the
            // element's dash in its place.
            if (p < scan && (s[p] == '-' || s[p] == '/')) {
                p = SkipBlanks(s, p + 1, scan);
                if (p < scan && IsDigit(s[p])) {
                    const size_t lastEnd = LetterOrDigitRunEnd(s, p, scan);
                    text = CStyledString(s.substr(0, firstBegin));
                    firstPage = CStyledString(s.substr(firstBegin, firstEnd - firstBegin));
                    lastPage = CStyledString(s.substr(p, lastEnd - p));
                    // Taken from the whole item, so a long item keeps what lies past the scan.
                    suffix = CStyledString(s.substr(lastEnd));
                    range = 1;
                    return;
                }
            }
        }
    }
    text = (!s.empty() && s[0] == '=') ? item.Mid(1) : item;
}

// Appends to `items` without clearing it, and adds at least one item even for empty text, which
// lets Format call front().
void SplitPageNumbers(PageNumberItemArray& items, const CStyledString& text)
{
    const std::string& s = text.GetText();
    std::vector<CStyledString> pieces;
    if (!s.empty() && s[0] == '=') {
        pieces.push_back(text);
    } else {
        size_t start = 0;
        // Stops before the last character, so a trailing comma stays in its piece: "12," is one
        // item. Blanks after a comma stay too, so "12, 15" gives "12" and " 15".
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            if (s[i] != ',')
                continue;
            pieces.push_back(text.Mid(static_cast<int>(start), static_cast<int>(i - start)));
            start = i + 1;
        }
        pieces.push_back(text.Mid(static_cast<int>(start)));
    }
    for (const CStyledString& piece : pieces) {
        PageNumberItem item;
        item.Parse(piece);
        items.push_back(std::move(item));
    }
}

std::string ShortenLastPage(const std::string& first, const std::string& last, uint8_t rangeFormat)
{
    const size_t n = first.size();
    // Characters are compared by position, which matches up digits only at equal length; "98" to
    // "102" therefore keeps its full last page.
    const bool sameLength = n == last.size();
    switch (rangeFormat) {
    case kPagesAbbreviated:
        return sameLength && n > 0 ? DropSharedStart(first, last, 0) : last;
    case kPagesChicago:
        if (!sameLength || n < 3)
            return last;
        // Multiples of 100 in full (100-104), 101 to 109 the changed part only (101-8), 110
        // to 199 two digits or more (321-28, 110-15, 11564-615).
        if (first[n - 2] == '0')
            return first[n - 1] == '0' ? last : DropSharedStart(first, last, 0);
        {
            // Where three digits of four change, all four print (1496-1504, 1084-1121).
            std::string shortened = DropSharedStart(first, last, 2);
            // For 1496-1504 the shared "1" goes and "504" is left, three digits of four, so "1504"
            // is returned; 1496-1498 leaves "98", which stands.
            return n == 4 && shortened.size() == 3 ? last : shortened;
        }
    case kPagesMla:
        // Two digits always remain: 103-104 gives "04", and 96-97 keeps "97".
        return sameLength && n > 0 ? DropSharedStart(first, last, 2) : last;
    case kPagesStartOnly:
        return std::string();
    default:
        // Also reached for kPagesCount, when Format could not count the pages and prints the range
        // instead.
        return last;
    }
}

PageNumbersElement::PageNumbersElement(CStyledString leading, CStyledString trailing,
                                       const FormatRun& runFormat, uint8_t field)
    : FieldElement(field, std::move(leading), std::move(trailing), runFormat)
{
}

void PageNumbersElement::SetOptions(const PageNumberFormatPage& page)
{
    m_singlePreceding = page.singlePreceding;
    m_singleFollowing = page.singleFollowing;
    m_rangePreceding = page.rangePreceding;
    m_rangeFollowing = page.rangeFollowing;
    m_rangeFormat = static_cast<uint8_t>(page.rangeFormat);
    m_articleOwnText = page.articleNumberOwnText != 0;
    m_articlePreceding = page.articleNumberPreceding;
    // An empty dash would run the two pages together, so a hyphen stands in.
    m_rangeDash = page.rangeDash.IsEmpty() ? CStyledString("-") : page.rangeDash;
}

bool IsArticleNumber(const std::string& item)
{
    // Digits alone: no page starts with a zero ("067001"), and none runs to six digits.
    if (!item.empty() && std::all_of(item.begin(), item.end(), IsDigit))
        return item.size() >= 6 || (item.size() >= 2 && item[0] == '0');
    // Otherwise it must open with a lower-case letter and hold a digit, with letters and digits
    // throughout: "e1234" passes, "S123" and "e12-e15" do not.
    if (item.empty() || item[0] < 'a' || item[0] > 'z')
        return false;
    return std::any_of(item.begin(), item.end(), IsDigit) &&
           std::all_of(item.begin(), item.end(), [](char c) { return IsLetterOrDigitChar(c); });
}

void PageNumbersElement::Format(FormatterState& state, const FormattableRecord& record) const
{
    const CStyledString& value = record.GetFieldText(m_field);
    const bool literal = !value.IsEmpty() && value.GetText()[0] == '=';
    const CStyledString text = SubstituteAlternateText(
        literal ? value.Mid(1) : value, state.output.alternateTextsOn, state.output.alternateTexts);
    // Leaves before anything is flushed or written, so an empty field, or a lone "=", prints none
    // of the surrounding texts.
    if (text.IsEmpty())
        return;

    PunctuationComposer& composer = *state.output.composer;
    state.FlushPendingOpenings();
    PageNumberItemArray items;
    SplitPageNumbers(items, text);
    WritePrefix(composer);
    // Several items count as a range even if each is a single page, so "12, 15" takes the range
    // texts.
    const bool ranged = items.size() > 1 || items.front().range;
    const bool article = !ranged && !literal && m_articleOwnText && IsArticleNumber(text.GetText());
    composer.Write(ranged ? m_rangePreceding : article ? m_articlePreceding : m_singlePreceding);

    if (literal) {
        composer.WriteFormatted(text, &m_runFormat);
    } else {
        for (size_t i = 0; i < items.size(); ++i) {
            const PageNumberItem& item = items[i];
            composer.WriteFormatted(item.text, &m_runFormat);
            // Empty unless the format asks for a count and both ends are plain digits in rising
            // order; an item such as "12a-15" then falls through to the ordinary range output.
            const std::string count =
                item.range && m_rangeFormat == kPagesCount
                    ? SpannedCount(item.firstPage.GetText(), item.lastPage.GetText())
                    : std::string();
            if (!count.empty()) {
                composer.WriteFormatted(CStyledString(count), &m_runFormat);
                composer.WriteFormatted(item.suffix, &m_runFormat);
            } else if (item.range) {
                composer.WriteFormatted(item.firstPage, &m_runFormat);
                if (m_rangeFormat != kPagesStartOnly) {
                    composer.WriteFormatted(m_rangeDash, &m_runFormat);
                    composer.WriteFormatted(
                        CStyledString(ShortenLastPage(item.firstPage.GetText(),
                                                      item.lastPage.GetText(), m_rangeFormat)),
                        &m_runFormat);
                }
                composer.WriteFormatted(item.suffix, &m_runFormat);
            }
            // Puts back the comma that the split removed; any blank after it comes with the next
            // item's text.
            if (i + 1 < items.size())
                composer.WriteFormatted(CStyledString(","), &m_runFormat);
        }
    }

    // Article numbers have a preceding text of their own but share the single page's following
    // text.
    composer.Write(ranged ? m_rangeFollowing : m_singleFollowing);
    WriteSuffix(composer);
    state.entry.atStart = false;
}

} // namespace qx
