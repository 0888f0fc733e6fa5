#include "app/recent_file_list.h"

#include <algorithm>

#include "platform/profile.h"

namespace qx {

CRecentFileList::CRecentFileList(std::string section, std::string entryFormat, std::size_t size)
    : m_section(std::move(section)), m_entryFormat(std::move(entryFormat)), m_size(size)
{
}

std::string CRecentFileList::EntryName(std::size_t index) const
{
    std::string name = m_entryFormat;
    if (const auto at = name.find("%d"); at != std::string::npos)
        name.replace(at, 2, std::to_string(index + 1));
    return name;
}

void CRecentFileList::Add(const std::filesystem::path& path)
{
    if (path.empty() || m_size == 0)
        return;
    m_entries.erase(std::remove(m_entries.begin(), m_entries.end(), path), m_entries.end());
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > m_size)
        m_entries.resize(m_size);
}

void CRecentFileList::Remove(std::size_t index)
{
    if (index < m_entries.size())
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void CRecentFileList::ReadList()
{
    m_entries.clear();
    for (std::size_t i = 0; i < m_size; ++i) {
        const std::string value = GetProfileString(m_section, EntryName(i));
        if (value.empty())
            break;
        m_entries.emplace_back(value);
    }
}

void CRecentFileList::WriteList() const
{
    for (std::size_t i = 0; i < m_size; ++i) {
        const std::string name = EntryName(i);
        if (i < m_entries.size())
            WriteProfileString(m_section, name, m_entries[i].string());
        else if (!GetProfileString(m_section, name).empty())
            WriteProfileString(m_section, name, {});
    }
}

void CRecentFileList::PruneMissing()
{
    std::erase_if(m_entries, [](const std::filesystem::path& path) {
        std::error_code ec;
        return !std::filesystem::exists(path, ec);
    });
}

void CRecentFileList::SeedIfEmpty(const std::vector<std::filesystem::path>& found)
{
    if (!m_entries.empty())
        return;
    for (const auto& path : found) {
        if (m_entries.size() >= m_size)
            break;
        Add(path);
    }
}

} // namespace qx
