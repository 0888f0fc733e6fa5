// The subject bibliography stream over a three-record database, keyword terms Birds, Cats,
// Dogs and Pets: its headings, record IDs and entries in each mode and option, and the files
// a save writes.
#include "output/subject/subject_bibliography_stream.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "output/bibliography/record_list_output.h"
#include "output/rtf_font_table.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "tests/database/db_document_fixture.h"
#include "tests/output/subject_fixture.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Collects the text written: bold runs between "*", paragraph ends as "|".
struct RecordingSink : StyledOutputSink {
    // Paragraph ends are replaced before the bold test, so a piece that is only a paragraph end
    // gets no stars even in a bold font. A heading and its two paragraph ends therefore read
    // "*Birds*||".
    void WriteRun(const char* text, int length) override
    {
        std::string piece(text, static_cast<size_t>(length));
        for (char& c : piece) {
            if (c == kParagraphEndByte)
                c = '|';
        }
        const bool bold = (m_currentFont.style & 1) != 0 && piece != "|";
        out += bold ? "*" + piece + "*" : piece;
    }
    std::string out;
};

// The cases set these members with designated initializers, which must follow the order of
// declaration, so moving a member here breaks them.
struct Layout {
    int mode = 0; // 1: with the reference list
    bool counts = false;
    int ids = 0; // 0 none, 1 same line, 2 next line
    bool repeat = false;
    bool recycle = true;
    bool descending = false;
    bool numbered = false;
    const char* textAfter = "\r\r";
};

// The database and the style come from the base fixture; the index is built once per test and
// owned here.
struct SubjectStreamTest : test::SubjectFixture {
    SubjectStreamTest()
    {
        AddThree();
        index = Index({46});
    }

    // The result holds plain pointers to the fixture's document, index and style, so it must not
    // outlive the fixture. The method is const, which makes the style const as well, hence the
    // cast for the non-const pointer.
    SubjectBibliographyOutput Output(const Layout& l, const RecordSet& rows) const
    {
        SubjectBibliographyOutput output;
        output.document = doc.get();
        output.index = index.get();
        output.selectedTerms = rows;
        output.style = const_cast<COutputStyleDoc*>(&style);
        ReferenceListSettings& list = output.layout.bibliography.referenceList;
        // An empty title keeps the reference list's own heading out of the expected text; the test
        // of saved files sets one afterwards.
        list.title = CStyledString();
        list.order = 0;
        list.numbered = l.numbered;
        list.alignment = 2; // no tabs around the number
        list.numberPrefix = CStyledString("[");
        list.numberSuffix = CStyledString("] ");
        SubjectBibliographySettings& s = output.layout.subject;
        s.withReferenceList = l.mode;
        s.termCounts = l.counts;
        // The single ids value is spread over two settings: 1 turns on the IDs alone, 2 also moves
        // them to the next line.
        s.recordIds = l.ids != 0;
        s.recordIdsOnNextLine = l.ids == 2;
        s.repeatSubjectTerms = l.repeat;
        s.recycleReferenceNumbers = l.recycle;
        s.descending = l.descending;
        s.textAfter = CStyledString(l.textAfter);
        return output;
    }

    // Selects all four terms by their row in the index, where 0 is Birds and 3 is Pets.
    static RecordSet AllRows()
    {
        RecordSet rows;
        for (int32_t row = 0; row < 4; ++row)
            rows.Add(row);
        return rows;
    }

    // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value; after a failed Prepare the test goes on and the text comparison fails too.
    std::string Write(const Layout& l, const RecordSet& rows = AllRows())
    {
        RecordingSink sink;
        SubjectBibliographyStream stream(sink);
        EXPECT_TRUE(stream.Prepare(Output(l, rows)));
        EXPECT_TRUE(WriteWholeStream(stream));
        return sink.out;
    }

    std::unique_ptr<SubjectIndex> index;
};

TEST_F(SubjectStreamTest, HeadingsIdsAndEntriesInEveryMode)
{
    // In "*Birds*   (1)   3" the bracketed number counts the term's records and the last is a
    // record ID; Pets has two records, hence "(2)   1, 2". When the heading is repeated before
    // every entry, each heading covers one record, so Pets appears twice with "(1)" and a single
    // ID. When numbers run on, the two Pets entries are 4 and 5 instead of 1 and 2.
    const struct {
        const char* name;
        Layout layout;
        const char* out;
    } cases[] = {
        {"terms only", {}, "*Birds*||*Cats*||*Dogs*||*Pets*||"},
        {"counts and IDs on the same line",
         {.counts = true, .ids = 1},
         "*Birds*   (1)   3||*Cats*   (1)   1||*Dogs*   (1)   2||*Pets*   (2)   1, 2||"},
        {"a text after without a paragraph end gets one",
         {.ids = 1, .textAfter = ";"},
         "*Birds*   3;|*Cats*   1;|*Dogs*   2;|*Pets*   1, 2;|"},
        {"IDs on the next line, then the entries",
         {.mode = 1, .ids = 2},
         "*Birds*|3||Birds.|*Cats*|1||Cats at home.|*Dogs*|2||Dogs.|*Pets*|1, 2||Cats at "
         "home.|Dogs.|"},
        {"with references the text after stands as it is",
         {.mode = 1, .textAfter = ": "},
         "*Birds*: Birds.|*Cats*: Cats at home.|*Dogs*: Dogs.|*Pets*: Cats at home.|Dogs.|"},
        {"numbers restart under every term",
         {.mode = 1, .numbered = true},
         "*Birds*||[1] Birds.|*Cats*||[1] Cats at home.|*Dogs*||[1] Dogs.|*Pets*||[1] Cats at "
         "home.|[2] Dogs.|"},
        {"numbers run on",
         {.mode = 1, .recycle = false, .numbered = true},
         "*Birds*||[1] Birds.|*Cats*||[2] Cats at home.|*Dogs*||[3] Dogs.|*Pets*||[4] Cats at "
         "home.|[5] Dogs.|"},
        {"a heading before every entry",
         {.mode = 1, .counts = true, .ids = 1, .repeat = true, .textAfter = ": "},
         "*Birds*   (1)   3: Birds.|*Cats*   (1)   1: Cats at home.|*Dogs*   (1)   2: "
         "Dogs.|*Pets*   (1)   1: Cats at home.|*Pets*   (1)   2: Dogs.|"},
        {"descending", {.descending = true}, "*Pets*||*Dogs*||*Cats*||*Birds*||"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write(c.layout), c.out) << c.name;
}

TEST_F(SubjectStreamTest, OnlyChosenRowsAndRowsAreAscendingInBothOrders)
{
    // The rows are added in ascending order for both calls; the descending option reverses the
    // output, not the selection.
    RecordSet rows;
    rows.Add(0); // Birds
    rows.Add(3); // Pets
    EXPECT_EQ(Write({}, rows), "*Birds*||*Pets*||");
    EXPECT_EQ(Write({.descending = true}, rows), "*Pets*||*Birds*||");
}

TEST_F(SubjectStreamTest, ProgressCountsTermsAndPrepareNeedsAStyle)
{
    RecordingSink sink;
    SubjectBibliographyStream stream(sink);
    SubjectBibliographyOutput output = Output({}, AllRows());
    // Without a style Prepare refuses, and Begin then refuses too. The same stream can still be
    // prepared again with a complete output, as the next step does.
    output.style = nullptr;
    EXPECT_FALSE(stream.Prepare(output));
    EXPECT_FALSE(stream.Begin());

    ASSERT_TRUE(stream.Prepare(Output({.ids = 1}, AllRows())));
    ASSERT_TRUE(stream.Begin());
    // The count is that of terms finished before the current one. Birds, Cats and Dogs take three
    // steps each, for heading, one ID and close; Pets has two IDs and takes four, which makes 13
    // values. The call that returns false is not recorded, so 4 never appears.
    std::vector<int32_t> visited;
    while (stream.WriteNext())
        visited.push_back(stream.GetTermsVisited());
    EXPECT_EQ(stream.GetSelectedTermCount(), 4);
    // A heading, one step per ID and one closing the IDs, for each term in turn.
    EXPECT_EQ(visited, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3}));
}

// Reads in binary mode so that line ends are compared byte for byte. A file that cannot be opened
// gives an empty string, so a missing golden file shows up as a failed comparison.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Answers false (Stop) from update `stopAt` on (1-based; 0 never).
struct StoppingProgress : ProgressReporter {
    explicit StoppingProgress(int stopAt) : stopAt(stopAt) {}
    // Records the position before deciding, so the update that stops the run is counted as well:
    // with stopAt 8 the first seven calls return true and the eighth returns false.
    bool UpdateProgress(int32_t position) override
    {
        positions.push_back(position);
        return stopAt == 0 || static_cast<int>(positions.size()) < stopAt;
    }
    int stopAt;
    std::vector<int32_t> positions;
};

TEST_F(SubjectStreamTest, SavedFilesMatchTheirGoldenFilesAndStopStillEndsTheDocument)
{
    test::TempDir dir;
    // A fixed font list keeps the RTF output the same on every machine, which a byte-for-byte
    // comparison needs.
    FixedRtfFontProvider fonts{{{"Times New Roman", FontFamily::kRoman}}};
    // Writes the whole bibliography to a file in the temporary directory and returns the file's
    // bytes. The ending of the name selects the writer, and stopAt is handed to the progress
    // reporter.
    const auto save = [&](const std::string& name, int stopAt) {
        std::unique_ptr<FileOutputWriter> writer;
        if (name.ends_with(".txt"))
            writer = std::make_unique<TextOutputWriter>();
        else
            writer = std::make_unique<RtfOutputWriter>(RtfOutputWriter::Variant::kStandard, &fonts);
        writer->CreateOutputFile(dir.File(name));
        SubjectBibliographyOutput output =
            Output({.mode = 1, .counts = true, .ids = 1, .numbered = true}, AllRows());
        output.layout.bibliography.referenceList.title = CStyledString("Subjects");
        SubjectSaveResult result;
        {
            // The stream refers to the writer, so this scope ends the stream before the writer is
            // destroyed.
            SubjectBibliographyStream stream(*writer);
            EXPECT_TRUE(stream.Prepare(output));
            StoppingProgress progress(stopAt);
            result = WriteSubjectBibliography(stream, progress);
        }
        // Destroys the writer before the file is read back, so that nothing it still holds is
        // missing from the text compared.
        writer.reset();
        EXPECT_TRUE(result.begun);
        EXPECT_EQ(result.stopped, stopAt != 0);
        return ReadFile(dir.File(name));
    };
    for (const std::string name : {"subjects.txt", "subjects.rtf"}) {
        const std::string text = save(name, 0);
        const std::filesystem::path golden = qx::test::DataDir() / "subject" / name;
        // With this variable set, the run replaces the golden file with the new text, and the
        // comparison below then reads back what was just written. The temporary stream closes at
        // the end of its statement, before that read.
        if (std::getenv("QX_WRITE_GOLDEN"))
            std::ofstream(golden, std::ios::binary) << text;
        EXPECT_EQ(text, ReadFile(golden)) << name;
    }
    // Stopped in the second term: the RTF document still closes.
    const std::string cut = save("cut.rtf", 8);
    // Cats must have been reached and Pets not, which places the stop between them. The closing
    // brace must be the very last byte of the file.
    EXPECT_NE(cut.find("Cats"), std::string::npos);
    EXPECT_EQ(cut.find("Pets"), std::string::npos);
    EXPECT_EQ(cut.substr(cut.find_last_not_of("\r\n")), "}");
}

} // namespace
} // namespace qx
