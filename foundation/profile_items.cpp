/*
 * Holds the options in memory in front of the profile and links the items into one global list,
 * through which they can all be made to forget. Constructors and destructors maintain the list; a
 * getter goes to the profile only while its item is marked unread, and a setter updates the held
 * value before writing it. List and held values have no lock. The reader at the end is separate:
 * it looks up another program's settings and holds no values.
 */
#include "foundation/profile_items.h"

#include <fstream>

#include "foundation/text/text_spans.h"
#include "platform/settings.h"

namespace qx {
namespace {

// Zero-initialised before any item's constructor runs, whatever the order of static
// initialisation.
constinit ProfileItem* g_firstItem = nullptr;

// The value of a private-profile (.ini) file: "[section]" lines, then "name=value" lines;
// names compare without case, blanks around the value and one pair of quotes are dropped.
std::optional<std::string> ReadIniValue(const std::string& path, const std::string& section,
                                        const std::string& entry)
{
    // A file that cannot be opened fails the first getline, so it ends as an absent value.
    std::ifstream in(path, std::ios::binary);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        const TextSpan t = TrimmedSpan(line);
        const std::string_view text = std::string_view(line).substr(t.begin, t.Length());
        if (text.starts_with('[')) {
            const std::size_t close = text.find(']');
            // For "[Fonts]" the bracket is at 6 and the 5 characters from 1 are compared. A header
            // without "]" also ends the section before it.
            inSection =
                close != std::string_view::npos && EqualNoCase(text.substr(1, close - 1), section);
            continue;
        }
        const std::size_t equals = text.find('=');
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string_view name = text.substr(0, equals);
        const TextSpan n = TrimmedSpan(name);
        if (!EqualNoCase(name.substr(n.begin, n.Length()), entry))
            continue;
        // Only the first "=" separates: "a=b=c" gives the value "b=c". The first matching name
        // wins.
        std::string_view value = text.substr(equals + 1);
        const TextSpan v = TrimmedSpan(value);
        value = value.substr(v.begin, v.Length());
        // The length test keeps a lone quote mark from being taken for a pair, which would make
        // size() - 2 wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // The reader's buffer held 4096 bytes with the terminator.
        return std::string(value.substr(0, 4095));
    }
    return std::nullopt;
}

} // namespace

// Puts the item at the head of the list. The two names are held as pointers, so they must outlive
// the item, as string literals do.
ProfileItem::ProfileItem(const char* section, const char* entry)
    : m_section(section), m_entry(entry)
{
    m_next = g_firstItem;
    if (m_next)
        m_next->m_previous = this;
    g_firstItem = this;
}

ProfileItem::~ProfileItem()
{
    // An item without a predecessor is the head, so the head has to move on to the next one.
    if (m_previous)
        m_previous->m_next = m_next;
    else
        g_firstItem = m_next;
    if (m_next)
        m_next->m_previous = m_previous;
}

std::vector<ProfileItem*> ProfileItem::All()
{
    std::vector<ProfileItem*> items;
    for (ProfileItem* item = g_firstItem; item; item = item->m_next)
        items.push_back(item);
    return items;
}

void ProfileItem::ForgetAll()
{
    for (ProfileItem* item = g_firstItem; item; item = item->m_next)
        item->Forget();
}

int CProfileInt::Get() const
{
    if (!m_read) {
        m_value = GetProfileInt(Section(), Entry(), m_default);
        m_read = true;
    }
    return m_value;
}

void CProfileInt::Set(int value)
{
    // The m_read test matters: on a fresh item m_value is 0, and a first Set(0) would otherwise
    // look like no change and not be written.
    if (m_read && value == m_value)
        return;
    m_value = value;
    m_read = true;
    WriteProfileInt(Section(), Entry(), value);
}

const std::string& CProfileString::Default() const
{
    // The source runs once and is then cleared, so Forget does not bring it back. Until then
    // m_default is empty, and it should be read through this method.
    if (m_source) {
        m_default = m_source();
        m_source = nullptr;
    }
    return m_default;
}

const std::string& CProfileString::Get() const
{
    if (!m_read) {
        // The default is worked out here even when the profile holds a value, because it is passed
        // as an argument.
        m_value = GetProfileString(Section(), Entry(), Default());
        m_read = true;
    }
    return m_value;
}

void CProfileString::Set(const std::string& text)
{
    if (m_read && text == m_value)
        return;
    m_value = text;
    m_read = true;
    WriteProfileString(Section(), Entry(), text);
}

std::string RegistryProfileReader::GetString(const std::string& section, const std::string& entry,
                                             const char* defaultText) const
{
    const std::string fallback = defaultText ? defaultText : "";
    std::optional<std::string> value;
    if (!m_company.empty()) {
        const std::string key = "Software\\" + m_company + "\\" + m_application + "\\" + section;
        value = SettingsStore::Default().GetString(key, entry);
    } else {
        value = ReadIniValue(m_application, section, entry);
    }
    // A value that is present but empty counts as found: "name=" in an .ini file gives an empty
    // text, not the default.
    return value ? *value : fallback;
}

} // namespace qx
