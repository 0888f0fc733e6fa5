/*
 * Drives the term, word-prefix and workform indexes of one key file through adding, updating,
 * removing and reopening, then reads record sets back by key. Add, UpdateRecord and RemoveRecord
 * on the fixture or its file change the indexes together; a few tests call one index directly so
 * that only its tree changes. Checks compare set members, display names, key lists and tree object
 * counts. The old record handed to an update or removal is the content indexed at that moment, so
 * the tests keep references to the records they added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/storage/btree_cursor.h"
#include "tests/database/index_key_file.h"
#include "tests/database/record_set_helpers.h"

namespace qx {
namespace {

using test::IndexKeyFile;

// One format run spans the whole text, which is why the byte length goes in twice: as the size of
// the appended text and as the extent of the run. "Smith, John" gives 11 for both.
CStyledString Styled(const std::string& text, uint16_t style = 0, const char* face = "")
{
    CStyledString s;
    s.AppendRun(text.data(), static_cast<int>(text.size()),
                FormatRun(style, 0, face, static_cast<int32_t>(text.size())));
    return s;
}

using test::Members;
using Numbers = std::vector<int32_t>;

// Walks the cursor from the first key to the last, so expected lists must be written in key order.
// On an empty tree MoveFirst returns false and the result is empty.
std::vector<std::string> Keys(TextKeyTree& tree)
{
    std::vector<std::string> keys;
    BTreeCursor cursor(&tree);
    for (bool on = cursor.MoveFirst(); on; on = cursor.MoveNext())
        keys.push_back(cursor.GetKeyText());
    return keys;
}
using Texts = std::vector<std::string>;

class TermIndexTest : public test::IndexTestBase {
protected:
    // The text becomes a key through the index's own TermKeyOf, so a query may use any spelling
    // that folds to the stored key. The set starts out new for each call, so a missing key shows
    // up as an empty set with an empty name.
    RecordSet Term(TermIndex& index, const std::string& text)
    {
        RecordSet set;
        index.LookupRecordSet(index.TermKeyOf(Styled(text)), set);
        return set;
    }
};

TEST_F(TermIndexTest, TwoAuthorsGiveTwoSetsNamedAsTheLastRecordWroteThem)
{
    DBRecord& first = Add(3, {{1, Styled("Smith, John; Jones, Kate")}});
    // The semicolon splits field 1 into two authors, hence two keys from one record.
    EXPECT_EQ(file.author.Tree().ObjectCount(), 2u);
    EXPECT_EQ(Members(Term(file.author, "Smith, John")), Numbers{3});
    // Case is not part of the key, but the display name checked next keeps the capitals as the
    // record wrote them.
    EXPECT_EQ(Members(Term(file.author, "JONES, KATE")), Numbers{3});
    EXPECT_EQ(Term(file.author, "Jones, Kate").GetName(), Styled("Jones, Kate"));

    // Another record writes one author in italics: that set's name follows it.
    Add(5, {{7, Styled("SMITH, JOHN", FormatRun::kItalic, "Times")}});
    // Still 2: the capitalised name folds to the existing key, so record 5 joins that set instead
    // of starting a third.
    EXPECT_EQ(file.author.Tree().ObjectCount(), 2u);
    EXPECT_EQ(Members(Term(file.author, "Smith, John")), (Numbers{3, 5}));
    EXPECT_EQ(Term(file.author, "Smith, John").GetName(),
              Styled("SMITH, JOHN", FormatRun::kItalic, "Times"));

    // Adding a member again changes nothing, its name included.
    file.author.AddRecord(first);
    EXPECT_EQ(Members(Term(file.author, "Smith, John")), (Numbers{3, 5}));
    EXPECT_EQ(Term(file.author, "Smith, John").GetName(),
              Styled("SMITH, JOHN", FormatRun::kItalic, "Times"));

    // An author stop word and the dropped "=" lead to the same key as the name without them.
    Add(6, {{16, Styled("van Gogh, V.//=UNESCO")}});
    // The text splits at "//": the first part is found without its "van", the second without its
    // "=".
    EXPECT_EQ(Members(Term(file.author, "Gogh, V.")), Numbers{6});
    EXPECT_EQ(Members(Term(file.author, "UNESCO")), Numbers{6});
}

TEST_F(TermIndexTest, ItalicOnlyChangeMovesTheDisplayName)
{
    const std::string text = "Molecular biology of the cell";
    DBRecord& plain = Add(4, {{4, Styled(text)}});
    // Three runs spell the same characters as the plain title, so the key stays the same and only
    // the formatting differs.
    CStyledString italic = Styled("Molecular ");
    italic += Styled("biology", FormatRun::kItalic);
    italic += Styled(" of the cell");
    DBRecord& edited = Record(4, {{4, italic}});
    // An update that compared bare text would see no change here and leave the plain form as the
    // set's name.
    file.UpdateRecord(plain, edited);
    EXPECT_EQ(Members(Term(file.title, text)), Numbers{4});
    EXPECT_EQ(Term(file.title, text).GetName(), italic);

    // With every listed field equal, an update touches nothing: record 9 was added last, so
    // its form stays the name although record 4 is updated after it.
    Add(9, {{9, Styled(text, 0, "Arial")}});
    DBRecord& sameTitle = Record(4, {{4, italic}, {12, Styled("1999")}});
    // Only the title index is called, so the new field 12 reaches no other tree. That field is
    // also the sole difference between the two records, and it does not count as a change of
    // title.
    file.title.UpdateRecord(edited, sameTitle);
    EXPECT_EQ(Members(Term(file.title, text)), (Numbers{4, 9}));
    EXPECT_EQ(Term(file.title, text).GetName(), Styled(text, 0, "Arial"));
}

TEST_F(TermIndexTest, LastRecordOfAKeywordRemovesItsKey)
{
    DBRecord& one = Add(1, {{45, Styled("genetics/gene expression")}});
    DBRecord& two = Add(2, {{45, Styled("Genetics\rcell cycle")}});
    // Both "/" and a carriage return separate keywords. Two records with two keywords each give 3
    // keys, not 4, because "genetics" and "Genetics" fold together.
    EXPECT_EQ(file.keyword.Tree().ObjectCount(), 3u);
    EXPECT_EQ(Members(Term(file.keyword, "genetics")), (Numbers{1, 2}));

    file.RemoveRecord(one);
    // Record 1 was the only member of "gene expression", so that key goes; "genetics" still holds
    // record 2, leaving 3 - 1 = 2.
    EXPECT_EQ(file.keyword.Tree().ObjectCount(), 2u);
    EXPECT_EQ(Members(Term(file.keyword, "gene expression")), Numbers{});
    EXPECT_EQ(Term(file.keyword, "gene expression").GetName(), CStyledString());
    EXPECT_EQ(Members(Term(file.keyword, "genetics")), Numbers{2});

    // A keyword that the update drops loses its key; the one it keeps stays.
    DBRecord& edited = Record(2, {{45, Styled("cell cycle")}});
    file.UpdateRecord(two, edited);
    EXPECT_EQ(file.keyword.Tree().ObjectCount(), 1u);
    // The removal takes the edited record, since that is what the trees hold after the update.
    file.RemoveRecord(edited);
    for (BTree* tree : file.Trees())
        EXPECT_EQ(tree->ObjectCount(), 0u);
}

TEST_F(TermIndexTest, RecordWithoutANumberLeavesNoKey)
{
    // Author, journal and date are filled in, so the empty trees show that the missing number, not
    // missing text, kept the record out.
    file.AddRecord(
        Record(kNewRecordNumber,
               {{1, Styled("Smith, J.")}, {10, Styled("Nature")}, {12, Styled("1999")}}));
    for (BTree* tree : file.Trees())
        EXPECT_EQ(tree->ObjectCount(), 0u);
}

TEST_F(TermIndexTest, JournalsDifferingInCaseAndPunctuationShareOneSet)
{
    Add(1, {{10, Styled("J. Biol. Chem.")}});
    Add(2, {{10, Styled("J Biol Chem")}});
    EXPECT_EQ(file.journal.Tree().ObjectCount(), 1u);
    EXPECT_EQ(Members(Term(file.journal, "j biol chem")), (Numbers{1, 2}));
    // Record 2 wrote the set last, so its form without periods is the name even when the lookup
    // uses record 1's spelling.
    EXPECT_EQ(Term(file.journal, "J. Biol. Chem.").GetName(), Styled("J Biol Chem"));
}

TEST_F(TermIndexTest, LongTitleIsCutToOneKey)
{
    const std::string longTitle(400, 'a');
    Add(1, {{4, Styled(longTitle)}});
    // The two titles differ only at character 401, far past the cut at 255, so they land on one
    // key.
    Add(2, {{4, Styled(longTitle + "b")}});
    ASSERT_EQ(file.title.Tree().ObjectCount(), 1u);
    const RecordSet set = Term(file.title, longTitle);
    EXPECT_EQ(Members(set), (Numbers{1, 2}));
    EXPECT_EQ(set.GetName().GetText(), std::string(255, 'a'));
}

TEST_F(TermIndexTest, WordPrefixes)
{
    Add(1, {{4, Styled("Molecular biology of the cell")}});
    Add(2, {{9, Styled("A biography of molecules")}});
    Add(3, {{10, Styled("Bionics")}, {1, Styled("Molecular, M.")}});
    Add(4, {{45, Styled("bio\nmolecular")}});
    Add(5, {{4, Styled("Zoology")}});
    // Words are upper-cased and cut to four characters, shorter ones staying whole: "biology"
    // gives BIOL, "biography" BIOG, "of" OF. Titles, journals, authors and keywords share this one
    // tree.
    EXPECT_EQ(Keys(file.words.Tree()), (Texts{"A", "BIO", "BIOG", "BIOL", "BION", "CELL", "M",
                                              "MOLE", "OF", "THE", "ZOOL"}));

    RecordSet found;
    // Each word must match: MOLE has records 1 to 4 but nothing has ZEBR, so the intersection is
    // empty.
    file.words.FindWords("molecular zebra", allRecords, found);
    EXPECT_EQ(Members(found), Numbers{});
    // MOLE holds {1, 2, 3, 4} and BIOL holds {1}, which leaves record 1. The result replaces what
    // the set held before.
    file.words.FindWords("Molecular BIOLOGY", allRecords, found);
    EXPECT_EQ(Members(found), Numbers{1});
    // A query without words does not narrow anything: the starting set of records comes back
    // whole.
    file.words.FindWords("  ", allRecords, found);
    EXPECT_EQ(Members(found), (Numbers{1, 2, 3, 4, 5}));
    // Without a space after it, the last word is still open: "bio" matches BIO, BIOG, BIOL and
    // BION, together records 1 to 4.
    file.words.FindWordsTruncated("molecular bio", allRecords, found);
    EXPECT_EQ(Members(found), (Numbers{1, 2, 3, 4}));
    // The trailing space closes the last word, so only the exact key BIO counts, which record 4
    // alone has.
    file.words.FindWordsTruncated("molecular bio ", allRecords, found);
    EXPECT_EQ(Members(found), Numbers{4});
    // Only the last word is left open; "bio" comes first here and must match as a whole word.
    file.words.FindWordsTruncated("bio molecular", allRecords, found);
    EXPECT_EQ(Members(found), Numbers{4});
}

TEST_F(TermIndexTest, PrefixRepeatedWithinARecordKeepsOneMemberAndGoesWithIt)
{
    // The same prefix in one field, in another field, and from another word.
    DBRecord& repeated =
        Add(1, {{4, Styled("Cell cells cell")}, {9, Styled("CELLULAR")}, {1, Styled("Cello, C.")}});
    Add(2, {{4, Styled("Cell")}});
    // "Cello, C." adds C, while the other words of both records all shorten to CELL.
    EXPECT_EQ(Keys(file.words.Tree()), (Texts{"C", "CELL"}));
    RecordSet found;
    file.words.FindWords("cell", allRecords, found);
    EXPECT_EQ(Members(found), (Numbers{1, 2}));

    // As a deletion takes it out (each prefix once), and field by field as a change does.
    for (const bool byField : {false, true}) {
        SCOPED_TRACE(byField ? "field by field" : "each prefix once");
        if (byField) {
            // The first pass already took record 1 out, so it goes back in before the second way
            // of removing it is tried.
            file.words.AddRecord(repeated);
            file.words.RemoveRecord(repeated);
        } else {
            file.RemoveRecord(repeated);
        }
        // C came from record 1 alone and goes with it; CELL stays because record 2 still uses it.
        EXPECT_EQ(Keys(file.words.Tree()), Texts{"CELL"});
        file.words.FindWords("cell", allRecords, found);
        EXPECT_EQ(Members(found), Numbers{2});
    }
}

TEST_F(TermIndexTest, WorkformSearches)
{
    Add(1, {}, test::kBookWorkform);
    Add(2, {}, test::kJournalWorkform);
    DBRecord& thesis = Add(3, {}, test::kThesisWorkform);
    Add(4, {}, test::kJournalWorkform);
    Add(5, {}, 999); // unknown: the default workform's name
    // Keys sort by byte value, so "<" comes ahead of the letters.
    EXPECT_EQ(Keys(file.workform.Tree()),
              (Texts{"<Default>", "Book", "Journal Article", "Thesis"}));

    RecordSet set;
    file.workform.LookupRecordSet("Journal Article", set);
    EXPECT_EQ(Members(set), (Numbers{2, 4}));
    EXPECT_EQ(set.GetName(), CStyledString("Journal Article"));
    file.workform.LookupRecordSet("journal article", set); // bytes, case included
    EXPECT_EQ(Members(set), Numbers{});
    file.workform.RecordSetsAfter("C", set); // not a name: every name after it
    EXPECT_EQ(Members(set), (Numbers{2, 3, 4}));
    file.workform.RecordSetsAfter("Book", set); // a name: left out
    EXPECT_EQ(Members(set), (Numbers{2, 3, 4}));
    file.workform.RecordSetsAfter("Zzz", set);
    EXPECT_EQ(Members(set), Numbers{});
    // The name itself is excluded: "<Default>" gives record 5 and "Book" gives record 1.
    file.workform.RecordSetsBefore("Journal Article", set);
    EXPECT_EQ(Members(set), (Numbers{1, 5}));
    file.workform.RecordSetsBefore("Zzz", set);
    EXPECT_EQ(Members(set), (Numbers{1, 2, 3, 4, 5}));
    file.workform.RecordSetsBeforeOrSame("Book", set);
    EXPECT_EQ(Members(set), (Numbers{1, 5}));
    // The named key's own records 2 and 4 now count, along with record 3 from "Thesis".
    file.workform.RecordSetsAfterOrSame("Journal Article", set);
    EXPECT_EQ(Members(set), (Numbers{2, 3, 4}));

    // The thesis becomes a book: "Thesis" loses its last record and its key.
    DBRecord& book = Record(3, {}, test::kBookWorkform);
    file.UpdateRecord(thesis, book);
    EXPECT_EQ(Keys(file.workform.Tree()), (Texts{"<Default>", "Book", "Journal Article"}));
    file.workform.LookupRecordSet("Book", set);
    EXPECT_EQ(Members(set), (Numbers{1, 3}));
}

TEST_F(TermIndexTest, IndexesSurviveCloseAndReopen)
{
    // One record carries an author, title, date, keyword and workform, so that each index queried
    // after reopening has something to find.
    Add(7,
        {{1, Styled("Smith, John")},
         {4, Styled("Cell biology")},
         {12, Styled("1993")},
         {45, Styled("cells")}},
        test::kBookWorkform);
    file.Close();
    Open();
    EXPECT_EQ(Members(Term(file.author, "Smith, John")), Numbers{7});
    EXPECT_EQ(Members(Term(file.keyword, "cells")), Numbers{7});
    RecordSet set;
    file.words.FindWords("cell biol", allRecords, set);
    EXPECT_EQ(Members(set), Numbers{7});
    file.date.FindOverlapping(DateValue("1993"), allRecords, set);
    EXPECT_EQ(Members(set), Numbers{7});
    file.workform.LookupRecordSet("Book", set);
    EXPECT_EQ(Members(set), Numbers{7});
}

} // namespace
} // namespace qx
