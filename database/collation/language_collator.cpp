/*
 * Builds the weight tables of each sort language and keeps them in one registry for the whole
 * process. RegisterSortLanguages describes a language by LanguageRules, MakeCollator turns these
 * into one table per script marker, and Add stores the collator beside its name and id. The lookup
 * functions register first, so callers need no set-up call. The registry is never freed or changed
 * once published, so the references and pointers handed out stay valid.
 */
#include "database/collation/language_collator.h"

#include "database/collation/weight_tables.h"

namespace qx {

LanguageCollator::LanguageCollator(uint16_t version, bool reverseLevel2,
                                   std::vector<Digraph> digraphs)
    : m_version(version), m_reverseLevel2(reverseLevel2 ? 1 : 0), m_digraphs(std::move(digraphs))
{
}

// Only the text is folded to lower case, so digraphs must be given in small letters. With Czech
// rules, "Ch" at pos 0 answers 81 and sets pos to 2. The first match in the list wins.
uint8_t LanguageCollator::MatchDigraph(const char* text, size_t& pos) const
{
    // Stopping at the terminator keeps the read of text[pos + 1] inside the string: at the last
    // character it sees the NUL, which matches no registered digraph.
    if (m_digraphs.empty() || text[pos] == '\0')
        return 0;
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const char first = lower(text[pos]);
    const char second = lower(text[pos + 1]);
    for (const Digraph& digraph : m_digraphs) {
        if (digraph.first == first && digraph.second == second) {
            pos += 2;
            return digraph.weight;
        }
    }
    return 0;
}

// m_tables holds plain pointers and m_owned keeps the tables alive. Setting a lead again redirects
// the pointer, but the earlier table stays allocated as long as the collator.
void LanguageCollator::SetTable(uint8_t lead, std::unique_ptr<WeightTable> table)
{
    m_tables[lead] = table.get();
    if (lead == 0)
        m_tables[kMarkerWindowsLatin] = table.get();
    m_owned.push_back(std::move(table));
}

namespace {

// Versions: the listed table versions plus 100, because these tables are our own and a key
// file built with other tables must be offered the rebuild; one more since every language
// weighs the letters of the other Latin code pages, Greek and Cyrillic, and orders the other
// scripts as Unicode does.
constexpr uint16_t kVersionGeneral = 102;
// Versions are not unique: Danish and Polish share 104, and General, French, Russian and Spanish
// share 102. A version tells tables apart only together with the language.
constexpr uint16_t kVersionCzech = 105;
constexpr uint16_t kVersionDanish = 104;
constexpr uint16_t kVersionFinnish = 103;
constexpr uint16_t kVersionFrench = 102;
constexpr uint16_t kVersionPolish = 104;
constexpr uint16_t kVersionRussian = 102;
constexpr uint16_t kVersionSpanish = 102;

// Secondary weights by Accent: None, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Stroke,
// Caron, Cedilla, Ogonek, Breve, DoubleAcute, DotAbove, Macron, Horn, HookAbove, DotBelow,
// Dotless, DiaeresisAcute. 16 stays free (Finnish and Swedish W).
constexpr std::array<uint8_t, kAccentCount> kGeneralAccents = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22};
// Dot above (3) and diaeresis (4) come before acute (5) here, and caron and breve share weight 10.
constexpr std::array<uint8_t, kAccentCount> kCzechAccents = {2,  5,  6,  7, 4,  8,  14, 13, 10, 11,
                                                             12, 10, 15, 3, 17, 18, 19, 20, 21, 22};
constexpr std::array<uint8_t, kAccentCount> kPolishAccents = {
    2, 3, 4, 5, 6, 7, 13, 12, 9, 10, 11, 9, 14, 15, 17, 18, 19, 20, 21, 22};
// Finnish and Swedish W: one letter with V, told apart at the accent level.
constexpr uint8_t kSecondaryW = 16;

LanguageRules GeneralRules()
{
    LanguageRules rules;
    rules.accentWeights = kGeneralAccents;
    return rules;
}

// The order string is written in two-character cells, a letter id and an accent mark, without
// separators: "C CvD " lists C, C with caron and D. A blank must therefore be kept even after the
// last letter.
LanguageRules SpacedRules(std::array<uint8_t, kAccentCount> accents, std::string order,
                          std::vector<LetterAlias> aliases = {}, bool keepAccent = false)
{
    LanguageRules rules;
    rules.generalLayout = false;
    rules.accentWeights = accents;
    rules.order = std::move(order);
    rules.aliases = std::move(aliases);
    rules.ownLettersKeepAccent = keepAccent;
    return rules;
}

// The Windows Latin table is built first because the Macintosh and other Latin tables are derived
// from it, and stored last because the move empties the local pointer.
std::unique_ptr<LanguageCollator> MakeCollator(uint16_t version, const LanguageRules& rules,
                                               bool reverse, std::vector<Digraph> digraphs,
                                               bool russianCyrillic = false)
{
    auto collator = std::make_unique<LanguageCollator>(version, reverse, std::move(digraphs));
    auto windows = std::make_unique<WeightTable>(BuildWindowsLatinTable(rules));
    collator->SetTable(kMarkerMacRoman,
                       std::make_unique<WeightTable>(BuildMacRomanTable(*windows)));
    const std::pair<uint8_t, CodePageGlyph (*)(uint8_t)> latin[] = {
        {kMarkerCentralEuropean, Cp1250Glyph},
        {kMarkerTurkish, Cp1254Glyph},
        {kMarkerBaltic, Cp1257Glyph},
        {kMarkerOtherScript, Cp1258Glyph},
    };
    for (const auto& [marker, glyphOf] : latin)
        collator->SetTable(marker, std::make_unique<WeightTable>(
                                       BuildLatinCodePageTable(rules, *windows, glyphOf, marker)));
    collator->SetTable(kMarkerGreek, std::make_unique<WeightTable>(
                                         BuildAlphabetTable(rules, kMarkerGreek, Cp1253Letter)));
    // Only the Russian entry passes russianCyrillic; it is the sole difference between its
    // collator and the General one.
    collator->SetTable(kMarkerCyrillic,
                       std::make_unique<WeightTable>(
                           russianCyrillic
                               ? BuildCyrillicTable(*windows)
                               : BuildAlphabetTable(rules, kMarkerCyrillic, Cp1251Letter)));
    collator->SetTable(0, std::move(windows));
    return collator;
}

struct Registry {
    std::vector<std::unique_ptr<LanguageCollator>> collators;
    std::vector<SortLanguage> languages;
};

Registry* g_registry = nullptr;

// The plain pointer must be taken before the move. It stays valid when the vector grows, since
// only the unique_ptr moves and not the collator.
void Add(Registry& registry, const char* name, int id, std::unique_ptr<LanguageCollator> collator)
{
    registry.languages.push_back(SortLanguage{name, id, collator.get()});
    registry.collators.push_back(std::move(collator));
}

} // namespace

// The registry is filled locally and published at the end, so an exception on the way leaves
// g_registry null and a later call starts afresh.
void RegisterSortLanguages()
{
    if (g_registry)
        return;
    auto registry = std::make_unique<Registry>();
    const LanguageRules general = GeneralRules();
    Add(*registry, "General", 1, MakeCollator(kVersionGeneral, general, false, {}));
    Add(*registry, "Czech", 2,
        MakeCollator(
            kVersionCzech,
            SpacedRules(kCzechAccents,
                        "A B C CvD E F G H I J K L M N O P Q R RvS SvT U V W X Y Z Zv1 2 "),
            false, {{'c', 'h', 81}}));
    Add(*registry, "Danish and Norwegian", 3,
        MakeCollator(
            kVersionDanish,
            SpacedRules(kGeneralAccents,
                        "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z 3 A:O/O:Ao1 2 ",
                        {{"U:", "Y ", kGeneralAccents[static_cast<int>(Accent::Diaeresis)]}}),
            false, {}));
    // W is placed with V and gets accent weight 16, against 2 for a plain V, so the two differ
    // only at the second level.
    Add(*registry, "Finnish and Swedish", 4,
        MakeCollator(
            kVersionFinnish,
            SpacedRules(kGeneralAccents,
                        "A B C D E F G H I J K L M N O P Q R S T U V W X Y Z AoA:O:O/1 2 ",
                        {{"W ", "V ", kSecondaryW},
                         {"U:", "Y ", kGeneralAccents[static_cast<int>(Accent::Diaeresis)]}}),
            false, {}));
    Add(*registry, "French", 5, MakeCollator(kVersionFrench, general, true, {}));
    // Ids are not positions: Polish has id 7 but index 5, and id 6 is not used.
    Add(*registry, "Polish", 7,
        MakeCollator(
            kVersionPolish,
            SpacedRules(
                kPolishAccents,
                "A AkB C C'D E EkF G H I J K L L/M N N'O O'P Q R S S'T U V W X Y Z Z'Z.1 2 ", {},
                true),
            false, {}));
    Add(*registry, "Russian (Cyrillic)", 9,
        MakeCollator(kVersionRussian, general, false, {}, true));
    Add(*registry, "Spanish (Traditional)", 8,
        MakeCollator(kVersionSpanish,
                     SpacedRules(kGeneralAccents,
                                 "A B C D E F G H I J K L M N N~O P Q R S T U V W X Y Z 1 2 "),
                     false, {{'c', 'h', 71}, {'l', 'l', 89}}));
    registry->languages.push_back(SortLanguage{"System Specific", kSortLanguageSystem, nullptr});
    g_registry = registry.release(); // lives until exit
}

int GetSortLanguageCount()
{
    RegisterSortLanguages();
    return static_cast<int>(g_registry->languages.size());
}

// An index out of range throws std::out_of_range; a negative one becomes a huge size_t and throws
// as well.
const SortLanguage& GetSortLanguage(int index)
{
    RegisterSortLanguages();
    return g_registry->languages.at(static_cast<size_t>(index));
}

// Id 254 finds the "System Specific" entry, whose collator is null, so a found language still
// needs a check of that pointer. Id 255 answers nullptr.
const SortLanguage* FindSortLanguage(int id)
{
    RegisterSortLanguages();
    for (const SortLanguage& language : g_registry->languages)
        if (language.id == id)
            return &language;
    return nullptr;
}

const LanguageCollator& EmptyCollator()
{
    static const LanguageCollator empty;
    return empty;
}

} // namespace qx
