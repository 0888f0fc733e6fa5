// The shipped output styles over references that are hard to get right: works without a date,
// web pages with only an access date, addresses of every reference type, a chapter of a later
// edition, "Jr.", names written in Chinese characters, hyphenated given names, article numbers
// of digits alone, imported titles that end in a period, titles in other languages and with
// Greek letters, page ranges across a hundred. Each row names the manual's section it follows.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/output/shipped_styles_fixture.h"

namespace qx {
namespace {

// A record to be added: its workform and pairs of field number and UTF-8 text. A field that is not
// listed is not set. The expected entries show what a field is used for; field 7, for one, gives
// the author of a whole book but the editor of a chapter.
struct Work {
    int16_t workform;
    std::vector<std::pair<int, const char*>> fields;
};

// Workforms: 0 journal article, 1 whole book, 6 book chapter, 9 thesis, 10 conference paper,
// 12 report, 19 web page.
const std::vector<Work>& Works()
{
    // The order counts: each style's test lists its expected rows by position, so a work added
    // here needs a row at the same place in all five. An equals sign in a name changes how it is
    // read: "=National Renewable Energy Laboratory" comes out whole, and "=Jr." becomes a suffix.
    // "王, 小明" is stored with a comma like other names but comes out as 王小明, with neither comma nor
    // space.
    static const std::vector<Work> works = {
        {1, // no date
         {{7, "Quinn, Harriet"},
          {9, "Tide tables after the storm: living with floods over two centuries"},
          {18, "Aberdeen"},
          {19, "Harbour Press"}}},
        {19, // no author, no date, an access date
         {{4, "Open data portal"},
          {9, "City of Leeds"},
          {21, "2024 Feb 2"},
          {38, "https://data.example.org/portal"}}},
        {10,
         {{1, "Okonkwo, Chidi; Park, Soo-jin"},
          {4, "Sparse attention for long documents"},
          {9, "Proceedings of the Conference on Empirical Methods in Natural Language Processing"},
          {13, "Punta Cana"},
          {18, "Stroudsburg, PA"},
          {19, "Association for Computational Linguistics"},
          {20, "2021"},
          {25, "2211-2221"},
          {38, "https://doi.org/10.18653/v1/2021.emnlp-main.170"}}},
        {9,
         {{1, "Moreau, Claire"},
          {4, "Coastal memory in Breton fishing villages"},
          {18, "Rennes"},
          {19, "Université Rennes 2"},
          {20, "2019"},
          {35, "Doctoral dissertation"},
          {38, "https://theses.example.fr/2019REN20011"}}},
        {1,
         {{7, "Haykin, Simon"},
          {9, "Neural networks and learning machines"},
          {15, "3rd"},
          {18, "Upper Saddle River, NJ"},
          {19, "Pearson"},
          {20, "2009"},
          {38, "https://doi.org/10.5555/1213811"}}},
        {12,
         {{1, "=National Renewable Energy Laboratory"},
          {4, "Wind resource assessment handbook"},
          {18, "Golden, CO"},
          {19, "National Renewable Energy Laboratory"},
          {20, "2021"},
          {23, "TP-5000-80000"},
          {38, "https://www.example.gov/docs/80000.pdf"}}},
        {6,
         {{1, "Thompson, Ross A."},
          {4, "Socialization of emotion regulation"},
          {7, "Gross, James J."},
          {9, "Handbook of emotion regulation"},
          {15, "2nd"},
          {18, "New York"},
          {19, "Guilford Press"},
          {20, "2014"},
          {25, "173-186"}}},
        {0,
         {{1, "King, Martin Luther =Jr."},
          {4, "Letter from Birmingham jail"},
          {10, "The Atlantic Monthly"},
          {20, "1963 Aug"},
          {22, "212"},
          {24, "2"},
          {25, "78-88"}}},
        {0,
         {{1, "王, 小明; 李, 华"},
          {4, "Reading habits of rural students"},
          {10, "Journal of Adolescent Health"},
          {20, "2021"},
          {22, "68"},
          {24, "4"},
          {25, "712-719"}}},
        {1,
         {{7, "Sartre, Jean-Paul"},
          {9, "Being and nothingness"},
          {18, "London"},
          {19, "Routledge"},
          {20, "2003"}}},
        {0,
         {{1, "Abbott, Benjamin P."},
          {4, "Observation of gravitational waves from a binary black hole merger"},
          {10, "Physical Review Letters"},
          {20, "2016"},
          {22, "116"},
          {24, "6"},
          {25, "061102"},
          {38, "https://doi.org/10.1103/PhysRevLett.116.061102"}}},
        {0, // as MEDLINE gives it: the title's own period, no year
         {{1, "Olsen, Kari"},
          {4, "Seasonal work in Norwegian fjord villages."},
          {10, "Landscape History"},
          {22, "12"},
          {24, "2"},
          {25, "101-118"}}},
        {1,
         {{7, "Hašek, Jaroslav"},
          {9, "Osudy dobrého vojáka Švejka za světové války"},
          {18, "Praha"},
          {19, "Adolf Synek"},
          {20, "1926"}}},
        {0,
         {{1, "Clevers, Hans; Nusse, Roel"},
          {4, "β-catenin signalling in development and disease"},
          {10, "Cell"},
          {20, "2012"},
          {22, "149"},
          {24, "6"},
          {25, "1084-1121"}}},
        {10, // no place, no publisher
         {{1, "Paszke, Adam"},
          {4, "PyTorch: an imperative style, high-performance deep learning library"},
          {9, "Advances in Neural Information Processing Systems 32"},
          {20, "2019"},
          {25, "8024-8035"}}},
    };
    return works;
}

// What one work should look like in one style. The manual text is only printed when a comparison
// fails.
struct Row {
    const char* entry;
    const char* citation; // null: a numbered style, or not checked
    const char* manual;
};

// Holds a database with all of Works(), built anew for each test. A test opens one style and
// passes its rows to ExpectRows.
struct ShippedStylesEdgeCases : test::ShippedStylesFixture {
    ShippedStylesEdgeCases()
    {
        // Records are added in the order of Works(), so a work's index there is also its position
        // when it is cited.
        for (const Work& work : Works())
            AddUtf8(work.workform, work.fields);
        // The header is flushed once, after the last record and before any test opens a style.
        db().FlushHeader();
    }

    // Entries in record order (numbered styles: "N. \t" or "[N]\t" before each) and each work
    // cited once, in order.
    void ExpectRows(const std::vector<Row>& rows)
    {
        // The loops below use one index for the rows, the lines and the citations, so a wrong
        // count has to stop the helper here instead of reading past an end.
        ASSERT_EQ(rows.size(), Works().size());
        const std::vector<std::string> lines = Bibliography();
        ASSERT_EQ(lines.size(), 2 + rows.size()) << ::testing::PrintToString(lines);
        std::vector<int> cited;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(lines[2 + i], rows[i].entry) << "manual: " << rows[i].manual;
            // Positions count from 0 and follow the rows, so citation i below belongs to row i.
            cited.push_back(static_cast<int>(i));
        }
        // All works are cited in one go, so the citations are formatted together, as in a single
        // manuscript.
        const std::vector<std::string> texts = Citations(cited);
        ASSERT_EQ(texts.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // The null check has to come first: comparing a std::string with a null pointer is
            // undefined.
            if (rows[i].citation) {
                EXPECT_EQ(texts[i], rows[i].citation) << "manual: " << rows[i].manual;
            }
        }
    }
};

// Sentence case raises the first letter after a colon: "storm: living" is expected as "storm:
// Living" and "PyTorch: an" as "PyTorch: An". The letter after β stays small. The place of
// publication is left out, so "Aberdeen" does not appear for the first work, and the laboratory is
// not repeated as publisher because it is already the author.
TEST_F(ShippedStylesEdgeCases, Apa7)
{
    // The style must be open before ExpectRows, which formats both the list and the citations with
    // it.
    Open("APA-7");
    // Initials follow the capitals of a hyphenated name: "Jean-Paul" gives "J.-P." but "Soo-jin"
    // only "S.". Page ranges are printed in full with an en dash, so 2211-2221 becomes 2211–2221.
    // The single number 061102 keeps its leading zero and gets "Article" in front. The access date
    // shows up only for the undated web page.
    ExpectRows({
        {"Quinn, H. (n.d.). Tide tables after the storm: Living with floods over two centuries. "
         "Harbour Press.",
         "(Quinn, n.d.)", "9.17 no date; 8.10"},
        {"Open data portal. (n.d.). City of Leeds. Retrieved February 2, 2024, from "
         "https://data.example.org/portal",
         "(Open data portal, n.d.)", "10.16 no author, no date; 9.16 retrieval date"},
        {"Okonkwo, C., & Park, S. (2021). Sparse attention for long documents. In Proceedings of "
         "the Conference on Empirical Methods in Natural Language Processing (pp. 2211–2221). "
         "Association for Computational Linguistics. "
         "https://doi.org/10.18653/v1/2021.emnlp-main.170",
         "(Okonkwo & Park, 2021)", "10.5 proceedings with a DOI; 9.52 en dash"},
        {"Moreau, C. (2019). Coastal memory in Breton fishing villages [Doctoral dissertation, "
         "Université Rennes 2]. https://theses.example.fr/2019REN20011",
         "(Moreau, 2019)", "10.6 dissertation online"},
        {"Haykin, S. (2009). Neural networks and learning machines (3rd ed.). Pearson. "
         "https://doi.org/10.5555/1213811",
         "(Haykin, 2009)", "10.2 book with a DOI"},
        {"National Renewable Energy Laboratory. (2021). Wind resource assessment handbook (Report "
         "No. TP-5000-80000). https://www.example.gov/docs/80000.pdf",
         "(National Renewable Energy Laboratory, 2021)", "10.4 report online"},
        {"Thompson, R. A. (2014). Socialization of emotion regulation. In J. J. Gross (Ed.), "
         "Handbook of emotion regulation (2nd ed., pp. 173–186). Guilford Press.",
         "(Thompson, 2014)", "10.3 chapter in a later edition"},
        {"King, M. L., Jr. (1963). Letter from Birmingham jail. The Atlantic Monthly, 212(2), "
         "78–88.",
         "(King, 1963)", "9.8 Jr."},
        {"王小明, & 李华. (2021). Reading habits of rural students. Journal of Adolescent Health, "
         "68(4), 712–719.",
         "(王 & 李, 2021)", "9.8 a name in its own order"},
        {"Sartre, J.-P. (2003). Being and nothingness. Routledge.", "(Sartre, 2003)",
         "9.8 hyphenated given names"},
        {"Abbott, B. P. (2016). Observation of gravitational waves from a binary black hole "
         "merger. Physical Review Letters, 116(6), Article 061102. "
         "https://doi.org/10.1103/PhysRevLett.116.061102",
         "(Abbott, 2016)", "9.27 article numbers of digits"},
        {"Olsen, K. (n.d.). Seasonal work in Norwegian fjord villages. Landscape History, 12(2), "
         "101–118.",
         "(Olsen, n.d.)", "9.17 no date; 9.25"},
        {"Hašek, J. (1926). Osudy dobrého vojáka Švejka za světové války. Adolf Synek.",
         "(Hašek, 1926)", "9.38 a title in another language"},
        {"Clevers, H., & Nusse, R. (2012). β-catenin signalling in development and disease. "
         "Cell, 149(6), 1084–1121.",
         "(Clevers & Nusse, 2012)", "6.17 sentence case: a Greek letter is a symbol"},
        {"Paszke, A. (2019). PyTorch: An imperative style, high-performance deep learning "
         "library. In Advances in Neural Information Processing Systems 32 (pp. 8024–8035).",
         "(Paszke, 2019)", "10.5"},
    });
}

// Titles take headline capitals, with short words such as "after", "the" and "with" left small,
// while the Czech title keeps the capitals it was stored with. Unlike in APA, the part after the
// hyphen in "β-Catenin" is raised.
TEST_F(ShippedStylesEdgeCases, ChicagoAuthorDate)
{
    // The page without an author is filed under its title. In the list the title has headline
    // capitals and quotation marks; in the citation it keeps its stored capitals and has no marks.
    Open("Chicago-Author-Date");
    // Ranges lose the digits that do not change, but keep at least two: 2211-2221 becomes 2211–21,
    // 173-186 becomes 173–86 and 712-719 becomes 712–19. From 1084 to 1121 three digits change, so
    // all four are printed. In 78-88 there is nothing to cut. Links, DOI links among them, are
    // followed by a period.
    ExpectRows({
        {"Quinn, Harriet. n.d. Tide Tables after the Storm: Living with Floods over Two Centuries. "
         "Aberdeen: Harbour Press.",
         "(Quinn n.d.)", "15.44 n.d.; 8.159 prepositions lower case"},
        {"\"Open Data Portal.\" n.d. City of Leeds. Accessed February 2, 2024. "
         "https://data.example.org/portal.",
         "(Open data portal n.d.)",
         "15.50-51 an undated page with its access date; 15.32 the title in the author's place "
         "keeps its quotation marks"},
        {"Okonkwo, Chidi, and Soo-jin Park. 2021. \"Sparse Attention for Long Documents.\" In "
         "Proceedings of the Conference on Empirical Methods in Natural Language Processing, "
         "2211–21. Stroudsburg, PA: Association for Computational Linguistics. "
         "https://doi.org/10.18653/v1/2021.emnlp-main.170.",
         "(Okonkwo and Park 2021)", "14.217 papers in proceedings; 15.9 DOI; 9.61"},
        {"Moreau, Claire. 2019. \"Coastal Memory in Breton Fishing Villages.\" Doctoral "
         "dissertation, Université Rennes 2. https://theses.example.fr/2019REN20011.",
         "(Moreau 2019)", "14.224 theses online"},
        {"Haykin, Simon. 2009. Neural Networks and Learning Machines. 3rd ed. Upper Saddle "
         "River, NJ: Pearson. https://doi.org/10.5555/1213811.",
         "(Haykin 2009)", "14.113 editions; 15.9"},
        {"National Renewable Energy Laboratory. 2021. Wind Resource Assessment Handbook. "
         "TP-5000-80000. Golden, CO: National Renewable Energy Laboratory. "
         "https://www.example.gov/docs/80000.pdf.",
         "(National Renewable Energy Laboratory 2021)", "15.35; 14.232 reports"},
        {"Thompson, Ross A. 2014. \"Socialization of Emotion Regulation.\" In Handbook of "
         "Emotion Regulation, 2nd ed., edited by James J. Gross, 173–86. New York: Guilford "
         "Press.",
         "(Thompson 2014)", "14.113 chapter in a later edition"},
        {"King, Martin Luther, Jr. 1963. \"Letter from Birmingham Jail.\" The Atlantic Monthly "
         "212 (2): 78–88.",
         "(King 1963)", "6.43 Jr.; 8.159"},
        {"王小明, and 李华. 2021. \"Reading Habits of Rural Students.\" Journal of Adolescent "
         "Health 68 (4): 712–19.",
         "(王 and 李 2021)", "8.14 Chinese names, family name first"},
        {"Sartre, Jean-Paul. 2003. Being and Nothingness. London: Routledge.", "(Sartre 2003)",
         "15.40"},
        {"Abbott, Benjamin P. 2016. \"Observation of Gravitational Waves from a Binary Black Hole "
         "Merger.\" Physical Review Letters 116 (6): 061102. "
         "https://doi.org/10.1103/PhysRevLett.116.061102.",
         "(Abbott 2016)", "14.174 article numbers"},
        {"Olsen, Kari. n.d. \"Seasonal Work in Norwegian Fjord Villages.\" Landscape History 12 "
         "(2): 101–18.",
         "(Olsen n.d.)", "15.44 n.d.; 9.61"},
        {"Hašek, Jaroslav. 1926. Osudy dobrého vojáka Švejka za světové války. Praha: Adolf "
         "Synek.",
         "(Hašek 1926)", "11.6 titles in other languages keep their capitals"},
        {"Clevers, Hans, and Roel Nusse. 2012. \"β-Catenin Signalling in Development and "
         "Disease.\" Cell 149 (6): 1084–1121.",
         "(Clevers and Nusse 2012)", "9.61 three digits change: all four"},
        {"Paszke, Adam. 2019. \"PyTorch: An Imperative Style, High-Performance Deep Learning "
         "Library.\" In Advances in Neural Information Processing Systems 32, 8024–35.",
         "(Paszke 2019)", "14.217"},
    });
}

// Titles keep their stored capitals here, so "storm: living" stays small after the colon, and page
// ranges are printed in full. A missing year is spelled out as "no date" in both the list and the
// citation.
TEST_F(ShippedStylesEdgeCases, Harvard)
{
    // Initials are set without a space, as in "Thompson, R.A.", where APA has "R. A.". The stored
    // "3rd" is followed by "edn.", not "ed.".
    Open("Harvard");
    // The article by Olsen is stored with a period at the end of its title. It must vanish before
    // the closing quotation mark, giving "villages'," and not "villages.',". For the undated web
    // page the site name is dropped, and the stored "2024 Feb 2" is turned round to "2 February
    // 2024".
    ExpectRows({
        {"Quinn, H. (no date) Tide tables after the storm: living with floods over two "
         "centuries. Aberdeen: Harbour Press.",
         "(Quinn, no date)", "no date"},
        {"Open data portal (no date) Available at: https://data.example.org/portal (Accessed: 2 "
         "February 2024).",
         "(Open data portal, no date)", "web pages without author or date"},
        {"Okonkwo, C. and Park, S. (2021) 'Sparse attention for long documents', in Proceedings "
         "of the Conference on Empirical Methods in Natural Language Processing. Stroudsburg, "
         "PA: Association for Computational Linguistics, pp. 2211–2221. Available at: "
         "https://doi.org/10.18653/v1/2021.emnlp-main.170.",
         "(Okonkwo and Park, 2021)", "conference papers with a DOI"},
        {"Moreau, C. (2019) Coastal memory in Breton fishing villages. Doctoral dissertation. "
         "Université Rennes 2. Available at: https://theses.example.fr/2019REN20011.",
         "(Moreau, 2019)", "theses online"},
        {"Haykin, S. (2009) Neural networks and learning machines. 3rd edn. Upper Saddle River, "
         "NJ: Pearson. Available at: https://doi.org/10.5555/1213811.",
         "(Haykin, 2009)", "books with a DOI"},
        {"National Renewable Energy Laboratory (2021) Wind resource assessment handbook. "
         "TP-5000-80000. Golden, CO: National Renewable Energy Laboratory. Available at: "
         "https://www.example.gov/docs/80000.pdf.",
         "(National Renewable Energy Laboratory, 2021)", "reports online"},
        {"Thompson, R.A. (2014) 'Socialization of emotion regulation', in Gross, J.J. (ed.) "
         "Handbook of emotion regulation. 2nd edn. New York: Guilford Press, pp. 173–186.",
         "(Thompson, 2014)", "chapters in later editions"},
        {"King, M.L., Jr. (1963) 'Letter from Birmingham jail', The Atlantic Monthly, 212(2), pp. "
         "78–88.",
         "(King, 1963)", "Jr."},
        {"王小明 and 李华 (2021) 'Reading habits of rural students', Journal of Adolescent Health, "
         "68(4), pp. 712–719.",
         "(王 and 李, 2021)", "names in their own order"},
        {"Sartre, J.-P. (2003) Being and nothingness. London: Routledge.", "(Sartre, 2003)",
         "books"},
        {"Abbott, B.P. (2016) 'Observation of gravitational waves from a binary black hole "
         "merger', Physical Review Letters, 116(6), 061102. Available at: "
         "https://doi.org/10.1103/PhysRevLett.116.061102.",
         "(Abbott, 2016)", "article numbers in place of pages"},
        {"Olsen, K. (no date) 'Seasonal work in Norwegian fjord villages', Landscape History, "
         "12(2), pp. 101–118.",
         "(Olsen, no date)", "no date; the title's own period"},
        {"Hašek, J. (1926) Osudy dobrého vojáka Švejka za světové války. Praha: Adolf Synek.",
         "(Hašek, 1926)", "books"},
        {"Clevers, H. and Nusse, R. (2012) 'β-catenin signalling in development and disease', "
         "Cell, 149(6), pp. 1084–1121.",
         "(Clevers and Nusse, 2012)", "journal articles"},
        {"Paszke, A. (2019) 'PyTorch: an imperative style, high-performance deep learning "
         "library', in Advances in Neural Information Processing Systems 32, pp. 8024–8035.",
         "(Paszke, 2019)", "conference papers without place or publisher"},
    });
}

// IEEE Reference Guide (2023).
TEST_F(ShippedStylesEdgeCases, Ieee)
{
    // The citation is null in each row because the style is numbered. ExpectRows still cites each
    // work and checks how many citations come back; only the comparison of their text is skipped.
    Open("IEEE");
    // Journal names are abbreviated, "Journal of Adolescent Health" to "J. Adolesc. Health", but
    // "The Atlantic Monthly" stays whole. The link prefix is cut from a DOI, leaving "doi:
    // 10.5555/1213811", while other links are printed in full. The conference paper shows "Punta
    // Cana", where the meeting was held, and not the publisher's place. Book titles take headline
    // capitals, article titles do not.
    ExpectRows({
        {"[1]\tH. Quinn, Tide Tables after the Storm: Living with Floods over Two Centuries. "
         "Aberdeen: Harbour Press.",
         nullptr, "books: nothing after the publisher when there is no year"},
        {"[2]\t\"Open data portal.\" City of Leeds. https://data.example.org/portal (accessed "
         "Feb. 2, 2024).",
         nullptr, "websites: no author, the quoted title"},
        {"[3]\tC. Okonkwo and S. Park, \"Sparse attention for long documents,\" in Proceedings "
         "of the Conference on Empirical Methods in Natural Language Processing, Punta Cana, "
         "2021, pp. 2211–2221, doi: 10.18653/v1/2021.emnlp-main.170.",
         nullptr, "conference proceedings with a DOI"},
        {"[4]\tC. Moreau, \"Coastal memory in Breton fishing villages,\" Doctoral dissertation, "
         "Université Rennes 2, Rennes, 2019. [Online]. Available: "
         "https://theses.example.fr/2019REN20011.",
         nullptr, "theses online"},
        {"[5]\tS. Haykin, Neural Networks and Learning Machines, 3rd ed. Upper Saddle River, NJ: "
         "Pearson, 2009, doi: 10.5555/1213811.",
         nullptr, "books with a DOI"},
        {"[6]\tNational Renewable Energy Laboratory, \"Wind resource assessment handbook,\" "
         "National Renewable Energy Laboratory, Golden, CO, Rep. TP-5000-80000, 2021. [Online]. "
         "Available: https://www.example.gov/docs/80000.pdf.",
         nullptr, "reports online"},
        {"[7]\tR. A. Thompson, \"Socialization of emotion regulation,\" in Handbook of Emotion "
         "Regulation, 2nd ed., J. J. Gross, Ed. New York: Guilford Press, 2014, pp. 173–186.",
         nullptr, "book chapters in later editions"},
        {"[8]\tM. L. King Jr., \"Letter from Birmingham jail,\" The Atlantic Monthly, vol. 212, "
         "no. 2, pp. 78–88, Aug. 1963.",
         nullptr, "Jr."},
        {"[9]\t王小明 and 李华, \"Reading habits of rural students,\" J. Adolesc. Health, vol. "
         "68, no. 4, pp. 712–719, 2021.",
         nullptr, "names in their own order"},
        {"[10]\tJ.-P. Sartre, Being and Nothingness. London: Routledge, 2003.", nullptr, "books"},
        {"[11]\tB. P. Abbott, \"Observation of gravitational waves from a binary black hole "
         "merger,\" Phys. Rev. Lett., vol. 116, no. 6, Art. no. 061102, 2016, doi: "
         "10.1103/PhysRevLett.116.061102.",
         nullptr, "article numbers: Art. no."},
        {"[12]\tK. Olsen, \"Seasonal work in Norwegian fjord villages,\" Landscape Hist., vol. "
         "12, no. 2, pp. 101–118.",
         nullptr, "periodicals: the title's own period"},
        {"[13]\tJ. Hašek, Osudy dobrého vojáka Švejka za světové války. Praha: Adolf Synek, "
         "1926.",
         nullptr, "books in other languages"},
        {"[14]\tH. Clevers and R. Nusse, \"β-catenin signalling in development and disease,\" "
         "Cell, vol. 149, no. 6, pp. 1084–1121, 2012.",
         nullptr, "periodicals"},
        {"[15]\tA. Paszke, \"PyTorch: an imperative style, high-performance deep learning "
         "library,\" in Advances in Neural Information Processing Systems 32, 2019, pp. "
         "8024–8035.",
         nullptr, "conference proceedings"},
    });
}

// Citing Medicine, 2nd ed.
TEST_F(ShippedStylesEdgeCases, Vancouver)
{
    // The number is followed by a period, a space and a tab here, where IEEE has brackets and a
    // tab. Entries that end in a link or a DOI have no period after it.
    Open("Vancouver");
    // Page ranges use a hyphen and drop all the leading digits the two numbers share: 712-719
    // becomes 712-9, 2211-2221 becomes 2211-21 and 1084-1121 becomes 1084-121, shorter than
    // Chicago's form. Works with a plain link are marked as being on the Internet; those with a
    // DOI are not. The conference paper gives both places, the meeting's and the publisher's.
    ExpectRows({
        {"1. \tQuinn H. Tide tables after the storm: living with floods over two centuries. "
         "Aberdeen: Harbour Press; [date unknown].",
         nullptr, "ch. 2 no date: [date unknown]"},
        {"2. \tOpen data portal [Internet]. City of Leeds; [date unknown] [cited 2024 Feb 2]. "
         "Available from: https://data.example.org/portal",
         nullptr, "ch. 25 homepages without author or date"},
        {"3. \tOkonkwo C, Park S. Sparse attention for long documents. In: Proceedings of the "
         "Conference on Empirical Methods in Natural Language Processing; Punta Cana. "
         "Stroudsburg, PA: Association for Computational Linguistics; 2021. p. 2211-21. "
         "doi:10.18653/v1/2021.emnlp-main.170",
         nullptr, "ch. 3 conference papers with a DOI"},
        {"4. \tMoreau C. Coastal memory in Breton fishing villages [Doctoral dissertation on the "
         "Internet]. Rennes: Université Rennes 2; 2019. Available from: "
         "https://theses.example.fr/2019REN20011",
         nullptr, "ch. 8 dissertations on the Internet"},
        {"5. \tHaykin S. Neural networks and learning machines. 3rd ed. Upper Saddle River, NJ: "
         "Pearson; 2009. doi:10.5555/1213811",
         nullptr, "ch. 2 books with a DOI"},
        {"6. \tNational Renewable Energy Laboratory. Wind resource assessment handbook "
         "[Internet]. Golden, CO: National Renewable Energy Laboratory; 2021. Report No.: "
         "TP-5000-80000. Available from: https://www.example.gov/docs/80000.pdf",
         nullptr, "ch. 5 reports on the Internet"},
        {"7. \tThompson RA. Socialization of emotion regulation. In: Gross JJ, editor. Handbook "
         "of emotion regulation. 2nd ed. New York: Guilford Press; 2014. p. 173-86.",
         nullptr, "ch. 2 contributions to later editions"},
        {"8. \tKing ML Jr. Letter from Birmingham jail. The Atlantic Monthly. 1963 "
         "Aug;212(2):78-88.",
         nullptr, "ch. 1 Jr without a period"},
        {"9. \t王小明, 李华. Reading habits of rural students. J Adolesc Health. "
         "2021;68(4):712-9.",
         nullptr, "ch. 1 names in their own order"},
        {"10. \tSartre J-P. Being and nothingness. London: Routledge; 2003.", nullptr,
         "ch. 2 hyphenated given names"},
        {"11. \tAbbott BP. Observation of gravitational waves from a binary black hole merger. "
         "Physical Review Letters. 2016;116(6):061102. "
         "doi:10.1103/PhysRevLett.116.061102",
         nullptr, "ch. 1 article numbers"},
        {"12. \tOlsen K. Seasonal work in Norwegian fjord villages. Landscape History. [date "
         "unknown];12(2):101-18.",
         nullptr, "ch. 1 no date: [date unknown]"},
        {"13. \tHašek J. Osudy dobrého vojáka Švejka za světové války. Praha: Adolf Synek; 1926.",
         nullptr, "ch. 2"},
        {"14. \tClevers H, Nusse R. β-catenin signalling in development and disease. Cell. "
         "2012;149(6):1084-121.",
         nullptr, "ch. 1"},
        {"15. \tPaszke A. PyTorch: an imperative style, high-performance deep learning library. "
         "In: Advances in Neural Information Processing Systems 32. 2019. p. 8024-35.",
         nullptr, "ch. 3"},
    });
}

// Two works of one author without a date, cited in a manuscript and in the database's
// bibliography: letters tell them apart after the no-date text, filed by title.
struct UndatedWorksOfOneAuthor : test::ShippedStylesFixture {
    // Both books have the same author and no field 20, so nothing but the title can decide their
    // letters.
    UndatedWorksOfOneAuthor()
    {
        // This title is added first but files second, so a letter given in record order would
        // differ from one given by title.
        AddUtf8(1,
                {{7, "Quinn, Harriet"}, {9, "Tide tables after the storm"}, {19, "Harbour Press"}});
        AddUtf8(1, {{7, "Quinn, Harriet"}, {9, "Salt marsh birds"}, {19, "Harbour Press"}});
        db().FlushHeader();
    }
};

// Both books are cited and listed in each style, and the letter in a citation has to match the one
// in the list.
TEST_F(UndatedWorksOfOneAuthor, TakeLettersAfterTheNoDateText)
{
    // "Salt marsh birds" files before "Tide tables", so the second record takes the letter a. The
    // citations stand in the order of citing and the entries in the order of the list, which is
    // why the letters run b, a in one and a, b in the other. A hyphen joins the letter to "n.d.",
    // a space joins it to "no date".
    const struct {
        const char* style;
        std::vector<std::string> citations; // "Tide tables", then "Salt marsh"
        std::vector<std::string> entries;
        const char* manual;
    } cases[] = {
        {"APA-7",
         {"(Quinn, n.d.-b)", "(Quinn, n.d.-a)"},
         {"Quinn, H. (n.d.-a). Salt marsh birds. Harbour Press.",
          "Quinn, H. (n.d.-b). Tide tables after the storm. Harbour Press."},
         "APA 8.19, 9.47: n.d.-a, n.d.-b, filed by title"},
        {"Chicago-Author-Date",
         {"(Quinn n.d.-b)", "(Quinn n.d.-a)"},
         {"Quinn, Harriet. n.d.-a. Salt Marsh Birds. Harbour Press.",
          "Quinn, Harriet. n.d.-b. Tide Tables after the Storm. Harbour Press."},
         "CMOS 15.44: n.d.-a, n.d.-b"},
        {"Harvard",
         {"(Quinn, no date b)", "(Quinn, no date a)"},
         {"Quinn, H. (no date a) Salt marsh birds. Harbour Press.",
          "Quinn, H. (no date b) Tide tables after the storm. Harbour Press."},
         "Cite Them Right: no date a, no date b"},
    };
    // Holds the two records for the list that is written straight from the database. It does not
    // depend on the style, so one set serves all cases.
    RecordSet both;
    for (int32_t number : numbers)
        both.Add(number);
    for (const auto& c : cases) {
        Open(c.style);
        // Declared inside the loop so that each style starts with an empty text.
        std::string manuscriptList;
        // Cites record 0 and then record 1, and also collects the reference list that belongs to
        // these citations.
        EXPECT_EQ(Citations({0, 1}, &manuscriptList), c.citations) << c.manual;
        StyledStringSink bibliography;
        // The list settings are read after Open, so they belong to the style of this case.
        WriteBibliography(bibliography, both, owned->Style().referenceListSettings);
        // The same two works reach a list in two ways, through citations in a manuscript and
        // directly from the records. Both must give the same letters in the same order.
        const std::pair<const char*, std::string> routes[] = {
            {"manuscript", manuscriptList}, {"database", test::Utf8Of(bibliography.GetString())}};
        for (const auto& [route, list] : routes) {
            std::istringstream lines(list);
            std::vector<std::string> entries;
            // Splits at the carriage return. Where a line feed follows it, that character opens
            // the next piece and is removed: "A\r\nB\r" gives "A" and then "\nB", which becomes
            // "B".
            for (std::string line; std::getline(lines, line, '\r');) {
                if (!line.empty() && line.front() == '\n')
                    line.erase(0, 1);
                // Blank lines between the title and the entries are not compared.
                if (!line.empty())
                    entries.push_back(line);
            }
            // Erasing the first element of an empty vector is undefined, so an empty list has to
            // stop the test here.
            ASSERT_FALSE(entries.empty()) << route;
            entries.erase(entries.begin()); // the list's title
            // The whole vectors are compared, so the order of the entries and their number are
            // checked along with the text.
            EXPECT_EQ(entries, c.entries) << route << ": " << c.manual;
        }
    }
}

// Chicago web pages: the year after the author and a page's full date again after its site
// name (its letter only after the year); a year alone is not repeated; an undated page gives
// the date it was read.
using ChicagoWebPages = test::ShippedStylesFixture;

// All four pages share one author, so letters are needed only where the years clash. Two pages are
// from 2020 and are lettered by title: "Biodiversity" takes a and "Climate change" takes b,
// although they are added the other way round. The page from 2019 and the undated one stand alone
// and take none.
TEST_F(ChicagoWebPages, RepeatAFullDateAfterTheSiteName)
{
    // An empty published text marks the undated page. With "2020 Mar 3" the year goes after the
    // author and "March 3, 2020" after the site name; with "2020" there is nothing more to add.
    const struct {
        const char* title;
        const char* published;
        const char* entry;
        const char* citation;
    } pages[] = {
        {"Climate change: evidence and causes", "2020 Mar 3",
         "Royal Society. 2020b. \"Climate Change: Evidence and Causes.\" The Royal Society. March "
         "3, 2020. https://royalsociety.org/x.",
         "(Royal Society 2020b)"},
        {"Biodiversity and climate", "2020",
         "Royal Society. 2020a. \"Biodiversity and Climate.\" The Royal Society. "
         "https://royalsociety.org/x.",
         "(Royal Society 2020a)"},
        {"Ocean acidification", "2019 Nov 12",
         "Royal Society. 2019. \"Ocean Acidification.\" The Royal Society. November 12, 2019. "
         "https://royalsociety.org/x.",
         "(Royal Society 2019)"},
        {"Sea level rise", "",
         "Royal Society. n.d. \"Sea Level Rise.\" The Royal Society. Accessed February 2, 2024. "
         "https://royalsociety.org/x.",
         "(Royal Society n.d.)"},
    };
    for (const auto& page : pages) {
        // Each page has the same access date, yet only the undated one may show it. This proves
        // that a publication date, even a bare year, keeps the access date out.
        std::vector<std::pair<int, const char*>> fields = {{1, "=Royal Society"},
                                                           {4, page.title},
                                                           {9, "The Royal Society"},
                                                           {21, "2024 Feb 2"},
                                                           {38, "https://royalsociety.org/x"}};
        // The undated page gets no field 20 at all, not an empty one.
        if (*page.published)
            fields.emplace_back(20, page.published);
        AddUtf8(19, fields);
    }
    // As in the fixtures above, the header is flushed after the last record and before the style
    // is opened.
    db().FlushHeader();
    Open("Chicago-Author-Date");
    std::string list;
    // The positions are those of the pages array, and list receives the reference list for these
    // citations.
    const std::vector<std::string> citations = Citations({0, 1, 2, 3}, &list);
    // The loop below reads a citation for each page, so the counts have to agree first.
    ASSERT_EQ(citations.size(), std::size(pages));
    std::vector<std::string> entries;
    std::istringstream lines(list);
    // Splits at the line feed and keeps what stands before a carriage return. A line without one
    // is kept whole, because substr then runs to the end.
    for (std::string line; std::getline(lines, line);)
        entries.push_back(line.substr(0, line.find('\r')));
    for (size_t i = 0; i < std::size(pages); ++i) {
        // Citations come back in the order of citing, so they can be compared by index.
        EXPECT_EQ(citations[i], pages[i].citation) << pages[i].title;
        // The list has an order of its own, so each entry is searched for and not compared by
        // position. It must equal a whole line, which means a date too many or a missing letter
        // still fails.
        EXPECT_NE(std::find(entries.begin(), entries.end(), pages[i].entry), entries.end())
            << pages[i].entry << "\n"
            << list;
    }
}

} // namespace
} // namespace qx
