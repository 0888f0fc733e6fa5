/*
 * Finds the citations typed in braces in a text or RTF manuscript, has them matched and formatted
 * through the automation client, and puts the results back in their places with the reference list
 * at the end. FormatManuscript drives it: FindTypedCitations gives byte ranges and member texts,
 * MatchAll turns each distinct text into a reference image or a problem, and the groups without
 * problems go to one bibliography object as a flat list. The steps pass data on by position, so
 * the order of the groups must hold throughout. The byte ranges refer to the original document,
 * which is copied piece by piece.
 */
#include "app/automation/manuscript.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "app/automation/automation_bus_names.h"
#include "app/automation/automation_client.h"
#include "app/wp_link/citation_objects.h"
#include "app/wp_link/citation_options_parser.h"
#include "foundation/styled_string.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "foundation/transfer/object_variant.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

using namespace automation;

namespace {

bool IsBlank(char c)
{
    // Each test is on one byte; the bytes of multi-byte UTF-8 characters are 0x80 or above, so
    // trimming never cuts into one.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// The citations of one pair of braces: split at ";" outside quotes (a quote opens only at the
// start of a word, so "O'Brien" holds none).
std::vector<std::string> SplitGroup(std::string_view content)
{
    std::vector<std::string> members;
    std::string current;
    // Holds the quote character that is open, or 0. Inside quotes a semicolon is plain text:
    // {Smith /pt "a; b"} stays one member, while {Smith; Brown} gives two. A quote that is never
    // closed keeps the rest of the braces in one member.
    char quote = 0;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == ';') {
            members.push_back(Trimmed(current));
            current.clear();
            continue;
        } else if ((c == '"' || c == '\'') &&
                   (current.empty() || IsBlank(current.back()) || current.back() == ',')) {
            quote = c;
        }
        current += c;
    }
    members.push_back(Trimmed(current));
    // Drops the empty members that {}, {;} or a trailing semicolon produce; braces that held
    // nothing else end up with no members.
    std::erase(members, std::string());
    return members;
}

// Appends a character of an RTF document's text: its bytes are Windows-1252.
void AppendRtfByte(std::string& utf8, char byte)
{
    utf8 += static_cast<unsigned char>(byte) < 0x80 ? std::string(1, byte)
                                                    : StoredToUtf8(std::string_view(&byte, 1));
}

// Decodes RTF text from `from` up to an escaped closing brace into UTF-8 (\'hh as
// Windows-1252, \uN as the character it names, its \ucN stand-in characters skipped); answers
// the position after the brace, or npos when another escaped opening brace or the end comes
// first.
std::size_t DecodeRtfCitation(std::string_view rtf, std::size_t from, std::string& text)
{
    int standIns = 1; // \uc
    int skip = 0;     // stand-ins still to skip after a \u
    char16_t highSurrogate = 0;
    const auto character = [&](auto append) {
        if (skip > 0)
            --skip;
        else
            append();
    };
    for (std::size_t j = from; j < rtf.size();) {
        const char c = rtf[j];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++j;
            continue;
        }
        if (c != '\\') {
            character([&] { AppendRtfByte(text, c); });
            ++j;
            continue;
        }
        if (j + 1 >= rtf.size())
            return std::string_view::npos;
        const char next = rtf[j + 1];
        if (next == '}')
            return j + 2;
        // A second \{ before any \} means the first one opened no citation; the caller goes on and
        // tries again from the later one.
        if (next == '{')
            return std::string_view::npos;
        if (next == '\\') {
            character([&] { text += '\\'; });
            j += 2;
        } else if (next == '\'' && j + 3 < rtf.size()) {
            unsigned value = 0;
            // When no hex digit can be read nothing is added, yet the four bytes of the escape are
            // still stepped over.
            if (std::sscanf(std::string(rtf.substr(j + 2, 2)).c_str(), "%2x", &value) == 1)
                character([&] { AppendRtfByte(text, static_cast<char>(value)); });
            j += 4;
        } else if (std::isalpha(static_cast<unsigned char>(next))) {
            // A control word is its letters, an optional number and one blank that belongs to it:
            // of \i0 Smith only Smith is text. Words other than those tested below are dropped
            // with their number.
            std::size_t k = j + 1;
            while (k < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[k])))
                ++k;
            const std::string_view word = rtf.substr(j + 1, k - j - 1);
            const std::size_t digits = k;
            while (k < rtf.size() &&
                   (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                ++k;
            const int parameter = std::atoi(std::string(rtf.substr(digits, k - digits)).c_str());
            if (k < rtf.size() && rtf[k] == ' ')
                ++k;
            // A break or tab becomes a blank, so that the words on its two sides do not run
            // together.
            if (word == "par" || word == "line" || word == "tab") {
                text += ' ';
            } else if (word == "uc") {
                standIns = std::max(parameter, 0);
            } else if (word == "u" && k > digits) {
                // A 16-bit unit, negative above 32767; a character past U+FFFF comes as a pair.
                const auto unit =
                    static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter);
                // For example, -10179 becomes 55357, which is 0xD83D, a first half: it is only
                // remembered. If -8704 (0xDE00) follows, the two give 0x10000 + (0x3D << 10) +
                // 0x200 = U+1F600. A second half with nothing remembered gives U+FFFD.
                if (unit >= 0xD800 && unit < 0xDC00) {
                    highSurrogate = unit;
                } else {
                    char32_t c32 = unit;
                    if (unit >= 0xDC00 && unit < 0xE000)
                        c32 = highSurrogate
                                  ? 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00)
                                  : 0xFFFD;
                    highSurrogate = 0;
                    text += UnicodeToUtf8(std::u32string(1, c32));
                }
                skip = standIns;
            }
            j = k;
        } else {
            // \~ is a blank that does not break; the other symbols that get here add no text.
            if (next == '~')
                text += ' ';
            j += 2;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::vector<TypedCitation> FindTypedCitations(std::string_view document, bool rtf)
{
    std::vector<TypedCitation> citations;
    std::size_t i = 0;
    while (i < document.size()) {
        TypedCitation citation;
        citation.begin = i;
        std::string content;
        if (!rtf) {
            if (document[i] != '{') {
                ++i;
                continue;
            }
            const std::size_t close = document.find_first_of("{}", i + 1);
            if (close == std::string_view::npos)
                break;
            // An inner brace starts the search over, so in {a {Smith} the citation is {Smith} and
            // {a stays ordinary text.
            if (document[close] == '{') {
                i = close;
                continue;
            }
            content = ValidUtf8(document.substr(i + 1, close - i - 1));
            citation.end = close + 1;
        } else {
            if (document[i] != '\\' || i + 1 >= document.size()) {
                ++i;
                continue;
            }
            // Stepping over both bytes keeps \\{ from being read as an escaped brace: the second
            // backslash belongs to the first.
            if (document[i + 1] != '{') {
                i += 2; // a control symbol or the start of a control word
                continue;
            }
            const std::size_t end = DecodeRtfCitation(document, i + 2, content);
            if (end == std::string_view::npos) {
                i += 2;
                continue;
            }
            citation.end = end;
        }
        citation.members = SplitGroup(content);
        // Going on from the end keeps the citations in document order and free of overlap, which
        // FormatManuscript needs when it copies the text between them.
        i = citation.end;
        if (!citation.members.empty())
            citations.push_back(std::move(citation));
    }
    return citations;
}

std::string StyledTextToRtf(const CStyledString& text)
{
    std::string out;
    const std::string& bytes = text.GetText();
    const FormatRunArray& runs = text.GetRuns();
    std::size_t at = 0;
    // Writes the bytes at the running offset as one brace group and moves the offset on, so the
    // runs must be taken in order.
    const auto write = [&](std::size_t length, const FormatRun& run) {
        std::string words;
        if (run.styleBits & FormatRun::kBold)
            words += "\\b";
        if (run.styleBits & FormatRun::kItalic)
            words += "\\i";
        if (run.styleBits & FormatRun::kUnderline)
            words += "\\ul";
        if (run.styleBits & FormatRun::kSuperscript)
            words += "\\super";
        else if (run.styleBits & FormatRun::kSubscript)
            words += "\\sub";
        // A blank ends the control words; without any it would be text.
        out += words.empty() ? "{" : "{" + words + ' ';
        // A run that claims more than is left is cut to the text: with 10 bytes, an offset of 8
        // and a length of 5, two are written.
        length = std::min(length, bytes.size() - std::min(at, bytes.size()));
        // Western text keeps its bytes (\'hh in the document's code page); any other code page
        // names its characters (\u, "?" for readers without it).
        const bool western =
            run.sourceSet == FormatRun::kSourceWindows && run.charSet <= FormatRun::kDefaultCharset;
        const std::u32string characters =
            western ? std::u32string()
                    : Utf8ToUnicode(StoredRunToUtf8(std::string_view(bytes).substr(at, length),
                                                    run.charSet, run.sourceSet, run.faceName));
        // Western text is counted in bytes from the run's start; other text is counted in decoded
        // characters, as several stored bytes may make one.
        const std::size_t count = western ? length : characters.size();
        for (std::size_t i = 0; i < count; ++i) {
            const char32_t c = western ? static_cast<unsigned char>(bytes[at + i]) : characters[i];
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += static_cast<char>(c);
            } else if ((c >= 128 && western) || c < 32) {
                // Western byte 0xE9 becomes \'e9; control characters below 32 take the same form
                // whatever the code page.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned>(c));
                out += hex;
            } else if (c >= 128) {
                const auto unit = [&out](char32_t u) {
                    const int value =
                        u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
                    out += "\\u" + std::to_string(value) + '?';
                };
                // Past U+FFFF two units are needed: U+1F600 leaves 0xF600, whose upper part gives
                // 0xD83D and whose lower ten bits give 0xDE00, the pair DecodeRtfCitation joins
                // again.
                if (c >= 0x10000) {
                    unit(0xD800 + ((c - 0x10000) >> 10));
                    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
                } else {
                    unit(c);
                }
            } else {
                out += static_cast<char>(c);
            }
        }
        out += '}';
        at += length;
    };
    for (int r = 0; r < runs.GetSize() && at < bytes.size(); ++r)
        write(static_cast<std::size_t>(std::max(runs[r].length, 0)), runs[r]);
    // Text that the runs do not cover is still written, with the formatting of a default run.
    if (at < bytes.size())
        write(bytes.size() - at, FormatRun());
    return out;
}

std::string RtfListBody(std::string_view listFile)
{
    // The line break in the search text means that only a \pard at the start of a line counts;
    // body + 1 then keeps the \pard itself.
    const std::size_t body = listFile.find("\n\\pard");
    if (body == std::string_view::npos)
        return {};
    std::string_view paragraphs = listFile.substr(body + 1);
    // The last brace closes the list's own document; left in, it would close the manuscript early
    // once FormatManuscript inserts these paragraphs.
    const std::size_t close = paragraphs.find_last_of('}');
    if (close != std::string_view::npos)
        paragraphs = paragraphs.substr(0, close);
    return std::string(paragraphs);
}

namespace {

// What one citation text gives: the reference image of its one record, or why not.
struct Resolved {
    std::vector<uint8_t> reference;
    // Empty marks success; only then does the reference count.
    std::string problem;
};

Resolved Resolve(const std::string& text, const AutomationClient::MatchAnswer& answer)
{
    if (answer.error)
        return {{}, "not read: " + text + ": " + answer.error->what()};
    MatchedRecordArray matched;
    VariantToObject({kVariantByteArray, answer.matched}, matched);
    // Tested before the count, so a lookup past the limit is reported as such whatever records
    // came with it.
    if (matched.overLimit)
        return {{}, "ambiguous: " + text + ": more than 500 records"};
    if (matched.records.empty())
        return {{}, "unmatched: " + text};
    if (matched.records.size() > 1)
        return {{},
                "ambiguous: " + text + ": " + std::to_string(matched.records.size()) + " records"};
    return {ObjectToVariant(matched.records[0].reference).bytes, {}};
}

// Each distinct citation text of the document matched once, the lookups many at a time.
std::map<std::string, Resolved> MatchAll(AutomationClient& client,
                                         const std::vector<TypedCitation>& citations,
                                         const std::string& databasePath)
{
    std::map<std::string, Resolved> resolved;
    std::vector<std::string> lookups;
    for (const TypedCitation& citation : citations)
        for (const std::string& text : citation.members) {
            // A text typed several times is parsed and looked up once, even when it could not be
            // read the first time.
            if (resolved.contains(text))
                continue;
            CitationOptions options;
            try {
                CitationOptionsParser::Parse(text, options);
                // Holds the place until the answers arrive. Only texts that parse get this far, so
                // an unreadable one costs no lookup.
                resolved[text] = {};
                lookups.push_back(text);
            } catch (const CitationOptionsError& error) {
                resolved[text] = {
                    {}, "not read: " + text + ": " + StringTableToUtf8(error.GetErrorMessage())};
            }
        }
    const std::string match = client.Create(kMatchCitationProgId);
    const auto answers = client.FindMatchingRecords(match, lookups, databasePath);
    client.Release(match, kMatchCitationProgId);
    // Answers are paired with lookups by position, so lookups must keep the order in which it was
    // sent.
    for (std::size_t i = 0; i < lookups.size(); ++i)
        resolved[lookups[i]] = Resolve(lookups[i], answers[i]);
    return resolved;
}

std::string ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened reads as empty, which FormatManuscript treats as having no
    // list.
    std::ifstream in(Utf8ToFileName(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text list file is UTF-8 (the text writer's).
std::string TextList(const std::string& file)
{
    const std::string list = ValidUtf8(file);
    std::string out;
    // Drops the CR of each CR LF pair; a CR on its own stays.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!(list[i] == '\r' && i + 1 < list.size() && list[i + 1] == '\n'))
            out += list[i];
    return out;
}

} // namespace

ManuscriptResult FormatManuscript(AutomationClient& client, std::string_view document,
                                  const std::string& stylePath, const std::string& databasePath)
{
    // The leading bytes alone choose the format, and the search, the citation texts and the list
    // all follow this choice.
    const bool rtf = document.starts_with("{\\rtf");
    const std::vector<TypedCitation> citations = FindTypedCitations(document, rtf);
    ManuscriptResult result;

    // A group is formatted only when each of its citations names one record.
    const std::map<std::string, Resolved> resolved = MatchAll(client, citations, databasePath);
    std::vector<std::vector<const std::vector<uint8_t>*>> references(citations.size());
    for (std::size_t g = 0; g < citations.size(); ++g) {
        bool whole = true;
        for (const std::string& text : citations[g].members) {
            // MatchAll made an entry for each member text, so at() finds it. A text with a problem
            // is reported once for each place where it is typed.
            const Resolved& found = resolved.at(text);
            if (!found.problem.empty()) {
                result.problems.push_back(found.problem);
                whole = false;
            }
            // The pointer leads into the map, which stays unchanged until the function returns, so
            // it holds until the references are copied into adds.
            references[g].push_back(&found.reference);
        }
        // An emptied list marks a group to be left as typed, even if some of its members matched.
        if (!whole)
            references[g].clear();
    }

    const std::string bibliography = client.Create(kGenerateBibliographyProgId);
    const auto [listSettings, inTextSettings] = client.GetDefaultLayouts(bibliography, stylePath);
    CitationLayout layout;
    layout.bibliography.outputStylePath = Utf8ToFileName(stylePath).string();
    VariantToObject({kVariantByteArray, listSettings}, layout.bibliography.referenceList);
    VariantToObject({kVariantByteArray, inTextSettings}, layout.inText);
    client.SpecifyReferenceListFormat(bibliography, ObjectToVariant(layout).bytes, rtf ? 0 : 3);
    // -1 means left as typed; otherwise this is the position in adds of the group's first
    // citation. A group of two, an unmatched group and a group of one give 0, -1, 2, and firsts
    // then holds 0, 2.
    std::vector<int> firstIndex(citations.size(), -1);
    std::vector<AutomationClient::CitationToAdd> adds;
    std::vector<int16_t> firsts;
    for (std::size_t g = 0; g < citations.size(); ++g) {
        if (references[g].empty())
            continue;
        // Positions are passed on as signed 16-bit numbers, so the total may reach 32767 and no
        // more; the check has to come before the narrowing below.
        if (adds.size() + references[g].size() > INT16_MAX)
            throw AutomationCallError(kInvalidArgsError, "too many citations");
        firstIndex[g] = static_cast<int>(adds.size());
        firsts.push_back(static_cast<int16_t>(adds.size()));
        // The last value is false for the first citation of a group and true for those that join
        // it: {Smith; Brown} is sent with false, true.
        for (std::size_t m = 0; m < references[g].size(); ++m)
            adds.push_back({*references[g][m], citations[g].members[m], m > 0});
    }
    std::vector<std::string> formatted(citations.size());
    std::string list;
    // With nothing to format, the document comes back unchanged and without a list.
    if (!adds.empty()) {
        client.AddCitations(bibliography, adds);
        client.GenerateCitationsAndList(bibliography);
        const auto texts = client.GetFormattedCitations(bibliography, firsts);
        // g runs over all groups but f only over those sent, since texts is read as one entry for
        // each entry of firsts.
        for (std::size_t g = 0, f = 0; g < citations.size(); ++g) {
            if (firstIndex[g] < 0)
                continue;
            CStyledString text;
            VariantToStyledString({kVariantByteArray, texts[f++]}, text);
            formatted[g] = rtf ? StyledTextToRtf(text) : StyledToUtf8(text);
            result.formatted += citations[g].members.size();
        }
        const std::string listPath = client.GetReferenceListFilename(bibliography);
        // Read before the object is released, so that the file need not outlive it.
        if (!listPath.empty())
            list = ReadFileBytes(listPath);
    }
    client.Release(bibliography, kGenerateBibliographyProgId);

    std::string& out = result.document;
    std::size_t at = 0;
    for (std::size_t g = 0; g < citations.size(); ++g) {
        // Copies what lies between the previous group and this one; the typed bytes of an
        // unformatted group follow with their braces.
        out.append(document.substr(at, citations[g].begin - at));
        if (firstIndex[g] >= 0)
            out += formatted[g];
        else
            out.append(document.substr(citations[g].begin, citations[g].end - citations[g].begin));
        at = citations[g].end;
    }
    out.append(document.substr(at));
    if (list.empty())
        return result;
    if (rtf) {
        // The last brace closes the RTF document, so the list goes in front of it; behind it, the
        // list would lie outside the document.
        const std::size_t close = out.find_last_of('}');
        if (close != std::string::npos)
            out.insert(close, "\\par\r\n" + RtfListBody(list));
    } else {
        // Ends an unfinished last line first, so that the line break added below always leaves one
        // empty line before the list.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += '\n' + TextList(list);
    }
    return result;
}

} // namespace qx
