// CLanguageSort: the collation of a database (and of list files). It turns flattened key
// text (bytes below 128 alone; a byte of 128 or more is a script marker followed by one
// character) into a collation key: a NUL-terminated byte string that compares with
// CompareSortKeys in the order the selected language's users expect.
//
// Key layout: level 1 (letters), 0x01, level 2 (accents; reversed for French), 0x01, level 3
// (case). A level whose weights are all 2 is left empty and separators at the end of the key
// are dropped, so uppercase text without accents gives a level-1-only key.
//
// Languages: 255 none (the key is the text itself), 254 System Specific (ICU collation of the
// user's locale), else a registered id (language_collator.h). Keys are part of the file
// formats: GetSortVersion names the tables they were built with.
//
// Archive form (run-time class "CLanguageSort", schema 0), 4 bytes:
//
// | offset | size | content                                       |
// |--------|------|-----------------------------------------------|
// | 0      | 2    | language id (u16)                             |
// | 2      | 2    | stored version (u16): the tables of the keys  |
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/collation/language_collator.h"
#include "platform/object.h"

namespace qx {

// MakeSortKey flags.
inline constexpr unsigned kSortKeyNoLevel2 = 1; // leave the accent level out
inline constexpr unsigned kSortKeyNoLevel3 = 2; // leave the case level out

class CLanguageSort : public CObject {
    QX_DECLARE_SERIAL(CLanguageSort)

public:
    // Registers the built-in languages when needed, selects language and sets the stored
    // version to GetSortVersion().
    explicit CLanguageSort(int language = kSortLanguageNone);

    // 255 and 254 are taken as they are (TRUE). A registered id is taken and answers its
    // collator's IsAvailable(); an unknown or unavailable id selects 255 and answers false.
    bool SetLanguage(int language);
    int GetLanguage() const { return m_language; }

    // The version of the tables that keys are built with now: the collator's (0 for none),
    // or the System Specific version.
    uint16_t GetSortVersion() const;
    // The version of the tables an index file was built with (read from or written to the file).
    uint32_t GetStoredVersion() const { return m_storedVersion; }
    void SetStoredVersion(uint32_t version) { m_storedVersion = version; }

    // Writes the key of the NUL-terminated source into dest (n bytes, n >= 1): at most n - 1
    // bytes and a NUL. Answers dest.
    char* MakeSortKey(char* dest, size_t n, const char* source, unsigned flags) const;
    // The same into a string (without the NUL), for a buffer of n bytes.
    std::string MakeSortKey(std::string_view source, unsigned flags, size_t n = 256) const;

    const LanguageCollator& GetCollator() const { return *m_collator; }

    // Loading selects the stored language (an unknown one falls back to 255 silently), then
    // takes the stored version.
    void Serialize(CArchive& ar) override;

private:
    int m_language = kSortLanguageNone;
    uint32_t m_storedVersion = 0;
    const LanguageCollator* m_collator;
};

// The key of source under collator (a registered language's), as MakeSortKey.
char* MakeCollatorSortKey(const LanguageCollator& collator, char* dest, size_t n,
                          const char* source, unsigned flags);

// -1, 0 or 1: compares up to and including the shorter key's NUL as unsigned bytes.
int CompareSortKeys(const char* a, const char* b);

} // namespace qx
