/*
 * Checks the functions that turn version numbers into decisions, without opening a file: which
 * fields a data file header holds, whether a data file is current, updated, converted or refused,
 * and what a key file needs. The tables sit on both sides of the versions where an answer changes,
 * so a shifted boundary fails on a row next to it. The tag constants are checked byte by byte,
 * since they are part of the file format.
 */
#include "database/db_header.h"

#include <array>

#include <gtest/gtest.h>

namespace qx {
namespace {

// Rows are filled by position, so the order of members is the order of columns. Swapping two of
// the bool members would still compile and silently compare the wrong fields.
struct LayoutCase {
    uint16_t version;
    bool treesBeyondField3, journalIndex, wordPrefixTree, discardedTermTree;
    unsigned fixedSortIndexes;
    bool ninth, counted, numberingAsU32, reserved, duplicateTree, optionsInHeader, writable;
};

TEST(DataHeaderLayoutTest, EachVersionRangeHasItsFields)
{
    // Neighbouring rows mark the boundaries: from 1023 to 1024 the fixed sort indexes go from 7 to
    // 8, and from 1028 to 1029 the fixed count gives way to a counted list. 769 is the one row
    // that cannot be written, while 768 and 783 give a layout with no optional fields.
    const LayoutCase cases[] = {
        {1030, true, true, true, false, 0, false, false, false, true, true, false, true},
        {1029, true, true, true, false, 0, false, true, false, true, true, true, true},
        {1028, true, true, true, false, 8, true, false, false, true, true, true, true},
        {1025, true, true, true, false, 8, true, false, false, true, true, true, true},
        {1024, true, true, true, false, 8, false, false, false, true, false, false, true},
        {1023, true, false, true, false, 7, false, false, false, true, false, false, true},
        {784, true, false, true, false, 7, false, false, false, true, false, false, true},
        {783, false, false, false, false, 0, false, false, false, false, false, false, true},
        {769, true, false, false, true, 7, false, false, true, false, false, false, false},
        {768, false, false, false, false, 0, false, false, false, false, false, false, true},
        {0, false, false, false, false, 0, false, false, false, false, false, false, true},
    };
    for (const LayoutCase& c : cases) {
        // Names the version in a failure message; the expectations below are the same for every
        // row and would not tell it.
        SCOPED_TRACE(c.version);
        const DataHeaderLayout l = DataHeaderLayoutFor(c.version);
        EXPECT_EQ(l.treesBeyondField3, c.treesBeyondField3);
        EXPECT_EQ(l.journalIndex, c.journalIndex);
        EXPECT_EQ(l.wordPrefixTree, c.wordPrefixTree);
        EXPECT_EQ(l.discardedTermTree, c.discardedTermTree);
        EXPECT_EQ(l.fixedSortIndexes, c.fixedSortIndexes);
        EXPECT_EQ(l.discardedNinthSortIndex, c.ninth);
        EXPECT_EQ(l.countedSortIndexes, c.counted);
        EXPECT_EQ(l.numberingAsU32, c.numberingAsU32);
        EXPECT_EQ(l.reservedWord, c.reserved);
        EXPECT_EQ(l.duplicateTree, c.duplicateTree);
        EXPECT_EQ(l.duplicateOptionsInHeader, c.optionsInHeader);
        EXPECT_EQ(l.writable, c.writable);
    }
}

TEST(DataHeaderLayoutTest, VersionActionsAtTheirBoundaries)
{
    // Update covers 1024 to 1029 and Convert begins at 1023. 0xFFFF must count as a large unsigned
    // number and not as -1, which would land among the old versions.
    const std::pair<uint16_t, DataVersionAction> cases[] = {
        {1031, DataVersionAction::TooNew},  {1030, DataVersionAction::Current},
        {1029, DataVersionAction::Update},  {1024, DataVersionAction::Update},
        {1023, DataVersionAction::Convert}, {1000, DataVersionAction::Convert},
        {769, DataVersionAction::Convert},  {0xFFFF, DataVersionAction::TooNew},
    };
    for (const auto& [version, action] : cases)
        EXPECT_EQ(ClassifyDataVersion(version), action) << version;

    // A key file newer than 1047 is still accepted, unlike a data file newer than 1030. The
    // version is judged before the collation: 1046 with differing values 2 and 3 gives Update, not
    // CollationChanged.
    EXPECT_EQ(ClassifyKeyFile(1047, 3, 3), KeyFileAction::Current);
    EXPECT_EQ(ClassifyKeyFile(1048, 3, 3), KeyFileAction::Current);
    EXPECT_EQ(ClassifyKeyFile(1047, 2, 3), KeyFileAction::CollationChanged);
    EXPECT_EQ(ClassifyKeyFile(1046, 3, 3), KeyFileAction::Update);
    EXPECT_EQ(ClassifyKeyFile(1046, 2, 3), KeyFileAction::Update);
}

TEST(DataHeaderLayoutTest, TagValuesGiveTheFileBytes)
{
    // The bytes as they stand in the file (low byte first).
    const std::pair<uint32_t, std::array<uint8_t, 4>> tags[] = {
        {kTagRecordSet, {0x52, 0x53, 0x45, 0x54}},
        {kTagStringList, {0x53, 0x54, 0x52, 0x23}},
        {kTagSortIndexes, {0x54, 0x52, 0x4F, 0x53}},
        {kTagSortTimes, {0x44, 0x4F, 0x4D, 0x53}},
        {kTagDuplicateOptions, {0x45, 0x50, 0x55, 0x44}},
        {kTagLanguageSort, {0x54, 0x52, 0x53, 0x4C}},
        {kTagStoredObject, {0x4F, 0x62, 0x6A, 0x20}},
    };
    // Shifting by 8 * i takes byte i counted from the lowest, so i = 1 shifts by 8 bits. The
    // result does not depend on the byte order of the machine running the test.
    for (const auto& [value, bytes] : tags)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ((value >> (8 * i)) & 0xFF, bytes[i]) << std::hex << value;
}

} // namespace
} // namespace qx
