/*
 * Checks how an author field is split into names and how the parsed lists compare. A table of
 * fields is parsed case by case and each name is flattened to plain text for comparison with the
 * expected parts. Plain text loses formatting, so separate tests cover the style runs that the
 * pieces carry and the part those runs play in equality.
 */
#include "database/fields/author_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qx {
namespace {

struct NameParts {
    std::string last, first;
    std::vector<std::string> others;
    std::string suffix;
    int corporate = 0;
    int etAl = 0;
};

NameParts PartsOf(const AuthorName& name)
{
    // The initialisers follow the declaration order of NameParts; the other names start empty and
    // are filled below.
    NameParts parts{name.lastName.GetText(), name.firstName.GetText(), {},
                    name.suffix.GetText(),   name.corporate,           name.etAl};
    for (const CStyledString& other : name.otherNames)
        parts.others.push_back(other.GetText());
    return parts;
}

// The author count is given apart from the names because an "et al." entry makes it
// AuthorList::kEtAlCount, whatever the number of names.
struct ListCase {
    std::string field;
    std::vector<NameParts> names;
    int count;
};

// GoogleTest finds this by argument-dependent lookup and prints the field itself for a case, not
// its raw bytes.
void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << '"' << c.field << '"';
}

class AuthorListTest : public testing::TestWithParam<ListCase> {};

TEST_P(AuthorListTest, SplitsNames)
{
    const ListCase& c = GetParam();
    AuthorList list;
    list.Parse(CStyledString(c.field));
    // Stops the test on a mismatch, since the loop indexes both lists by the expected size.
    ASSERT_EQ(list.Names().size(), c.names.size());
    for (std::size_t i = 0; i < c.names.size(); ++i) {
        const NameParts got = PartsOf(*list.Names()[i]);
        const NameParts& want = c.names[i];
        EXPECT_EQ(got.last, want.last) << i;
        EXPECT_EQ(got.first, want.first) << i;
        EXPECT_EQ(got.others, want.others) << i;
        EXPECT_EQ(got.suffix, want.suffix) << i;
        EXPECT_EQ(got.corporate, want.corporate) << i;
        EXPECT_EQ(got.etAl, want.etAl) << i;
    }
    EXPECT_EQ(list.GetAuthorCount(), c.count);
}

NameParts N(std::string last, std::string first = "", std::vector<std::string> others = {},
            std::string suffix = "", int corporate = 0)
{
    return NameParts{std::move(last),   std::move(first), std::move(others),
                     std::move(suffix), corporate,        0};
}

// An "et al." entry has no text, only its flag.
const NameParts kEtAl{"", "", {}, "", 0, 1};

// Names end at "//", ";" or a line break, while a single "/" stays in the name. An empty piece
// gives no name, but "////" adds an "et al." entry. A leading "=" makes the whole name corporate,
// commas included; a later "=" starts the suffix, which keeps its comma. "M.-C." is one given
// name, but the space in "M.- C." makes two and the hyphen goes. A space before the comma stays in
// the last name.
INSTANTIATE_TEST_SUITE_P(
    Fields, AuthorListTest,
    testing::Values(
        ListCase{"", {}, 0},
        ListCase{"Smith, Ann R.//Doe, Jane", {N("Smith", "Ann", {"R."}), N("Doe", "Jane")}, 2},
        ListCase{"Smith, J. R.", {N("Smith", "J.", {"R."})}, 1},
        ListCase{"Dupont, M.-C.", {N("Dupont", "M.-C.")}, 1},
        ListCase{"Dupont, M.- C.", {N("Dupont", "M.", {"C."})}, 1},
        ListCase{"Dupont, Marie-Claire", {N("Dupont", "Marie-Claire")}, 1},
        ListCase{"Dupont, Marie-", {N("Dupont", "Marie")}, 1},
        ListCase{"=World Health Organization, Geneva",
                 {N("World Health Organization, Geneva", "", {}, "", 1)},
                 1},
        ListCase{"Smith, Ann =, Jr.", {N("Smith", "Ann", {}, ", Jr.")}, 1},
        ListCase{"Smith, Ann, Jr.", {N("Smith", "Ann", {"Jr."})}, 1},
        ListCase{"Smith", {N("Smith")}, 1},
        ListCase{"Smith, J.; Doe, K.////",
                 {N("Smith", "J."), N("Doe", "K."), kEtAl},
                 AuthorList::kEtAlCount},
        ListCase{"////", {kEtAl}, AuthorList::kEtAlCount}, ListCase{"; //", {}, 0},
        ListCase{"Smith/Jones, K.", {N("Smith/Jones", "K.")}, 1},
        ListCase{" Smith , Ann \r\nDoe, Jane", {N("Smith ", "Ann"), N("Doe", "Jane")}, 2}));

// Only the last name is italic; the rest is appended as plain text, so the style changes exactly
// at the comma.
CStyledString WithItalicLastName(const std::string& last, const std::string& rest)
{
    CStyledString name;
    name.AppendRun(last.data(), static_cast<int>(last.size()),
                   FormatRun(FormatRun::kItalic, 0, "", 0));
    name += CStyledString(rest);
    return name;
}

TEST(AuthorNameTest, PiecesKeepTheirRuns)
{
    AuthorName name;
    name.Parse(WithItalicLastName("Smith", ", Ann"));
    ASSERT_EQ(name.lastName.GetRuns().GetSize(), 1);
    EXPECT_EQ(name.lastName.GetRuns()[0].styleBits, FormatRun::kItalic);
    // Five bytes for "Smith": the italic run ends with the last name and takes in no separator.
    EXPECT_EQ(name.lastName.GetRuns()[0].length, 5);
    ASSERT_EQ(name.firstName.GetRuns().GetSize(), 1);
    EXPECT_EQ(name.firstName.GetRuns()[0].styleBits, 0);
}

TEST(AuthorListTest, EqualityComparesNamesAndRunsButNotSuffixes)
{
    auto parse = [](const CStyledString& field) {
        AuthorList list;
        list.Parse(field);
        return list;
    };
    const AuthorList plain = parse(CStyledString("Smith, Ann//Doe, J."));
    // The lists differ only in the suffix "Jr.", which equality ignores.
    EXPECT_TRUE(plain.IsEqual(parse(CStyledString("Smith, Ann =Jr.//Doe, J."))));
    EXPECT_FALSE(plain.IsEqual(parse(CStyledString("smith, Ann//Doe, J."))));
    EXPECT_FALSE(plain.IsEqual(parse(CStyledString("Smith, Ann"))));
    EXPECT_FALSE(plain.IsEqual(parse(CStyledString("Smith, Ann//Doe, J. K."))));
    // The text is the same as in the plain list; the italic run alone makes them unequal.
    EXPECT_FALSE(plain.IsEqual(parse(WithItalicLastName("Smith", ", Ann//Doe, J."))));
    // The leading "=" makes the first name corporate, so it no longer matches the person.
    EXPECT_FALSE(plain.IsEqual(parse(CStyledString("=Smith, Ann//Doe, J."))));
}

} // namespace
} // namespace qx
