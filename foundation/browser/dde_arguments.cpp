/*
 * Converts typed DDE arguments to comma-separated text or short binary data, and back.
 * PackDdeArguments and MakeDdeAnswer share TextForm, which writes one position per format code
 * through ArgumentText. In the other direction UnpackDdeResult cuts out each position with
 * GetDdeArgument and converts it by its code. In answers, a format that is just "DW" or "BL"
 * travels as fixed little-endian bytes instead of text. No state is kept between calls.
 */
#include "foundation/browser/dde_arguments.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qx {

namespace {

// Gives at least one code: an empty format yields one empty code, which ArgumentText rejects. The
// views point into the caller's format and must not outlive it.
std::vector<std::string_view> SplitFormat(std::string_view format)
{
    std::vector<std::string_view> codes;
    while (true) {
        const size_t comma = format.find(',');
        codes.push_back(format.substr(0, comma));
        if (comma == std::string_view::npos)
            return codes;
        format.remove_prefix(comma + 1);
    }
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Only the double quote is escaped; a backslash in the text passes unchanged.
        // UnpackDdeResult reverses this for "QCS".
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// The text of one argument under its code; false for an unknown code.
bool ArgumentText(std::string_view code, const DdeArg& arg, std::string& out)
{
    // An argument that is absent or of another type than the code asks for adds nothing yet still
    // counts as handled, so its position stays empty.
    if (code == "DW") {
        if (const auto* number = std::get_if<uint32_t>(&arg))
            out += std::to_string(*number);
    } else if (code == "CS" || code == "QCS") {
        const auto* text = std::get_if<std::string>(&arg);
        // Empty text is left out before quoting, so it gives an empty position and not a pair of
        // quotes.
        if (text && !text->empty())
            out += code == "CS" ? *text : Quoted(*text);
    } else if (code == "BL") {
        if (const auto* flag = std::get_if<bool>(&arg))
            out += *flag ? "TRUE" : "FALSE";
    } else {
        return false;
    }
    return true;
}

std::string TextForm(std::string_view format, const std::vector<DdeArg>& args)
{
    std::string text;
    const auto codes = SplitFormat(format);
    for (size_t i = 0; i < codes.size(); ++i) {
        std::string piece;
        // Arguments missing at the end count as absent and surplus ones are ignored: "QCS,DW,BL"
        // with a, absent, true gives "a",,TRUE. The stop comes before the comma is added, so an
        // unknown code leaves no trailing comma.
        if (!ArgumentText(codes[i], i < args.size() ? args[i] : DdeArg{}, piece))
            break;
        if (i > 0)
            text += ',';
        text += piece;
    }
    return text;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string LittleEndian(uint64_t value, size_t bytes)
{
    std::string out;
    // Lowest byte first: 258 in 4 bytes is 02 01 00 00.
    for (size_t i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

uint64_t ReadLittleEndian(std::string_view data, size_t bytes)
{
    // The caller must have checked that `data` holds `bytes` bytes. The unsigned cast stops a byte
    // such as 0xFF from spreading its sign into the higher bits.
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t{static_cast<unsigned char>(data[i])} << (8 * i);
    return value;
}

// A decimal number at the start of the text, saturating at the 32-bit maximum; 0 when none.
uint32_t DecimalValue(const std::string& text)
{
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // Clamping at every digit keeps the 64-bit product from overflowing however long the text
        // is. "12ab" gives 12, "-5" gives 0.
        value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(c - '0'), UINT32_MAX);
    }
    return static_cast<uint32_t>(value);
}

} // namespace

int DdeTopicIndex(std::string_view topic)
{
    // The position must equal the DdeTopic value, as "WWW_OpenURL" gives 9, so the table and the
    // enum can only be changed together.
    const auto it = std::find(kDdeTopics.begin(), kDdeTopics.end(), topic);
    return it == kDdeTopics.end() ? -1 : static_cast<int>(it - kDdeTopics.begin());
}

std::optional<std::string> PackDdeArguments(std::string_view format,
                                            const std::vector<DdeArg>& args)
{
    std::string text = TextForm(format, args);
    // One absent argument gives no text, but two give ",", which is returned.
    if (text.empty())
        return std::nullopt;
    return text;
}

std::optional<std::string> GetDdeArgument(std::string_view item, int n)
{
    int position = 1;
    size_t start = 0;
    bool quoted = false;
    // The loop runs one step past the last character, so that the end of the item closes the last
    // part as a comma would.
    for (size_t i = 0; i <= item.size(); ++i) {
        if (i < item.size()) {
            const char c = item[i];
            // Steps over the backslash and the quote together, so the quote does not toggle
            // `quoted`. The backslash stays in the returned part.
            if (quoted && c == '\\' && i + 1 < item.size() && item[i + 1] == '"') {
                ++i;
                continue;
            }
            if (c == '"')
                quoted = !quoted;
            if (c != ',' || quoted)
                continue;
        }
        if (position == n) {
            std::string_view part = item.substr(start, i - start);
            // The length test keeps a lone quote from being taken as both the opening and the
            // closing one. For the item "a,b",7 position 1 is a,b and position 2 is 7.
            if (part.size() >= 2 && part.front() == '"' && part.back() == '"')
                part = part.substr(1, part.size() - 2);
            if (part.empty())
                return std::nullopt;
            return std::string(part);
        }
        ++position;
        start = i + 1;
    }
    return std::nullopt;
}

std::optional<std::vector<DdeArg>> UnpackDdeResult(std::string_view data, std::string_view format)
{
    if (format == "DW") {
        if (data.size() < 4)
            return std::nullopt;
        return std::vector<DdeArg>{static_cast<uint32_t>(ReadLittleEndian(data, 4))};
    }
    if (format == "BL") {
        if (data.size() < 2)
            return std::nullopt;
        return std::vector<DdeArg>{ReadLittleEndian(data, 2) != 0};
    }
    const std::string_view text = data.substr(0, data.find('\0'));
    std::vector<DdeArg> values;
    const auto codes = SplitFormat(format);
    for (size_t i = 0; i < codes.size(); ++i) {
        // A missing position becomes empty text and then 0, "" or false, so the result has one
        // value for each code.
        const std::string part = GetDdeArgument(text, static_cast<int>(i + 1)).value_or("");
        if (codes[i] == "DW") {
            values.emplace_back(DecimalValue(part));
        } else if (codes[i] == "QCS") {
            std::string unescaped;
            // Drops the backslash only; the quote after it is copied on the next turn.
            for (size_t k = 0; k < part.size(); ++k)
                if (!(part[k] == '\\' && k + 1 < part.size() && part[k + 1] == '"'))
                    unescaped += part[k];
            values.emplace_back(std::move(unescaped));
        } else if (codes[i] == "CS") {
            values.emplace_back(part);
        } else if (codes[i] == "BL") {
            values.emplace_back(EqualsNoCase(part, "TRUE"));
        } else {
            // Holds the place of an unknown code, so later values keep their index.
            values.emplace_back(std::monostate{});
        }
    }
    return values;
}

std::optional<std::string> MakeDdeAnswer(std::string_view format, const std::vector<DdeArg>& args)
{
    const std::string text = TextForm(format, args);
    // Comes before the binary forms, so an absent number gives no answer and not a 0.
    if (text.empty())
        return std::nullopt;
    if (format == "DW") {
        const unsigned long long value = std::strtoull(text.c_str(), nullptr, 0);
        return LittleEndian(std::min<unsigned long long>(value, UINT32_MAX), 4);
    }
    if (format == "BL")
        return LittleEndian(text == "TRUE" ? 1 : 0, 2);
    // The terminating zero is part of the string's size; UnpackDdeResult cuts the text there.
    return text + '\0';
}

std::string DdeErrorName(unsigned code)
{
    // The index is the code minus 0x4000, so the order is fixed: 0x4009 gives entry 9,
    // "DMLERR_NOTPROCESSED", and 0x4011 is the last code with a name.
    static constexpr const char* kNames[] = {"ADVACKTIMEOUT",       "BUSY",
                                             "DATAACKTIMEOUT",      "DLL_NOT_INITIALIZED",
                                             "DLL_USAGE",           "EXECACKTIMEOUT",
                                             "INVALIDPARAMETER",    "LOW_MEMORY",
                                             "DMLERR_MEMORY_ERROR", "DMLERR_NOTPROCESSED",
                                             "NO_CONV_ESTABLISHED", "POKEACKTIMEOUT",
                                             "POSTMSG_FAILED",      "REENTRANCY",
                                             "SERVER_DIED",         "SYS_ERROR",
                                             "UNADVACKTIMEOUT",     "UNFOUND_QUEUE_ID"};
    if (code >= 0x4000 && code < 0x4000 + std::size(kNames))
        return kNames[code - 0x4000];
    return "Uknown Error";
}

} // namespace qx
