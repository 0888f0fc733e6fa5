#include <gtest/gtest.h>

#include <fstream>

#include "exchange/tagged/tagged_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(TaggedConfigTest, ReadsEveryKeyword)
{
    const TaggedConfig config = ParseTaggedConfig(R"(# a comment
name "My format"   # trailing comment
charset windows-1252
tag-line space
continuation untagged
record-start ty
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
map AU 1 initials
)");
    EXPECT_EQ(config.name, "My format");
    EXPECT_EQ(config.charset, TaggedCharset::kWindows1252);
    EXPECT_EQ(config.tagLine, TagLineForm::kSpace);
    EXPECT_EQ(config.continuation, ContinuationRule::kUntagged);
    EXPECT_EQ(config.recordStartTag, "TY");
    EXPECT_EQ(config.recordEndTag, "ER");
    EXPECT_FALSE(config.endAtBlankLine);
    EXPECT_FALSE(config.trim);
    EXPECT_EQ(config.defaultType, 12);
    int16_t workform = -1;
    EXPECT_TRUE(config.FindType("journal article", workform));
    EXPECT_EQ(workform, 0);
    EXPECT_FALSE(config.FindType("Journal", workform));
    EXPECT_EQ(config.JoinFor(1), "//");
    EXPECT_EQ(config.JoinFor(30), "//");
    EXPECT_EQ(config.JoinFor(45), "/");
    EXPECT_EQ(config.JoinFor(4), " ");
    ASSERT_EQ(config.mappings.size(), 6u);
    EXPECT_TRUE(config.mappings[1].date && config.mappings[1].once);
    EXPECT_EQ(config.mappings[2].field, kRecordIdTarget);
    const TagMapping& marc = config.mappings[3];
    EXPECT_TRUE(marc.subfields);
    EXPECT_EQ(marc.subfieldCodes, "ab");
    EXPECT_EQ(marc.stripEnd, " /");
    EXPECT_EQ(marc.stripStart, "*");
    EXPECT_EQ(marc.prefix, "x y");
    EXPECT_EQ(marc.join, "\n");
    EXPECT_EQ(marc.unless, "FAU");
    EXPECT_EQ(marc.types, (std::vector<int16_t>{0, 6}));
    EXPECT_TRUE(config.mappings[4].doi);
    EXPECT_TRUE(config.mappings[5].initials);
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
        {"record-end blank\njoin titles cr\n", 2, "join"},
        {"record-end\n", 1, "takes 1 value"},
        {"map AU 1\n", 0, "record boundary"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            ParseTaggedConfig(c.text);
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
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBFrecord-end blank\r\nmap TI 4\r\n";
    const TaggedConfig config = LoadTaggedConfig(path);
    ASSERT_EQ(config.mappings.size(), 1u);
    EXPECT_EQ(config.mappings[0].tag, "TI");
    EXPECT_THROW(LoadTaggedConfig(dir.File("missing.cfg")), TaggedConfigError);
}

} // namespace
} // namespace qx
