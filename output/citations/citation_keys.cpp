/*
 * Builds byte strings whose plain comparison puts cited works in author and date order. A key is
 * assembled from an author or title part, a packed date in hex and a letter suffix, each step
 * cutting its text to the room left. Keys can be made from a loaded record or from a citation
 * entry, which is loaded first and then takes the same path.
 */
#include "output/citations/citation_keys.h"

#include <algorithm>

#include "database/fields/date_value.h"
#include "database/index/sort_key_parts.h"
#include "database/record.h"
#include "foundation/settings_table.h"
#include "foundation/text/char_tables.h"
#include "foundation/text/text_spans.h"
#include "output/citations/citation_entry.h"
#include "output/citations/cited_record.h"
#include "styles/format/date_format.h"

namespace qx {

namespace {

constexpr std::size_t kMaxCitationKey = 256;
constexpr char kNameSeparator = '\x01';
constexpr int kAuthorRole = 255;
constexpr int kTitleRole = 254;
constexpr int kDateRole = 253;

// The words of one name joined by blanks, the first dropped when `stops` holds it.
void AppendNameWords(std::string& out, std::string_view name, const StopWordList& stops,
                     std::size_t limit)
{
    // Tracked apart from `wrote`: only the first word is tested against the stop list, and when it
    // is dropped the next one must not get a leading blank. `out` may already hold earlier names,
    // so its size cannot answer either question.
    bool first = true;
    bool wrote = false;
    int from = 0;
    const int length = static_cast<int>(name.size());
    while (out.size() < limit) {
        int begin = -1, last = -1;
        FindNextWordSpan(name.data(), length, from, begin, last);
        if (begin < 0)
            return;
        from = last + 1;
        const std::string_view word = name.substr(static_cast<std::size_t>(begin),
                                                  static_cast<std::size_t>(last - begin + 1));
        const bool dropped = first && stops.Find(word.data(), word.size()) >= 0;
        first = false;
        if (dropped)
            continue;
        if (wrote)
            out += ' ';
        // The blank may have used up the last byte; the min keeps the unsigned subtraction from
        // wrapping.
        out.append(word.substr(0, limit - std::min(limit, out.size())));
        wrote = true;
    }
}

} // namespace

CitationSortSettings CitationSortSettings::FromSettings()
{
    CitationSortSettings settings;
    settings.authorStops = settings::AuthorStopList.Get();
    settings.genericStops = settings::GenericStopList.Get();
    settings.languageSortId = settings::LanguageSortId.Get();
    return settings;
}

uint32_t PackCitationDate(const DatePart& part, bool withMonthAndDay)
{
    const bool bc = part.era == kEraBC;
    // Counting B.C. years down makes earlier ones smaller: 100 B.C. gives 0x7F9B and 44 B.C.
    // 0x7FD3. Year 2015 without a letter packs to 0x87DF0000, above every B.C. value because of
    // bit 31.
    const uint32_t year = bc ? 0x7FFFu - (part.year & 0x7FFFu) : (part.year & 0x7FFFu);
    uint32_t packed = bc ? 0u : 0x80000000u;
    packed |= year << 16;
    packed |= (static_cast<uint32_t>(part.letter) & 0xFu) << 12;
    if (withMonthAndDay) {
        packed |= (static_cast<uint32_t>(part.month) & 0xFu) << 8;
        packed |= part.day;
    }
    return packed;
}

std::string DisambiguationSuffix(int32_t index)
{
    return YearSuffixLetters(index);
}

CitationKeyBuilder::CitationKeyBuilder(CitationSortSettings settings)
    : m_settings(std::move(settings))
{
}

std::string CitationKeyBuilder::MakeAuthorPart(const DBRecord& record) const
{
    const std::string& text = record.GetField(ResolveRecordField(record, kAuthorRole)).GetText();
    if (text.empty()) {
        // A work without an author is cited, and ordered, by its title.
        std::string part;
        AppendNameWords(part, record.GetField(ResolveRecordField(record, kTitleRole)).GetText(),
                        m_settings.genericStops, kMaxCitationKey - 3);
        UpperCaseString(part);
        return part;
    }
    std::string part;
    // Start of the unread rest of the field. Token spans are relative to that rest, so both the
    // name's address and the advance add to `pos`.
    std::size_t pos = 0;
    // Building stops with three bytes of room or fewer left.
    const std::size_t limit = kMaxCitationKey - 3;
    for (bool first = true; part.size() < limit; first = false) {
        const TextSpan token = FirstTokenSpan(std::string_view(text).substr(pos));
        if (token.Length() == 0)
            break;
        const std::string_view name(text.data() + pos + token.begin, token.Length());
        pos += token.end;
        if (!first)
            part += kNameSeparator;
        // The token is not empty here, so front() is valid.
        const bool corporate = name.front() == '=';
        AppendNameWords(part, name, corporate ? m_settings.genericStops : m_settings.authorStops,
                        limit);
    }
    UpperCaseString(part);
    return part;
}

std::string CitationKeyBuilder::MakeDatePart(const DBRecord& record, std::size_t room)
{
    const DateValue date(record.GetField(ResolveRecordField(record, kDateRole)).GetText());
    // Without a year the part is empty, which sorts undated works before dated ones by the same
    // authors.
    if (date.start.year == 0)
        return {};
    // Month and day are left out of the start, so works of one year compare equal here and the
    // suffix decides between them.
    std::string part = FormatHexDword(PackCitationDate(date.start, false));
    if (date.range)
        part += FormatHexDword(PackCitationDate(date.end, true));
    part.resize(std::min(part.size(), room));
    return part;
}

std::string CitationKeyBuilder::MakeAuthorDateKey(const DBRecord& record, int32_t index) const
{
    std::string key = MakeAuthorPart(record);
    key += kNameSeparator;
    // The date takes what the author part leaves: after 245 author bytes and the separator, 10
    // bytes remain, so a range keeps its start and two digits of its end.
    key += MakeDatePart(record, std::min<std::size_t>(16, kMaxCitationKey - key.size()));
    key += DisambiguationSuffix(index);
    // The suffix is added without a room check, so the limit is enforced once more at the end.
    key.resize(std::min(key.size(), kMaxCitationKey));
    return key;
}

std::string CitationKeyBuilder::MakeDateKey(const DBRecord& record, int32_t index) const
{
    return MakeDatePart(record) + DisambiguationSuffix(index);
}

std::string CitationKeyBuilder::MakeAuthorDateKey(const CitationEntry& entry) const
{
    DBRecord record;
    LoadCitedRecord(entry, record);
    return MakeAuthorDateKey(record, entry.disambiguationIndex);
}

std::string CitationKeyBuilder::MakeDateKey(const CitationEntry& entry) const
{
    DBRecord record;
    LoadCitedRecord(entry, record);
    return MakeDateKey(record, entry.disambiguationIndex);
}

} // namespace qx
