// The manuscript command of the command-line client against the program's automation objects
// on a session bus of the test's own (the test runs under dbus-run-session): the server on this
// thread's main loop over a fixture database, the client a process of its own. The formatted
// manuscripts are compared with expected files.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "app/automation/automation_server.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/doc_view_host.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "tests/automation/client_process.h"
#include "tests/automation/server_fixture.h"
#include "tests/support/process_temp_folder.h"

namespace qx {
namespace {

struct Fixed {
    const char* authors;
    const char* title;
    const char* date;
    const char* journal;
};

// Record IDs 1 to 12, in this order.
const Fixed kRecords[] = {
    {"Smith, John\nJones, Kate", "Cell growth in cold water", "1999", "Journal of Cells"},
    {"Smith, John", "Warm water growth", "2001", "Journal of Cells"},
    {"Brown, Ann", "Later work on cells", "2001", "Cell Review"},
    {"Garcia, Luis\nChen, Wei\nPatel, Ravi", "Three authors agree", "2005", "Cell Review"},
    {"Okafor, Ngozi", "Soil and roots", "1987", "Soil Letters"},
    {"Muller, Hans", "Dry seasons", "2010", "Soil Letters"},
    {"Lee, Min", "Fungal networks", "2015", "Mycology"},
    {"Lee, Min", "Fungal networks revisited", "2018", "Mycology"},
    {"=World Health Organization", "Global report on water", "2020", ""},
    {"Novak, Eva", "A short note", "In Press", "Cell Review"},
    {"Brown, Ann", "Early cells", "1995", "Cell Review"},
    {"Ito, Ken", "Roots in winter", "2003", "Soil Letters"},
};

std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records in UTF-8, stored as typing or an import stores them: each run in a code page that
// holds it (Windows-1250, -1253, -1258, GBK...).
const Fixed kScriptRecords[] = {
    {"Dvo\u0159\u00E1k, Anton\u00EDn", "Symphonies", "2021", "Music"},
    {"\u010Capek, Karel", "R.U.R.", "2019", "Theatre"},
    {"\u017B\u00F3\u0142kiewski, Stanis\u0142aw", "Kronika", "2020", "History"},
    {"Nguy\u1EC5n, V\u0103n An", "Th\u01A1", "2018", "Poetry"},
    {"\u03A8\u03B1\u03C1\u03C1\u03AC\u03C2, \u0393\u03B9\u03CE\u03C1\u03B3\u03BF\u03C2",
     "\u0391\u03C1\u03C7\u03B1\u03AF\u03B1", "2017", "Classics"},
    {"\u738B, \u5C0F\u660E", "\u7761\u7720\u7814\u7A76", "2020", "Sleep"},
    // A typed character that once became "?" found this title.
    {"=National Sleep Foundation", "How much sleep do we need?", "2020", "Sleep"},
};

struct ManuscriptBus : test::AutomationServerFixture {
    ManuscriptBus() : ManuscriptBus(kRecords, false) {}
    // The records, UTF-8 (`utf8`) or as stored, with IDs 1, 2, ... in this order.
    template <std::size_t N> ManuscriptBus(const Fixed (&records)[N], bool utf8)
    {
        DBDatabase db;
        db.SetPath(database);
        CFileException error;
        EXPECT_TRUE(db.OpenFile(CFile::modeCreate | CFile::modeReadWrite, &error))
            << error.GetErrorMessage();
        const auto text = [utf8](const char* field) {
            return utf8 ? Utf8ToStyled(field) : CStyledString(field);
        };
        int id = 0;
        for (const Fixed& f : records) {
            DBRecord record;
            record.m_bAutoDelete = false;
            record.SetRecordIdText(std::to_string(++id));
            record.SetField(1, text(f.authors));
            record.SetField(4, text(f.title));
            record.SetField(10, text(f.journal));
            record.SetField(20, CStyledString(f.date));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        db.Close();
        StartServer();
    }

    // Runs the client on the manuscript; answers its standard output.
    std::string Format(const std::string& manuscript, const std::string& style,
                       const std::filesystem::path& output)
    {
        const std::string input = std::string(QX_MANUSCRIPT_DIR) + "/" + manuscript;
        const std::string stylePath = std::string(QX_SHIPPED_STYLES_DIR) + "/" + style + ".qos";
        const test::ClientRun run =
            test::RunClient({"manuscript", input, output.string(), stylePath, database.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        return run.out;
    }

    test::ScopedProcessTempFolder temp;
    std::filesystem::path database = dir.File("refs.qdt");
};

const char* const kLeftAsTyped = "unmatched: Nobody 2020\n"
                                 "ambiguous: Lee: 2 records\n"
                                 "formatted 28 citations, 2 left as typed\n";

TEST_F(ManuscriptBus, FormatsATextManuscriptInAnAuthorDateStyle)
{
    const auto output = dir.File("apa.txt");
    EXPECT_EQ(Format("manuscript.txt", "APA-7", output), kLeftAsTyped);
    EXPECT_EQ(ReadText(output), ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_apa.txt"));
    EXPECT_EQ(server.GetObjectCount(), 0u);
    EXPECT_EQ(temp.FileCount(), 0u) << "the reference list file is gone";
}

TEST_F(ManuscriptBus, FormatsATextManuscriptInANumberedStyle)
{
    const auto output = dir.File("vancouver.txt");
    EXPECT_EQ(Format("manuscript.txt", "Vancouver", output), kLeftAsTyped);
    EXPECT_EQ(ReadText(output),
              ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_vancouver.txt"));
}

TEST_F(ManuscriptBus, FormatsAnRtfManuscriptIntoRtf)
{
    const auto output = dir.File("apa.rtf");
    EXPECT_EQ(Format("manuscript.rtf", "APA-7", output),
              "unmatched: Nobody\nformatted 5 citations, 1 left as typed\n");
    EXPECT_EQ(ReadText(output), ReadText(std::string(QX_MANUSCRIPT_DIR) + "/expected_apa.rtf"));
}

struct ManuscriptBusScripts : ManuscriptBus {
    ManuscriptBusScripts() : ManuscriptBus(kScriptRecords, true) {}
};

TEST_F(ManuscriptBusScripts, CitationsFindTheirAuthorsInEveryScript)
{
    const auto output = dir.File("scripts.txt");
    // Typed with or without accents, a name finds its record; a name of no record is left as
    // typed and listed, never given another record.
    EXPECT_EQ(Format("scripts.txt", "APA-7", output), "unmatched: Hor\u00E1kov\u00E1 2020\n"
                                                      "formatted 7 citations, 1 left as typed\n");
    const std::string text = ReadText(output);
    for (const char* expected : {
             "Symphonies (Dvo\u0159\u00E1k, 2021) and again (Dvo\u0159\u00E1k, 2021);",
             "a play (\u010Capek, 2019)", "a chronicle\n(\u017B\u00F3\u0142kiewski, 2020)",
             "poems (Nguy\u1EC5n, 2018)",
             "ancient texts (\u03A8\u03B1\u03C1\u03C1\u03AC\u03C2, 2017)",
             "Nobody wrote this: {Hor\u00E1kov\u00E1 2020}.",
             "\u7761\u7720\u7814\u7A76", // the title of the record of 王
         })
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_NE(text.find("sleep (\u738B"), std::string::npos) << text;
    EXPECT_EQ(text.find("National Sleep Foundation"), std::string::npos) << text;
}

// The text of an RTF document as UTF-8: \uN (and its one stand-in) and \'hh (Windows-1252) as
// their characters, other control words, group braces and line ends left out.
std::string RtfText(std::string_view rtf)
{
    std::string text;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{' || c == '}' || c == '\r' || c == '\n') {
            ++i;
        } else if (c != '\\') {
            text += c;
            ++i;
        } else if (i + 1 < rtf.size() &&
                   std::string_view("\\{}").find(rtf[i + 1]) != std::string_view::npos) {
            text += rtf[i + 1];
            i += 2;
        } else if (i + 3 < rtf.size() && rtf[i + 1] == '\'') {
            const char byte =
                static_cast<char>(std::stoi(std::string(rtf.substr(i + 2, 2)), 0, 16));
            text += StoredToUtf8(std::string_view(&byte, 1));
            i += 4;
        } else {
            std::size_t k = i + 1;
            while (k < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[k])))
                ++k;
            const std::string_view word = rtf.substr(i + 1, k - i - 1);
            const std::size_t digits = k;
            while (k < rtf.size() &&
                   (rtf[k] == '-' || std::isdigit(static_cast<unsigned char>(rtf[k]))))
                ++k;
            if (word == "par")
                text += '\n';
            if (word == "u" && k > digits) {
                const int unit = std::stoi(std::string(rtf.substr(digits, k - digits)));
                text += UnicodeToUtf8(
                    std::u32string(1, static_cast<char32_t>(unit < 0 ? unit + 65536 : unit)));
                ++k; // the stand-in
            } else if (k < rtf.size() && rtf[k] == ' ') {
                ++k;
            }
            i = k;
        }
    }
    return text;
}

// Texts typed before and after citations (/pt, /ft) in other scripts reach the formatted
// citations whole, in a text manuscript and in an RTF one.
TEST_F(ManuscriptBusScripts, TextsBesideCitationsKeepTheirLetters)
{
    for (const char* name : {"option_scripts.txt", "option_scripts.rtf"}) {
        const std::string file = name;
        const auto output = dir.File("out_" + file);
        EXPECT_EQ(Format(file, "APA-7", output), "formatted 5 citations, 0 left as typed\n");
        const std::string written = ReadText(output);
        const std::string text = file.ends_with(".rtf") ? RtfText(written) : written;
        for (const char* expected : {
                 "(zob. tak\u017Ce Dvo\u0159\u00E1k, 2021, s. 15)",
                 "(tham kh\u1EA3o Nguy\u1EC5n, 2018, tr. 12)",
                 "(\u0441\u043C. \u0442\u0430\u043A\u0436\u0435 \u010Capek, 2019, \u0441. 7)",
                 "(\u53C2\u89C1\u738B, 2020\uFF0C\u7B2C3\u9875)",
                 "(\u03A8\u03B1\u03C1\u03C1\u03AC\u03C2, 2017, \u03C3\u03B5\u03BB. 4)",
             })
            EXPECT_NE(text.find(expected), std::string::npos) << file << ": " << expected << " in\n"
                                                              << text;
    }
}

} // namespace
} // namespace qx
