// The shipped Chicago author-date, IEEE and Vancouver styles over references of the kinds
// researchers cite beyond articles and books, each typed on the shipped workform of its kind in
// the fields that workform labels: talks at meetings, newspapers and magazines, software,
// translations, multi-volume works, patents, films, reviews, reports with many authors, edited
// books with a DOI, works read online, works not yet published; a row for every shipped
// workform. Each row names the manual's section or rule it follows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/output/shipped_styles_fixture.h"

namespace qx {
namespace {

// One reference to be typed into the database. Its place in the list is its identity: the work at
// index i becomes numbers[i] in the fixture, is cited by the index i, and is compared with row i
// of each test. Nothing else links a work to the text expected of it.
struct OtherKindWork {
    // Goes to SetWorkform as it is, so it must be the id of a workform the base fixture has put in
    // the workform list. It also decides how the field numbers below are read: field 7 holds the
    // authors on a whole book, the editors on a chapter and the recipient on a letter.
    int16_t workform;
    // Field number and UTF-8 text. The pointers refer to string literals, so they stay valid as
    // long as the program runs. In the name fields a semicolon separates people and a comma splits
    // surname from given names; a leading "=" marks a name that the styles are expected to print
    // whole, without the sign. Text outside ASCII, such as "Université", can be typed directly
    // because AddUtf8 passes it through Utf8ToStyled.
    std::vector<std::pair<int, const char*>> fields;
};

// Workforms: 0 journal article, 1 whole book, 2 journal (long form), 3 journal (short form), 4
// book (long form), 5 book (short form), 6 book chapter, 7 whole journal issue, 8 letter, 9
// thesis, 10 conference paper, 11 audiovisual, 12 report, 13 newspaper, 14 map, 15 magazine,
// 16 patent, 17 edited book, 18 computer program, 19 web page.
const std::vector<OtherKindWork>& OtherKindWorks()
{
    // Built on the first call and shared by the tests afterwards. The order is part of the
    // contract: the three tests list their rows in this same order, so a work added in the middle
    // needs a row at the same place in each of them, and the numbers "[N]" and "N." of the later
    // rows move up by one. A work added at the end leaves the existing rows alone. Several works
    // leave out a field on purpose, to make a style drop the punctuation around it: one article
    // has an issue but no volume, the next has pages alone.
    static const std::vector<OtherKindWork> works = {
        {10, // a talk: no proceedings title
         {{1, "Lee, Ann; Ortiz, Paula"},
          {4, "Sleep loss in night-shift nurses"},
          {11, "Annual Meeting of the Associated Professional Sleep Societies"},
          {13, "Charlotte, NC"},
          {20, "2022 Jun 4-8"}}},
        {10,
         {{1, "Okonkwo, Chidi"},
          {3, "University of Lagos"},
          {4, "Sparse attention for long documents"},
          {6, "In"},
          {7, "Moens, Marie-Francine; Huang, Xuanjing"},
          {9, "Proceedings of the 2021 Conference on Empirical Methods in Natural Language "
              "Processing"},
          {11, "EMNLP 2021"},
          {13, "Punta Cana"},
          {18, "Stroudsburg, PA"},
          {19, "Association for Computational Linguistics"},
          {20, "2021 Nov 7-11"},
          {25, "2211-2221"},
          {38, "https://doi.org/10.18653/v1/2021.emnlp-main.170"},
          {41, "978-1-955917-09-4"}}},
        {13,
         {{1, "Campbell, Denis"},
          {4, "Hospitals brace for a winter of flu and Covid"},
          {10, "Guardian"},
          {20, "2021 Oct 5"}}},
        {13,
         {{1, "Smyth, Chris"},
          {4, "Waiting lists at record high"},
          {10, "Times"},
          {15, "late edition"},
          {18, "London"},
          {20, "2023 Sep 14"},
          {25, "B3"},
          {38, "https://www.thetimes.example/article/waiting-lists"}}},
        {15,
         {{1, "Mead, Rebecca"},
          {4, "The sleep of reason"},
          {10, "New Yorker"},
          {20, "2018 Apr"},
          {22, "94"},
          {24, "7"},
          {25, "40-46"},
          {40, "0028-792X"}}},
        {15,
         {{1, "Kolbert, Elizabeth"},
          {4, "The sixth extinction"},
          {10, "New Yorker"},
          {20, "2009 May 25"},
          {25, "53-63"},
          {38, "https://www.newyorker.example/magazine/2009/05/25/the-sixth-extinction"}}},
        {18,
         {{1, "=IBM Corp."},
          {4, "IBM SPSS statistics for Windows"},
          {5, "DVD"},
          {15, "2.1"},
          {18, "Armonk, NY"},
          {19, "IBM Corp."},
          {20, "2021"},
          {35, "Windows"}}},
        {4,
         {{7, "Freud, Sigmund"},
          {9, "The interpretation of dreams"},
          {16, "Strachey, James"},
          {18, "New York"},
          {19, "Basic Books"},
          {20, "2010"}}},
        {4, // no author
         {{9, "The epic of Gilgamesh"},
          {16, "George, Andrew R."},
          {18, "London"},
          {19, "Penguin"},
          {20, "2003"}}},
        {1,
         {{7, "Churchill, Winston S."},
          {9, "A history of the English-speaking peoples"},
          {18, "London"},
          {19, "Cassell"},
          {20, "1958"},
          {33, "1-4"}}},
        {6,
         {{1, "Porter, Roy"},
          {4, "Medical science"},
          {7, "Bynum, William F.; Porter, Roy"},
          {9, "Companion encyclopedia of the history of medicine"},
          {15, "5th"},
          {18, "London"},
          {19, "Routledge"},
          {20, "2013"},
          {25, "10-42"},
          {33, "3"},
          {38, "https://doi.org/10.4324/9781315002125"}}},
        {16,
         {{1, "Inventor, Ann; Maker, Bob"},
          {3, "Acme Corp."},
          {4, "Widget holder"},
          {18, "United States"},
          {20, "2021 Feb 2"},
          {21, "2019 Jun 1"},
          {23, "US 1,234,567"},
          {38, "https://patents.example.com/US1234567"}}},
        {11,
         {{1, "Kubrick, Stanley"},
          {2, "Director"},
          {4, "The shining"},
          {5, "DVD"},
          {18, "Burbank, CA"},
          {19, "Warner Home Video"},
          {20, "1980"}}},
        {2, // a review
         {{1, "Kakutani, Michiko"},
          {4, "The end of the world as we know it"},
          {10, "Journal of American Studies"},
          {20, "2007"},
          {22, "41"},
          {24, "2"},
          {25, "455-457"},
          {35, "Review of The road, by Cormac McCarthy"}}},
        {12,
         {{1, "Adams, Amy; Brown, Ben; Clark, Cara; Davis, Dan; Evans, Eve; Fox, Finn; Green, "
              "Gail; Hall, Hugo; Irwin, Ida; Jones, Jack; King, Kim"},
          {4, "Sleep in the workforce"},
          {18, "Washington, DC"},
          {19, "National Sleep Institute"},
          {20, "2020"},
          {23, "NSI-2020-07"},
          {35, "Technical report"}}},
        {17,
         {{7, "Abel, Ann; Baker, Bill; Cole, Cy; Dunn, Di; Eliot, Ed; Ford, Flo; Gray, Gus; Hart, "
              "Hal; Ives, Ian; Jay, Jo; Kerr, Kit"},
          {9, "Handbook of sleep medicine"},
          {18, "Cham"},
          {19, "Springer"},
          {20, "2019"},
          {38, "https://doi.org/10.1007/978-3-030-00000-0"}}},
        {0, // an issue, no volume
         {{1, "Beattie, J. M."},
          {4, "The pattern of crime in England"},
          {10, "Past and Present"},
          {20, "1974"},
          {24, "62"},
          {25, "47-95"}}},
        {0, // pages alone
         {{1, "Beattie, J. M."},
          {4, "Crime and the courts"},
          {10, "Past and Present"},
          {20, "1975"},
          {25, "47-95"}}},
        {0, // not yet published
         {{1, "Smith, John"}, {4, "Napping in teenagers"}, {10, "Sleep"}, {20, "in press"}}},
        {19, // no author
         {{4, "Sleep hygiene"},
          {9, "Sleep Foundation"},
          {20, "2023 Mar 5"},
          {38, "https://www.sleepfoundation.example/sleep-hygiene"}}},
        {0, // read online
         {{1, "Abood, Sheila"},
          {4, "Quality improvement initiative in nursing homes"},
          {10, "American Journal of Nursing"},
          {20, "2002 Jun"},
          {22, "102"},
          {24, "6"},
          {25, "70-77"},
          {38, "https://www.nursingworld.example/AJN/2002/june/Wawatch.htm"}}},
        {1, // read online
         {{7, "Foley, Kathleen M."},
          {9, "Improving palliative care for cancer"},
          {18, "Washington, DC"},
          {19, "National Academy Press"},
          {20, "2001"},
          {38, "https://www.nap.example/books/0309074029/html/"}}},
        {8,
         {{1, "Darwin, Charles"},
          {4, "On the voyage of the Beagle"},
          {7, "Henslow, John Stevens"},
          {18, "Shrewsbury"},
          {20, "1831 Sep 5"},
          {37, "Cambridge University Library"}}},
        {9,
         {{1, "Moreau, Claire"},
          {4, "Coastal memory in Breton fishing villages"},
          {7, "Le Gall, Yves"},
          {18, "Rennes"},
          {19, "Université Rennes 2"},
          {20, "2019"},
          {26, "312"},
          {35, "Doctoral dissertation"}}},
        {14,
         {{1, "=United States Geological Survey"},
          {4, "Ardmore quadrangle, Oklahoma"},
          {5, "map"},
          {15, "2nd"},
          {18, "Reston, VA"},
          {19, "USGS"},
          {20, "1993"},
          {29, "1:24,000"}}},
        {7,
         {{10, "Sleep Medicine Clinics"},
          {16, "Auger, R. Robert"},
          {20, "2020 Mar"},
          {22, "15"},
          {24, "1"},
          {35, "Special issue on circadian disorders"}}},
        {5,
         {{7, "Dement, William C."},
          {9, "The promise of sleep"},
          {18, "New York"},
          {19, "Delacorte Press"},
          {20, "1999"}}},
        {3,
         {{1, "Walker, Matthew P."},
          {4, "The role of sleep in cognition and emotion"},
          {10, "Annals of the New York Academy of Sciences"},
          {20, "2009"},
          {22, "1156"},
          {25, "168-197"}}},
    };
    // Returned by reference to the static list, so the constructor and ExpectRows see the same
    // works in the same order without copying them, and the reference never dangles while tests
    // run.
    return works;
}

// What one style should make of one work. The rows carry no key of their own and are matched to
// the works by position, so swapping two rows makes both comparisons fail even if each text is
// right.
struct OtherKindRow {
    // The whole line of the bibliography as UTF-8, including the number and tab that a numbered
    // style puts first. Fonts and styles are lost when Utf8Of joins the runs, so italics are not
    // checked by this text. Long entries are split into adjacent literals that the compiler joins
    // without a gap, so the space between two words must stand inside one of the pieces.
    const char* entry;
    // The text of a citation that holds this work alone, with its parentheses. A null skips only
    // the comparison: the work is still cited and formatted with the others.
    const char* citation; // null: a numbered style, or not checked
    // Takes no part in a comparison. It is printed when one fails, so that the reader can look up
    // the rule before deciding whether the style or the row is wrong.
    const char* manual;
};

// GoogleTest makes a new object of this type for each TEST_F, so each test begins with an empty
// `numbers` and adds the works again, and the style opened by one test is not carried into the
// next.
struct ShippedStylesOtherKinds : test::ShippedStylesFixture {
    // The base constructor has already run here, and it must have: it registers the workforms that
    // the records refer to, sets the program folder and installs the opener of the journal lists.
    // No style is open yet; each test picks its own with Open before it calls ExpectRows.
    ShippedStylesOtherKinds()
    {
        // Adds the works in list order, which is what makes an index into OtherKindWorks() also an
        // index into `numbers`. AddUtf8 takes the record id text from the count so far plus one,
        // so the first work gets "1" and the last of the 28 gets "28", while the record number
        // itself comes from the database.
        for (const OtherKindWork& work : OtherKindWorks())
            AddUtf8(work.workform, work.fields);
        // AddUtf8 leaves this call to its caller, unlike AddReferences, which makes it after its
        // own loop. One call after the last record serves the whole list.
        db().FlushHeader();
    }

    // Entries in record order (numbered styles: "N. \t" or "[N]\t" before each) and each work
    // cited once, in order.
    void ExpectRows(const std::vector<OtherKindRow>& rows)
    {
        // Needs a style opened by Open, since Bibliography reads the settings of `owned`. It sets
        // the list order to record number, overriding the style's own order, and cuts the written
        // text at each carriage return. That is why the lines can be matched to the works by
        // position, even for an author-date style that would otherwise sort by name.
        const std::vector<std::string> lines = Bibliography();
        // Two lines come before the first entry, so 28 works must give 30 lines. This has to stop
        // the function instead of only reporting, because the loop below reads lines[2 + i] and
        // would run past the end of a shorter list. The printed lines show which entry is missing
        // or was broken in two. A carriage return after the last entry adds no line, as getline
        // yields nothing after it.
        ASSERT_EQ(lines.size(), 2 + OtherKindWorks().size()) << ::testing::PrintToString(lines);
        // Guards the table in the test, where the check before guarded the output. With a row too
        // few, the last works would go unchecked without notice; with a row too many, the loop
        // would read beyond the lines and cite a record that does not exist.
        ASSERT_EQ(rows.size(), OtherKindWorks().size());
        // Holds signed indexes because Citations gives the sign a meaning: a negative index joins
        // the citation before it. The ones collected here run from 0 to 27, so each work gets a
        // citation of its own.
        std::vector<int> cited;
        // The offset of two skips the lines before the entries: row 0 is compared with lines[2]
        // and row 27 with lines[29], the last one.
        for (size_t i = 0; i < rows.size(); ++i) {
            // Reports and goes on, so one run shows each entry that differs and not just the
            // first. The match is exact, so a wrong number at the start of an entry, a plain
            // hyphen in place of a dash or a missing full stop counts as a failure.
            EXPECT_EQ(lines[2 + i], rows[i].entry) << "manual: " << rows[i].manual;
            // Done for each row, also for those with a null citation. Leaving such works out would
            // shorten the result of Citations, and texts[i] would no longer belong to rows[i].
            cited.push_back(static_cast<int>(i));
        }
        // A second route through the same style: the entries above came from the bibliography
        // stream, these texts come from the formatter used for manuscripts. The works are cited
        // together in one run, in record order, so in a style numbered by first citation the
        // numbers would follow the rows. No `list` is passed, so the reference list that this run
        // writes is deleted without being read.
        const std::vector<std::string> texts = Citations(cited);
        // One text is due for each citation, which keeps texts[i] within bounds below. In the IEEE
        // and Vancouver tests, whose citations are all null, this count is the only thing checked
        // about the citations.
        ASSERT_EQ(texts.size(), rows.size());
        // A loop of its own, because no citation text exists until the first loop has collected
        // the complete list of works to cite.
        for (size_t i = 0; i < rows.size(); ++i) {
            // The test must come before the comparison: comparing a std::string with a null
            // character pointer is undefined behaviour and could crash the run instead of skipping
            // the row.
            if (rows[i].citation) {
                // Compares contents, since the left side is a std::string. The work dated "in
                // press" shows why entry and citation are given separately: Chicago writes
                // "Forthcoming." in the entry but "(Smith forthcoming)" in the text, with a small
                // letter.
                EXPECT_EQ(texts[i], rows[i].citation) << "manual: " << rows[i].manual;
            }
        }
    }
};

// The Chicago Manual of Style, 17th ed. (2017), chapter 15 with the elements of chapter 14.
TEST_F(ShippedStylesOtherKinds, ChicagoAuthorDate)
{
    // The name is that of the file without its ".qos" ending, looked up in the folder of the built
    // styles. Open also sets `stylePath`, which both the bibliography and the citations pass on,
    // so it must come before ExpectRows.
    Open("Chicago-Author-Date");
    // The one table with citations, given for eight of the works. Entries have no number in front.
    // Titles typed in sentence case are expected in headline case, but the note "Review of The
    // road" stays as typed. Page ranges get an en dash and a shortened end: "2211-2221" becomes
    // 2211–21 and "168-197" becomes 168–97, while "70-77" stays 70–77. The volumes "1-4" become "4
    // vols.", and of eleven authors seven are named before "et al.". The magazine typed with
    // volume 94 and issue 7 must show neither.
    ExpectRows({
        {"Lee, Ann, and Paula Ortiz. 2022. \"Sleep Loss in Night-Shift Nurses.\" Paper presented "
         "at the Annual Meeting of the Associated Professional Sleep Societies, Charlotte, NC, "
         "June 4–8.",
         "(Lee and Ortiz 2022)", "14.218 a paper presented at a meeting: where and on which days"},
        {"Okonkwo, Chidi. 2021. \"Sparse Attention for Long Documents.\" In Proceedings of the "
         "2021 Conference on Empirical Methods in Natural Language Processing, edited by "
         "Marie-Francine Moens and Xuanjing Huang, 2211–21. Stroudsburg, PA: Association for "
         "Computational Linguistics. https://doi.org/10.18653/v1/2021.emnlp-main.170.",
         "(Okonkwo 2021)", "14.217 papers in proceedings, edited"},
        {"Campbell, Denis. 2021. \"Hospitals Brace for a Winter of Flu and Covid.\" Guardian, "
         "October 5, 2021.",
         "(Campbell 2021)", "15.47; 14.191 newspapers by their full date"},
        {"Smyth, Chris. 2023. \"Waiting Lists at Record High.\" Times (London), September 14, "
         "2023, late edition, B3. https://www.thetimes.example/article/waiting-lists.",
         nullptr, "14.192-93 a newspaper's city, edition and section"},
        {"Mead, Rebecca. 2018. \"The Sleep of Reason.\" New Yorker, April 2018, 40–46.", nullptr,
         "14.188 magazines by date, not volume and issue"},
        {"Kolbert, Elizabeth. 2009. \"The Sixth Extinction.\" New Yorker, May 25, 2009, 53–63. "
         "https://www.newyorker.example/magazine/2009/05/25/the-sixth-extinction.",
         nullptr, "14.188 a weekly's full date"},
        {"IBM Corp. 2021. IBM SPSS Statistics for Windows. Version 2.1. Windows. DVD. Armonk, NY: "
         "IBM Corp.",
         nullptr, "14.169 software: its version"},
        {"Freud, Sigmund. 2010. The Interpretation of Dreams. Translated by James Strachey. New "
         "York: Basic Books.",
         "(Freud 2010)", "14.103 translator beside the author"},
        {"The Epic of Gilgamesh. 2003. Translated by Andrew R. George. London: Penguin.", nullptr,
         "15.32 no author: under the title, with its translator"},
        {"Churchill, Winston S. 1958. A History of the English-Speaking Peoples. 4 vols. London: "
         "Cassell.",
         nullptr, "14.116 a multivolume work as a whole: 4 vols."},
        {"Porter, Roy. 2013. \"Medical Science.\" In Companion Encyclopedia of the History of "
         "Medicine, 5th ed., vol. 3, edited by William F. Bynum and Roy Porter, 10–42. London: "
         "Routledge. https://doi.org/10.4324/9781315002125.",
         nullptr, "14.119 a chapter in one volume of a later edition; 15.9 DOI"},
        {"Inventor, Ann, and Bob Maker. 2021. \"Widget Holder.\" US Patent 1,234,567, filed June "
         "1, 2019, and issued February 2, 2021. https://patents.example.com/US1234567.",
         "(Inventor and Maker 2021)", "14.157 patents: filed and issued"},
        {"Kubrick, Stanley, dir. 1980. The Shining. DVD. Burbank, CA: Warner Home Video.", nullptr,
         "14.265 films: the director's role abbreviated, the medium"},
        {"Kakutani, Michiko. 2007. \"The End of the World as We Know It.\" Review of The road, by "
         "Cormac McCarthy. Journal of American Studies 41 (2): 455–57.",
         nullptr, "14.215 reviews"},
        {"Adams, Amy, Ben Brown, Cara Clark, Dan Davis, Eve Evans, Finn Fox, Gail Green, et al. "
         "2020. Sleep in the Workforce. Technical report NSI-2020-07. Washington, DC: National "
         "Sleep Institute.",
         "(Adams et al. 2020)", "15.9 more than ten authors: seven, then et al.; 14.232 reports"},
        {"Abel, Ann, Bill Baker, Cy Cole, Di Dunn, Ed Eliot, Flo Ford, Gus Gray, et al., eds. "
         "2019. Handbook of Sleep Medicine. Cham: Springer. "
         "https://doi.org/10.1007/978-3-030-00000-0.",
         "(Abel et al. 2019)", "15.9 et al. for more than ten editors; 15.36 editors; DOI"},
        {"Beattie, J. M. 1974. \"The Pattern of Crime in England.\" Past and Present, no. 62: "
         "47–95.",
         nullptr, "14.171 a journal with issue numbers only"},
        {"Beattie, J. M. 1975. \"Crime and the Courts.\" Past and Present, 47–95.", nullptr,
         "14.171 no volume: pages after a comma"},
        {"Smith, John. Forthcoming. \"Napping in Teenagers.\" Sleep.", "(Smith forthcoming)",
         "15.46 forthcoming in place of the year"},
        {"\"Sleep Hygiene.\" 2023. Sleep Foundation. March 5, 2023. "
         "https://www.sleepfoundation.example/sleep-hygiene.",
         nullptr, "15.32 no author: the title keeps its quotation marks; 15.51 web pages"},
        {"Abood, Sheila. 2002. \"Quality Improvement Initiative in Nursing Homes.\" American "
         "Journal of Nursing 102 (6): 70–77. "
         "https://www.nursingworld.example/AJN/2002/june/Wawatch.htm.",
         nullptr, "15.47 a journal article read online"},
        {"Foley, Kathleen M. 2001. Improving Palliative Care for Cancer. Washington, DC: "
         "National Academy Press. https://www.nap.example/books/0309074029/html/.",
         nullptr, "14.161 a book read online"},
        {"Darwin, Charles. 1831. \"On the Voyage of the Beagle.\" Letter to John Stevens "
         "Henslow, Shrewsbury, September 5, 1831. Cambridge University Library.",
         nullptr, "14.111 letters: to whom, where and when; 14.232 the collection"},
        {"Moreau, Claire. 2019. \"Coastal Memory in Breton Fishing Villages.\" Doctoral "
         "dissertation, Université Rennes 2.",
         nullptr, "14.224 theses"},
        {"United States Geological Survey. 1993. Ardmore Quadrangle, Oklahoma. 2nd ed. 1:24,000. "
         "Reston, VA: USGS.",
         nullptr, "14.238 maps: the scale"},
        {"Auger, R. Robert, ed. 2020. Special issue on circadian disorders, Sleep Medicine "
         "Clinics 15 (1).",
         nullptr, "14.182 a special issue under its editor"},
        {"Dement, William C. 1999. The Promise of Sleep. New York: Delacorte Press.", nullptr,
         "15.40 books"},
        {"Walker, Matthew P. 2009. \"The Role of Sleep in Cognition and Emotion.\" Annals of the "
         "New York Academy of Sciences 1156: 168–97.",
         nullptr, "15.47 journal articles; 9.61 page ranges"},
    });
}

// IEEE Reference Guide (2023). Months Jan., Feb., Mar., Apr., May, June, July, Aug., Sept.,
// Oct., Nov., Dec.
TEST_F(ShippedStylesOtherKinds, Ieee)
{
    // Replaces nothing in the records: the same 28 works are formatted again, and only the style
    // differs from the other tests.
    Open("IEEE");
    // Each entry starts with its number in brackets and a tab, counted from 1, so the work at
    // index 0 is "[1]". Page ranges keep their full end, as in 2211–2221, and the volumes "1-4"
    // stay a range, "vols. 1–4". Book titles take headline case but article titles do not. An
    // address at doi.org is cut down to "doi: 10.…", where other addresses mostly follow
    // "[Online]. Available:"; the web page without an author gives its address alone. The patent
    // number "US 1,234,567" becomes "U.S. Patent 1 234 567", and eleven authors shrink to the
    // first with "et al.".
    ExpectRows({
        {"[1]\tA. Lee and P. Ortiz, \"Sleep loss in night-shift nurses,\" presented at the Annual "
         "Meeting of the Associated Professional Sleep Societies, Charlotte, NC, June 4–8, 2022.",
         nullptr, "unpublished papers presented at conferences: the days of the meeting"},
        {"[2]\tC. Okonkwo, \"Sparse attention for long documents,\" in Proceedings of the 2021 "
         "Conference on Empirical Methods in Natural Language Processing, M.-F. Moens and X. "
         "Huang, Eds., Punta Cana, Nov. 7–11, 2021, pp. 2211–2221, doi: "
         "10.18653/v1/2021.emnlp-main.170.",
         nullptr, "conference proceedings: Nov. 7–11"},
        {"[3]\tD. Campbell, \"Hospitals brace for a winter of flu and Covid,\" Guardian, Oct. 5, "
         "2021.",
         nullptr, "newspapers: month, day and year"},
        {"[4]\tC. Smyth, \"Waiting lists at record high,\" Times (London), late edition, p. B3, "
         "Sept. 14, 2023. [Online]. Available: https://www.thetimes.example/article/waiting-lists.",
         nullptr, "newspapers online: Sept."},
        {"[5]\tR. Mead, \"The sleep of reason,\" New Yorker, vol. 94, no. 7, pp. 40–46, Apr. "
         "2018.",
         nullptr, "magazines: month and year"},
        {"[6]\tE. Kolbert, \"The sixth extinction,\" New Yorker, pp. 53–63, May 25, 2009. "
         "[Online]. Available: "
         "https://www.newyorker.example/magazine/2009/05/25/the-sixth-extinction.",
         nullptr, "magazines online: a weekly's full date"},
        {"[7]\tIBM Corp., IBM SPSS Statistics for Windows (version 2.1) [DVD]. Windows. Armonk, "
         "NY: IBM Corp., 2021.",
         nullptr, "software: (version 2.1), the medium in brackets"},
        {"[8]\tS. Freud, The Interpretation of Dreams, J. Strachey, Trans. New York: Basic Books, "
         "2010.",
         nullptr, "books: translator"},
        {"[9]\tThe Epic of Gilgamesh, A. R. George, Trans. London: Penguin, 2003.", nullptr,
         "books without an author: the title first, then the translator"},
        {"[10]\tW. S. Churchill, A History of the English-Speaking Peoples, vols. 1–4. London: "
         "Cassell, 1958.",
         nullptr, "books in several volumes: vols."},
        {"[11]\tR. Porter, \"Medical science,\" in Companion Encyclopedia of the History of "
         "Medicine, vol. 3, 5th ed., W. F. Bynum and R. Porter, Eds. London: Routledge, 2013, pp. "
         "10–42, doi: 10.4324/9781315002125.",
         nullptr, "book chapters: vol. 3, and the DOI"},
        {"[12]\tA. Inventor and B. Maker, \"Widget holder,\" U.S. Patent 1 234 567, Feb. 2, "
         "2021. [Online]. Available: https://patents.example.com/US1234567.",
         nullptr, "patents: country abbreviated, number in groups, date issued, the address"},
        {"[13]\tS. Kubrick, Dir., The Shining [DVD]. Burbank, CA: Warner Home Video, 1980.",
         nullptr, "videos: the director's role, the medium"},
        {"[14]\tM. Kakutani, \"The end of the world as we know it,\" Review of The road, by "
         "Cormac McCarthy, Journal of American Studies, vol. 41, no. 2, pp. 455–457, 2007.",
         nullptr, "periodicals: what a review reviews"},
        {"[15]\tA. Adams et al., \"Sleep in the workforce,\" National Sleep Institute, "
         "Washington, DC, Tech. Rep. NSI-2020-07, 2020.",
         nullptr, "reports: seven or more authors, et al.; Tech. Rep."},
        {"[16]\tA. Abel et al., Eds., Handbook of Sleep Medicine. Cham: Springer, 2019, doi: "
         "10.1007/978-3-030-00000-0.",
         nullptr, "edited books: et al. for seven or more editors, the DOI"},
        {"[17]\tJ. M. Beattie, \"The pattern of crime in England,\" Past and Present, no. 62, pp. "
         "47–95, 1974.",
         nullptr, "periodicals without a volume"},
        {"[18]\tJ. M. Beattie, \"Crime and the courts,\" Past and Present, pp. 47–95, 1975.",
         nullptr, "periodicals without a volume or issue"},
        {"[19]\tJ. Smith, \"Napping in teenagers,\" Sleep, to be published.", nullptr,
         "periodicals: to be published"},
        {"[20]\t\"Sleep hygiene.\" Sleep Foundation. "
         "https://www.sleepfoundation.example/sleep-hygiene.",
         nullptr, "websites without an author: the quoted title"},
        {"[21]\tS. Abood, \"Quality improvement initiative in nursing homes,\" American Journal "
         "of Nursing, vol. 102, no. 6, pp. 70–77, June 2002. [Online]. Available: "
         "https://www.nursingworld.example/AJN/2002/june/Wawatch.htm.",
         nullptr, "periodicals online; June in full"},
        {"[22]\tK. M. Foley, Improving Palliative Care for Cancer. Washington, DC: National "
         "Academy Press, 2001. [Online]. Available: "
         "https://www.nap.example/books/0309074029/html/.",
         nullptr, "books online"},
        {"[23]\tC. Darwin, \"On the voyage of the Beagle,\" letter to J. S. Henslow, Shrewsbury, "
         "Sept. 5, 1831.",
         nullptr, "private communication: a letter and its date"},
        {"[24]\tC. Moreau, \"Coastal memory in Breton fishing villages,\" Doctoral dissertation, "
         "Université Rennes 2, Rennes, 2019.",
         nullptr, "theses and dissertations"},
        {"[25]\tUnited States Geological Survey, Ardmore Quadrangle, Oklahoma [map], 1:24,000, "
         "2nd ed. Reston, VA: USGS, 1993.",
         nullptr, "books: a map, its scale"},
        {"[26]\tR. R. Auger, Ed., Sleep Medicine Clinics, Special issue on circadian disorders, "
         "vol. 15, no. 1, Mar. 2020.",
         nullptr, "periodicals: a special issue under its editor"},
        {"[27]\tW. C. Dement, The Promise of Sleep. New York: Delacorte Press, 1999.", nullptr,
         "books"},
        {"[28]\tM. P. Walker, \"The role of sleep in cognition and emotion,\" Annals of the New "
         "York Academy of Sciences, vol. 1156, pp. 168–197, 2009.",
         nullptr, "periodicals"},
    });
}

// Citing Medicine, 2nd ed. (NLM, 2007), as the ICMJE recommendations use it.
TEST_F(ShippedStylesOtherKinds, Vancouver)
{
    // The style file again decides everything that differs here; the journal lists it may name are
    // found through the program folder that the base fixture set.
    Open("Vancouver");
    // The number is followed by a full stop, a space and then the tab, and the space counts in the
    // comparison. Ranges keep the plain hyphen and drop the repeated digits: "40-46" becomes 40-6,
    // "455-457" becomes 455-7 and "2211-2221" becomes 2211-21, while "47-95" shares no digit and
    // stays whole. Titles keep the case they were typed in, and given names become initials
    // without stops, "M-F" for a hyphenated one. Six of eleven names come before "et al.". An
    // entry that ends in a DOI or an address has no closing full stop, so none should be added to
    // those rows.
    ExpectRows({
        {"1. \tLee A, Ortiz P. Sleep loss in night-shift nurses. Presented at: Annual Meeting of "
         "the Associated Professional Sleep Societies; 2022 Jun 4-8; Charlotte, NC.",
         nullptr, "ch. 3 conference presentations: Presented at, the days, the place"},
        {"2. \tOkonkwo C. Sparse attention for long documents. In: Moens M-F, Huang X, editors. "
         "Proceedings of the 2021 Conference on Empirical Methods in Natural Language Processing. "
         "EMNLP 2021; Punta Cana. Stroudsburg, PA: Association for Computational Linguistics; "
         "2021. p. 2211-21. doi:10.18653/v1/2021.emnlp-main.170",
         nullptr, "ch. 3 conference papers: the meeting's name and place"},
        {"3. \tCampbell D. Hospitals brace for a winter of flu and Covid. Guardian. 2021 Oct 5.",
         nullptr, "Newspaper Articles: year, month and day"},
        {"4. \tSmyth C. Waiting lists at record high. Times (London) (late edition) [Internet]. "
         "2023 Sep 14;B3. Available from: https://www.thetimes.example/article/waiting-lists",
         nullptr, "Newspaper Articles: place and edition; on the Internet"},
        {"5. \tMead R. The sleep of reason. New Yorker. 2018 Apr;94(7):40-6.", nullptr,
         "ch. 1 magazine articles"},
        {"6. \tKolbert E. The sixth extinction. New Yorker [Internet]. 2009 May 25:53-63. "
         "Available from: https://www.newyorker.example/magazine/2009/05/25/the-sixth-extinction",
         nullptr, "ch. 1 no volume: the pages after the date; on the Internet"},
        {"7. \tIBM Corp. IBM SPSS statistics for Windows [computer program on DVD]. Version 2.1. "
         "Windows. Armonk, NY: IBM Corp.; 2021.",
         nullptr, "computer programs: [computer program], its medium, Version"},
        {"8. \tFreud S. The interpretation of dreams. Strachey J, translator. New York: Basic "
         "Books; 2010.",
         nullptr, "ch. 2 translators as secondary authors"},
        {"9. \tThe epic of Gilgamesh. George AR, translator. London: Penguin; 2003.", nullptr,
         "ch. 2 no author: the title first"},
        {"10. \tChurchill WS. A history of the English-speaking peoples. 4 vol. London: Cassell; "
         "1958.",
         nullptr, "ch. 2 books in several volumes"},
        {"11. \tPorter R. Medical science. In: Bynum WF, Porter R, editors. Companion "
         "encyclopedia of the history of medicine. 5th ed. Vol. 3. London: Routledge; 2013. p. "
         "10-42. doi:10.4324/9781315002125",
         nullptr, "ch. 2 a contribution to one volume of a later edition"},
        {"12. \tInventor A, Maker B, inventors; Acme Corp., assignee. Widget holder [Internet]. "
         "United States patent US 1,234,567. 2021 Feb 2. Available from: "
         "https://patents.example.com/US1234567",
         nullptr, "Patents: inventors, assignee, country, number as issued, date"},
        {"13. \tKubrick S, director. The shining [DVD]. Burbank, CA: Warner Home Video; 1980.",
         nullptr, "Audiovisual Media: the role in small letters, the medium"},
        {"14. \tKakutani M. The end of the world as we know it [Review of The road, by Cormac "
         "McCarthy]. Journal of American Studies. 2007;41(2):455-7.",
         nullptr, "ch. 1 type of article in brackets: a review"},
        {"15. \tAdams A, Brown B, Clark C, Davis D, Evans E, Fox F, et al. Sleep in the workforce "
         "[Technical report]. Washington, DC: National Sleep Institute; 2020. Report No.: "
         "NSI-2020-07.",
         nullptr, "ICMJE: six authors, then et al.; reports"},
        {"16. \tAbel A, Baker B, Cole C, Dunn D, Eliot E, Ford F, et al., editors. Handbook of "
         "sleep medicine. Cham: Springer; 2019. doi:10.1007/978-3-030-00000-0",
         nullptr, "ch. 2 editors: six, then et al.; the DOI"},
        {"17. \tBeattie JM. The pattern of crime in England. Past and Present. 1974;(62):47-95.",
         nullptr, "ch. 1 an issue without a volume"},
        {"18. \tBeattie JM. Crime and the courts. Past and Present. 1975:47-95.", nullptr,
         "ch. 1 neither volume nor issue"},
        {"19. \tSmith J. Napping in teenagers. Sleep. Forthcoming.", nullptr,
         "Forthcoming Material"},
        {"20. \tSleep hygiene [Internet]. Sleep Foundation; 2023 Mar 5. Available from: "
         "https://www.sleepfoundation.example/sleep-hygiene",
         nullptr, "parts of web sites"},
        {"21. \tAbood S. Quality improvement initiative in nursing homes. American Journal of "
         "Nursing [Internet]. 2002 Jun;102(6):70-7. Available from: "
         "https://www.nursingworld.example/AJN/2002/june/Wawatch.htm",
         nullptr, "journal articles on the Internet: [Internet] after the journal"},
        {"22. \tFoley KM. Improving palliative care for cancer [Internet]. Washington, DC: "
         "National Academy Press; 2001. Available from: "
         "https://www.nap.example/books/0309074029/html/",
         nullptr, "books on the Internet: [Internet] after the title"},
        {"23. \tDarwin C. On the voyage of the Beagle. [Letter to Henslow JS]. Shrewsbury; 1831 "
         "Sep 5. Located at: Cambridge University Library.",
         nullptr, "Unpublished Material: letters"},
        {"24. \tMoreau C. Coastal memory in Breton fishing villages [Doctoral dissertation]. "
         "Rennes: Université Rennes 2; 2019.",
         nullptr, "dissertations"},
        {"25. \tUnited States Geological Survey. Ardmore quadrangle, Oklahoma [map]. 2nd ed. "
         "Reston, VA: USGS; 1993. 1:24,000.",
         nullptr, "Maps: [map], the scale"},
        {"26. \tAuger RR, editor. Sleep Medicine Clinics. Special issue on circadian disorders. "
         "2020 Mar;15(1).",
         nullptr, "ch. 1 an entire issue of a journal"},
        {"27. \tDement WC. The promise of sleep. New York: Delacorte Press; 1999.", nullptr,
         "ch. 2 books"},
        {"28. \tWalker MP. The role of sleep in cognition and emotion. Annals of the New York "
         "Academy of Sciences. 2009;1156:168-97.",
         nullptr, "ch. 1 volume without issue"},
    });
}

} // namespace
} // namespace qx
