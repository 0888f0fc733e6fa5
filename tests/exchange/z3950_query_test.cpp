// The catalogue search's query and host rules: rows to PQF, the rows archive, the hosts
// caption, the field lists and the stored selection.
#include <gtest/gtest.h>

#include "exchange/z3950/z3950_query.h"
#include "foundation/profile_items.h"
#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

BkwrDatabase Database(std::string name, std::vector<std::string> fields = {})
{
    BkwrDatabase database{name, name, std::move(fields), {}};
    database.id = MakeDatabaseId("h", 210, database.name);
    return database;
}

BkwrTarget Target(std::string host, std::string database, std::vector<std::string> fields = {})
{
    return {std::move(host), "a", 210, Database(std::move(database), std::move(fields))};
}

TEST(Z3950Query, ClausesBecomePqfFoldedFromTheLeft)
{
    struct Case {
        std::vector<BkwrClause> clauses;
        std::string pqf;
    };
    const Case cases[] = {
        {{}, ""},
        {{{0, "Title", "heart"}}, R"(@attr 1=4 "heart")"},
        // The first clause's own operator is not used (its row above was empty).
        {{{2, "Author", "Smith"}}, R"(@attr 1=1003 "Smith")"},
        {{{0, "Author", "Smith"}, {1, "Title", "a b"}, {2, "Keyword", "c"}},
         R"(@not @or @attr 1=1003 "Smith" @attr 1=4 "a b" @attr 1=21 "c")"},
        // Quotes, backslashes and control characters cannot break out of the term; an
        // unknown field searches any field.
        {{{0, "Shelf", "a\"b\\c\nd @and"}}, R"(@attr 1=1016 "a\"b\\c d @and")"},
        {{{0, "isbn", "0786808772"}}, R"(@attr 1=7 "0786808772")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildPqf({c.clauses}), c.pqf);
}

TEST(Z3950Query, RowsWithoutTermsAreLeftOutWithTheirOperators)
{
    BkwrSearchItemRows rows;
    rows.ResetToDefault(); // Author, Title, Keyword, Any
    EXPECT_TRUE(rows.AreAllTermsEmpty());
    rows.Row(1).term = "venice";
    rows.Row(2).op = 1;
    rows.Row(3).op = 2;
    rows.Row(3).term = "fiction";
    EXPECT_EQ(rows.BuildQuery().clauses,
              (std::vector<BkwrClause>{{0, "Title", "venice"}, {2, "Any", "fiction"}}));
}

TEST(Z3950Query, RowsArchiveRoundTripsAndSurvivesDamage)
{
    BkwrSearchItemRows rows;
    rows.ResetToDefault();
    rows.Row(0).term = "Sullivan";
    rows.Row(2).op = 2;
    const std::vector<uint8_t> bytes = rows.ToBytes();
    // Row 0: no operator; field "Author" as an archived string; reserved 0; the term.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 11),
              (std::vector<uint8_t>{4, 0, 0, 0, 6, 'A', 'u', 't', 'h', 'o', 'r'}));

    BkwrSearchItemRows loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    ASSERT_EQ(loaded.GetRowCount(), 4);
    EXPECT_EQ(loaded.Row(0).term, "Sullivan");
    EXPECT_EQ(loaded.Row(2).op, 2);
    EXPECT_EQ(loaded.FieldName(2), "Keyword");

    // A truncated archive leaves the rows; a zero count keeps one row; a huge count of
    // well-formed rows keeps at most 17.
    EXPECT_FALSE(loaded.LoadFromBytes({bytes.begin(), bytes.end() - 3}));
    EXPECT_EQ(loaded.GetRowCount(), 4);
    ASSERT_TRUE(loaded.LoadFromBytes({0, 0, 0, 0}));
    EXPECT_EQ(loaded.GetRowCount(), 1);
    std::vector<uint8_t> many{30, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 1; i < 30; ++i)
        many.insert(many.end(), {9, 0, 0, 0, 3, 'A', 'n', 'y', 0, 0, 0, 0, 0});
    ASSERT_TRUE(loaded.LoadFromBytes(many));
    EXPECT_EQ(loaded.GetRowCount(), kMaxSearchItemRows);
    EXPECT_EQ(loaded.Row(5).op, 0); // unknown operator 9 loads as AND
    EXPECT_EQ(loaded.FieldName(5), "Any");
}

TEST(Z3950Hosts, CaptionGroupsConsecutiveDatabasesOfOneHost)
{
    EXPECT_EQ(HostsDisplayText({}), "");
    EXPECT_EQ(HostsDisplayText({Target("H1", "A"), Target("H1", "B"), Target("H2", "C")}),
              "H1: A, B; H2: C");
    EXPECT_EQ(HostsDisplayText({Target("H1", "A"), Target("H2", "C"), Target("H1", "B")}),
              "H1: A; H2: C; H1: B");
    EXPECT_EQ(HostsDisplayText({Target("H1", "A"), Target("h1", "B")}), "H1: A; h1: B");
}

TEST(Z3950Hosts, FieldListsFollowTheSelectionAndTheIncludedFieldsSetting)
{
    const BkwrSelection selection{Target("H", "A", {"Author", "Title", "ISBN"}),
                                  Target("H", "B", {"title", "Author", "Date"}),
                                  Target("H", "C", {})};
    EXPECT_EQ(CollectFieldNames(selection),
              (std::vector<std::string>{"Author", "Title", "ISBN", "Date"}));
    EXPECT_TRUE(IsFieldOffered({}, false, "ISBN"));
    EXPECT_TRUE(IsFieldOffered(selection, true, "ISBN"));
    // A database without fields offers nothing when only common fields are shown.
    EXPECT_FALSE(IsFieldOffered(selection, false, "Author"));
    EXPECT_TRUE(IsFieldOffered({selection[0], selection[1]}, false, "TITLE"));
    EXPECT_FALSE(IsFieldOffered({selection[0], selection[1]}, false, "ISBN"));

    // A row showing a field that disappears falls back by the matching rules.
    BkwrSearchItemRows rows;
    rows.SetDatabases({selection[0], selection[1]}, true);
    rows.SetRowCount(2);
    rows.Row(0).field = 2; // sorted: Author, Date, ISBN, Title
    rows.Row(1).field = 1;
    ASSERT_EQ(rows.FieldName(0), "ISBN");
    rows.RefreshFieldLists(false); // Author, Title
    EXPECT_EQ(rows.FieldName(0), "Author");
    EXPECT_EQ(rows.FieldName(1), "Author");
    rows.RefreshFieldLists(true);
    EXPECT_EQ(rows.FieldName(0), "Author");
}

TEST(Z3950Hosts, DatabaseIdsCannotNameFilesOutsideTheirFolder)
{
    EXPECT_EQ(MakeDatabaseId("z.example.org", 210, "../x/y"), "z_example_org_210____x_y");
    for (const char* id : {"", "a/b", "..", "a b", "a.cfg"})
        EXPECT_FALSE(IsSafeDatabaseId(id)) << id;
    EXPECT_TRUE(IsSafeDatabaseId("z_example_org_210_Default"));
}

TEST(Z3950Hosts, StoredSelectionIsResolvedThroughTheHostList)
{
    ProfileItem::ForgetAll();
    BkwrHostList hosts;
    BkwrHost& host = hosts.FindHost(nullptr, "cat.example.org", 210);
    host.name = "Example";
    hosts.AddDatabase(host, {"Books", "Book catalogue", {}, {}});
    hosts.AddDatabase(host, {"Maps", "", {}, {}});
    const BkwrTarget books = MakeTarget(host, *host.FindDatabase("Books"));
    const BkwrTarget maps = MakeTarget(host, *host.FindDatabase("Maps"));
    BkwrTarget gone = books;
    gone.database.name = "Gone";
    BkwrTarget elsewhere = books;
    elsewhere.address = "other.example.org";

    const auto bytes = DefaultDatabasesToBytes({maps, gone, elsewhere, books});
    BkwrSelection selection;
    ASSERT_TRUE(DefaultDatabasesFromBytes(bytes, hosts, selection));
    ASSERT_EQ(selection.size(), 2u);
    EXPECT_EQ(selection[0].database.name, "Maps");
    EXPECT_EQ(selection[0].database.title, "Maps");
    EXPECT_EQ(selection[1].database.title, "Book catalogue");
    EXPECT_EQ(selection[1].database.fields, StandardSearchFields());
    // The unknown host was added to the list, without databases.
    EXPECT_EQ(hosts.FindHost(nullptr, "other.example.org", 210).databases.size(), 0u);

    EXPECT_FALSE(DefaultDatabasesFromBytes({0xFF, 0xFF, 0xFF, 0x7F, 1}, hosts, selection));
    EXPECT_EQ(selection.size(), 2u);

    // The host list itself round-trips through the settings.
    hosts.Save();
    BkwrHostList stored;
    stored.Hosts().clear();
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.Hosts().size(), hosts.Hosts().size());
    EXPECT_EQ(stored.FindHost(nullptr, "CAT.example.org", 210).FindDatabase("Maps")->id,
              maps.database.id);
}

} // namespace
} // namespace qx
