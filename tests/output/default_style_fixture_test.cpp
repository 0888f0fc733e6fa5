// A small database of records formatted with the default template of a new output style into
// the plain-text and RTF writers: the formatter drives the writer's whole output run.
#include <gtest/gtest.h>

#include "database/record.h"
#include "output/composer_sink_adapter.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "platform/file.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace qx {
namespace {

struct FixtureRecord {
    int16_t workform;
    const char* id;
    std::map<int, const char*> fields;
};

// An article, a book whose author is in field 7, a chapter in that book, and a record without
// authors or titles whose notes and keywords the layout hides.
const FixtureRecord kRecords[] = {
    {0,
     "Q1",
     {{1, "Lund, Karl B."},
      {4, "Ice and time"},
      {9, "Polar Studies"},
      {20, "1999"},
      {22, "12"},
      {24, "3"},
      {25, "45-67"},
      {42, "Read twice"},
      {44, "QC 12"}}},
    {1,
     "Q2",
     {{7, "Berg, Anna"},
      {9, "Rivers"},
      {15, "2nd"},
      {18, "Oslo"},
      {19, "Fjord Press"},
      {20, "2001"}}},
    {2,
     "Q3",
     {{1, "Nystr\xF6m, Eva"},
      {4, "Deltas"},
      {6, "In"},
      {7, "Berg, Anna"},
      {8, "ed."},
      {9, "Rivers"},
      {18, "Oslo"},
      {19, "Fjord Press"},
      {20, "2001"},
      {25, "10-20"}}},
    {3, "Q4", {{20, "1850"}, {45, "rivers/ice"}}},
};

// Formats the fixture records with a new style's default template and the default layout
// into `writer`, over a memory file; answers the bytes written.
std::string FormatFixture(FileOutputWriter& writer)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    EXPECT_TRUE(style.OnNewDocument());

    std::vector<std::unique_ptr<DBRecord>> records;
    for (const FixtureRecord& r : kRecords) {
        auto record = std::make_unique<DBRecord>();
        record->SetWorkform(r.workform);
        record->SetRecordIdText(r.id);
        for (const auto& [field, text] : r.fields)
            record->SetField(field, CStyledString(text));
        records.push_back(std::move(record));
    }

    CMemFile file;
    writer.AttachFile(&file);
    ComposerSinkAdapter adapter(writer);
    {
        BibliographyFormatter formatter(&style);
        ApplyLayoutToFormatter(formatter, BibliographyLayout());
        formatter.SetOutputSink(&adapter);
        formatter.BeginOutput();
        for (const auto& record : records)
            formatter.FormatRecord(*record);
        formatter.EndOutput();
        EXPECT_EQ(formatter.Templates().LoadedTypeCount(),
                  1u); // every type falls back to <Default>
    }
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A new style's date format prints years of the 1900s with two digits.
TEST(DefaultStyleFixtureTest, PlainText)
{
    TextOutputWriter writer;
    EXPECT_EQ(FormatFixture(writer),
              "\t1. \tLund, Karl B. Ice and time.  Polar Studies. 99;12: 3:45-67.Read twice.\r\n"
              "\t2. \tBerg, Anna. Rivers. 2nd ed. Oslo: Fjord Press; 2001.\r\n"
              "\t3. \tNystr\xC3\xB6m, Eva. Deltas. In: Berg, Anna, ed. Rivers.  Oslo: Fjord Press; "
              "2001:10-20.\r\n"
              "\t4. \t1850.\r\n");
}

TEST(DefaultStyleFixtureTest, Rtf)
{
    RtfOutputWriter writer;
    const std::string written = FormatFixture(writer);
    ASSERT_EQ(written.rfind("{\\rtf1", 0), 0u) << written;
    EXPECT_EQ(written.back(), '}');
    // Line ends only keep the lines short; readers ignore them.
    std::string rtf;
    for (const char c : written) {
        if (c != '\r' && c != '\n')
            rtf += c;
    }
    EXPECT_EQ(CountOf(rtf, "\\par "), 4);
    for (const char* entry :
         {"Lund, Karl B. Ice and time.  Polar Studies. 99;12: 3:45-67.Read twice.",
          "Berg, Anna. Rivers. 2nd ed. Oslo: Fjord Press; 2001.",
          "Nystr\\'f6m, Eva. Deltas. In: Berg, Anna, ed. Rivers.  Oslo: Fjord Press; 2001:10-20.",
          "1850."}) {
        EXPECT_NE(rtf.find(entry), std::string::npos) << entry << "\n" << rtf;
    }
    EXPECT_EQ(rtf.find("QC 12"), std::string::npos);
    EXPECT_EQ(rtf.find("rivers"), std::string::npos);
    EXPECT_EQ(rtf.find("Rec#"), std::string::npos);
}

} // namespace
} // namespace qx
