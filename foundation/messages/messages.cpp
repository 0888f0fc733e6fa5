/*
 * Loads texts from the string table, fills in counts and arguments, and shows the results in
 * message boxes. LoadResourceString is the common source: an unknown id gives an empty string,
 * which the callers treat like any other text. Messages with arguments pass through
 * FormatMessageText, which comes back to FormatString here for the placeholders.
 */
#include "foundation/messages/messages.h"

#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "resources/string_table.h"

namespace qx {

std::string LoadResourceString(unsigned id)
{
    const char* text = FindResourceString(id);
    return text ? text : std::string();
}

std::vector<std::string> LoadResourceLines(unsigned id)
{
    std::vector<std::string> lines;
    LoadStringArray(lines, id);
    return lines;
}

// Appends to the array without clearing it. The piece after the last newline is added too, so
// "a\nb" gives two entries, "a\n" gives "a" and an empty one, and an empty text gives one empty
// entry.
void LoadStringArray(std::vector<std::string>& array, unsigned id)
{
    const std::string text = LoadResourceString(id);
    std::size_t from = 0;
    for (std::size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1)
        array.push_back(text.substr(from, end - from));
    array.push_back(text.substr(from));
}

// The first line is the singular, returned as it stands with no placeholders replaced; the second
// is the plural, used for 0 as well. With "One row\n%ld rows", 1 gives "One row" and 5 gives "5
// rows". Without a second line, any count but 1 gives an empty string.
std::string FormatCountText(std::string_view text, long count)
{
    const std::size_t newline = text.find('\n');
    if (count == 1)
        return std::string(text.substr(0, newline));
    if (newline == std::string_view::npos)
        return {};
    std::string_view plural = text.substr(newline + 1);
    plural = plural.substr(0, plural.find('\n'));
    std::string out;
    for (std::size_t i = 0; i < plural.size(); ++i) {
        // A percent sign at the very end is copied here, so rest below has at least one character.
        if (plural[i] != '%' || i + 1 == plural.size()) {
            out += plural[i];
            continue;
        }
        std::string_view rest = plural.substr(i + 1);
        if (rest[0] == '%') {
            out += '%';
            ++i;
        } else if (rest.starts_with("ld") || rest.starts_with("lu") || rest.starts_with("li")) {
            out += LongToString(count);
            // Skips the two letters; the loop's own step then passes the last of them.
            i += 2;
        } else if (rest[0] == 'd' || rest[0] == 'u' || rest[0] == 'i') {
            out += LongToString(count);
            i += 1;
        } else {
            out += '%';
        }
    }
    return out;
}

std::string FormatCountMessage(unsigned id, long count)
{
    return FormatCountText(LoadResourceString(id), count);
}

std::string LongToString(long value)
{
    return std::to_string(value);
}

std::string FormatString(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    return FormatString(text,
                        std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

// One pass over the text, so a "%1" inside an argument is not expanded again. Only one digit is
// read: "%12" gives the first argument followed by "2".
std::string FormatString(std::string_view text, std::span<const std::string_view> arguments)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '%' && next >= '1' && next <= '9') {
            const std::size_t n = static_cast<std::size_t>(next - '1');
            if (n < arguments.size())
                out += arguments[n];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string LoadMessageText(unsigned id, std::initializer_list<MessageArg> args)
{
    return FormatMessageText(LoadResourceString(id), args);
}

int MessageBoxById(unsigned id, unsigned style, unsigned helpContext)
{
    // Without arguments the text shows as the table has it, placeholders and all.
    return DoMessageBox(StringTableToUtf8(LoadResourceString(id)), style,
                        helpContext ? helpContext : id);
}

int MessageBoxById(unsigned id, std::initializer_list<MessageArg> args, unsigned style,
                   unsigned helpContext)
{
    return DoMessageBox(LoadMessageText(id, args), style, helpContext ? helpContext : id);
}

void AbortWithMessage(unsigned id, std::initializer_list<MessageArg> args)
{
    DoMessageBox(LoadMessageText(id, args), MB_OK, id);
    // The box is already shown, and the report functions stay silent for a user exception, so the
    // user sees the message once.
    CUserException::Throw();
}

} // namespace qx
