#include "database/collation/language_sort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/collation/system_sort_key.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/database/key_hex.h"

namespace qx {
namespace {

using test::KeyHex;

std::string Key(int language, const std::string& text, unsigned flags = 0, size_t n = 256)
{
    CLanguageSort sort(language);
    return sort.MakeSortKey(text, flags, n);
}

// Flattened Windows-1252 text: "ô" is written "\x81\xF4".
struct GoldenKey {
    int language;
    const char* text;
    unsigned flags;
    const char* hex;
};

TEST(LanguageSortTest, GoldenKeys)
{
    const GoldenKey cases[] = {
        {1, "cote", 0, "43 4F 54 45 01 01 03 03 03 03"},
        {1, "COTE", 0, "43 4F 54 45"},
        {1, "Cote", 0, "43 4F 54 45 01 01 02 03 03 03"},
        {1, "cote", 1, "43 4F 54 45 01 03 03 03 03"},
        {1, "cote", 2, "43 4F 54 45"},
        {1, "cote", 3, "43 4F 54 45"},
        {1, "COTE", 1, "43 4F 54 45"},
        {1, "COTE", 2, "43 4F 54 45"},
        {1, "COTE", 3, "43 4F 54 45"},
        {1, "c\x81\xF4te", 2, "43 4F 54 45 01 02 05 02 02"},
        {1, "c\x81\xF4te", 1, "43 4F 54 45 01 03 03 03 03"},
        {1, "c\x81\xF4te", 3, "43 4F 54 45"},
        {1, "c\x81\xF4te", 0, "43 4F 54 45 01 02 05 02 02 01 03 03 03 03"},
        {5, "c\x81\xF4te", 2, "43 4F 54 45 01 02 02 05 02"},
        {1, "", 0, ""},
        // ß expands into s s; a symbol-font character has no table and weighs its marker.
        {1, "\x81\xDF", 0, "53 53 01 01 03 03"},
        {1, "\x83\x70", 0, "83 70"},
        // Cyrillic under General: the script's place after Greek and the letter's place in the
        // alphabet.
        {1, "\x99\xE0", 2, "91 81"},
        // A Windows-1258 tone mark has no letter weight, only its accent.
        {1, "e\xFF\xDE", 2, "45 01 02 07"},
        // Macintosh Roman é weighs as Windows é; the Macintosh pi as the Symbol font's pi.
        {1, "\x82\x8E", 2, "45 01 03"},
        {1, "\x82\xB9", 2, "83 70"},
        // Spanish and Czech digraphs weigh one letter.
        {8, "CH", 0, "47"},
        {2, "CH", 0, "51"},
        {255, "c\x81\xF4te", 0, "63 81 F4 74 65"},
    };
    for (const GoldenKey& c : cases)
        EXPECT_EQ(KeyHex(Key(c.language, c.text, c.flags)), c.hex)
            << c.language << " " << c.text << " " << c.flags;
}

TEST(LanguageSortTest, SharpSEqualsDoubleSAtEveryLevel)
{
    for (int language : {1, 2, 3, 4, 5, 7, 8, 9})
        for (unsigned flags = 0; flags < 4; ++flags)
            EXPECT_EQ(Key(language,
                          "Stra\x81\xDF"
                          "e",
                          flags),
                      Key(language, "Strasse", flags))
                << language;
}

struct Ordering {
    int language;
    std::vector<const char*> words; // strictly ascending with all three levels
};

TEST(LanguageSortTest, EachLanguageOrdersItsLetters)
{
    const Ordering cases[] = {
        {1, {"Cote", "cote", "c\x81\xF4te"}},
        {1, {"cote", "cot\x81\xE9", "c\x81\xF4te", "c\x81\xF4t\x81\xE9"}},
        {1,
         {"Aberg",
          "\x81\xC5"
          "berg",
          "Zweig",
          "\x81\xDE"
          "ing",
          "\x81\xD0"
          "ing"}},
        {5, {"cote", "c\x81\xF4te", "cot\x81\xE9", "c\x81\xF4t\x81\xE9"}},
        // Finnish and Swedish: V and W one letter; Å Ä Ö Ø after Z.
        {4,
         {"Aberg", "Zweig",
          "\x81\xC5"
          "berg",
          "\x81\xC4rlig",
          "\x81\xD6"
          "berg",
          "\x81\xD8rsted"}},
        {4,
         {"Vb", "Wb", "Vc", "Yb",
          "\x81\xDC"
          "c",
          "Yd"}},
        // Danish and Norwegian: Æ Ä Ø Ö Å after Z; Ü with Y.
        {3,
         {"Zweig",
          "\x81\xC6"
          "ble",
          "\x81\xC4rlig", "\x81\xD8re", "\x81\xD6sten", "\x81\xC5se"}},
        {3,
         {"Yb",
          "\x81\xFC"
          "c",
          "Yd", "Z"}},
        // Spanish (Traditional): ch after c, ll after l, ñ after n.
        {8, {"cuna", "chico", "dama"}},
        {8, {"luz", "llama", "mano"}},
        {8, {"nube", "\x81\xF1u", "oso"}},
        // Czech: č after c, ch after h, ř after r, š after s, ž after z; other accents secondary.
        {2, {"hrad", "chata", "i"}},
        {2,
         {"cena",
          "\x9B\xE8"
          "as",
          "d\x9B\xF9m"}},
        {2,
         {"ruka",
          "\x9B\xF8"
          "eka",
          "sova",
          "\x81\x9A"
          "aty",
          "tam"}},
        {2,
         {"zima", "\x9B\x9E"
                  "ena"}},
        {2,
         {"dama",
          "\x9B\xEF"
          "ama",
          "dana"}},
        // Polish: ą ć ę ł ń ó ś after their letters, ź then ż after z.
        {7, {"az", "\x9B\xB9z", "b"}},
        {7, {"cz", "\x9B\xE6ma", "dom"}},
        {7,
         {"lis",
          "\x9B\xB3"
          "awa",
          "mama"}},
        {7, {"oz", "\x81\xF3w", "pa"}},
        {7,
         {"zupa", "\x9B\x9Frebak",
          "\x9B\xBF"
          "aba"}},
        // Russian (Cyrillic): the alphabet after the Latin letters, case at level 3.
        {9, {"zebra", "\x99\xC0\x99\xE1", "\x99\xE0\x99\xE1", "\x99\xE1\x99\xE0", "\x99\xDF"}},
    };
    for (const Ordering& c : cases) {
        CLanguageSort sort(c.language);
        for (size_t i = 1; i < c.words.size(); ++i) {
            const std::string a = sort.MakeSortKey(c.words[i - 1], 0);
            const std::string b = sort.MakeSortKey(c.words[i], 0);
            EXPECT_EQ(CompareSortKeys(a.c_str(), b.c_str()), -1)
                << "language " << c.language << ": " << KeyHex(c.words[i - 1]) << " before "
                << KeyHex(c.words[i]);
        }
    }
}

TEST(LanguageSortTest, GeneralSortsAcutelessAccentsWithTheirLetter)
{
    // Åberg sorts with Aberg under General and after Zweig under Finnish.
    const std::string general = Key(1,
                                    "\x81\xC5"
                                    "berg",
                                    2);
    EXPECT_EQ(Key(1, "Aberg", 3), Key(1,
                                      "\x81\xC5"
                                      "berg",
                                      3));
    EXPECT_LT(CompareSortKeys(general.c_str(), Key(1, "Zweig", 2).c_str()), 0);
}

TEST(LanguageSortTest, SetLanguageFallsBackToNone)
{
    CLanguageSort sort(1);
    EXPECT_FALSE(sort.SetLanguage(6));
    EXPECT_EQ(sort.GetLanguage(), kSortLanguageNone);
    EXPECT_EQ(sort.GetSortVersion(), 0);
    EXPECT_EQ(sort.MakeSortKey("Zebra", 0), "Zebra");
    EXPECT_TRUE(sort.SetLanguage(kSortLanguageSystem));
    EXPECT_TRUE(sort.SetLanguage(4));
    EXPECT_EQ(sort.GetLanguage(), 4);
}

TEST(LanguageSortTest, RegistryOrderAndVersions)
{
    const std::vector<std::pair<std::string, int>> expected = {
        {"General", 1},
        {"Czech", 2},
        {"Danish and Norwegian", 3},
        {"Finnish and Swedish", 4},
        {"French", 5},
        {"Polish", 7},
        {"Russian (Cyrillic)", 9},
        {"Spanish (Traditional)", 8},
        {"System Specific", 254},
    };
    ASSERT_EQ(GetSortLanguageCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(GetSortLanguage(static_cast<int>(i)).name, expected[i].first);
        EXPECT_EQ(GetSortLanguage(static_cast<int>(i)).id, expected[i].second);
    }
    // Our own tables carry versions no key file of other tables holds.
    const std::pair<int, int> versions[] = {{1, 102}, {2, 105}, {3, 104}, {4, 103},
                                            {5, 102}, {7, 104}, {8, 102}, {9, 102}};
    for (auto [id, version] : versions)
        EXPECT_EQ(CLanguageSort(id).GetSortVersion(), version) << id;
    EXPECT_EQ(CLanguageSort(kSortLanguageSystem).GetSortVersion() & 0xFF, 103);
    EXPECT_NE(CLanguageSort(kSortLanguageSystem).GetSortVersion(), 2);
}

TEST(LanguageSortTest, ArchiveForm)
{
    CLanguageSort sort(1);
    sort.SetStoredVersion(1);
    CMemFile out;
    CArchive store(&out, CArchive::store);
    sort.Serialize(store);
    store.Close();
    EXPECT_EQ(out.Detach(), (std::vector<uint8_t>{0x01, 0x00, 0x01, 0x00}));

    // An unknown language loads as none; the stored version is kept for the rebuild check.
    CMemFile in(std::vector<uint8_t>{0x06, 0x00, 0x65, 0x00, 0x09, 0x00, 0x07, 0x00});
    CArchive load(&in, CArchive::load);
    CLanguageSort loaded(1);
    loaded.Serialize(load);
    EXPECT_EQ(loaded.GetLanguage(), kSortLanguageNone);
    EXPECT_EQ(loaded.GetStoredVersion(), 0x65u);
    loaded.Serialize(load);
    EXPECT_EQ(loaded.GetLanguage(), 9);
    EXPECT_EQ(loaded.GetStoredVersion(), 7u);
    EXPECT_NE(loaded.GetStoredVersion(), loaded.GetSortVersion());
    EXPECT_THROW(loaded.Serialize(load), CArchiveException);
}

TEST(LanguageSortTest, CompareSortKeys)
{
    EXPECT_EQ(CompareSortKeys("AB", "ABC"), -1);
    EXPECT_EQ(CompareSortKeys("ABC", "AB"), 1);
    EXPECT_EQ(CompareSortKeys("AB", "AB"), 0);
    EXPECT_EQ(CompareSortKeys("\x80", "A"), 1); // unsigned bytes
}

TEST(LanguageSortTest, KeysNeverPassTheirBuffer)
{
    // Expansions and two-byte weights near the end of small buffers.
    const char* texts[] = {"Stra\x81\xDF\x81\xDF\x81\xDF",
                           "\x82\xB9\x82\xB9\x82\xB9\x82\xB9",
                           "chchchchch",
                           "c\x81\xF4t\x81\xE9 c\x81\xF4t\x81\xE9",
                           "\x81",
                           "a\x81"};
    for (int language : {1, 2, 5, 8, 255, 254})
        for (const char* text : texts)
            for (size_t n = 1; n < 24; ++n) {
                std::vector<char> buffer(n + 8, '\x7F');
                CLanguageSort(language).MakeSortKey(buffer.data(), n, text, 0);
                EXPECT_LT(std::strlen(buffer.data()), n) << language << " " << n;
                for (size_t i = n; i < buffer.size(); ++i)
                    ASSERT_EQ(buffer[i], '\x7F')
                        << "wrote past " << n << " bytes, language " << language;
            }
}

TEST(LanguageSortTest, SystemSpecificOrdersAndIgnoresCase)
{
    const std::string a = Key(kSortLanguageSystem, "apple");
    const std::string b = Key(kSortLanguageSystem, "Banana");
    EXPECT_LT(CompareSortKeys(a.c_str(), b.c_str()), 0);
    EXPECT_NE(Key(kSortLanguageSystem, "apple"), Key(kSortLanguageSystem, "Apple"));
    EXPECT_EQ(Key(kSortLanguageSystem, "apple", 2), Key(kSortLanguageSystem, "APPLE", 2));
    // Decoded per marker: Windows é and Macintosh é give one key.
    EXPECT_EQ(Key(kSortLanguageSystem, "caf\x81\xE9"), Key(kSortLanguageSystem, "caf\x82\x8E"));
    EXPECT_NE(Key(kSortLanguageSystem, "caf\x81\xE9"), Key(kSortLanguageSystem, "cafe"));
}

} // namespace
} // namespace qx
