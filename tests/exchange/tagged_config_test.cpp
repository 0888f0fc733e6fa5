/*
 * Checks how the text of a format description becomes a TaggedConfig, and how faults in it are
 * reported. One long description uses the keywords and options together and is then compared field
 * by field; a table of faulty descriptions pins the line number and wording of each error; a last
 * test loads a description from disk. Mappings are looked up by position, so adding, removing or
 * moving a "map" line in the long description shifts the indexes used in the checks after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/tagged/tagged_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(TaggedConfigTest, ReadsEveryKeyword)
{
    // A raw string, so quotes and backslashes reach the parser as written. The keywords come in no
    // special order, and some, such as type-tag, appear twice to show that their entries add up.
    const TaggedConfig config = ParseTaggedConfig(R"(# a comment
name "My format"   # trailing comment
charset windows-1252
tag-line space
continuation untagged
record-start ty required
record-end ER
trim off
type-tag TY
type "Journal Article" 0
type BOOK 1
default-type 12
join authors "//"
join keywords /
join other space
map AU 1
map DP 20 date once
map PMID id
map 245 9 subfields=ab strip-end=" /" strip-start=* prefix="x y" join=lf unless=FAU types=0,6
map AID 38 doi
map AU 1,7,16 initials lines split=; title-case last part=2 link=245,100 subfield-join=" -- "
map SO 10 source=journal name unless=JT,TA
tag-width 2
ignore FN VR
leader LDR
recognise PT UT
subfield-mark anywhere
type-tag LDR 6 2
type-when 502 9
type "Meeting Abstract" 2 if=pt=J,S
unplaced 44
map UR 38 doi-links optional
map 100 1 subfields=a fuller-name cataloguing
map LID 38 doi ignore-others
)");
    EXPECT_EQ(config.name, "My format");
    EXPECT_EQ(config.charset, TaggedCharset::kWindows1252);
    EXPECT_EQ(config.tagLine, TagLineForm::kSpace);
    EXPECT_EQ(config.continuation, ContinuationRule::kUntagged);
    // The description says "ty": tags are stored in capitals, however they are written.
    EXPECT_EQ(config.recordStartTag, "TY");
    EXPECT_TRUE(config.recordStartRequired);
    EXPECT_EQ(config.recordEndTag, "ER");
    EXPECT_FALSE(config.endAtBlankLine);
    EXPECT_FALSE(config.trim);
    EXPECT_EQ(config.defaultType, 12);
    EXPECT_EQ(config.tagWidth, 2u);
    EXPECT_TRUE(config.IsIgnored("VR"));
    EXPECT_FALSE(config.IsIgnored("PT"));
    EXPECT_EQ(config.leaderTag, "LDR");
    EXPECT_EQ(config.recogniseTags, (std::vector<std::string>{"PT", "UT"}));
    EXPECT_TRUE(config.subfieldsAnywhere);
    // Two type-tag lines give two entries in file order. The second takes 2 characters from offset
    // 6, counted from zero, so a leader "00714cam" would yield "am".
    ASSERT_EQ(config.typeTags.size(), 2u);
    EXPECT_EQ(config.typeTags[1].tag, "LDR");
    EXPECT_EQ(config.typeTags[1].at, 6u);
    EXPECT_EQ(config.typeTags[1].count, 2u);
    ASSERT_EQ(config.typeWhen.size(), 1u);
    EXPECT_EQ(config.typeWhen[0].workform, 9);
    int16_t workform = -1;
    // Type names match without regard to case but only as a whole, so "Journal" alone does not
    // find "Journal Article".
    EXPECT_TRUE(config.FindType("journal article", workform));
    EXPECT_EQ(workform, 0);
    EXPECT_FALSE(config.FindType("Journal", workform));
    // A list of types is tried part by part.
    EXPECT_TRUE(config.FindType("Review; Book", workform));
    // "Review" has no type line, so the search goes on to "Book", which matches the line for BOOK
    // and gives 1.
    EXPECT_EQ(workform, 1);
    // Fields 1 and 30 share the authors separator and 45 takes the one for keywords. Field 4 falls
    // under "other", where the word "space" stands for a single blank.
    EXPECT_EQ(config.JoinFor(1), "//");
    EXPECT_EQ(config.JoinFor(30), "//");
    EXPECT_EQ(config.JoinFor(45), "/");
    EXPECT_EQ(config.JoinFor(4), " ");
    // A type with a condition counts only for records that hold one of its values.
    const auto holds = [](const std::string& tag, const std::vector<std::string>& values) {
        // The description writes "if=pt=J,S": the callback receives the tag in capitals and the
        // values split at the comma. Without a callback a conditional type never matches, as the
        // next check shows.
        return tag == "PT" && values == std::vector<std::string>{"J", "S"};
    };
    EXPECT_FALSE(config.FindType("Meeting Abstract", workform));
    EXPECT_TRUE(config.FindType("Meeting Abstract", workform, holds));
    EXPECT_EQ(workform, 2);
    EXPECT_EQ(config.unplacedField, 44);
    // With no "unplaced" line the field defaults to 42; "none" turns it into 0.
    EXPECT_EQ(ParseTaggedConfig("record-end blank").unplacedField, 42);
    EXPECT_EQ(ParseTaggedConfig("record-end blank\nunplaced none").unplacedField, 0);
    EXPECT_TRUE(ParseTaggedConfig("record-start PMID repeated").recordStartRepeated);
    // One entry for each map line, in file order. The two AU lines stay separate, at indexes 0 and
    // 5.
    ASSERT_EQ(config.mappings.size(), 10u);
    EXPECT_TRUE(config.mappings[7].doiLinks && config.mappings[7].optional);
    EXPECT_TRUE(config.mappings[8].fullerName && config.mappings[8].cataloguing);
    EXPECT_TRUE(config.mappings[9].doi && config.mappings[9].ignoreOthers);
    EXPECT_TRUE(config.mappings[1].date && config.mappings[1].once);
    // "id" is no field number, so a special target value takes its place in the field list.
    EXPECT_EQ(config.mappings[2].fields, std::vector<int>{kRecordIdTarget});
    const TagMapping& marc = config.mappings[3];
    EXPECT_TRUE(marc.subfields);
    EXPECT_EQ(marc.subfieldCodes, "ab");
    // The quotes in the description keep the leading blank, which an unquoted value could not
    // hold.
    EXPECT_EQ(marc.stripEnd, " /");
    EXPECT_EQ(marc.stripStart, "*");
    EXPECT_EQ(marc.prefix, "x y");
    // The word "lf" is turned into a real line feed.
    EXPECT_EQ(marc.join, "\n");
    EXPECT_EQ(marc.unless, std::vector<std::string>{"FAU"});
    EXPECT_EQ(marc.types, (std::vector<int16_t>{0, 6}));
    EXPECT_TRUE(config.mappings[4].doi);
    const TagMapping& authors = config.mappings[5];
    EXPECT_EQ(authors.fields, (std::vector<int>{1, 7, 16}));
    // The line says "initials", which sets the name flag as well.
    EXPECT_TRUE(authors.name && authors.lines && authors.titleCase && authors.last);
    EXPECT_EQ(authors.split, ";");
    EXPECT_EQ(authors.part, 2);
    EXPECT_EQ(authors.links, (std::vector<std::string>{"245", "100"}));
    EXPECT_EQ(authors.subfieldJoin, " -- ");
    EXPECT_EQ(config.mappings[6].source, CitationPart::kJournal);
    EXPECT_EQ(config.mappings[6].unless, (std::vector<std::string>{"JT", "TA"}));

    // Fields chosen by their labels, roles, and the tags a format reads or skips.
    const TaggedConfig labelled = ParseTaggedConfig(R"(record-end blank
skip OWN 9*
map TT by-label label="Original Title,alternate title" note="TT said: " otherwise
map 245 9 subfields=ab isbd if-empty
map 700 1,7 subfields=a roles
)");
    const TagMapping& title = labelled.mappings[0];
    // A by-label mapping has no fixed fields; its labels are split at the comma and put in lower
    // case for matching.
    EXPECT_TRUE(title.fields.empty());
    EXPECT_EQ(title.labels, (std::vector<std::string>{"original title", "alternate title"}));
    EXPECT_TRUE(title.hasNote && title.otherwise);
    EXPECT_EQ(title.note, "TT said: ");
    EXPECT_TRUE(labelled.mappings[1].isbd && labelled.mappings[1].ifEmpty);
    EXPECT_TRUE(labelled.mappings[2].roles);
    // OWN is skipped by name and 901 and 999 through the pattern "9*"; skipped tags count as read,
    // just like mapped ones.
    for (const char* tag : {"OWN", "TT", "245", "901", "999"})
        EXPECT_TRUE(labelled.ReadsTag(tag)) << tag;
    // "090" contains a 9 but does not start with it, and "OW" is only part of OWN, so neither
    // matches.
    for (const char* tag : {"XY", "090", "OW"})
        EXPECT_FALSE(labelled.ReadsTag(tag)) << tag;
}

TEST(TaggedConfigTest, BadLinesNameTheirLineNumber)
{
    const struct {
        const char* text;
        int line;
        const char* words;
    } cases[] = {
        {"record-end blank\nmap AU 46\n", 2, "field"},
        {"record-end blank\n\n# c\nmap AU\n", 4, "map takes"},
        {"record-end blank\nfrobnicate 1\n", 2, "unknown keyword"},
        {"record-end blank\nmap AU 1 sometimes\n", 2, "unknown option"},
        {"record-end blank\nmap AU 1 prefix\n", 2, "needs a value"},
        {"record-end blank\nmap AU 1 once=yes\n", 2, "takes no value"},
        {"record-end blank\nname \"open\n", 2, "quote"},
        {"record-end blank\ncharset latin-2\n", 2, "character set"},
        {"record-end blank\ntype Book x\n", 2, "workform"},
        {"record-end blank\ndefault-type -1\n", 2, "workform"},
        {"record-end blank\nmap A-U 1\n", 2, "tag"},
        {"record-end blank\nmap ABCDEFGHIJKLMNOPQ 1\n", 2, "tag"},
        {"record-end blank\nmap AU 1 types=0,x\n", 2, "workform"},
        {"record-end blank\ntag-line colon\n", 2, "tag-line"},
        {"record-end blank\nmap AU 1,46\n", 2, "field"},
        {"record-end blank\nmap AU 1 once last\n", 2, "exclude"},
        {"record-end blank\nmap AU 1 part=10\n", 2, "part"},
        {"record-end blank\nmap SO 10 source=title\n", 2, "source"},
        {"record-end blank\nignore\n", 2, "at least one tag"},
        {"record-end blank\nrecord-start TY always\n", 2, "required"},
        {"record-end blank\ntype-tag LDR 6\n", 2, "type-tag"},
        {"record-end blank\ntag-width 17\n", 2, "tag-width"},
        {"record-end blank\nsubfield-mark somewhere\n", 2, "subfield-mark"},
        {"record-end blank\njoin titles cr\n", 2, "join"},
        {"record-end blank\ntype Book 1 PT=J\n", 2, "if="},
        {"record-end blank\ntype Book 1 if=PT\n", 2, "if="},
        {"record-end blank\ntype Book 1 if=PT=\n", 2, "if="},
        {"record-end blank\nunplaced 46\n", 2, "unplaced field"},
        {"record-end blank\nmap AU 1 optional=yes\n", 2, "takes no value"},
        {"record-end blank\nmap TT by-label\n", 2, "by-label needs"},
        {"record-end blank\nmap TT by-label label=\n", 2, "needs a value"},
        {"record-end blank\nmap 700 1 roles\n", 2, "roles reads MARC subfields"},
        {"record-end blank\nskip\n", 2, "at least one tag"},
        {"record-end\n", 1, "takes 1 value"},
        {"map AU 1\n", 0, "record boundary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseTaggedConfig(c.text);
            // Reached only if the parser throws nothing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const TaggedConfigError& e) {
            EXPECT_EQ(e.GetLine(), c.line);
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
            if (c.line > 0) {
                EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0),
                          0u);
            }
        }
    }
}

TEST(TaggedConfigTest, LoadsFilesWithWindowsLineEndsAndRefusesMissingOnes)
{
    test::TempDir dir;
    const auto path = dir.File("crlf.cfg");
    // Binary mode keeps the line ends exactly as written; text mode on Windows would add a second
    // carriage return. The unnamed stream closes at the end of the statement, so the file is
    // complete before it is loaded. A hex escape runs on through any hex digits, so a keyword
    // starting with a to f could not follow \xBF directly.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFrecord-end blank\r\nmap TI 4\r\n";
    const TaggedConfig config = LoadTaggedConfig(path);
    // A byte order mark left in place would spoil the first keyword, so getting this far shows
    // that it was dropped.
    ASSERT_EQ(config.mappings.size(), 1u);
    EXPECT_EQ(config.mappings[0].tag, "TI");
    // A file that cannot be opened raises the same exception type as a faulty line, so callers
    // need one handler.
    EXPECT_THROW(LoadTaggedConfig(dir.File("missing.cfg")), TaggedConfigError);
}

} // namespace
} // namespace qx
