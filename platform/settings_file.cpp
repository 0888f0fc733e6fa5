/*
 * Converts the settings tree to its text form and back, with one line for each key or value.
 * WriteSettingsText escapes names and strings so that no raw line break can split a line, and
 * ReadSettingsText undoes this, attaching each value to the key line above it. An unreadable line
 * is counted and skipped, and reading goes on. NoCaseLess and NormalizeKeyPath decide which names
 * and paths are the same.
 */
#include "platform/settings_file.h"

#include <algorithm>
#include <cstdio>

namespace qx {
namespace {

// Changes ASCII letters alone, whatever the locale; bytes from 0x80 up stay as they are.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

const char kHex[] = "0123456789abcdef";

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two hex digits at text[i], or -1.
int HexByte(std::string_view text, std::size_t i)
{
    if (i + 1 >= text.size())
        return -1;
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendHex(std::string& out, unsigned char byte)
{
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

bool IsPlain(unsigned char c)
{
    return c >= 0x20 && c < 0x7F;
}

// "%" is escaped because it starts an escape and "]" because it closes the key line: "50%]"
// becomes "50%25%5d". Backslashes stay, as they separate the names.
std::string EscapeKey(std::string_view key)
{
    std::string out;
    for (unsigned char c : key) {
        if (IsPlain(c) && c != '%' && c != ']') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            AppendHex(out, c);
        }
    }
    return out;
}

bool UnescapeKey(std::string_view text, std::string& key)
{
    key.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            key += text[i];
            continue;
        }
        const int byte = HexByte(text, i + 1);
        if (byte < 0)
            return false;
        key += static_cast<char>(byte);
        i += 2;
    }
    return true;
}

std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (IsPlain(c)) {
                out += static_cast<char>(c);
            } else {
                // Two digits every time, so a following letter is not taken for part of the byte:
                // byte 1 and then "a" give "\x01a", which Unquote reads back as the same two
                // bytes.
                out += "\\x";
                AppendHex(out, c);
            }
        }
    }
    return out + '"';
}

// Reads a quoted text starting at text[i] (the opening quote); i ends after the closing one.
bool Unquote(std::string_view text, std::size_t& i, std::string& out)
{
    out.clear();
    if (i >= text.size() || text[i] != '"')
        return false;
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            const int byte = HexByte(text, i + 1);
            if (byte < 0)
                return false;
            out += static_cast<char>(byte);
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// Text with neither prefix must be one quoted string with nothing after it. On failure value may
// be half filled, so the caller must drop it.
bool ReadValue(std::string_view text, SettingsValue& value)
{
    if (text.starts_with("dword:")) {
        text.remove_prefix(6);
        // With exactly eight digits v cannot overflow its 32 bits: "0000001f" gives 1 * 16 + 15 =
        // 31.
        if (text.size() != 8)
            return false;
        std::uint32_t v = 0;
        for (char c : text) {
            const int d = HexDigit(c);
            if (d < 0)
                return false;
            v = v << 4 | static_cast<std::uint32_t>(d);
        }
        value = {SettingsValue::Kind::dword, v, {}, {}};
        return true;
    }
    if (text.starts_with("hex:")) {
        text.remove_prefix(4);
        value = {SettingsValue::Kind::binary, 0, {}, {}};
        // Steps over two digits and a comma at a time: "01,ff" reads 01 at 0 and ff at 3, while
        // "01ff" fails because its third character is not a comma.
        for (std::size_t i = 0; i < text.size(); i += 3) {
            const int byte = HexByte(text, i);
            if (byte < 0 || (i + 2 < text.size() && text[i + 2] != ','))
                return false;
            value.bytes.push_back(static_cast<std::uint8_t>(byte));
        }
        return true;
    }
    std::size_t i = 0;
    value = {SettingsValue::Kind::string, 0, {}, {}};
    return Unquote(text, i, value.text) && i == text.size();
}

// Removing "\r" lets files with CRLF line ends be read.
std::string_view TrimLine(std::string_view line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    return line;
}

} // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    // A name sorts before a longer one that starts with it, so a key comes before its subkeys.
    // Names of which neither is less share one map entry.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

std::string NormalizeKeyPath(std::string_view path)
{
    std::string out;
    for (char c : path) {
        // Drops a backslash at the start or after another, so at most one is left at the end for
        // the check below: "\A\\B\" becomes "A\B".
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    if (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// Equal trees with equal spellings give equal text, because the maps fix the order;
// SettingsStore::Save relies on this to skip needless writes.
std::string WriteSettingsText(const SettingsTree& tree)
{
    std::string out = "; Quillex 5 settings. Edit only while the program is not running.\n";
    for (const auto& [path, key] : tree) {
        out += "\n[" + EscapeKey(key.name) + "]\n";
        for (const auto& [lookup, entry] : key.values) {
            const SettingsValue& value = entry.second;
            out += Quote(entry.first) + "=";
            switch (value.kind) {
            case SettingsValue::Kind::dword: {
                char digits[9];
                std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value.dword));
                out += std::string("dword:") + digits;
                break;
            }
            case SettingsValue::Kind::string:
                out += Quote(value.text);
                break;
            case SettingsValue::Kind::binary:
                out += "hex:";
                for (std::size_t i = 0; i < value.bytes.size(); ++i) {
                    if (i)
                        out += ',';
                    AppendHex(out, value.bytes[i]);
                }
                break;
            }
            out += '\n';
        }
    }
    return out;
}

std::size_t ReadSettingsText(std::string_view text, SettingsTree& tree)
{
    std::size_t bad = 0;
    SettingsKey* current = nullptr;
    std::size_t from = 0;
    while (from < text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = TrimLine(text.substr(from, end - from));
        from = end + 1;
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            std::string path;
            // Cleared before the new line is checked, so values after an unreadable key line count
            // as bad instead of landing in the key before it.
            current = nullptr;
            if (line.back() != ']' || !UnescapeKey(line.substr(1, line.size() - 2), path) ||
                (path = NormalizeKeyPath(path)).empty()) {
                ++bad;
                continue;
            }
            // A key met twice is merged under its first spelling. The pointer taken below stays
            // valid as keys are added, because map insertion does not move elements.
            SettingsKey& key = tree[path];
            if (key.name.empty())
                key.name = path;
            current = &key;
            continue;
        }
        std::string name;
        std::size_t i = 0;
        SettingsValue value;
        // Unquote leaves i just after the name's closing quote, at 3 for the name "A", and "="
        // must stand there with no blank between.
        if (!current || !Unquote(line, i, name) || i >= line.size() || line[i] != '=' ||
            !ReadValue(line.substr(i + 1), value)) {
            ++bad;
            continue;
        }
        // A name given twice under a key takes the last value and the last spelling.
        current->values[name] = {name, std::move(value)};
    }
    return bad;
}

} // namespace qx
