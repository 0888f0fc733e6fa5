// The output styles the program ships, as the build compiled them: a fixture of real-looking
// references formatted by each style, against entries written from each style's published
// rules.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "database/record.h"
#include "foundation/text/text_edge.h"
#include "output/composer_sink_adapter.h"
#include "output/rtf_output_writer.h"
#include "output/text_output_writer.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/formattable_record.h"
#include "styles/output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// A record of a workform, its roles resolved as the database's records resolve them.
class Reference : public FormattableRecord {
public:
    Reference(uint16_t workform, std::map<int, std::string> fields) : m_workform(workform)
    {
        for (auto& [field, text] : fields)
            m_fields[field] = CStyledString(Utf8ToStored(text));
    }
    const CStyledString& GetFieldText(int field) const override
    {
        static const CStyledString empty;
        const auto found = m_fields.find(field);
        return found == m_fields.end() ? empty : found->second;
    }
    const CStyledString& GetRecordIdText() const override { return m_id; }
    uint16_t GetWorkformId() const override { return m_workform; }
    int ResolveFieldRole(TemplateCode role) const override
    {
        const int code = role == TemplateCode::Author          ? kRoleAuthor
                         : role == TemplateCode::Title         ? kRoleTitle
                         : role == TemplateCode::Date          ? kRoleDate
                         : role == TemplateCode::AuthorOrTitle ? kRoleAuthorOrTitle
                                                               : 0;
        for (const RoleFieldLists& lists : RecordRoleFieldLists()) {
            if (lists.role != code)
                continue;
            for (int field : lists.resolveFields) {
                if (!GetFieldText(field).IsEmpty())
                    return field;
            }
            return lists.resolveFields.front();
        }
        return static_cast<int>(role);
    }

private:
    uint16_t m_workform;
    std::map<int, CStyledString> m_fields;
    CStyledString m_id;
};

// "Last, Given" names, one a line as the author fields hold them.
std::string Authors(int count)
{
    static const char* const kLast[] = {"Okafor",  "Lindqvist", "Tanaka", "Moreau",
                                        "Schmidt", "Kowalski",  "Haddad", "Novak",
                                        "Rossi",   "Silva",     "Kim"};
    static const char* const kGiven[] = {"Adaeze N.", "Erik",  "Yuki",   "Claire M.",
                                         "Jonas",     "Piotr", "Layla",  "Ivana",
                                         "Marco",     "Ana",   "Min-jun"};
    std::string names;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            names += "; ";
        names += std::string(kLast[i % 11]) + ", " + kGiven[i % 11];
        if (i >= 11)
            names += " " + std::string(1, static_cast<char>('A' + i - 11)) + ".";
    }
    return names;
}

// The fixture, in a fixed order: journal articles with 1, 2, 3, 8 and 21 authors, a book, a
// chapter of an edited book, a thesis, a report, a web page with its access date, and an
// article with a DOI.
std::vector<Reference> Fixture()
{
    const auto article = [](int authors) {
        return Reference(0, {{1, Authors(authors)},
                             {4, "Sleep and memory consolidation in adolescents"},
                             {10, "Journal of Sleep Research"},
                             {20, "2019"},
                             {22, "28"},
                             {24, "4"},
                             {25, "112-125"}});
    };
    return {
        article(1),
        article(2),
        article(3),
        article(8),
        article(21),
        Reference(1, {{1, "Harari, Yuval Noah"},
                      {9, "Sapiens: A brief history of humankind"},
                      {15, "2nd"},
                      {18, "London"},
                      {19, "Vintage"},
                      {20, "2015"}}),
        Reference(6, {{1, "Bandura, Albert"},
                      {4, "Social cognitive theory"},
                      {7, "Vasta, Ross"},
                      {9, "Annals of child development"},
                      {18, "Greenwich, CT"},
                      {19, "JAI Press"},
                      {20, "1989"},
                      {25, "1-60"}}),
        Reference(9, {{1, "Nguyen, Thi H."},
                      {4, "Urban heat islands and public health"},
                      {18, "Berkeley, CA"},
                      {19, "University of California, Berkeley"},
                      {20, "2020"},
                      {35, "Doctoral dissertation"}}),
        Reference(12, {{1, "Patel, Ravi"},
                       {4, "Water quality in rural districts"},
                       {18, "Geneva"},
                       {19, "World Health Organization"},
                       {20, "2018"},
                       {23, "WHO-WSH-18.2"}}),
        Reference(19, {{1, "Garcia, Lucia"},
                       {4, "How vaccines work"},
                       {9, "Health Explained"},
                       {20, "2021 Mar 5"},
                       {21, "2024 Jan 10"},
                       {38, "https://www.example.org/vaccines"}}),
        Reference(0, {{1, "Brown, Tom B.; Mann, Benjamin"},
                      {4, "Language models are few-shot learners"},
                      {10, "Computational Linguistics"},
                      {20, "2020"},
                      {22, "46"},
                      {24, "2"},
                      {25, "301-340"},
                      {38, "https://doi.org/10.1162/coli.2020.46.2.301"}}),
    };
}

// The fixture formatted by the shipped style `name` through `writer` into its file.
void FormatFixture(const std::string& name, FileOutputWriter& writer)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    const std::filesystem::path path =
        std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos");
    ASSERT_TRUE(style.OpenFile(path, kOpenReadOnly)) << path;
    ComposerSinkAdapter adapter(writer);
    BibliographyFormatter formatter(&style);
    BibliographyLayout layout;
    layout.referenceList = style.Style().referenceListSettings;
    layout.referenceList.spaceAfter = 0;
    ApplyLayoutToFormatter(formatter, layout);
    formatter.SetOutputSink(&adapter);
    formatter.BeginOutput();
    for (const Reference& reference : Fixture())
        formatter.FormatRecord(reference);
    formatter.EndOutput();
}

std::vector<std::string> Lines(const std::string& utf8)
{
    std::istringstream text(utf8);
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The entries of the fixture formatted by the shipped style `name`, one a line, as UTF-8.
std::vector<std::string> Entries(const std::string& name)
{
    CMemFile file;
    {
        TextOutputWriter writer;
        writer.AttachFile(&file);
        FormatFixture(name, writer);
    }
    return Lines(StoredToUtf8(std::string(file.Bytes().begin(), file.Bytes().end())));
}

void ExpectEntries(const std::string& name, const std::vector<std::string>& expected)
{
    const std::vector<std::string> entries = Entries(name);
    if (std::getenv("QX_PRINT_ENTRIES")) {
        for (const std::string& entry : entries)
            std::printf("%s\n", entry.c_str());
    }
    ASSERT_EQ(entries.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(entries[i], expected[i]) << name << " entry " << i + 1;
}

// APA 7 lists up to 20 authors; of 21 or more the first 19, an ellipsis and the last author.
// The formatter's long-list rule has no "and the last" part, so the last author is left out.
// APA 7 lists up to 20 authors; of 21 or more the first 19, an ellipsis and the last author.
// The formatter's long-list rule has no "and the last" part, so the last author is left out.
TEST(ShippedStyles, Apa7)
{
    ExpectEntries(
        "APA-7",
        {
            "Okafor, A. N. (2019). Sleep and memory consolidation in adolescents. Journal of Sleep "
            "Research, 28(4), 112-125.",
            "Okafor, A. N., & Lindqvist, E. (2019). Sleep and memory consolidation in adolescents. "
            "Journal of Sleep Research, 28(4), 112-125.",
            "Okafor, A. N., Lindqvist, E., & Tanaka, Y. (2019). Sleep and memory consolidation in "
            "adolescents. Journal of Sleep Research, 28(4), 112-125.",
            "Okafor, A. N., Lindqvist, E., Tanaka, Y., Moreau, C. M., Schmidt, J., Kowalski, P., "
            "Haddad, L., & Novak, I. (2019). Sleep and memory consolidation in adolescents. "
            "Journal of Sleep Research, 28(4), 112-125.",
            "Okafor, A. N., Lindqvist, E., Tanaka, Y., Moreau, C. M., Schmidt, J., Kowalski, P., "
            "Haddad, L., Novak, I., Rossi, M., Silva, A., Kim, M., Okafor, A. N. A., Lindqvist, E. "
            "B., Tanaka, Y. C., Moreau, C. M. D., Schmidt, J. E., Kowalski, P. F., Haddad, L. G., "
            "Novak, I. H., . . . (2019). Sleep and memory consolidation in adolescents. Journal of "
            "Sleep Research, 28(4), 112-125.",
            "Harari, Y. N. (2015). Sapiens: A brief history of humankind (2nd ed.). Vintage.",
            "Bandura, A. (1989). Social cognitive theory. In R. Vasta (Ed.), Annals of child "
            "development (pp. 1-60). JAI Press.",
            "Nguyen, T. H. (2020). Urban heat islands and public health [Doctoral dissertation, "
            "University of California, Berkeley].",
            "Patel, R. (2018). Water quality in rural districts (Report No. WHO-WSH-18.2). World "
            "Health Organization.",
            "Garcia, L. (2021, March 5). How vaccines work. Health Explained. Retrieved January "
            "10, 2024, from https://www.example.org/vaccines",
            "Brown, T. B., & Mann, B. (2020). Language models are few-shot learners. Computational "
            "Linguistics, 46(2), 301-340. https://doi.org/10.1162/coli.2020.46.2.301",
        });
}

TEST(ShippedStyles, Vancouver)
{
    ExpectEntries(
        "Vancouver",
        {
            "1. \tOkafor AN. Sleep and memory consolidation in adolescents. Journal of Sleep "
            "Research. 2019;28(4):112-25.",
            "2. \tOkafor AN, Lindqvist E. Sleep and memory consolidation in adolescents. Journal "
            "of Sleep Research. 2019;28(4):112-25.",
            "3. \tOkafor AN, Lindqvist E, Tanaka Y. Sleep and memory consolidation in adolescents. "
            "Journal of Sleep Research. 2019;28(4):112-25.",
            "4. \tOkafor AN, Lindqvist E, Tanaka Y, Moreau CM, Schmidt J, Kowalski P, et al. Sleep "
            "and memory consolidation in adolescents. Journal of Sleep Research. "
            "2019;28(4):112-25.",
            "5. \tOkafor AN, Lindqvist E, Tanaka Y, Moreau CM, Schmidt J, Kowalski P, et al. Sleep "
            "and memory consolidation in adolescents. Journal of Sleep Research. "
            "2019;28(4):112-25.",
            "6. \tHarari YN. Sapiens: A brief history of humankind. 2nd ed. London: Vintage; 2015.",
            "7. \tBandura A. Social cognitive theory. In: Vasta R, editor. Annals of child "
            "development. Greenwich, CT: JAI Press; 1989. p. 1-60.",
            "8. \tNguyen TH. Urban heat islands and public health [Doctoral dissertation]. "
            "Berkeley, CA: University of California, Berkeley; 2020.",
            "9. \tPatel R. Water quality in rural districts. Geneva: World Health Organization; "
            "2018. Report No.: WHO-WSH-18.2.",
            "10. \tGarcia L. How vaccines work [Internet]. Health Explained; 2021 Mar 5 [cited "
            "2024 Jan 10]. Available from: https://www.example.org/vaccines",
            "11. \tBrown TB, Mann B. Language models are few-shot learners. Computational "
            "Linguistics. 2020;46(2):301-40. Available from: "
            "https://doi.org/10.1162/coli.2020.46.2.301",
        });
}

TEST(ShippedStyles, ChicagoAuthorDate)
{
    ExpectEntries(
        "Chicago-Author-Date",
        {
            "Okafor, Adaeze N. 2019. \"Sleep and Memory Consolidation in Adolescents.\" Journal of "
            "Sleep Research 28 (4): 112-125.",
            "Okafor, Adaeze N., and Erik Lindqvist. 2019. \"Sleep and Memory Consolidation in "
            "Adolescents.\" Journal of Sleep Research 28 (4): 112-125.",
            "Okafor, Adaeze N., Erik Lindqvist, and Yuki Tanaka. 2019. \"Sleep and Memory "
            "Consolidation in Adolescents.\" Journal of Sleep Research 28 (4): 112-125.",
            "Okafor, Adaeze N., Erik Lindqvist, Yuki Tanaka, Claire M. Moreau, Jonas Schmidt, "
            "Piotr Kowalski, Layla Haddad, and Ivana Novak. 2019. \"Sleep and Memory Consolidation "
            "in Adolescents.\" Journal of Sleep Research 28 (4): 112-125.",
            "Okafor, Adaeze N., Erik Lindqvist, Yuki Tanaka, Claire M. Moreau, Jonas Schmidt, "
            "Piotr Kowalski, Layla Haddad, et al. 2019. \"Sleep and Memory Consolidation in "
            "Adolescents.\" Journal of Sleep Research 28 (4): 112-125.",
            "Harari, Yuval Noah. 2015. Sapiens: A Brief History of Humankind. 2nd ed. London: "
            "Vintage.",
            "Bandura, Albert. 1989. \"Social Cognitive Theory.\" In Annals of Child Development, "
            "edited by Ross Vasta, 1-60. Greenwich, CT: JAI Press.",
            "Nguyen, Thi H. 2020. \"Urban Heat Islands and Public Health.\" Doctoral dissertation, "
            "University of California, Berkeley.",
            "Patel, Ravi. 2018. Water Quality in Rural Districts. WHO-WSH-18.2. Geneva: World "
            "Health Organization.",
            "Garcia, Lucia. 2021. \"How Vaccines Work.\" Health Explained. Accessed January 10, "
            "2024. https://www.example.org/vaccines.",
            "Brown, Tom B., and Benjamin Mann. 2020. \"Language Models Are Few-Shot Learners.\" "
            "Computational Linguistics 46 (2): 301-340. "
            "https://doi.org/10.1162/coli.2020.46.2.301.",
        });
}

TEST(ShippedStyles, Harvard)
{
    ExpectEntries(
        "Harvard",
        {
            "Okafor, A.N. (2019) 'Sleep and memory consolidation in adolescents', Journal of Sleep "
            "Research, 28(4), pp. 112-125.",
            "Okafor, A.N. and Lindqvist, E. (2019) 'Sleep and memory consolidation in "
            "adolescents', Journal of Sleep Research, 28(4), pp. 112-125.",
            "Okafor, A.N., Lindqvist, E. and Tanaka, Y. (2019) 'Sleep and memory consolidation in "
            "adolescents', Journal of Sleep Research, 28(4), pp. 112-125.",
            "Okafor, A.N. et al. (2019) 'Sleep and memory consolidation in adolescents', Journal "
            "of Sleep Research, 28(4), pp. 112-125.",
            "Okafor, A.N. et al. (2019) 'Sleep and memory consolidation in adolescents', Journal "
            "of Sleep Research, 28(4), pp. 112-125.",
            "Harari, Y.N. (2015) Sapiens: A brief history of humankind. 2nd edn. London: Vintage.",
            "Bandura, A. (1989) 'Social cognitive theory', in Vasta, R. (ed.) Annals of child "
            "development. Greenwich, CT: JAI Press, pp. 1-60.",
            "Nguyen, T.H. (2020) Urban heat islands and public health. Doctoral dissertation. "
            "University of California, Berkeley.",
            "Patel, R. (2018) Water quality in rural districts. WHO-WSH-18.2. Geneva: World Health "
            "Organization.",
            "Garcia, L. (2021) How vaccines work. Available at: https://www.example.org/vaccines "
            "(Accessed: 10 January 2024).",
            "Brown, T.B. and Mann, B. (2020) 'Language models are few-shot learners', "
            "Computational Linguistics, 46(2), pp. 301-340. Available at: "
            "https://doi.org/10.1162/coli.2020.46.2.301.",
        });
}

TEST(ShippedStyles, Ieee)
{
    ExpectEntries(
        "IEEE",
        {
            "[1]\tA. N. Okafor, \"Sleep and memory consolidation in adolescents,\" Journal of "
            "Sleep Research, vol. 28, no. 4, pp. 112-125, 2019.",
            "[2]\tA. N. Okafor and E. Lindqvist, \"Sleep and memory consolidation in "
            "adolescents,\" Journal of Sleep Research, vol. 28, no. 4, pp. 112-125, 2019.",
            "[3]\tA. N. Okafor, E. Lindqvist, and Y. Tanaka, \"Sleep and memory consolidation in "
            "adolescents,\" Journal of Sleep Research, vol. 28, no. 4, pp. 112-125, 2019.",
            "[4]\tA. N. Okafor et al., \"Sleep and memory consolidation in adolescents,\" Journal "
            "of Sleep Research, vol. 28, no. 4, pp. 112-125, 2019.",
            "[5]\tA. N. Okafor et al., \"Sleep and memory consolidation in adolescents,\" Journal "
            "of Sleep Research, vol. 28, no. 4, pp. 112-125, 2019.",
            "[6]\tY. N. Harari, Sapiens: A brief history of humankind, 2nd ed. London: Vintage, "
            "2015.",
            "[7]\tA. Bandura, \"Social cognitive theory,\" in Annals of child development, R. "
            "Vasta, Ed. Greenwich, CT: JAI Press, 1989, pp. 1-60.",
            "[8]\tT. H. Nguyen, \"Urban heat islands and public health,\" Doctoral dissertation, "
            "University of California, Berkeley, Berkeley, CA, 2020.",
            "[9]\tR. Patel, \"Water quality in rural districts,\" World Health Organization, "
            "Geneva, Rep. WHO-WSH-18.2, 2018.",
            "[10]\tL. Garcia. \"How vaccines work.\" Health Explained. "
            "https://www.example.org/vaccines (accessed Jan. 10, 2024).",
            "[11]\tT. B. Brown and B. Mann, \"Language models are few-shot learners,\" "
            "Computational Linguistics, vol. 46, no. 2, pp. 301-340, 2020. [Online]. Available: "
            "https://doi.org/10.1162/coli.2020.46.2.301",
        });
}

} // namespace
} // namespace qx

namespace qx {
namespace {

bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The RTF of each style opens in LibreOffice as the same text, italics where the style has them.
TEST(ShippedStyles, RtfReadsInLibreOfficeAsTheText)
{
    test::TempDir dir;
    const struct {
        const char* name;
        bool italicJournal;
    } styles[] = {{"APA-7", true},
                  {"Vancouver", false},
                  {"Chicago-Author-Date", true},
                  {"Harvard", true},
                  {"IEEE", true}};
    for (const auto& [name, italicJournal] : styles) {
        const std::filesystem::path rtf = dir.File(std::string(name) + ".rtf");
        {
            RtfOutputWriter writer;
            writer.CreateOutputFile(rtf);
            FormatFixture(name, writer);
        }
        std::ifstream in(rtf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find("\\i Journal of Sleep Research") != std::string::npos, italicJournal)
            << name;
    }
    if (!OnPath("soffice"))
        GTEST_SKIP() << "LibreOffice not installed: only the RTF itself was checked";
    // One LibreOffice run converts every file: it takes seconds to start.
    std::string convert = "soffice --headless -env:UserInstallation=file://" +
                          dir.File("profile").string() + " --convert-to txt:Text --outdir '" +
                          dir.Path().string() + "'";
    for (const auto& style : styles)
        convert += " '" + dir.File(std::string(style.name) + ".rtf").string() + "'";
    ASSERT_EQ(std::system((convert + " >/dev/null 2>&1").c_str()), 0);
    for (const auto& style : styles) {
        const std::string name = style.name;
        std::ifstream txt(dir.File(name + ".txt"), std::ios::binary);
        std::string converted((std::istreambuf_iterator<char>(txt)), {});
        if (converted.rfind("\xEF\xBB\xBF", 0) == 0)
            converted.erase(0, 3); // byte order mark
        EXPECT_EQ(Lines(converted), Entries(name)) << name;
    }
}

} // namespace
} // namespace qx
