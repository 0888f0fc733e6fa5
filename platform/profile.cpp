/*
 * Reads and writes single settings, each addressed by a section and an entry. The section is
 * joined to the program's root key, and the call goes straight to the default settings store, with
 * nothing cached here. Integer and string reads replace an absent value with the caller's default,
 * while writes pass back the store's own result.
 */
#include "platform/profile.h"

#include "platform/settings.h"

namespace qx {

std::string ProfileSectionKey(const std::string& section)
{
    return std::string(kApplicationSettingsKey) + "\\" + section;
}

int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue)
{
    const auto v = SettingsStore::Default().GetDword(ProfileSectionKey(section), entry);
    // The store keeps an unsigned 32-bit value, so a negative number survives the round trip
    // through two casts: WriteProfileInt sends -1 as 0xFFFFFFFF, and this cast gives -1 again.
    return v ? static_cast<int>(*v) : defaultValue;
}

std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue)
{
    const auto v = SettingsStore::Default().GetString(ProfileSectionKey(section), entry);
    return v ? *v : defaultValue;
}

std::optional<std::vector<std::uint8_t>> GetProfileBinary(const std::string& section,
                                                          const std::string& entry)
{
    return SettingsStore::Default().GetBinary(ProfileSectionKey(section), entry);
}

bool WriteProfileInt(const std::string& section, const std::string& entry, int value)
{
    return SettingsStore::Default().SetDword(ProfileSectionKey(section), entry,
                                             static_cast<std::uint32_t>(value));
}

bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value)
{
    return SettingsStore::Default().SetString(ProfileSectionKey(section), entry, value);
}

bool WriteProfileBinary(const std::string& section, const std::string& entry,
                        std::vector<std::uint8_t> bytes)
{
    return SettingsStore::Default().SetBinary(ProfileSectionKey(section), entry, std::move(bytes));
}

void ResetApplicationSettings()
{
    SettingsStore::Default().DeleteTree(kApplicationSettingsKey);
}

} // namespace qx
