// Citation keys and the order of reference lists: letters, dates B.C., the six order codes in
// the temporary sort tree, and the disambiguation of alike citations.
#include <gtest/gtest.h>

#include "database/fields/date_value.h"
#include "output/citations/citation_record_map.h"
#include "output/citations/cited_record.h"
#include "output/citations/reference_list_names.h"
#include "output/citations/reference_list_sort.h"
#include "tests/output/citation_fixture.h"

namespace qx {
namespace {

TEST(CitationKeyTest, SuffixLettersRunPastZ)
{
    const std::pair<int32_t, const char*> cases[] = {{0, ""},   {1, "a"},   {2, "b"},
                                                     {26, "z"}, {27, "a1"}, {53, "a2"}};
    for (const auto& [index, suffix] : cases)
        EXPECT_EQ(DisambiguationSuffix(index), suffix) << index;
}

TEST(CitationKeyTest, BcYearsSortBeforeAdAndEarlierFirst)
{
    const char* dates[] = {"100 B.C.", "45 B.C.", "44 B.C.", "10", "1999", "1999b", "2001"};
    for (size_t i = 0; i + 1 < std::size(dates); ++i) {
        const DateValue a(dates[i]), b(dates[i + 1]);
        EXPECT_LT(PackCitationDate(a.start, false), PackCitationDate(b.start, false))
            << dates[i] << " / " << dates[i + 1];
    }
}

struct CitationOrderTest : test::CitationFixture {
    std::vector<int32_t> Order(const ReferenceListSortSpec& spec, const std::vector<int32_t>& cited,
                               EntryAuthorForms* forms = nullptr)
    {
        ReferenceListSortTree tree(SortSettings());
        tree.SetSpec(spec);
        tree.SetAuthorForms(forms);
        CitationList list;
        for (int32_t number : cited)
            list.push_back(Cite(number));
        CitedRecordCache records;
        CollectCitedRecords(list, tree, records);
        std::vector<int32_t> order;
        ReferenceListSortCursor cursor(tree);
        DBRecordStore* database = nullptr;
        int32_t number = 0;
        while (cursor.Next(database, number)) {
            EXPECT_EQ(database, doc.get());
            order.push_back(number);
        }
        return order;
    }
};

TEST_F(CitationOrderTest, AuthorDateKeysOfOneWorkEndInTheirLetters)
{
    const int32_t smith = Add("Smith, John\rJones, Kate", "On things", "1999");
    CitationKeyBuilder keys(SortSettings());
    CitationEntry a = Cite(smith), b = Cite(smith);
    a.disambiguationIndex = 1;
    b.disambiguationIndex = 2;
    const std::string keyA = keys.MakeAuthorDateKey(a), keyB = keys.MakeAuthorDateKey(b);
    EXPECT_EQ(keyA, std::string("SMITH JOHN\x01JONES KATE\x01") + "87CF0000a");
    EXPECT_EQ(keyB.back(), 'b');
    EXPECT_LT(keyA, keyB);
    EXPECT_EQ(keys.MakeDateKey(a), "87CF0000a");
    EXPECT_EQ(keys.MakeEmptyKey(a), "");
    // An anonymous work is cited, and ordered among the works of a citation, by its title.
    const int32_t anonymous = Add("", "The Beowulf poem", "1999");
    EXPECT_EQ(keys.MakeAuthorDateKey(Cite(anonymous)),
              std::string("BEOWULF POEM\x01") + "87CF0000");
}

TEST_F(CitationOrderTest, EachOrderCodeSortsTheList)
{
    // R1..R6 as numbered below; R3 has no author (it sorts under its title, the article
    // left out), R4 is B.C.
    const int32_t r1 = Add("Smith, A.\rZed, B.", "Beta", "2001");
    const int32_t r2 = Add("Smith, A.\rAdams, C.", "Alpha", "2005");
    const int32_t r3 = Add("", "The Gamma", "1999");
    const int32_t r4 = Add("Brown, D.", "Delta", "45 B.C.");
    const int32_t r5 = Add("Smith, A.", "Beta", "1990");
    const int32_t r6 = Add("Brown, D.", "Able", "2010");
    const std::vector<int32_t> cited = {r1, r2, r3, r4, r5, r6, r2, r1};
    const std::vector<int32_t> expected[] = {
        {r6, r4, r3, r5, r2, r1}, // 1 author, title, date
        {r4, r6, r3, r5, r2, r1}, // 2 author, date, title
        {r6, r4, r3, r5, r2, r1}, // 3 author or title, title, date
        {r6, r4, r3, r2, r5, r1}, // 4 the same as 1 on the first author
        {r4, r6, r3, r5, r1, r2}, // 5 the same as 2 on the first author
        {r6, r4, r3, r2, r5, r1}, // 6 the same as 3 on the first author
    };
    for (int code = 1; code <= 6; ++code)
        EXPECT_EQ(Order(MakeReferenceListSortSpec(code), cited), expected[code - 1]) << code;
    // Any other code keeps record order.
    EXPECT_EQ(Order(MakeReferenceListSortSpec(7), cited),
              (std::vector<int32_t>{r1, r2, r3, r4, r5, r6}));
}

TEST_F(CitationOrderTest, EmptyPartsComeFirstEvenDescendingAndTiesKeepRecordOrder)
{
    const int32_t a = Add("Adams, A.", "X", "2000");
    const int32_t none = Add("", "", "2000");
    const int32_t untitled = Add("", "Y", "2000");
    const int32_t z1 = Add("Zed, Z.", "Same", "2000");
    const int32_t z2 = Add("Zed, Z.", "Same", "2000");
    ReferenceListSortSpec spec = MakeReferenceListSortSpec(1);
    spec.keys[0].ascending = 0;
    EXPECT_EQ(Order(spec, {z2, a, untitled, none, z1}),
              (std::vector<int32_t>{none, z1, z2, untitled, a}));
}

TEST_F(CitationOrderTest, AStylesAuthorFormsOrderItsListAsItPrints)
{
    const int32_t kingMl = Add("King, Martin Luther", "Letter", "1963");
    const int32_t kingM = Add("King, Mary", "Essays", "1991");
    const int32_t anonymous = Add("", "Beowulf", "2000");
    const int32_t brown = Add("Brown, Carl", "Cells", "2001");
    const std::vector<int32_t> cited = {kingMl, kingM, anonymous, brown};
    const ReferenceListSortSpec spec = MakeReferenceListSortSpec(2);
    // As the records spell the names: Martin before Mary.
    EXPECT_EQ(Order(spec, cited), (std::vector<int32_t>{anonymous, brown, kingMl, kingM}));
    const struct {
        int32_t initials;
        int32_t emptyMode;
        const char* emptyText;
        std::vector<int32_t> order;
    } cases[] = {
        // Full names printed: the records' order.
        {kInitialsNone, kEmptyMoveTitle, "", {anonymous, brown, kingMl, kingM}},
        // "King, M." before "King, M. L.": nothing comes before something.
        {kInitialsSpaced, kEmptyMoveTitle, "", {anonymous, brown, kingM, kingMl}},
        {kInitialsBare, kEmptyNothing, "", {anonymous, brown, kingM, kingMl}},
        // A work without an author sorts under the text that stands for it.
        {kInitialsSpaced, kEmptyText, "Anonymous", {anonymous, brown, kingM, kingMl}},
        {kInitialsSpaced, kEmptyText, "Zzz", {brown, kingM, kingMl, anonymous}},
    };
    for (const auto& c : cases) {
        BibliographyEntryFormat format;
        AuthorFormatSheet& sheet = format.AuthorFormat(1);
        sheet.names.firstInitials = sheet.names.otherInitials = c.initials;
        sheet.authorList.emptyAuthor.mode = c.emptyMode;
        sheet.authorList.emptyAuthor.text = CStyledString(c.emptyText);
        style.StoreEntryFormat(kDefaultReferenceType, format);
        EntryAuthorForms forms(style);
        EXPECT_EQ(Order(spec, cited, &forms), c.order) << c.initials << " " << c.emptyText;
    }
}

TEST_F(CitationOrderTest, AlikeNeighboursGetLettersInListOrder)
{
    MakeAuthorDateStyle();
    const int32_t later = Add("Smith, John", "Zebra", "1999");
    const int32_t earlier = Add("Smith, John", "Apple", "1999");
    const int32_t other = Add("Smith, John", "Middle", "2000");
    const int32_t third = Add("Smith, John", "Orange", "1999");
    ReferenceListSortTree tree(SortSettings());
    tree.SetSpec(MakeReferenceListSortSpec(2)); // author, date, title
    CitedRecordCache records;
    CollectCitedRecords({Cite(later), Cite(earlier), Cite(other), Cite(third)}, tree, records);
    CitationRecordMap map;
    AssignDisambiguationIndices(style, tree, map, records);
    const auto index = [&](int32_t number) { return map[{doc.get(), number}].disambiguationIndex; };
    EXPECT_EQ(index(earlier), 1);
    EXPECT_EQ(index(third), 2);
    EXPECT_EQ(index(later), 3);
    EXPECT_EQ(index(other), 0);
    EXPECT_EQ(NormalizeCitationText("Smith, J. (1999)"), "smith j 1999");
}

TEST_F(CitationOrderTest, TheTemporaryFileGoesWithTheTree)
{
    std::filesystem::path path;
    {
        ReferenceListSortTree tree(SortSettings());
        path = tree.FilePath();
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
} // namespace qx
