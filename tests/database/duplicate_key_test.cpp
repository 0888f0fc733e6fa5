/*
 * Checks how records are reduced to duplicate keys, from the stored options through single field
 * values to whole keys. The options tests compare archive bytes in both directions and feed in
 * damaged images. The fixture supplies two small stop lists and turns one text at a time into its
 * key value, while an in-memory record stands in for the database when several fields are joined.
 * Expected long keys are computed in the test from the slicing rule instead of being written out.
 */
#include "database/index/duplicate_key.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "database/index/sort_order.h"
#include "foundation/text/stop_word_list.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

std::vector<uint8_t> Store(DuplicateOptions value)
{
    return test::Stored(value);
}
DuplicateOptions Load(const std::vector<uint8_t>& bytes)
{
    return test::Loaded<DuplicateOptions>(bytes);
}

TEST(DuplicateOptionsTest, ArchiveRoundTripAndDamage)
{
    // The layout is a four-byte little-endian count, one byte per field code, then lastNameOnly
    // and yearOnly as four bytes each. Three codes therefore give 4 + 3 + 8 = 15 bytes, and
    // options without fields give 12.
    const std::vector<uint8_t> golden = {3, 0, 0, 0, 0xFF, 0xFE, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Store(DuplicateOptions::Default()), golden);
    EXPECT_FALSE(Load(golden).IsDifferent(DuplicateOptions::Default()));
    EXPECT_EQ(Store(DuplicateOptions()), std::vector<uint8_t>(12, 0));

    DuplicateOptions custom;
    custom.fieldCount = 2;
    custom.fieldCodes[0] = 44;
    custom.fieldCodes[1] = 5;
    custom.fieldCodes[2] = 9; // not in use: neither stored nor compared
    custom.lastNameOnly = 1;
    const std::vector<uint8_t> bytes = {2, 0, 0, 0, 44, 5, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Store(custom), bytes);
    DuplicateOptions loaded = Load(bytes);
    EXPECT_FALSE(loaded.IsDifferent(custom));
    loaded.yearOnly = 1;
    EXPECT_TRUE(loaded.IsDifferent(custom));
    DuplicateOptions copy;
    copy.Assign(custom);
    EXPECT_FALSE(copy.IsDifferent(custom));
    copy.fieldCodes[1] = 6;
    EXPECT_TRUE(copy.IsDifferent(custom));

    // The image has its full length, 4 + 49 + 8 bytes, so that the count itself must cause the
    // badIndex error and not a short read.
    std::vector<uint8_t> tooMany = {49, 0, 0, 0};
    tooMany.resize(4 + 49 + 8, 1);
    try {
        Load(tooMany);
        FAIL() << "a count of 49 was accepted";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
    EXPECT_THROW(Load({3, 0, 0, 0, 0xFF}), CArchiveException); // cut short
}

struct FakeRecord : DuplicateKeySource {
    std::map<int, std::string> fields;
    // Mimics role lookup: a role code yields the first candidate field that has text, or the first
    // candidate when none has. With the title only in field 9, kSortKeyTitle gives 9; with no
    // title at all it gives 4. Other codes pass through as plain field numbers.
    int ResolveFieldRole(int code) const override
    {
        auto first = [&](std::initializer_list<int> candidates) {
            for (int f : candidates)
                if (fields.count(f) && !fields.at(f).empty())
                    return f;
            return *candidates.begin();
        };
        if (code == kSortKeyAuthor)
            return first({1, 7});
        if (code == kSortKeyTitle)
            return first({4, 9, 10, 11});
        if (code == kSortKeyDate)
            return first({20, 21});
        return code;
    }
    // The view points into the map's string, so it holds only until that entry is changed or
    // removed. An absent field reads as empty text.
    std::string_view FieldText(int field) const override
    {
        auto it = fields.find(field);
        return it == fields.end() ? std::string_view() : std::string_view(it->second);
    }
};

class DuplicateKeyTest : public ::testing::Test {
protected:
    StopWordList authorStops{"von\nde"};
    StopWordList genericStops{"a\nan\nthe"};
    // Built from the two lists above, so it has to be declared after them.
    DuplicateStopLists stops{authorStops, genericStops};

    std::string Value(int field, std::string_view text, int lastNameOnly = 0, int yearOnly = 0)
    {
        DuplicateOptions options = DuplicateOptions::Default();
        options.lastNameOnly = lastNameOnly;
        options.yearOnly = yearOnly;
        return DuplicateFieldValue(field, text, options, stops);
    }
};

TEST_F(DuplicateKeyTest, FieldValues)
{
    struct Case {
        int field;
        const char* text;
        int lastNameOnly, yearOnly;
        const char* value;
    };
    // Stop words go only from the front: "The Cell" loses its article, "Cell, The" keeps it. A
    // leading = makes an author value use the generic list, which drops "The". Dates become hex:
    // 1990 is 0x7C6, written with the top bit set as 87C6, followed by month 03 and day 0F. The
    // result is cut to the length of the text, so "1990" gives four characters and "1990." gives
    // five.
    const Case cases[] = {
        {4, "The Cell", 0, 0, "CELL"},
        {4, "Cell, The", 0, 0, "CELLTHE"},
        {4, "a", 0, 0, ""},
        {1, "M\xFCller, K.", 0, 0, "MULLERK"},
        {1, "MULLER K", 0, 0, "MULLERK"},
        {1, "Smith, J.", 1, 0, "SMITH"},
        {1, "Smith, K.", 1, 0, "SMITH"},
        {1, "Smith, J.\rJones, A. B.", 0, 0, "SMITHJJONESAB"},
        {1, "Smith, J.\rJones, A. B.", 1, 0, "SMITHJONES"},
        {1, "von Braun, W.", 0, 0, "BRAUNW"},
        {1, "=The Society of Things", 1, 0, "SOCIETYOFTHINGS"},
        {20, "1990", 0, 0, "87C6"},
        {20, "1990.", 0, 0, "87C60"},
        {20, "March 15, 1990", 0, 0, "87C6030F"},
        {20, "March 15, 1990", 0, 1, "87C60000"},
        {20, "In a while", 0, 0, "INAWHILE"}, // no year: plain text
        {44, "QA76", 0, 0, "CQA0"},           // a key never longer than the text
        {10, "A Tale: of two, Cities!", 0, 0, "TALEOFTWOCITIES"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Value(c.field, c.text, c.lastNameOnly, c.yearOnly), c.value)
            << c.field << " " << c.text;
}

TEST_F(DuplicateKeyTest, KeysOfRecords)
{
    FakeRecord a;
    a.fields = {{1, "M\xFCller, K."}, {4, "The Cell"}, {20, "1990"}};
    FakeRecord b;
    b.fields = {{7, "MULLER K"}, {9, "Cell"}, {21, "1990"}};
    const DuplicateOptions options = DuplicateOptions::Default();
    // The literals are split after each \x01 because a hex escape would otherwise swallow the C of
    // CELL or the 8 of 87C6 as further digits.
    EXPECT_EQ(MakeDuplicateKey(options, a, stops), std::string("MULLERK\x01"
                                                               "CELL\x01"
                                                               "87C6"));
    EXPECT_EQ(MakeDuplicateKey(options, a, stops), MakeDuplicateKey(options, b, stops));
    // One added full stop lengthens the date value from 87C6 to 87C60, which is enough to make the
    // keys differ.
    b.fields[21] = "1990.";
    EXPECT_NE(MakeDuplicateKey(options, a, stops), MakeDuplicateKey(options, b, stops));
    EXPECT_EQ(MakeDuplicateKey(DuplicateOptions(), a, stops), "");
}

TEST_F(DuplicateKeyTest, LongValuesKeepThreeSlicesAndTheKeyStaysInItsRoom)
{
    std::string title(60, 'A');
    for (size_t i = 0; i < title.size(); ++i)
        title[i] = static_cast<char>('A' + i % 26);
    FakeRecord record;
    DuplicateOptions options;
    for (int f = 0; f < kMaxDuplicateKeyFields; ++f) {
        record.fields[f + 2] = title;
        options.fieldCodes[static_cast<size_t>(f)] = static_cast<uint8_t>(f + 2);
    }
    for (int n : {1, 4, 5, 6, 10, 12}) {
        options.fieldCount = n;
        const std::string key = MakeDuplicateKey(options, record, stops);
        const size_t used = static_cast<size_t>(std::min(n, kMaxDuplicateKeyFields));
        // Each field gets an equal share of 256 characters, at most 63. With one or four fields
        // the 60-character title fits whole. With five the share is 51, so slices of 17 are taken
        // from offsets 0, 22 and 43; with ten it is 25, giving slices of 8 from 0, 26 and 52.
        const size_t share = std::min<size_t>(256 / used, 63);
        const size_t third = share / 3;
        const std::string reduced =
            title.size() <= share ? title
                                  : title.substr(0, third) + title.substr(30 - share / 6, third) +
                                        title.substr(60 - third);
        std::string expected;
        for (size_t i = 0; i < used; ++i)
            expected += reduced + '\x01';
        // The separator stands between values, not after the last one, and the cut to
        // kMaxDuplicateKey comes after joining.
        expected.pop_back();
        expected.resize(std::min(expected.size(), kMaxDuplicateKey));
        EXPECT_EQ(key, expected) << n;
        EXPECT_LE(key.size(), kMaxDuplicateKey) << n;
    }
    options.fieldCount = 5; // 5 x (3 x 17 + 1) = 260 bytes before the cut
    EXPECT_EQ(MakeDuplicateKey(options, record, stops).size(), kMaxDuplicateKey);
}

} // namespace
} // namespace qx
