#include <gtest/gtest.h>

#include "database/lists/record_list_layout.h"
#include "platform/exceptions.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

using test::Bytes;

Bytes ColumnBytes(uint32_t shown, const std::string& heading, uint32_t code, uint32_t width)
{
    return test::StoredBytes([&](CArchive& ar) { ar << shown << heading << code << width; });
}

TEST(RecordListLayoutTest, DefaultLayoutArchivesColumnByColumnWithoutHeader)
{
    Bytes expected;
    for (const auto& column :
         {ColumnBytes(0, "Record ID", 0, 180), ColumnBytes(1, "Author", 255, 180),
          ColumnBytes(1, "Title", 254, 180), ColumnBytes(1, "Date", 253, 180),
          ColumnBytes(0, "Keywords", 45, 180), ColumnBytes(0, "Workform", 252, 180)})
        expected.insert(expected.end(), column.begin(), column.end());
    EXPECT_EQ(test::Stored(RecordListLayout()), expected);
    // The first column spelled out: shown, heading with its one-byte length, code, width.
    const Bytes first = test::Hex(
        {0, 0, 0, 0, 9, 'R', 'e', 'c', 'o', 'r', 'd', ' ', 'I', 'D', 0, 0, 0, 0, 0xB4, 0, 0, 0});
    EXPECT_TRUE(std::equal(first.begin(), first.end(), expected.begin()));
}

TEST(RecordListLayoutTest, StoredLayoutLoadsBackExactly)
{
    RecordListLayout layout;
    layout.Column(0) = {1, "", 0, 0};                      // empty heading
    layout.Column(1) = {0, std::string(300, 'h'), 250, 7}; // long form of the length prefix
    layout.Column(5) = {1, "Jahr", 0x1234FD, 0xFFFFFFFF};  // high bytes kept as stored
    const Bytes bytes = test::Stored(layout);
    EXPECT_EQ(test::Loaded<RecordListLayout>(bytes), layout);
    EXPECT_EQ(test::Stored(test::Loaded<RecordListLayout>(bytes)), bytes);
}

TEST(RecordListLayoutTest, ShortArchiveThrowsAndLeavesTheLayout)
{
    RecordListLayout custom;
    custom.Column(2).heading = "Kept";
    Bytes bytes = test::Stored(RecordListLayout());
    bytes.resize(bytes.size() - 3);
    RecordListLayout loaded = custom;
    EXPECT_THROW(test::LoadFromBytes(loaded, bytes), CArchiveException);
    EXPECT_EQ(loaded, custom);
}

TEST(RecordListLayoutTest, ShownColumnsShareTheWidthInProportion)
{
    struct Case {
        std::vector<std::pair<uint32_t, uint32_t>> columns; // (shown, width) for columns 0..5
        int client;
        std::vector<int> widths;
    };
    const std::vector<Case> cases = {
        // The default: three columns, a third each.
        {{{0, 180}, {1, 180}, {1, 180}, {1, 180}, {0, 180}, {0, 180}}, 600, {200, 200, 200}},
        // One column shown takes the whole width.
        {{{0, 180}, {0, 180}, {0, 180}, {1, 50}, {0, 180}, {0, 180}}, 517, {517}},
        // Rounded down, in proportion.
        {{{1, 1}, {1, 2}, {0, 9}, {0, 0}, {0, 0}, {0, 0}}, 100, {33, 66}},
        // Widths adding up to 0 (a list squeezed to nothing) split the width equally.
        {{{1, 0}, {0, 5}, {1, 0}, {0, 0}, {0, 0}, {1, 0}}, 300, {100, 100, 100}},
        // A stored width with the top bit set counts as 0.
        {{{1, 0x80000000u}, {1, 0xFFFFFFFFu}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 90, {45, 45}},
        {{{1, 0x80000000u}, {1, 30}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, 90, {0, 90}},
        // Nothing shown, nothing to share.
        {{{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}, 90, {}},
    };
    for (const Case& c : cases) {
        RecordListLayout layout;
        for (int i = 0; i < kLayoutColumns; ++i) {
            layout.Column(i).shown = c.columns[static_cast<size_t>(i)].first;
            layout.Column(i).width = c.columns[static_cast<size_t>(i)].second;
        }
        EXPECT_EQ(ShownColumnWidths(layout, c.client), c.widths) << "client " << c.client;
    }
}

TEST(RecordListLayoutTest, FieldComboIndexAndCodeMapBothWays)
{
    const std::vector<std::pair<uint32_t, int>> pairs = {{255, 0}, {254, 1}, {253, 2}, {252, 3},
                                                         {0, 4},   {1, 5},   {20, 24}, {45, 49}};
    for (const auto& [code, index] : pairs) {
        EXPECT_EQ(FieldComboIndexOfCode(code), index) << code;
        EXPECT_EQ(FieldCodeOfComboIndex(index, 99), code) << index;
    }
    // Codes the combo cannot show, and indexes outside it (-1: nothing chosen) keep the code.
    for (uint32_t code : {250u, 251u, 46u, 0x1FFu})
        EXPECT_EQ(FieldComboIndexOfCode(code), -1) << code;
    for (int index : {-1, 50, 1000})
        EXPECT_EQ(FieldCodeOfComboIndex(index, 250), 250u) << index;
}

struct StoredLayoutTest : test::DocumentFixture {};

TEST_F(StoredLayoutTest, DatabaseKeepsItsLayoutAcrossReopening)
{
    EXPECT_EQ(GetRecordListLayout(*doc), RecordListLayout()); // none stored yet
    RecordListLayout layout;
    layout.Column(4).shown = 1;
    layout.Column(4).heading = "";
    layout.Column(1).width = 77;
    EXPECT_EQ(SetRecordListLayout(*doc, layout), 0);
    doc->OnCloseDocument();
    doc = std::make_unique<DBDocument>();
    doc->m_bAutoDelete = false;
    ASSERT_TRUE(doc->OpenFile(path, 0));
    EXPECT_EQ(GetRecordListLayout(*doc), layout);
}

} // namespace
} // namespace qx
