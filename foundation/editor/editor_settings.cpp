/*
 * Stores the editor's settings as profile values and reads them back. The format and parse
 * functions are pairs: a change to the text form on one side needs the same change on the other,
 * or saved settings no longer load. Loading works on a record that already holds values and
 * overwrites just the ones it accepts.
 */
#include "foundation/editor/editor_settings.h"

#include <cstdio>
#include <cstdlib>

#include "platform/profile.h"
#include "platform/settings.h"

namespace qx {

namespace {

// A number with automatic base ("0x" hex, leading 0 octal, else decimal), as far as it reads.
long ReadNumber(const std::string& text)
{
    // Reading stops at the first character that does not fit, and a text that does not start with
    // a number gives 0: "010" is 8, "12px" is 12.
    return std::strtol(text.c_str(), nullptr, 0);
}

// An integer value: a DWORD, or a number text.
std::optional<int> ReadInt(const std::string& section, const std::string& name)
{
    const std::string key = ProfileSectionKey(section);
    SettingsStore& store = SettingsStore::Default();
    if (auto value = store.GetDword(key, name))
        return static_cast<int>(*value);
    // An empty text counts as no value, so the caller keeps its setting.
    if (auto text = store.GetString(key, name); text && !text->empty())
        return static_cast<int>(ReadNumber(*text));
    return std::nullopt;
}

} // namespace

std::string FormatEditorFont(const std::string& face, int height)
{
    return face + "," + std::to_string(height);
}

std::string FormatColourClass(const KxColorClass& c)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "0x%08x,%d,%d", c.colour & 0x00FFFFFF, c.bold ? 1 : 0,
                  c.italic ? 1 : 0);
    return buffer;
}

bool ParseColourClass(const std::string& text, KxColorClass& c)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    // The top byte of a COLORREF is not a colour.
    c.colour = static_cast<std::uint32_t>(ReadNumber(text.substr(0, comma))) & 0x00FFFFFF;
    const std::string rest = text.substr(comma + 1);
    const std::size_t second = rest.find(',');
    // Without a second comma, `second` is npos and substr takes all of `rest`: "0x0000ff,1" gives
    // bold and not italic.
    c.bold = ReadNumber(rest.substr(0, second)) != 0;
    c.italic = second != std::string::npos && ReadNumber(rest.substr(second + 1)) != 0;
    return true;
}

bool ParseEditorFont(const std::string& text, std::string& face, int& height)
{
    // Starting at 1 demands a face of at least one character; on an empty text the search just
    // finds nothing. "Courier New,-13" splits into the face and -13.
    const std::size_t comma = text.find(',', 1);
    if (text.empty() || comma == std::string::npos)
        return false;
    face = text.substr(0, std::min<std::size_t>(comma, kMaxFaceLength));
    height = static_cast<int>(ReadNumber(text.substr(comma + 1)));
    // A height of 0, which is also what an unreadable number gives, becomes the default.
    if (height == 0)
        height = kDefaultEditorFontHeight;
    return true;
}

bool LoadEditorSettings(KxEditorSettings& settings, const std::string& section)
{
    if (GetProfileString(section, "") != "1")
        return false;
    // Out-of-range sizes (0 counts tabs as no columns) keep the size held.
    if (auto tab = ReadInt(section, "TabSize"); tab && IsValidTabSize(*tab))
        settings.tabSize = *tab;
    if (auto v = ReadInt(section, "Autoindent"))
        settings.autoIndent = *v != 0;
    if (auto v = ReadInt(section, "KeywordCase"))
        settings.keywordCase = *v != 0;
    if (auto v = ReadInt(section, "SyntaxColoring"))
        settings.colouring = *v != 0;
    // The result may be ignored: a text without a comma leaves that class as it was.
    for (int i = 0; i < kColourClassCount; ++i)
        ParseColourClass(GetProfileString(section, "Color" + std::to_string(i)),
                         settings.classes[i]);
    ParseEditorFont(GetProfileString(section, "Font"), settings.face, settings.fontHeight);
    return true;
}

bool SaveEditorSettings(const KxEditorSettings& settings, const std::string& section)
{
    bool ok = WriteProfileString(section, "", "1");
    // The write stands before `&& ok` so that it runs even after an earlier one failed; the other
    // way round, short-circuiting would skip it.
    ok =
        WriteProfileString(section, "Font", FormatEditorFont(settings.face, settings.fontHeight)) &&
        ok;
    ok = WriteProfileInt(section, "TabSize", settings.tabSize) && ok;
    ok = WriteProfileInt(section, "Autoindent", settings.autoIndent ? 1 : 0) && ok;
    ok = WriteProfileInt(section, "KeywordCase", settings.keywordCase ? 1 : 0) && ok;
    ok = WriteProfileInt(section, "SyntaxColoring", settings.colouring ? 1 : 0) && ok;
    for (int i = 0; i < kColourClassCount; ++i)
        ok = WriteProfileString(section, "Color" + std::to_string(i),
                                FormatColourClass(settings.classes[i])) &&
             ok;
    return ok;
}

} // namespace qx
