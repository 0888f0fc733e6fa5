// The output styles the program ships, as the build makes them, over one set of twenty
// references in a database: for each style its bibliography and its in-text citations, the
// expected texts written from the style's manual (each row names the manual's section or
// example it follows). The references are kept in the manuals' alphabetical order and the
// bibliography lists them in record order, so the rows read as the manuals' reference lists.
//
// What the texts do not show: italics (checked in the RTF below). Titles are typed in sentence
// case, as the records of most databases hold them; a style's case rule raises what it asks for.
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/text/stored_text.h"
#include "output/rtf_output_writer.h"
#include "tests/output/shipped_styles_fixture.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Field;
using test::Reference;
using test::Utf8Of;

// Third element of a field whose text has letters beyond ASCII, here the Ł of the author Nowak.
// Fields in plain ASCII leave it out.
constexpr uint8_t kCentralEurope = test::kCentralEurope;
// Marks the author field 王, 小明. The five styles print that name as 王小明, family name first, with no
// comma, space or initials, while the author-date citations use the family name 王 alone.
constexpr uint8_t kChinese = test::kChinese;

// Builds one author field of 22 names, enough to pass the author limit of each style tested here.
// APA prints the first nineteen (to Xu), an ellipsis and the last; Chicago prints seven and et
// al.; Vancouver six and et al.; Harvard and IEEE one and et al.
std::string TwentyTwoAuthors()
{
    // The order matters. Ahmed stands last although it sorts first, so APA's closing "Ahmed, O."
    // shows that the record's own last author is taken and that the names are not sorted. Young
    // and Zhang fall in the gap that APA's ellipsis covers. Meyer, Karl-Otto tests hyphenated
    // initials: "Meyer, K.-O.".
    static const char* const kNames[] = {
        "Fischer, Anna", "Gomez, Luis",   "Hansen, Mette",    "Ivanova, Olga", "Jensen, Peter",
        "Khan, Sara",    "Larsen, Tove",  "Meyer, Karl-Otto", "Nilsen, Ola",   "Ortiz, Paula",
        "Petrov, Igor",  "Quinn, Aoife",  "Russo, Luca",      "Sato, Kenji",   "Torres, Elena",
        "Ueda, Mika",    "Varga, Zoltan", "Weber, Lena",      "Xu, Wei",       "Young, Emma",
        "Zhang, Li",     "Ahmed, Omar"};
    std::string names;
    // The separator goes in front of a name once there is text already, so the field neither
    // starts nor ends with "; ". The other multi-author records are typed with the same separator.
    for (const char* name : kNames)
        names += (names.empty() ? "" : "; ") + std::string(name);
    return names;
}

// The twenty references, in the manuals' alphabetical order. Workforms: 0 journal article, 1
// whole book, 6 book chapter, 9 thesis, 10 conference paper, 12 report, 17 edited book, 19 web
// page. Some hold what imports bring: a catalogue's " : " and lower-case subtitles ("Sapiens",
// "Steps"), "c2015" and "[1972]" for dates, "2nd ed." for an edition, "doi:" before a DOI,
// lower-case journal titles.
const std::vector<Reference>& Twenty()
{
    // Field numbers, as the expected texts show them: 1 authors, 4 title of an article, chapter,
    // thesis, page or report, 7 editors (or the authors of a whole book), 9 title of the book,
    // proceedings or site, 10 journal, 13 conference place, 15 edition, 18 place, 19 publisher, 20
    // date, 21 access date, 22 volume, 24 issue, 25 pages, 35 thesis type, 38 DOI or address. The
    // "=" before World Health Organization is not printed; that name comes out whole, with no
    // inversion or initials.
    static const std::vector<Reference> references = {
        {1, // no author
         {{9, "Adolescent sleep: a guide for parents"},
          {18, "Chicago"},
          {19, "Midwest Press"},
          {20, "2020"}}},
        {6,
         {{1, "Bandura, Albert"},
          {4, "Social cognitive theory"},
          {7, "Vasta, Ross"},
          {9, "Annals of child development"},
          {18, "Greenwich, CT"},
          {19, "JAI Press"},
          {20, "1989"},
          {25, "1-60"}}},
        {1,
         {{7, "Bateson, Gregory"},
          {9, "Steps to an ecology of mind : collected essays in anthropology, psychiatry, "
              "evolution, and epistemology"},
          {18, "San Francisco"},
          {19, "Chandler"},
          {20, "[1972]"}}},
        {0,
         {{1, "Brown, Tom B.; Mann, Benjamin"},
          {4, "Language models are few-shot learners"},
          {10, "computational linguistics"},
          {20, "2020 Jun"},
          {22, "46"},
          {24, "2"},
          {25, "301-340"},
          {38, "https://doi.org/10.1162/coli_a_00375"}}},
        {0,
         {{1, TwentyTwoAuthors()},
          {4, "A multicentre trial of melatonin for insomnia"},
          {10, "New England Journal of Medicine"},
          {20, "2021"},
          {22, "384"},
          {24, "7"},
          {25, "611-620"},
          {38, "doi:10.1056/NEJMoa2021477"}}},
        {19,
         {{1, "Garcia, Lucia"},
          {4, "How vaccines work"},
          {9, "Health Explained"},
          {20, "2021 Mar 5"},
          {21, "2024 Jan 10"},
          {38, "https://www.example.org/vaccines"}}},
        {1,
         {{7, "Harari, Yuval Noah"},
          {9, "Sapiens : a brief history of humankind"},
          {15, "2nd ed."},
          {18, "London"},
          {19, "Vintage"},
          {20, "c2015"}}},
        {0,
         {{1, "Kowalski, Piotr; Haddad, Layla; Novak, Ivana; Rossi, Marco; Silva, Ana; Kim, "
              "Minjun; Okafor, Adaeze N.; Lindqvist, Erik"},
          {4, "Sleep in twelve countries: an international survey"},
          {10, "Sleep Medicine"},
          {20, "2020 Mar"},
          {22, "67"},
          {25, "98-102"}}},
        {0,
         {{1, "Lee, Ji-Hoon"},
          {4, "Napping and declarative memory: a randomized trial"},
          {10, "Sleep"},
          {20, "2015"},
          {22, "38"},
          {24, "9"},
          {25, "1437-1445"}}},
        {0,
         {{1, "Lee, Ji-Hoon"},
          {4, "Sleep spindles and memory consolidation in adolescents"},
          {10, "Journal of Sleep Research"},
          {20, "2015"},
          {22, "24"},
          {24, "3"},
          {25, "245-257"},
          {38, "https://doi.org/10.1111/jsr.12270"}}},
        {9,
         {{1, "Nguyen, Thi H."},
          {4, "Urban heat islands and public health"},
          {18, "Berkeley, CA"},
          {19, "University of California, Berkeley"},
          {20, "2020"},
          {35, "Doctoral dissertation"}}},
        {0,
         {{1, "Nowak, Łukasz", kCentralEurope},
          {4, "Seasonal variation in sleep timing"},
          {10, "Chronobiology International"},
          {20, "2016"},
          {22, "33"},
          {24, "5"},
          {25, "561-570"}}},
        {0,
         {{1, "Okafor, Adaeze N.; Lindqvist, Erik"},
          {4, "Urban green space and stress in adolescents"},
          {10, "PLoS ONE"},
          {20, "2018 Dec"},
          {22, "13"},
          {24, "12"},
          {25, "e0209899"},
          {38, "https://doi.org/10.1371/journal.pone.0209899"}}},
        {0,
         {{1, "Smith, John A."},
          {4, "Field boundaries in the historical landscape"},
          {10, "landscape history"},
          {20, "1999"},
          {22, "21"},
          {24, "1"},
          {25, "55-71"}}},
        {1,
         {{7, "Smith, John A."},
          {9, "Reading the landscape"},
          {18, "Oxford"},
          {19, "Clarendon Press"},
          {20, "1999"}}},
        {0,
         {{1, "Tanaka, Yuki; Moreau, Claire M.; Schmidt, Jonas"},
          {4, "Screen time and sleep duration in children"},
          {10, "Pediatrics"},
          {20, "2019 Apr"},
          {22, "143"},
          {24, "4"},
          {25, "2510-2513"}}},
        {17,
         {{7, "Vasta, Ross"},
          {9, "Six theories of child development: revised formulations and current issues"},
          {18, "London"},
          {19, "Jessica Kingsley"},
          {20, "1992"}}},
        {10, // no editors
         {{1, "Vaswani, Ashish; Shazeer, Noam; Parmar, Niki"},
          {4, "Attention is all you need"},
          {9, "Advances in Neural Information Processing Systems 30"},
          {13, "Long Beach, CA"},
          {18, "Red Hook, NY"},
          {19, "Curran Associates"},
          {20, "2017"},
          {25, "5998-6008"}}},
        {0,
         {{1, "王, 小明", kChinese},
          {4, "Sleep quality of university students in Beijing"},
          {10, "Journal of Adolescent Health"},
          {20, "2022"},
          {22, "70"},
          {24, "2"},
          {25, "301-308"}}},
        {12,
         {{1, "=World Health Organization"},
          {4, "Global status report on road safety 2018"},
          {18, "Geneva"},
          {19, "World Health Organization"},
          {20, "2018"}}},
    };
    // The list is built on the first call and shared after that. A reference's position is part of
    // the tests: the expected rows, the expected citations, the index constants and the numbers of
    // the numbered styles follow it. Inserting a record in the middle means shifting them
    // together. The two Lee works of 2015 and the two Smith works of 1999 must keep the same
    // author and year, or the a and b letters disappear from the author-date styles.
    return references;
}

// Index of a reference in Twenty(), for the citations below.
enum : size_t { kBandura = 1, kLeeNapping = 8, kLeeSpindles = 9, kOkafor = 12, kSmithField = 13 };
// Indexes count from 0, so this one is the eighteenth record, printed as 18 by the numbered styles
// when the table is cited in order.
constexpr size_t kVaswani = 17;

// GoogleTest makes a new fixture object for each test, so what one test adds to the references
// does not reach the next. A test calls Open with a style name first; Bibliography, Citations and
// WriteBibliography then give their texts in that style. The inherited member numbers holds the
// record numbers in the order in which references were added.
struct ShippedStyles : test::ShippedStylesFixture {
    // This runs before the test body, so position i in Twenty() is also position i in numbers. The
    // filing test relies on that when it looks up records by kLeeNapping and similar indexes, and
    // finds its own additions from 20 onwards.
    ShippedStyles() { AddReferences(Twenty()); }

    // Each reference cited once in table order, then the two works of Lee in one citation.
    void ExpectTable(const std::vector<std::pair<const char*, const char*>>& entries,
                     const std::vector<const char*>& citations, const char* leeGrouped)
    {
        // The sizes are checked before the loops below index one list by the position in another.
        // A failed ASSERT returns from this function only, not from the test that called it, and
        // it needs a function that returns void.
        ASSERT_EQ(entries.size(), Twenty().size());
        ASSERT_EQ(citations.size(), Twenty().size());
        const std::vector<std::string> lines = Bibliography();
        ASSERT_EQ(lines.size(), 2 + entries.size()) << ::testing::PrintToString(lines);
        // The heading is compared with the opened style's own title, as text. Its formatting is
        // lost in this comparison, which is why the APA test looks at the bold bit separately.
        EXPECT_EQ(lines[0], Utf8Of(owned->Style().referenceListSettings.title));
        // The first member of a pair is the expected text; the second is the place in the manual,
        // shown when the row fails. EXPECT rather than ASSERT lets one run report the other wrong
        // rows too.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(lines[2 + i], entries[i].first) << "manual: " << entries[i].second;

        // Holds 22 items in the end: indexes 0 to 19 for the single citations, then the pair of
        // Lee works. Citing in table order makes the numbered styles number the references 1 to 20
        // in that same order.
        std::vector<int> cited;
        for (size_t i = 0; i < Twenty().size(); ++i)
            cited.push_back(static_cast<int>(i));
        cited.push_back(kLeeNapping);
        // A negative index joins the reference to the citation before it. The cast must come
        // before the minus: the enum is based on size_t, and negating that type wraps round to a
        // huge positive number. Index 0 cannot be joined in this way, because -0 is just 0.
        cited.push_back(-static_cast<int>(kLeeSpindles));
        const std::vector<std::string> texts = Citations(cited);
        // A joined reference still has its own slot in the result, so there are 22 texts for 22
        // items. The grouped citation's text sits in the slot of its first member, and the joined
        // member's slot is empty, as the expected lists of the numbered test show.
        ASSERT_EQ(texts.size(), cited.size());
        for (size_t i = 0; i < citations.size(); ++i) {
            if (citations[i]) { // null: not checked
                EXPECT_EQ(texts[i], citations[i]) << "reference " << i + 1;
            }
        }
        // Slot 20, the first after the single citations, holds the text of the whole Lee group.
        // Both works were cited singly before, so a numbered style must reuse the numbers 9 and 10
        // here and not hand out new ones.
        EXPECT_EQ(texts[Twenty().size()], leeGrouped);
    }
};

// Publication Manual of the American Psychological Association, 7th ed. (2020). In-text: the
// manual puts an anonymous work's title, quoted or italic and in title case, where the author
// goes (8.14); the citation templates cannot quote, so that one is not checked.
TEST_F(ShippedStyles, Apa7)
{
    Open("APA-7");
    // An exact comparison: the first run of the heading must be bold and carry no other style bit.
    EXPECT_EQ(owned->Style().referenceListSettings.title.GetRuns()[0].styleBits,
              FormatRun::kBold); // 9.43: the label "References", bold
    ExpectTable(
        {
            {"Adolescent sleep: A guide for parents. (2020). Midwest Press.",
             "9.12 no author; 10.2 book"},
            {"Bandura, A. (1989). Social cognitive theory. In R. Vasta (Ed.), Annals of child "
             "development (pp. 1–60). JAI Press.",
             "10.3 chapter in an edited book"},
            {"Bateson, G. (1972). Steps to an ecology of mind: Collected essays in anthropology, "
             "psychiatry, evolution, and epistemology. Chandler.",
             "10.2; 9.19 a subtitle's first word capitalized"},
            {"Brown, T. B., & Mann, B. (2020). Language models are few-shot learners. "
             "Computational Linguistics, 46(2), 301–340. https://doi.org/10.1162/coli_a_00375",
             "10.1 journal article; 9.25 periodical titles in title case"},
            {"Fischer, A., Gomez, L., Hansen, M., Ivanova, O., Jensen, P., Khan, S., Larsen, T., "
             "Meyer, K.-O., Nilsen, O., Ortiz, P., Petrov, I., Quinn, A., Russo, L., Sato, K., "
             "Torres, E., Ueda, M., Varga, Z., Weber, L., Xu, W., . . . Ahmed, O. (2021). A "
             "multicentre trial of melatonin for insomnia. New England Journal of Medicine, "
             "384(7), 611–620. https://doi.org/10.1056/NEJMoa2021477",
             "9.8 twenty-one or more authors; 9.34 DOI as https://doi.org/"},
            {"Garcia, L. (2021, March 5). How vaccines work. Health Explained. "
             "https://www.example.org/vaccines",
             "10.16 webpage; 9.16 no retrieval date for a page not meant to change"},
            {"Harari, Y. N. (2015). Sapiens: A brief history of humankind (2nd ed.). Vintage.",
             "10.2 book with edition"},
            {"Kowalski, P., Haddad, L., Novak, I., Rossi, M., Silva, A., Kim, M., Okafor, A. N., "
             "& Lindqvist, E. (2020). Sleep in twelve countries: An international survey. Sleep "
             "Medicine, 67, 98–102.",
             "9.8 up to twenty authors"},
            {"Lee, J.-H. (2015a). Napping and declarative memory: A randomized trial. Sleep, "
             "38(9), 1437–1445.",
             "9.47 same author and year: a, b by title"},
            {"Lee, J.-H. (2015b). Sleep spindles and memory consolidation in adolescents. "
             "Journal of Sleep Research, 24(3), 245–257. https://doi.org/10.1111/jsr.12270",
             "9.47; 9.8 hyphenated initials"},
            {"Nguyen, T. H. (2020). Urban heat islands and public health [Doctoral dissertation, "
             "University of California, Berkeley].",
             "10.6 unpublished dissertation"},
            {"Nowak, Ł. (2016). Seasonal variation in sleep timing. Chronobiology International, "
             "33(5), 561–570.",
             "9.8 initials"},
            {"Okafor, A. N., & Lindqvist, E. (2018). Urban green space and stress in adolescents. "
             "PLoS ONE, 13(12), Article e0209899. "
             "https://doi.org/10.1371/journal.pone.0209899",
             "9.27 article numbers"},
            {"Smith, J. A. (1999a). Field boundaries in the historical landscape. Landscape "
             "History, 21(1), 55–71.",
             "9.47"},
            {"Smith, J. A. (1999b). Reading the landscape. Clarendon Press.", "9.47; 10.2"},
            {"Tanaka, Y., Moreau, C. M., & Schmidt, J. (2019). Screen time and sleep duration in "
             "children. Pediatrics, 143(4), 2510–2513.",
             "10.1"},
            {"Vasta, R. (Ed.). (1992). Six theories of child development: Revised formulations and "
             "current issues. Jessica Kingsley.",
             "10.2 edited book"},
            {"Vaswani, A., Shazeer, N., & Parmar, N. (2017). Attention is all you need. In "
             "Advances in Neural Information Processing Systems 30 (pp. 5998–6008). Curran "
             "Associates.",
             "10.5 proceedings published as a book, no editors"},
            {"王小明. (2022). Sleep quality of university students in Beijing. Journal of "
             "Adolescent Health, 70(2), 301–308.",
             "9.8"},
            {"World Health Organization. (2018). Global status report on road safety 2018.",
             "9.11 group author; 9.29 publisher same as author omitted; 10.4 report"},
        },
        {nullptr,
         "(Bandura, 1989)",
         "(Bateson, 1972)",
         "(Brown & Mann, 2020)",
         "(Fischer et al., 2021)",
         "(Garcia, 2021)",
         "(Harari, 2015)",
         "(Kowalski et al., 2020)",
         "(Lee, 2015a)",
         "(Lee, 2015b)",
         "(Nguyen, 2020)",
         "(Nowak, 2016)",
         "(Okafor & Lindqvist, 2018)",
         "(Smith, 1999a)",
         "(Smith, 1999b)",
         "(Tanaka et al., 2019)",
         "(Vasta, 1992)",
         "(Vaswani et al., 2017)",
         "(王, 2022)",
         "(World Health Organization, 2018)"},
        "(Lee, 2015a, 2015b)"); // 8.19 works by the same author
}

// The Chicago Manual of Style, 17th ed. (2017), chapter 15 (author-date) with the elements of
// chapter 14. In-text 15.32: an anonymous work's title stands for the author, in italics; not
// checked (the citation templates print it plain).
TEST_F(ShippedStyles, ChicagoAuthorDate)
{
    Open("Chicago-Author-Date");
    // Ranges are shortened by size: 301-340 gives 301–40, 301-308 gives 301–8 and 2510-2513 gives
    // 2510–13, while 98-102 and 5998-6008 stay whole because the leading digits change. Titles
    // typed in sentence case are raised to headline case. Only the first author is inverted. The
    // author limits differ between the two lists: the eight authors of the Kowalski article are
    // printed in full in the bibliography, yet its citation is "Kowalski et al.", while three
    // authors are named in full in both.
    ExpectTable(
        {
            {"Adolescent Sleep: A Guide for Parents. 2020. Chicago: Midwest Press.",
             "15.32 no author"},
            {"Bandura, Albert. 1989. \"Social Cognitive Theory.\" In Annals of Child "
             "Development, edited by Ross Vasta, 1–60. Greenwich, CT: JAI Press.",
             "15.42; 14.107 chapter in an edited book"},
            {"Bateson, Gregory. 1972. Steps to an Ecology of Mind: Collected Essays in "
             "Anthropology, Psychiatry, Evolution, and Epistemology. San Francisco: Chandler.",
             "8.159 headline style, first word of a subtitle"},
            {"Brown, Tom B., and Benjamin Mann. 2020. \"Language Models Are Few-Shot "
             "Learners.\" Computational Linguistics 46 (2): 301–40. "
             "https://doi.org/10.1162/coli_a_00375.",
             "15.9; 15.47 journal article; 9.61 page ranges"},
            {"Fischer, Anna, Luis Gomez, Mette Hansen, Olga Ivanova, Peter Jensen, Sara Khan, "
             "Tove Larsen, et al. 2021. \"A Multicentre Trial of Melatonin for Insomnia.\" New "
             "England Journal of Medicine 384 (7): 611–20. https://doi.org/10.1056/NEJMoa2021477.",
             "15.9 more than ten authors: seven, then et al."},
            {"Garcia, Lucia. 2021. \"How Vaccines Work.\" Health Explained. March 5, 2021. "
             "https://www.example.org/vaccines.",
             "15.50-51 website content: the full date after the site, an access date only when "
             "undated"},
            {"Harari, Yuval Noah. 2015. Sapiens: A Brief History of Humankind. 2nd ed. London: "
             "Vintage.",
             "15.40; 14.113 editions"},
            {"Kowalski, Piotr, Layla Haddad, Ivana Novak, Marco Rossi, Ana Silva, Minjun Kim, "
             "Adaeze N. Okafor, and Erik Lindqvist. 2020. \"Sleep in Twelve Countries: An "
             "International Survey.\" Sleep Medicine 67: 98–102.",
             "15.9 up to ten authors"},
            {"Lee, Ji-Hoon. 2015a. \"Napping and Declarative Memory: A Randomized Trial.\" Sleep "
             "38 (9): 1437–45.",
             "15.19 same author and year: a, b"},
            {"Lee, Ji-Hoon. 2015b. \"Sleep Spindles and Memory Consolidation in Adolescents.\" "
             "Journal of Sleep Research 24 (3): 245–57. https://doi.org/10.1111/jsr.12270.",
             "15.19"},
            {"Nguyen, Thi H. 2020. \"Urban Heat Islands and Public Health.\" Doctoral "
             "dissertation, University of California, Berkeley.",
             "15.53; 14.224 theses"},
            {"Nowak, Łukasz. 2016. \"Seasonal Variation in Sleep Timing.\" Chronobiology "
             "International 33 (5): 561–70.",
             "15.47"},
            {"Okafor, Adaeze N., and Erik Lindqvist. 2018. \"Urban Green Space and Stress in "
             "Adolescents.\" PLoS ONE 13 (12): e0209899. "
             "https://doi.org/10.1371/journal.pone.0209899.",
             "15.47; 14.174 article numbers"},
            {"Smith, John A. 1999a. \"Field Boundaries in the Historical Landscape.\" Landscape "
             "History 21 (1): 55–71.",
             "15.19"},
            {"Smith, John A. 1999b. Reading the Landscape. Oxford: Clarendon Press.", "15.19"},
            {"Tanaka, Yuki, Claire M. Moreau, and Jonas Schmidt. 2019. \"Screen Time and Sleep "
             "Duration in Children.\" Pediatrics 143 (4): 2510–13.",
             "9.61 2510–13"},
            {"Vasta, Ross, ed. 1992. Six Theories of Child Development: Revised Formulations and "
             "Current Issues. London: Jessica Kingsley.",
             "15.36 editor in place of author"},
            {"Vaswani, Ashish, Noam Shazeer, and Niki Parmar. 2017. \"Attention Is All You "
             "Need.\" In Advances in Neural Information Processing Systems 30, 5998–6008. Red "
             "Hook, NY: Curran Associates.",
             "14.217 papers in proceedings"},
            {"王小明. 2022. \"Sleep Quality of University Students in Beijing.\" Journal of "
             "Adolescent Health 70 (2): 301–8.",
             "9.61 301–8"},
            {"World Health Organization. 2018. Global Status Report on Road Safety 2018. Geneva: "
             "World Health Organization.",
             "15.35 organization as author"},
        },
        {nullptr,
         "(Bandura 1989)",
         "(Bateson 1972)",
         "(Brown and Mann 2020)",
         "(Fischer et al. 2021)",
         "(Garcia 2021)",
         "(Harari 2015)",
         "(Kowalski et al. 2020)",
         "(Lee 2015a)",
         "(Lee 2015b)",
         "(Nguyen 2020)",
         "(Nowak 2016)",
         "(Okafor and Lindqvist 2018)",
         "(Smith 1999a)",
         "(Smith 1999b)",
         "(Tanaka, Moreau, and Schmidt 2019)",
         "(Vasta 1992)",
         "(Vaswani, Shazeer, and Parmar 2017)",
         "(王 2022)",
         "(World Health Organization 2018)"},
        "(Lee 2015a, 2015b)"); // 15.29 works by the same author
}

// Cite Them Right, 12th ed. (2022), Harvard. In-text: an anonymous work's italic title; not
// checked.
TEST_F(ShippedStyles, Harvard)
{
    Open("Harvard");
    // Unlike APA, this style leaves a subtitle in lower case after the colon ("Adolescent sleep: a
    // guide for parents"), and raises journal titles but not book titles: "Computational
    // Linguistics", yet "Annals of child development". Initials have no space between them (J.A.),
    // and no comma stands before "and". Three authors are printed in full, eight become "et al."
    // in the list as well as in the citation. The stored access date "2024 Jan 10" is written out
    // as 10 January 2024, and the site's name is not printed.
    ExpectTable(
        {
            {"Adolescent sleep: a guide for parents (2020). Chicago: Midwest Press.",
             "no author: the title first"},
            {"Bandura, A. (1989) 'Social cognitive theory', in Vasta, R. (ed.) Annals of child "
             "development. Greenwich, CT: JAI Press, pp. 1–60.",
             "chapters in edited books"},
            {"Bateson, G. (1972) Steps to an ecology of mind: collected essays in anthropology, "
             "psychiatry, evolution, and epistemology. San Francisco: Chandler.",
             "books"},
            {"Brown, T.B. and Mann, B. (2020) 'Language models are few-shot learners', "
             "Computational Linguistics, 46(2), pp. 301–340. Available at: "
             "https://doi.org/10.1162/coli_a_00375.",
             "journal articles with a DOI"},
            {"Fischer, A. et al. (2021) 'A multicentre trial of melatonin for insomnia', New "
             "England Journal of Medicine, 384(7), pp. 611–620. Available at: "
             "https://doi.org/10.1056/NEJMoa2021477.",
             "four or more authors: et al."},
            {"Garcia, L. (2021) How vaccines work. Available at: https://www.example.org/vaccines "
             "(Accessed: 10 January 2024).",
             "web pages"},
            {"Harari, Y.N. (2015) Sapiens: a brief history of humankind. 2nd edn. London: "
             "Vintage.",
             "editions: 2nd edn."},
            {"Kowalski, P. et al. (2020) 'Sleep in twelve countries: an international survey', "
             "Sleep Medicine, 67, pp. 98–102.",
             "journal articles"},
            {"Lee, J.-H. (2015a) 'Napping and declarative memory: a randomized trial', Sleep, "
             "38(9), pp. 1437–1445.",
             "same author and year: a, b"},
            {"Lee, J.-H. (2015b) 'Sleep spindles and memory consolidation in adolescents', "
             "Journal of Sleep Research, 24(3), pp. 245–257. Available at: "
             "https://doi.org/10.1111/jsr.12270.",
             "same author and year"},
            {"Nguyen, T.H. (2020) Urban heat islands and public health. Doctoral dissertation. "
             "University of California, Berkeley.",
             "theses"},
            {"Nowak, Ł. (2016) 'Seasonal variation in sleep timing', Chronobiology International, "
             "33(5), pp. 561–570.",
             "journal articles"},
            {"Okafor, A.N. and Lindqvist, E. (2018) 'Urban green space and stress in "
             "adolescents', PLoS ONE, 13(12), e0209899. Available at: "
             "https://doi.org/10.1371/journal.pone.0209899.",
             "article numbers in place of pages"},
            {"Smith, J.A. (1999a) 'Field boundaries in the historical landscape', Landscape "
             "History, 21(1), pp. 55–71.",
             "same author and year"},
            {"Smith, J.A. (1999b) Reading the landscape. Oxford: Clarendon Press.",
             "same author and year"},
            {"Tanaka, Y., Moreau, C.M. and Schmidt, J. (2019) 'Screen time and sleep duration in "
             "children', Pediatrics, 143(4), pp. 2510–2513.",
             "three authors"},
            {"Vasta, R. (ed.) (1992) Six theories of child development: revised formulations and "
             "current issues. London: Jessica Kingsley.",
             "edited books"},
            {"Vaswani, A., Shazeer, N. and Parmar, N. (2017) 'Attention is all you need', in "
             "Advances in Neural Information Processing Systems 30. Red Hook, NY: Curran "
             "Associates, pp. 5998–6008.",
             "conference papers"},
            {"王小明 (2022) 'Sleep quality of university students in Beijing', Journal of "
             "Adolescent Health, 70(2), pp. 301–308.",
             "journal articles"},
            {"World Health Organization (2018) Global status report on road safety 2018. Geneva: "
             "World Health Organization.",
             "reports by organizations"},
        },
        {nullptr,
         "(Bandura, 1989)",
         "(Bateson, 1972)",
         "(Brown and Mann, 2020)",
         "(Fischer et al., 2021)",
         "(Garcia, 2021)",
         "(Harari, 2015)",
         "(Kowalski et al., 2020)",
         "(Lee, 2015a)",
         "(Lee, 2015b)",
         "(Nguyen, 2020)",
         "(Nowak, 2016)",
         "(Okafor and Lindqvist, 2018)",
         "(Smith, 1999a)",
         "(Smith, 1999b)",
         "(Tanaka, Moreau and Schmidt, 2019)",
         "(Vasta, 1992)",
         "(Vaswani, Shazeer and Parmar, 2017)",
         "(王, 2022)",
         "(World Health Organization, 2018)"},
        "(Lee, 2015a, 2015b)");
}

// Citing Medicine, 2nd ed. (NLM, 2007), as the ICMJE recommendations use it; journal titles
// abbreviated as the NLM Catalog has them (the shipped list "Medical").
TEST_F(ShippedStyles, Vancouver)
{
    Open("Vancouver");
    // A numbered citation does not depend on the author, so the work without one can be checked
    // here too. No entry is null, unlike in the author-date tests.
    std::vector<const char*> citations;
    static const char* const kNumbers[] = {"(1)",  "(2)",  "(3)",  "(4)",  "(5)",  "(6)",  "(7)",
                                           "(8)",  "(9)",  "(10)", "(11)", "(12)", "(13)", "(14)",
                                           "(15)", "(16)", "(17)", "(18)", "(19)", "(20)"};
    // The table holds string literals, which live as long as the program, so copying the pointers
    // into the vector is enough.
    citations.assign(std::begin(kNumbers), std::end(kNumbers));
    ExpectTable(
        {
            {"1. \tAdolescent sleep: a guide for parents. Chicago: Midwest Press; 2020.",
             "ch. 2 no author: title first"},
            {"2. \tBandura A. Social cognitive theory. In: Vasta R, editor. Annals of child "
             "development. Greenwich, CT: JAI Press; 1989. p. 1-60.",
             "ch. 2 contributions to books"},
            {"3. \tBateson G. Steps to an ecology of mind: collected essays in anthropology, "
             "psychiatry, evolution, and epistemology. San Francisco: Chandler; 1972.",
             "ch. 2 books"},
            {"4. \tBrown TB, Mann B. Language models are few-shot learners. Computational "
             "Linguistics. 2020 Jun;46(2):301-40. doi:10.1162/coli_a_00375",
             "ch. 1 journal articles with month and DOI"},
            {"5. \tFischer A, Gomez L, Hansen M, Ivanova O, Jensen P, Khan S, et al. A multicentre "
             "trial of melatonin for insomnia. N Engl J Med. 2021;384(7):611-20. "
             "doi:10.1056/NEJMoa2021477",
             "ICMJE: the first six authors, then et al."},
            {"6. \tGarcia L. How vaccines work [Internet]. Health Explained; 2021 Mar 5 [cited "
             "2024 "
             "Jan 10]. Available from: https://www.example.org/vaccines",
             "ch. 25 parts of web sites"},
            {"7. \tHarari YN. Sapiens: a brief history of humankind. 2nd ed. London: Vintage; "
             "2015.",
             "ch. 2 editions"},
            {"8. \tKowalski P, Haddad L, Novak I, Rossi M, Silva A, Kim M, et al. Sleep in twelve "
             "countries: an international survey. Sleep Med. 2020 Mar;67:98-102.",
             "ch. 1 volume without issue"},
            {"9. \tLee J-H. Napping and declarative memory: a randomized trial. Sleep. "
             "2015;38(9):1437-45.",
             "ch. 1 initials of a hyphenated given name keep the hyphen"},
            {"10. \tLee J-H. Sleep spindles and memory consolidation in adolescents. J Sleep Res. "
             "2015;24(3):245-57. doi:10.1111/jsr.12270",
             "ch. 1"},
            {"11. \tNguyen TH. Urban heat islands and public health [Doctoral dissertation]. "
             "Berkeley, CA: University of California, Berkeley; 2020.",
             "ch. 8 dissertations"},
            {"12. \tNowak Ł. Seasonal variation in sleep timing. Chronobiol Int. "
             "2016;33(5):561-70.",
             "ch. 1"},
            {"13. \tOkafor AN, Lindqvist E. Urban green space and stress in adolescents. PLoS One. "
             "2018 Dec;13(12):e0209899. doi:10.1371/journal.pone.0209899",
             "ch. 1 article numbers as pages"},
            {"14. \tSmith JA. Field boundaries in the historical landscape. Landscape History. "
             "1999;21(1):55-71.",
             "ch. 1 titles not in the NLM Catalog in full"},
            {"15. \tSmith JA. Reading the landscape. Oxford: Clarendon Press; 1999.", "ch. 2"},
            {"16. \tTanaka Y, Moreau CM, Schmidt J. Screen time and sleep duration in children. "
             "Pediatrics. 2019 Apr;143(4):2510-3.",
             "ch. 1 page ranges shortened"},
            {"17. \tVasta R, editor. Six theories of child development: revised formulations and "
             "current issues. London: Jessica Kingsley; 1992.",
             "ch. 2 editors as authors"},
            {"18. \tVaswani A, Shazeer N, Parmar N. Attention is all you need. In: Advances in "
             "Neural Information Processing Systems 30; Long Beach, CA. Red Hook, NY: Curran "
             "Associates; 2017. p. 5998-6008.",
             "ch. 3 conference papers"},
            {"19. \t王小明. Sleep quality of university students in Beijing. J Adolesc Health. "
             "2022;70(2):301-8.",
             "ch. 1"},
            {"20. \tWorld Health Organization. Global status report on road safety 2018. Geneva: "
             "World Health Organization; 2018.",
             "ch. 5 organizations as authors"},
        },
        citations, "(9,10)");
}

// IEEE Reference Guide (2023); journal titles abbreviated as IEEE prints them (the shipped
// list "Engineering"); citations each in its own brackets, "[1], [3]" and "[4]–[6]".
TEST_F(ShippedStyles, Ieee)
{
    Open("IEEE");
    std::vector<const char*> citations;
    static const char* const kNumbers[] = {"[1]",  "[2]",  "[3]",  "[4]",  "[5]",  "[6]",  "[7]",
                                           "[8]",  "[9]",  "[10]", "[11]", "[12]", "[13]", "[14]",
                                           "[15]", "[16]", "[17]", "[18]", "[19]", "[20]"};
    // These strings double as the expected single citations; the entries repeat the same bracketed
    // numbers, followed by a tab with no space before it.
    citations.assign(std::begin(kNumbers), std::end(kNumbers));
    // Article titles keep sentence case with a capital after the colon, while book titles take
    // headline case. The date moves to the end and its month is shortened: "2020 Mar" gives "Mar.
    // 2020". Ranges keep their digits. The thesis row has Berkeley twice on purpose: once as the
    // end of the university's name, once as the place "Berkeley, CA". The conference paper prints
    // the meeting place from field 13, not the publisher's place. The web page shows its access
    // date, not its own date. A group of two stays as two brackets, "[9], [10]".
    ExpectTable(
        {
            {"[1]\tAdolescent Sleep: A Guide for Parents. Chicago: Midwest Press, 2020.",
             "books; no author: the title"},
            {"[2]\tA. Bandura, \"Social cognitive theory,\" in Annals of Child Development, R. "
             "Vasta, Ed. Greenwich, CT: JAI Press, 1989, pp. 1–60.",
             "book chapters"},
            {"[3]\tG. Bateson, Steps to an Ecology of Mind: Collected Essays in Anthropology, "
             "Psychiatry, Evolution, and Epistemology. San Francisco: Chandler, 1972.",
             "books"},
            {"[4]\tT. B. Brown and B. Mann, \"Language models are few-shot learners,\" Comput. "
             "Linguist., vol. 46, no. 2, pp. 301–340, June 2020, doi: 10.1162/coli_a_00375.",
             "periodicals with month and DOI; months abbreviated, June in full"},
            {"[5]\tA. Fischer et al., \"A multicentre trial of melatonin for insomnia,\" N. Engl. "
             "J. Med., vol. 384, no. 7, pp. 611–620, 2021, doi: 10.1056/NEJMoa2021477.",
             "more than six authors: et al."},
            {"[6]\tL. Garcia. \"How vaccines work.\" Health Explained. "
             "https://www.example.org/vaccines (accessed Jan. 10, 2024).",
             "websites"},
            {"[7]\tY. N. Harari, Sapiens: A Brief History of Humankind, 2nd ed. London: Vintage, "
             "2015.",
             "books with edition"},
            {"[8]\tP. Kowalski et al., \"Sleep in twelve countries: An international survey,\" "
             "Sleep Med., vol. 67, pp. 98–102, Mar. 2020.",
             "periodicals"},
            {"[9]\tJ.-H. Lee, \"Napping and declarative memory: A randomized trial,\" Sleep, vol. "
             "38, no. 9, pp. 1437–1445, 2015.",
             "periodicals"},
            {"[10]\tJ.-H. Lee, \"Sleep spindles and memory consolidation in adolescents,\" J. "
             "Sleep Res., vol. 24, no. 3, pp. 245–257, 2015, doi: 10.1111/jsr.12270.",
             "periodicals"},
            {"[11]\tT. H. Nguyen, \"Urban heat islands and public health,\" Doctoral "
             "dissertation, University of California, Berkeley, Berkeley, CA, 2020.",
             "theses and dissertations"},
            {"[12]\tŁ. Nowak, \"Seasonal variation in sleep timing,\" Chronobiol. Int., vol. 33, "
             "no. 5, pp. 561–570, 2016.",
             "periodicals"},
            {"[13]\tA. N. Okafor and E. Lindqvist, \"Urban green space and stress in "
             "adolescents,\" PLoS ONE, vol. 13, no. 12, Art. no. e0209899, Dec. 2018, doi: "
             "10.1371/journal.pone.0209899.",
             "article numbers: Art. no."},
            {"[14]\tJ. A. Smith, \"Field boundaries in the historical landscape,\" Landscape "
             "Hist., vol. 21, no. 1, pp. 55–71, 1999.",
             "periodicals"},
            {"[15]\tJ. A. Smith, Reading the Landscape. Oxford: Clarendon Press, 1999.", "books"},
            {"[16]\tY. Tanaka, C. M. Moreau, and J. Schmidt, \"Screen time and sleep duration in "
             "children,\" Pediatrics, vol. 143, no. 4, pp. 2510–2513, Apr. 2019.",
             "three authors"},
            {"[17]\tR. Vasta, Ed., Six Theories of Child Development: Revised Formulations and "
             "Current Issues. London: Jessica Kingsley, 1992.",
             "edited books"},
            {"[18]\tA. Vaswani, N. Shazeer, and N. Parmar, \"Attention is all you need,\" in "
             "Advances in Neural Information Processing Systems 30, Long Beach, CA, 2017, pp. "
             "5998–6008.",
             "conference proceedings"},
            {"[19]\t王小明, \"Sleep quality of university students in Beijing,\" J. Adolesc. "
             "Health, vol. 70, no. 2, pp. 301–308, 2022.",
             "periodicals"},
            {"[20]\tWorld Health Organization, \"Global status report on road safety 2018,\" World "
             "Health Organization, Geneva, 2018.",
             "reports"},
        },
        citations, "[9], [10]");
}

// A manuscript whose first citation is not the first reference in the alphabet: numbered
// styles number by first citation and list the references so; a range joins three numbers in
// a row.
TEST_F(ShippedStyles, NumberedStylesNumberByFirstCitation)
{
    // Numbers follow first appearance: Vaswani gets 1, Bandura 2, the spindles article 3, then the
    // group of napping, Okafor and Smith gets 4, 5 and 6. Citing Vaswani again at the end must
    // give 1 and add no seventh entry. The two Lee articles are cited against their order in the
    // table, so a list left in record order would fail.
    const std::vector<int> cited = {static_cast<int>(kVaswani),
                                    kBandura,
                                    kLeeSpindles,
                                    kLeeNapping,
                                    -static_cast<int>(kOkafor),
                                    -static_cast<int>(kSmithField),
                                    static_cast<int>(kVaswani)};
    // The citations list has one text per cited item, with empty strings where a reference was
    // joined to the one before it. The list starts are prefixes, long enough to tell the two Lee
    // articles apart by the first word of their titles; the full entries are checked in the style
    // tests.
    const struct {
        const char* style;
        std::vector<std::string> citations;
        std::vector<std::string> listStarts;
    } cases[] = {
        {"Vancouver",
         {"(1)", "(2)", "(3)", "(4-6)", "", "", "(1)"},
         {"1. \tVaswani A", "2. \tBandura A", "3. \tLee J-H. Sleep", "4. \tLee J-H. Napping",
          "5. \tOkafor AN", "6. \tSmith JA"}},
        {"IEEE",
         {"[1]", "[2]", "[3]", "[4]–[6]", "", "", "[1]"},
         {"[1]\tA. Vaswani", "[2]\tA. Bandura", "[3]\tJ.-H. Lee, \"Sleep",
          "[4]\tJ.-H. Lee, \"Napping", "[5]\tA. N. Okafor", "[6]\tJ. A. Smith"}},
    };
    for (const auto& c : cases) {
        Open(c.style);
        std::string list;
        // The second argument receives the reference list that belongs to the manuscript, in the
        // order the style gives it. Bibliography would not do here, since it lists the records in
        // their own order, whatever was cited.
        EXPECT_EQ(Citations(cited, &list), c.citations) << c.style;
        std::istringstream lines(list);
        std::vector<std::string> entries;
        for (std::string line; std::getline(lines, line);) {
            // getline splits at the line feed, so a carriage return before it would stay at the
            // end of the line and make a blank line look like an entry.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            // The heading is dropped by its exact text, which both styles in this test use. A
            // style with another heading would leave one entry too many and fail the count below.
            if (!line.empty() && line != "References")
                entries.push_back(line);
        }
        // Guards the loop, which indexes listStarts by the position in entries.
        ASSERT_EQ(entries.size(), c.listStarts.size()) << list;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the entry begins with the expected text.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].rfind(c.listStarts[i], 0), 0u) << entries[i];
    }
}

// Asks the shell whether it can find the program. An exit status other than 0, or a shell that
// cannot be started, counts as absent, and the caller then skips the part that needs the program.
bool OnPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The RTF of each style has italics where the style has them, and opens in LibreOffice as the
// same text.
TEST_F(ShippedStyles, RtfReadsInLibreOfficeAsTheText)
{
    test::TempDir dir;
    // The text to find is the RTF control word for italics, the space that ends it, and the
    // journal of the Kowalski article as that style prints it: IEEE shortens it to "Sleep Med.".
    // Null means that the file must contain no such control word.
    const struct {
        const char* name;
        const char* italic;
    } styles[] = {{"APA-7", "\\i Sleep Medicine"},
                  {"Vancouver", nullptr}, // no italics at all
                  {"Chicago-Author-Date", "\\i Sleep Medicine"},
                  {"Harvard", "\\i Sleep Medicine"},
                  {"IEEE", "\\i Sleep Med."}};
    // The texts are kept by style name, because the conversion is compared after the loop has
    // ended, when the last style is the one open.
    std::map<std::string, std::vector<std::string>> expected;
    for (const auto& [name, italic] : styles) {
        Open(name);
        expected[name] = Bibliography();
        const std::filesystem::path rtf = dir.File(std::string(name) + ".rtf");
        {
            // The inner block ends the writer's life before the file is opened for reading below,
            // so the check does not read a file that a live writer still holds.
            RtfOutputWriter writer;
            writer.CreateOutputFile(rtf);
            WriteBibliography(writer);
        }
        // Binary mode gives the bytes as they were written. The empty braces stand for the
        // iterator that marks the end of the stream.
        std::ifstream in(rtf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Finding the control word directly before the journal shows that the italics start at the
        // title, not merely that some text is italic. In the other branch the trailing space
        // matters: "\i0", which turns italics off, does not match.
        if (italic)
            EXPECT_NE(bytes.find(italic), std::string::npos) << name;
        else
            EXPECT_EQ(bytes.find("\\i "), std::string::npos) << name;
    }
    // The skip comes after the RTF checks, so they run on a machine without LibreOffice too. A
    // failure recorded above still makes the test fail, since GoogleTest does not count a failed
    // test as skipped.
    if (!OnPath("soffice"))
        GTEST_SKIP() << "LibreOffice not installed: only the RTF itself was checked";
    // One LibreOffice run converts every file: it takes seconds to start.
    std::string convert = "soffice --headless -env:UserInstallation=file://" +
                          dir.File("profile").string() + " --convert-to txt:Text --outdir '" +
                          dir.Path().string() + "'";
    // The paths are quoted and added to one command line, with the output directory set to the
    // same temporary directory. The separate user profile named above keeps the run apart from the
    // settings, and from a running copy, of the person who runs the tests.
    for (const auto& style : styles)
        convert += " '" + dir.File(std::string(style.name) + ".rtf").string() + "'";
    // An ASSERT, because without the converted files the comparisons below would just report empty
    // texts for each style.
    ASSERT_EQ(std::system((convert + " >/dev/null 2>&1").c_str()), 0);
    for (const auto& style : styles) {
        std::ifstream txt(dir.File(std::string(style.name) + ".txt"), std::ios::binary);
        std::string converted((std::istreambuf_iterator<char>(txt)), {});
        // The mark would otherwise be part of the first line, and the heading would not equal
        // "References".
        if (converted.rfind("\xEF\xBB\xBF", 0) == 0)
            converted.erase(0, 3); // byte order mark
        std::vector<std::string> lines;
        std::istringstream text(converted);
        // Blank lines are kept here, unlike in the numbering test, because Bibliography also
        // returns the blank line after the heading. A line feed at the end of the file adds no
        // extra line, as getline then finds nothing more to read.
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        // Compares the whole list at once, so an added, lost or reordered line fails as well as a
        // changed letter. Letters such as Ł and 王, the en dashes and the tabs after the numbers
        // must all survive the way through RTF.
        EXPECT_EQ(lines, expected[style.name]) << style.name;
    }
}

// Names and titles typed in other scripts: a Vietnamese name's letters with two marks (stored
// as a letter and a combining mark) stay in their word, so its initials are the words' own.
TEST_F(ShippedStyles, NamesInOtherScriptsKeepTheirInitials)
{
    Open("APA-7");
    // Bibliography lists the records in numbers, so emptying it leaves the twenty shared
    // references out of the list; the expected text below holds just the two added here.
    numbers.clear();
    const std::vector<std::vector<std::pair<int, const char*>>> references = {
        {{1, "Łukasiewicz, Jan"},
         {4, "O zasadzie sprzeczności u Arystotelesa"},
         {10, "Przegląd Filozoficzny"},
         {20, "1910"},
         {22, "5"}},
        {{1, "Nguyễn, Văn Thiệu"},
         {4, "Lịch sử Việt Nam"},
         {10, "Tạp chí Nghiên cứu"},
         {20, "1925"},
         {22, "3"}},
    };
    for (const auto& fields : references)
        AddUtf8(0, fields); // journal articles
    // Compared composed: a run of the Vietnamese code page reads back with its combining marks.
    std::vector<std::string> lines;
    // Composition joins a letter and its mark into one character: ê followed by a combining tilde
    // becomes ễ. The expected texts are typed composed, and without this step the bytes would
    // differ although both look the same on the screen.
    for (const std::string& line : Bibliography())
        lines.push_back(UnicodeToUtf8(NormalizeNfc(Utf8ToUnicode(line))));
    // "Văn Thiệu" must give exactly V. T.: a word broken at a combining mark would bring a further
    // initial. The journal title checks the same for title case, where "Tạp chí Nghiên cứu"
    // becomes "Tạp Chí Nghiên Cứu" with one capital to a word.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "References", "",
                         "Łukasiewicz, J. (1910). O zasadzie sprzeczności u Arystotelesa. Przegląd "
                         "Filozoficzny, 5.",
                         "Nguyễn, V. T. (1925). Lịch sử Việt Nam. Tạp Chí Nghiên Cứu, 3."}));
}

// The order of a reference list as the word-processor link writes it (author, date, title),
// and of the bibliography of the same records that the database window prints, previews,
// saves or copies in the style's own order (author, date, title too): a work without an author
// files under its title, and names file as the style prints them.
TEST_F(ShippedStyles, ReferenceListsFileEntriesAsTheManualsDo)
{
    // The two authors named King share a surname and the initial M, so the order depends on how
    // much of the given name the style prints. The dates run against the APA order: Sermons is
    // from 1963 and Essays from 1991, so a list that put the date before the full author would
    // fail there. The dictionary has no author and must file by its title, between Lee and Nguyen.
    const std::vector<std::vector<std::pair<int, const char*>>> added = {
        {{1, "King, Martin Luther"}, {9, "Sermons"}, {19, "Harper"}, {20, "1963"}},
        {{1, "King, Mary"}, {9, "Essays"}, {19, "Beacon"}, {20, "1991"}},
        {{9, "Merriam-Webster's collegiate dictionary"}, {19, "Merriam-Webster"}, {20, "2005"}},
    };
    // Taken before the additions: with twenty references already there, first is 20 and the new
    // books are at 20, 21 and 22.
    const int first = static_cast<int>(numbers.size());
    for (const auto& fields : added)
        AddUtf8(1, fields); // whole books
    const int nguyen = 10, adolescent = 0;
    // The citing order differs from each order expected below: the work that must file first, the
    // sleep guide, is cited last. A list left unsorted therefore cannot pass.
    const std::vector<int> cited = {first,  first + 1, first + 2, static_cast<int>(kLeeNapping),
                                    nguyen, adolescent};
    // Each entry by a word of its title, in the order the list must give.
    const struct {
        // Each word is in lower case, because the lists are lowered before the search. A word must
        // not turn up earlier in the list than the title it stands for: "adolescent" works because
        // the spindles article, whose title has "adolescents", is not cited here, and "merriam"
        // because the title comes before the publisher of the same name.
        const char* style;
        std::vector<const char*> order;
        const char* manual;
    } cases[] = {
        {"APA-7",
         {"adolescent", "essays", "sermons", "napping", "merriam", "urban heat"},
         "APA 9.48: same surname by initials, \"King, M.\" before \"King, M. L.\" (9.44: "
         "nothing precedes something); APA 9.49: no author, filed under the title's first "
         "significant word"},
        {"Harvard",
         {"adolescent", "essays", "sermons", "napping", "merriam", "urban heat"},
         "Cite Them Right: surname and initials as printed; a work without an author under its "
         "title"},
        {"Chicago-Author-Date",
         {"adolescent", "sermons", "essays", "napping", "merriam", "urban heat"},
         "CMOS 15.32: no author, the title in its place; full given names printed, so "
         "\"Martin Luther\" files before \"Mary\""},
    };
    // The set is filled in the same unsorted order as the citations and is used for each style in
    // turn, so the sorting has to come from the style.
    RecordSet set;
    for (int index : cited)
        set.Add(numbers[static_cast<size_t>(index)]);
    for (const auto& c : cases) {
        Open(c.style);
        std::string manuscriptList;
        Citations(cited, &manuscriptList);
        StyledStringSink bibliography;
        // The settings are read from the style opened in this pass of the loop, so this must
        // follow Open. Passing the set and the settings gives the bibliography in the style's own
        // order, where Bibliography in the other tests gives record order.
        WriteBibliography(bibliography, set, owned->Style().referenceListSettings);
        // The two routes get the same checks. The name of the route goes into the failure message,
        // as the same words are looked for in both texts.
        const std::pair<const char*, std::string> routes[] = {
            {"manuscript", manuscriptList}, {"database", Utf8Of(bibliography.GetString())}};
        for (const auto& [route, list] : routes) {
            // Styles differ in capitals, "Urban heat" in APA and "Urban Heat" in Chicago, so one
            // spelling can serve them all once the text is lowered. The cast to unsigned char is
            // needed because tolower is undefined for negative values, which the bytes of
            // non-ASCII letters can have as plain char.
            std::string lower;
            for (const char ch : list)
                lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            std::vector<std::size_t> at;
            for (const char* word : c.order)
                at.push_back(lower.find(word));
            for (std::size_t i = 0; i < at.size(); ++i) {
                // A separate check, because a word that is not found gives npos, the largest
                // size_t, and the comparison below would accept that as coming after its
                // neighbour.
                EXPECT_NE(at[i], std::string::npos)
                    << c.style << ", " << route << ": " << c.order[i] << "\n"
                    << list;
                if (i > 0) {
                    // Comparing neighbours is enough to prove the whole order. For Chicago
                    // "sermons" must come before "essays", since "Mart" sorts before "Mary"; for
                    // APA and Harvard it is the reverse, as "M." comes before "M. L.".
                    EXPECT_LT(at[i - 1], at[i])
                        << c.style << ", " << route << ": " << c.order[i - 1] << " before "
                        << c.order[i] << "; manual: " << c.manual << "\n"
                        << list;
                }
            }
        }
    }
}

} // namespace
} // namespace qx
