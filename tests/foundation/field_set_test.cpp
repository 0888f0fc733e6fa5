/*
 * Checks a set of field numbers kept as 48 bits in six bytes, with field n stored as bit n % 8 of
 * byte n / 8. The predefined sets are rebuilt from their numbers, archived to exact bytes and
 * loaded back, so a change of bit order or length shows up here. The other tests cover the set
 * operators and the mapping between field numbers and zero-based list or combo positions.
 */
#include "foundation/field_set.h"

#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

std::vector<uint8_t> Archived(FieldSet set)
{
    return test::StoredBytes([&](CArchive& ar) { set.Serialize(ar); });
}

TEST(FieldSetTest, PredefinedSetsHaveTheirBytesAndMembers)
{
    struct Case {
        FieldSet set;
        std::vector<int> fields;
        std::vector<uint8_t> bytes;
    };
    // Field 30 falls in byte 3 (30 / 8) as bit 6 (30 % 8), hence the 0x40 in the author bytes.
    const Case cases[] = {
        {AuthorFields, {1, 7, 16, 30}, {0x82, 0x00, 0x01, 0x40, 0x00, 0x00}},
        {JournalTitleFields, {10}, {0x00, 0x04, 0x00, 0x00, 0x00, 0x00}},
        {TitleFields, {4, 9, 11, 32}, {0x10, 0x0A, 0x00, 0x00, 0x01, 0x00}},
        {DateFields, {12, 20, 21}, {0x00, 0x10, 0x30, 0x00, 0x00, 0x00}},
        {KeywordFields, {45}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x20}},
        {NoFields, {}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        FieldSet built;
        for (int field : c.fields)
            built |= FieldSet(field);
        EXPECT_EQ(built, c.set);
        EXPECT_EQ(c.set.Count(), static_cast<int>(c.fields.size()));
        EXPECT_EQ(Archived(c.set), c.bytes);

        CMemFile file(c.bytes);
        CArchive ar(&file, CArchive::load);
        // Field 3 is in none of the cases, so a load that merged into the old contents instead of
        // replacing them would fail the comparison.
        FieldSet loaded(3);
        loaded.Serialize(ar);
        EXPECT_EQ(loaded, c.set);
    }
    EXPECT_EQ(AllFields.Count(), 48);
    EXPECT_EQ(Archived(AllFields), std::vector<uint8_t>(6, 0xFF));
}

TEST(FieldSetTest, Operations)
{
    EXPECT_EQ((AuthorFields & TitleFields).Count(), 0);
    EXPECT_EQ((TitleFields ^ TitleFields).Count(), 0);
    EXPECT_EQ((AuthorFields | DateFields).Count(), 7);
    const FieldSet toggled = AuthorFields ^ FieldSet(7);
    EXPECT_FALSE(toggled[7]);
    EXPECT_TRUE(toggled[16]);
    FieldSet set = AllFields;
    set.Clear();
    EXPECT_TRUE(set.IsEmpty());
    // Numbers outside the 48 bits are ignored, never written past the six bytes.
    for (int outside : {48, 100, -2}) {
        EXPECT_EQ(FieldSet(outside), NoFields);
        EXPECT_FALSE(AllFields.Contains(outside));
    }
}

TEST(FieldSetTest, ListAndComboMapping)
{
    EXPECT_EQ(FieldSet::FromListSelection({0, 44}), FieldSet(1) | FieldSet(45));
    // Row i stands for field i + 1, so row 46 gives 47, while rows 47 and 200 would give 48 and
    // 201 and are dropped.
    EXPECT_EQ(FieldSet::FromListSelection({46, 47, 200}), FieldSet(47));
    // The selection comes back from the highest field to the lowest: 30, 16, 7, 1 become rows 29,
    // 15, 6, 0.
    EXPECT_EQ(AuthorFields.ToListSelection(), (std::vector<int>{29, 15, 6, 0}));
    EXPECT_EQ(FieldSet::ComboSelectionFromFieldNumber(0), -1);
    EXPECT_EQ(FieldSet::ComboSelectionFromFieldNumber(10), 9);
    EXPECT_EQ(FieldSet::FieldNumberFromComboSelection(-1), 0);
    EXPECT_EQ(FieldSet::FieldNumberFromComboSelection(9), 10);
}

} // namespace
} // namespace qx
