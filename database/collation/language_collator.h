// LanguageCollator: the weight tables of one sort language, and the process-wide registry of
// sort languages that the Sort Language option page lists.
//
// Weight table: 256 entries of 4 bytes, indexed by character code.
//
// | byte | meaning                                                                        |
// |------|--------------------------------------------------------------------------------|
// | 0    | primary prefix: written before byte 1 at level 1 when not 0. In an expansion   |
// |      | entry: the lead byte whose table holds the two expansion characters            |
// | 1    | primary weight (the letter); expansion: the first character                    |
// | 2    | secondary weight (the accent), 2 = none; expansion: the second character       |
// | 3    | tertiary weight (the case): 2 capital or uncased, 3 small; kExpansionMark      |
//
// A collator holds one table per lead byte of flattened key text: entry 0 for bytes below
// 128 and the script markers' tables at 128-255 (0x81, Windows text, shares entry 0's table).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qx {

struct WeightEntry {
    uint8_t prefix = 0;
    uint8_t primary = 0;
    uint8_t secondary = 2;
    uint8_t tertiary = 2;
};
using WeightTable = std::array<WeightEntry, 256>;

inline constexpr uint8_t kExpansionMark = 0x81;
inline constexpr uint8_t kNoAccentWeight = 2;
// A primary weight of 0 (with no prefix) writes nothing at level 1: combining accents.
inline constexpr uint8_t kIgnorablePrimary = 0;

// Script markers of flattened key text that the built-in tables cover.
inline constexpr uint8_t kMarkerWindowsLatin = 0x81;
inline constexpr uint8_t kMarkerMacRoman = 0x82;
inline constexpr uint8_t kMarkerSymbol = 0x83;
inline constexpr uint8_t kMarkerGreek = 0x94;
inline constexpr uint8_t kMarkerTurkish = 0x95;
inline constexpr uint8_t kMarkerBaltic = 0x98;
inline constexpr uint8_t kMarkerCyrillic = 0x99;
inline constexpr uint8_t kMarkerCentralEuropean = 0x9B;
// Any other set (Windows-1258, Vietnamese, among them): the tables read its bytes as 1258.
inline constexpr uint8_t kMarkerOtherScript = 0xFF;

// Two letters that a language sorts as one (Czech and Spanish "ch", Spanish "ll"), matched
// without case; only ASCII letters take part.
struct Digraph {
    char first;
    char second;
    uint8_t weight;
};

class LanguageCollator {
public:
    // The empty collator: version 0, no tables.
    LanguageCollator() = default;
    LanguageCollator(uint16_t version, bool reverseLevel2, std::vector<Digraph> digraphs);
    virtual ~LanguageCollator() = default;
    LanguageCollator(const LanguageCollator&) = delete;
    LanguageCollator& operator=(const LanguageCollator&) = delete;

    virtual int IsAvailable() const { return m_available; }
    // When text[pos] starts a digraph, advances pos past it and answers its primary weight;
    // else answers 0 and leaves pos.
    virtual uint8_t MatchDigraph(const char* text, size_t& pos) const;

    uint16_t GetVersion() const { return m_version; }
    bool ReversesLevel2() const { return m_reverseLevel2 != 0; }
    // The table for a lead byte (0, or a marker of 128 or more); nullptr when missing.
    const WeightTable* GetTable(uint8_t lead) const { return m_tables[lead]; }
    // Takes the table for lead (and, for lead 0, also for kMarkerWindowsLatin).
    void SetTable(uint8_t lead, std::unique_ptr<WeightTable> table);

private:
    uint16_t m_version = 0;
    int m_available = 1;
    std::array<const WeightTable*, 256> m_tables{};
    int m_reverseLevel2 = 0;
    std::vector<Digraph> m_digraphs;
    std::vector<std::unique_ptr<WeightTable>> m_owned;
};

// Language ids that are not registered languages.
inline constexpr int kSortLanguageSystem = 254;
inline constexpr int kSortLanguageNone = 255;
inline constexpr int kSortLanguageGeneral = 1;

struct SortLanguage {
    std::string name;
    int id = 0;
    const LanguageCollator* collator = nullptr; // null for "System Specific"
};

// Fills the registry once: General, Czech, Danish and Norwegian, Finnish and Swedish,
// French, Polish, Russian (Cyrillic), Spanish (Traditional), then "System Specific".
// Later calls do nothing. Main thread only.
void RegisterSortLanguages();
// The registry in its order (registers first when needed).
int GetSortLanguageCount();
const SortLanguage& GetSortLanguage(int index);
// The registered language of that id, nullptr when none.
const SortLanguage* FindSortLanguage(int id);
// The collator of languages 254 and 255.
const LanguageCollator& EmptyCollator();

} // namespace qx
