/*
 * Reads the two kinds of text the PubMed server sends back, with no network or thread state of its
 * own. The search answer yields a count and, when that is above zero, the key and handle that
 * later fetch requests name. The records text is cut at its empty lines, and each piece can then
 * be tested for a MEDLINE field at its start. The pieces are views into the caller's text, which
 * must stay unchanged while they are in use.
 */
#include "exchange/pubmed/pubmed_answers.h"

#include <algorithm>
#include <cctype>

namespace qx {

namespace {

// The text between <name> and </name> of the first such element, if any.
std::optional<std::string_view> ElementText(std::string_view text, std::string_view name)
{
    const std::string open = "<" + std::string(name) + ">";
    const std::string close = "</" + std::string(name) + ">";
    const auto begin = text.find(open);
    if (begin == std::string_view::npos)
        return std::nullopt;
    const auto start = begin + open.size();
    const auto end = text.find(close, start);
    if (end == std::string_view::npos)
        return std::nullopt;
    return text.substr(start, end - start);
}

// Empty text fails, so an empty element is refused like a malformed one. The cast matters for
// bytes above 127: as a negative char they would be undefined behaviour in std::isalnum.
bool AllOf(std::string_view text, bool (*accept)(unsigned char))
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [accept](char c) {
        return accept(static_cast<unsigned char>(c));
    });
}

bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Neither "&" nor "=" passes, which matters because PubMedFetchAddress appends the handle without
// escaping it.
bool IsHandleChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
}

// The text without its leading line ends.
std::string_view FromFirstLine(std::string_view text)
{
    const auto start = text.find_first_not_of("\r\n");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool IsBlank(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

} // namespace

std::optional<PubMedSearchAnswer> ReadPubMedSearchAnswer(std::string_view text, std::string* error)
{
    const auto fail = [&]() -> std::optional<PubMedSearchAnswer> {
        if (error) {
            const auto message = ElementText(text, "ERROR");
            *error = message ? std::string(message->substr(0, 1024)) : std::string();
        }
        return std::nullopt;
    };
    const auto count = ElementText(text, "Count");
    // Ten digits are enough for 2147483647 and cannot make std::stoll throw: 9999999999 still
    // converts and is then refused by the range check.
    if (!count || !AllOf(*count, IsDigit) || count->size() > 10)
        return fail();
    const long long value = std::stoll(std::string(*count));
    if (value > 2147483647)
        return fail();
    PubMedSearchAnswer answer;
    answer.count = static_cast<int32_t>(value);
    // Nothing will be fetched for a count of zero, so a missing key or handle is no failure here.
    if (answer.count == 0)
        return answer;
    const auto key = ElementText(text, "QueryKey");
    const auto env = ElementText(text, "WebEnv");
    if (!key || !env || !AllOf(*key, IsDigit) || key->size() > 9 || !AllOf(*env, IsHandleChar) ||
        env->size() > 512)
        return fail();
    answer.queryKey = *key;
    answer.webEnv = *env;
    return answer;
}

std::vector<std::string_view> SplitMedlineRecords(std::string_view text, bool final,
                                                  std::size_t& consumed)
{
    std::vector<std::string_view> records;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\n') {
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        // In "a\r\n\r\nb" the line feed at 2 is followed by a carriage return at 3 and a line feed
        // at 4, so the piece is bytes 0 to 4 and the next one starts at 5.
        if (next < text.size() && text[next] == '\r')
            ++next;
        if (next < text.size() && text[next] == '\n') {
            const std::string_view piece = text.substr(start, next + 1 - start);
            if (!IsBlank(piece))
                records.push_back(FromFirstLine(piece));
            start = next + 1;
            i = start;
        } else {
            i = next;
        }
    }
    if (final && start < text.size()) {
        const std::string_view rest = text.substr(start);
        if (!IsBlank(rest))
            records.push_back(FromFirstLine(rest));
        start = text.size();
    }
    // Skipped blank pieces count as taken too. Without `final` this is the start of the unfinished
    // record, from which the caller must offer the text again.
    consumed = start;
    return records;
}

bool LooksLikeMedlineRecord(std::string_view record)
{
    if (record.size() < 6 || record[4] != '-' || record[5] != ' ')
        return false;
    const auto isTagChar = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
    if (!isTagChar(record[0]))
        return false;
    std::size_t i = 1;
    // "TI  - " passes: the tag ends at 2 and the blanks reach 4. "T I - " stops at 2, because no
    // tag character may follow a blank.
    while (i < 4 && isTagChar(record[i]))
        ++i;
    while (i < 4 && record[i] == ' ')
        ++i;
    return i == 4;
}

} // namespace qx
