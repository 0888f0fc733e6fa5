// The application's profile: the settings of this program, in sections under its key of
// the settings store (the framework's profile operations of the application object).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qx {

// The key that holds every section of the program's settings.
inline constexpr const char* kApplicationSettingsKey =
    "Software\\Tarn Lanternworks\\Quillex 5\\Application Settings";

// The store key of a section of the program's profile.
std::string ProfileSectionKey(const std::string& section);

// The integer of a DWORD value (a value of another kind counts as absent), or `defaultValue`.
int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
// The text of a string value, or `defaultValue`.
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue = {});
std::optional<std::vector<std::uint8_t>> GetProfileBinary(const std::string& section,
                                                          const std::string& entry);

// Each writes at once; false when the store's file could not be written.
bool WriteProfileInt(const std::string& section, const std::string& entry, int value);
bool WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value);
bool WriteProfileBinary(const std::string& section, const std::string& entry,
                        std::vector<std::uint8_t> bytes);

// Deletes the program's whole key, so every setting returns to its default (the program
// does this at start when Shift is held). Settings items read before keep their cache:
// call this before any item is read.
void ResetApplicationSettings();

} // namespace qx
