/*
 * Checks the template language from three sides: the parser that cuts text into elements with
 * character positions, the token table that links codes to slots, stored bytes and display text,
 * and the conversion between display and stored templates. A display table built from field labels
 * recognises typed tokens, and a stored table gives the same codes a fixed form of four
 * characters. Many checks run over tables of cases, with SCOPED_TRACE naming the row that failed.
 * Functions that return labels play the part of workforms, so a case can rename fields or leave
 * them unused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "styles/templates/template_conversion.h"
#include "styles/templates/template_parser.h"
#include "styles/templates/template_token_table.h"
#include "tests/styles/default_labels.h"

namespace qx {
namespace {

using K = TemplateElementKind;

using test::DefaultLabel;

// A workform that uses only fields 1, 4 and 20 (labels of its own).
std::string SmallWorkformLabel(int field)
{
    // A field outside the three gets the unused label, which the display table shows as "<05 --->"
    // for field 5.
    switch (field) {
    case 1:
        return "Author";
    case 4:
        return "Article Title";
    case 20:
        return "Year";
    default:
        return std::string(kUnusedFieldLabel);
    }
}

// With inText false, the citation number gets the form "<Citation Number --->" instead of
// "<Citation Number>".
TemplateTokenTable DisplayTable(bool inText, TemplateTokenTable::FieldLabelSource labels)
{
    TemplateTokenTable table;
    table.BuildDisplayTable(inText, labels);
    return table;
}

// The stored table takes no labels, so the same stored text can be parsed whatever the workform.
TemplateTokenTable StoredTable()
{
    TemplateTokenTable table;
    table.BuildStoredTable();
    return table;
}

std::string Stored(TemplateCode code)
{
    return TemplateTokenTable::StoredToken(code);
}

// The positions are the start of the text before the token, the start of the token, its end, and
// the end of the text after it. In "|Rec# <Record ID>. |" they are 1, 6, 17 and 19.
TemplateElement Token(TemplateCode code, size_t p1, size_t p2, size_t p3, size_t p4)
{
    return {K::FieldToken, code, p1, p2, p3, p4};
}
// Elements are compared whole, so those that are not tokens must carry RecordId as their code and
// 0 as their last position. A group start gives the mark, the position after it and the end of its
// opening text; a group end gives the start of its closing text, the mark and the position after
// it.
TemplateElement El(K kind, size_t p1, size_t p2, size_t p3 = 0)
{
    return {kind, TemplateCode::RecordId, p1, p2, p3, 0};
}

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<TemplateElement> elements;
    // The defaults let a case without an error list only its text and elements.
    TemplateParseError error = TemplateParseError::None;
    size_t errorPosition = 0;
};

const std::string kField1 = "<01 Author, Analytic>"; // 21 characters

std::vector<ParseCase> ParseCases()
{
    const TemplateCode f1 = FieldTemplateCode(1);
    // Positions are half-open character offsets. A separator at the end still leaves an empty
    // literal, such as 20 to 20. Inside a group, ", " belongs to the token when it follows
    // directly, but becomes the group's closing text after a separator. An unclosed group reports
    // the length of the text as its position, while stray ends report the last one, 3 in the case
    // with two of them.
    return {
        {"empty", "", {}},
        {"stray group end", "\xBB", {}, TemplateParseError::GroupEndWithoutStart, 0},
        {"unclosed group",
         "\xAB",
         {El(K::GroupStart, 0, 1, 1)},
         TemplateParseError::GroupNotClosed,
         1},
        {"separators around record ID",
         "|Rec# <Record ID>. |",
         {El(K::FieldSeparator, 0, 1), Token(TemplateCode::RecordId, 1, 6, 17, 19),
          El(K::FieldSeparator, 19, 20), El(K::LiteralText, 20, 20)}},
        {"token in other letter case", "<01 author, analytic>", {Token(f1, 0, 0, 21, 21)}},
        {"escaped group end is opening text",
         "\xAB"
         "a\\\xBB"
         "b\xBB",
         {El(K::GroupStart, 0, 1, 5), El(K::GroupEnd, 5, 5, 6)}},
        {"trailing backslash is text", "ab\\", {El(K::LiteralText, 0, 3)}},
        {"separator in group makes closing text",
         "\xAB" + kField1 + "|, \xBB",
         {El(K::GroupStart, 0, 1, 1), Token(f1, 1, 1, 22, 22), El(K::FieldSeparator, 22, 23),
          El(K::GroupEnd, 23, 25, 26)}},
        {"without separator the text trails the token",
         "\xAB" + kField1 + ", \xBB",
         {El(K::GroupStart, 0, 1, 1), Token(f1, 1, 1, 22, 24), El(K::GroupEnd, 24, 24, 25)}},
        {"text between separators is literal",
         "|; |",
         {El(K::FieldSeparator, 0, 1), El(K::LiteralText, 1, 3), El(K::FieldSeparator, 3, 4),
          El(K::LiteralText, 4, 4)}},
        {"later stray group end moves the position",
         "a\xBB"
         "b\xBB",
         {El(K::LiteralText, 0, 4)},
         TemplateParseError::GroupEndWithoutStart,
         3},
        {"unclosed group wins over a stray end",
         "\xBB\xAB"
         "a",
         {El(K::GroupStart, 1, 2, 2)},
         TemplateParseError::GroupNotClosed,
         3},
        {"text after a group is literal",
         "\xAB\xBB"
         "x",
         {El(K::GroupStart, 0, 1, 1), El(K::GroupEnd, 1, 1, 2), El(K::LiteralText, 2, 3)}},
        {"unknown angle text is literal", "<Nothing>", {El(K::LiteralText, 0, 9)}},
    };
}

TEST(TemplateParser, ParsesTheLanguageCases)
{
    // A single table serves all the cases, since parsing reads it without needing a new one per
    // text.
    const TemplateTokenTable table = DisplayTable(true, DefaultLabel);
    for (const ParseCase& c : ParseCases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a new list, so an error or element from the case before cannot hide a
        // fault in this one.
        TemplateElementList list;
        ParseTemplate(table, c.text, list);
        EXPECT_EQ(list.Elements(), c.elements);
        EXPECT_EQ(list.Error(), c.error);
        EXPECT_EQ(list.ErrorPosition(), c.errorPosition);
    }
}

TEST(TemplateParser, ClearEmptiesListAndError)
{
    TemplateElementList list;
    // An unclosed group leaves both an element and an error behind, so Clear has something to
    // reset in each.
    ParseTemplate(StoredTable(),
                  "\xAB"
                  "a",
                  list);
    list.Clear();
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_EQ(list.Error(), TemplateParseError::None);
}

TEST(TemplateTokenTable, CodesAndStoredBytesAreLinkedOnlyByTheTable)
{
    // Fields 1 to 45 use their own number as slot and stored byte. The record ID has slot 0 but
    // byte FF, and the role tokens in slots 46 to 50 count down from FE to FA. Slot and byte must
    // therefore not be swapped for one another.
    const struct {
        TemplateCode code;
        int slot;
        unsigned char stored;
        const char* display;
    } rows[] = {
        {TemplateCode::RecordId, 0, 0xFF, "<Record ID>"},
        {FieldTemplateCode(10), 10, 10, "<10 Journal Title>"},
        {TemplateCode::Author, 46, 0xFE, "<Author>"},
        {TemplateCode::AuthorOrTitle, 47, 0xFD, "<Author-Title>"},
        {TemplateCode::Title, 48, 0xFC, "<Title>"},
        {TemplateCode::CitationNumber, 49, 0xFB, "<Citation Number>"},
        {TemplateCode::Date, 50, 0xFA, "<Date>"},
    };
    const TemplateTokenTable display = DisplayTable(true, DefaultLabel);
    const TemplateTokenTable stored = StoredTable();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.display);
        EXPECT_EQ(TemplateTokenTable::SlotOfCode(row.code), row.slot);
        EXPECT_EQ(TemplateTokenTable::CodeOfSlot(row.slot), row.code);
        EXPECT_EQ(static_cast<unsigned char>(TemplateTokenTable::StoredByteOfCode(row.code)),
                  row.stored);
        EXPECT_EQ(TemplateTokenTable::CodeOfStoredByte(row.stored), row.code);
        EXPECT_EQ(display.TextOf(row.code), row.display);
        // A stored token is "<", the byte 01, the code byte and ">". The code byte is appended as
        // a char, so values such as FF go in unchanged.
        EXPECT_EQ(stored.TextOf(row.code), std::string("<\x01") + char(row.stored) + ">");
    }
    // 0, 46 and F9 lie just outside the two used ranges, 1 to 45 and FA to FF, and give no code.
    EXPECT_FALSE(TemplateTokenTable::CodeOfStoredByte(0));
    EXPECT_FALSE(TemplateTokenTable::CodeOfStoredByte(46));
    EXPECT_FALSE(TemplateTokenTable::CodeOfStoredByte(0xF9));
}

TEST(TemplateTokenTable, DisplayTableOfAWorkformDefinitionUsesItsLabels)
{
    WorkformLabels labels;
    // Labels are indexed from 0 but fields from 1, so index 0 labels field 1 and index 9 labels
    // field 10.
    labels[0] = "Author";
    labels[9] = "Periodical";
    FieldSet fields(1);
    fields |= FieldSet(10);
    const WorkformDefinition journal("Journal", 40, fields, labels, "");

    TemplateTokenTable table;
    table.BuildDisplayTable(false, journal);
    EXPECT_EQ(table.Slot(1), "<01 Author>");
    EXPECT_EQ(table.Slot(10), "<10 Periodical>");
    // Field 5 is not in the definition's field set, so its slot shows the unused form. The number
    // stays in the text and keeps the token distinct from other unused fields.
    EXPECT_EQ(table.Slot(5), "<05 --->");
    // The citation number does not depend on the workform's labels, only on whether the table is
    // for in-text use.
    EXPECT_EQ(table.TextOf(TemplateCode::CitationNumber),
              DisplayTable(false, DefaultLabel).TextOf(TemplateCode::CitationNumber));

    // "<Default>" gives the same table as its built-in labels.
    table.BuildDisplayTable(true, DefaultWorkformDefinition());
    // The table is built a second time over the first. Comparing every slot would catch a label
    // left behind, such as "Periodical" in slot 10.
    const TemplateTokenTable expected = DisplayTable(true, DefaultLabel);
    for (int slot = 0; slot < TemplateTokenTable::kSlotCount; ++slot)
        EXPECT_EQ(table.Slot(slot), expected.Slot(slot)) << slot;
}

TEST(TemplateTokenMatch, LongestTokenWinsAndNonTokensDoNot)
{
    // A label that extends another token's text: the longer token must win.
    const TemplateTokenTable table = DisplayTable(true, [](int field) {
        return field == 1   ? std::string("A")
               : field == 2 ? std::string("A> B")
                            : DefaultLabel(field);
    });
    // The number is part of the token text, so only slot 1 fits here and the match ends at the
    // first ">", after 6 characters.
    EXPECT_EQ(MatchTemplateToken(table, "<01 A> B>", 0).length, 6u);
    // Matching starts at the given position, here after the "x". The token runs through the ">"
    // inside its label to the last one, 9 characters in total.
    EXPECT_EQ(MatchTemplateToken(table, "x<02 A> B>", 1).length, 9u);
    EXPECT_EQ(MatchTemplateToken(table, "x<02 A> B>", 1).code, FieldTemplateCode(2));
    EXPECT_EQ(MatchTemplateToken(table, "<02 A>", 0).length, 0u); // shorter than the slot
    // No token matches without its closing ">", none is searched for beyond the given position,
    // and a position at the end of the text is allowed and matches nothing.
    EXPECT_EQ(MatchTemplateToken(table, "<Date", 0).length, 0u);
    EXPECT_EQ(MatchTemplateToken(table, "x<Date>", 0).length, 0u);
    EXPECT_EQ(MatchTemplateToken(table, "<Date>", 6).length, 0u);

    // Stored code bytes are letters (0xFE is a small thorn): their capitals are no tokens.
    const TemplateTokenTable stored = StoredTable();
    // Display tokens match without regard to letter case, but stored bytes must match exactly. DE
    // is the capital of FE, and 9F is the capital of FF in Windows-1252, so folding case here
    // would turn other bytes into Author or the record ID.
    EXPECT_EQ(MatchTemplateToken(stored, "<\x01\xFE>", 0).code, TemplateCode::Author);
    EXPECT_EQ(MatchTemplateToken(stored, "<\x01\xDE>", 0).length, 0u);
    EXPECT_EQ(MatchTemplateToken(stored, "<\x01\x9F>", 0).length, 0u);
}

// The labels and the in-text flag go into both directions of the conversion. The text shown again
// may differ from the text typed, because tokens return in the spelling of the table.
struct ConversionCase {
    const char* name;
    bool inText;
    TemplateTokenTable::FieldLabelSource labels;
    std::string display;
    std::string stored;
    std::string displayAgain; // display form of `stored`
};

std::vector<ConversionCase> ConversionCases()
{
    const std::string f1 = Stored(FieldTemplateCode(1));
    const std::string f5 = Stored(FieldTemplateCode(5));
    // In the small workform slot 5 reads "<05 --->", so typing "<05 Medium Designator>" matches no
    // token and stays text, while "<05 --->" is stored as field 5. A backslash before a token
    // keeps it as text in both directions. The accented case types CD where the label has ED and
    // still matches.
    return {
        {"record ID", false, DefaultLabel, "|Rec# <Record ID>. |",
         "|Rec# " + Stored(TemplateCode::RecordId) + ". |", "|Rec# <Record ID>. |"},
        {"letter case is normalised", false, DefaultLabel, "<01 AUTHOR, analytic>", f1,
         "<01 Author, Analytic>"},
        {"roles", true, DefaultLabel, "\xAB(<Author>|, <Date>)\xBB <Title><Author-Title>",
         "\xAB(" + Stored(TemplateCode::Author) + "|, " + Stored(TemplateCode::Date) + ")\xBB " +
             Stored(TemplateCode::Title) + Stored(TemplateCode::AuthorOrTitle),
         "\xAB(<Author>|, <Date>)\xBB <Title><Author-Title>"},
        {"citation number in text", true, DefaultLabel, "[<Citation Number>]",
         "[" + Stored(TemplateCode::CitationNumber) + "]", "[<Citation Number>]"},
        {"citation number typed into a bibliography is text", false, DefaultLabel,
         "[<Citation Number>]", "[<Citation Number>]", "[<Citation Number>]"},
        {"label of an unused field typed is text", false, SmallWorkformLabel,
         "<05 Medium Designator><20 Year>",
         "<05 Medium Designator>" + Stored(FieldTemplateCode(20)),
         "<05 Medium Designator><20 Year>"},
        {"accented letters compare without case", false,
         [](int field) { return field == 1 ? std::string("T\xEDtulo") : DefaultLabel(field); },
         "<01 T\xCDTULO>", f1, "<01 T\xEDtulo>"},
        {"escaped token stays text", false, DefaultLabel, "\\<Date>", "\\<Date>", "\\<Date>"},
        // A stored token the workform cannot show keeps a display form that converts back.
        {"unused field survives the editor", false, SmallWorkformLabel, "a <05 --->. <01 Author>",
         "a " + f5 + ". " + f1, "a <05 --->. <01 Author>"},
        {"citation number survives a bibliography", false, DefaultLabel, "<Citation Number --->",
         Stored(TemplateCode::CitationNumber), "<Citation Number --->"},
    };
}

TEST(TemplateConversion, DisplayToStoredToDisplay)
{
    for (const ConversionCase& c : ConversionCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayToStoredTemplateText(c.display, c.labels, c.inText), c.stored);
        EXPECT_EQ(StoredToDisplayTemplateText(c.stored, c.labels, c.inText), c.displayAgain);
        // The text shown again must store to the same bytes. Otherwise opening a template in the
        // editor and saving it unchanged could lose a token that the workform cannot show.
        EXPECT_EQ(DisplayToStoredTemplateText(c.displayAgain, c.labels, c.inText), c.stored);
    }
}

TEST(TemplateConversion, DefaultTemplateRoundTrips)
{
    const std::string display =
        "|Rec# <Record ID>. |<01 Author, Analytic>|, <02 Author Role>|; <16 Author, "
        "Subsidiary>|, <17 Author Role>|. <04 Title, Analytic>. |<06 Connective Phrase>: |<07 "
        "Author, Monographic>|, <08 Author Role>|. <09 Title, Monographic>. |<15 Edition> ed.| "
        "<18 Place of Publication>: |<19 Publisher Name>; |<20 Date of Publication>|;<22 Volume "
        "ID>|: <24 Issue ID>|:<25 Location in Work>|. <30 Series Editor>|, <31 Series Editor "
        "Role>|; <32 Series Title>|; <33 Series Volume ID>|.|<42 Notes>.|<43 Abstract>.|<44 Call "
        "Number>.|<45 Keywords>.";
    const std::string stored = DisplayToStoredTemplateText(display, DefaultLabel, false);
    // The first 13 characters are "|Rec# " with 6, the stored token with 4 and ". |" with 3.
    EXPECT_EQ(stored.substr(0, 13), "|Rec# " + Stored(TemplateCode::RecordId) + ". |");
    // The last five are the stored token of field 45 and the full stop after it.
    EXPECT_EQ(stored.substr(stored.size() - 5), Stored(FieldTemplateCode(45)) + ".");
    // A stored token has the byte 01 after "<", not the digit 0, so this finds display tokens of
    // fields 1 to 9. The count of tokens below covers the higher numbers.
    EXPECT_EQ(stored.find("<0"), std::string::npos); // every field token was converted

    TemplateElementList list;
    ParseTemplate(StoredTable(), stored, list);
    EXPECT_EQ(list.Error(), TemplateParseError::None);
    size_t tokens = 0;
    for (const TemplateElement& e : list.Elements())
        tokens += e.kind == K::FieldToken;
    // The record ID and 24 field tokens make 25.
    EXPECT_EQ(tokens, 25u);

    EXPECT_EQ(StoredToDisplayTemplateText(stored, DefaultLabel, false), display);
}

TEST(TemplateConversion, StyledTemplatesKeepTheirRuns)
{
    // "<01 Author, Analytic>" bold, then ", " plain, then "<Date>" italic.
    CStyledString display;
    // The last argument of FormatRun is the run length and has to agree with the number of
    // characters appended, 21 here.
    display.AppendRun("<01 Author, Analytic>", 21, FormatRun(FormatRun::kBold, 0, "", 21));
    display.AppendRun(", ", 2, FormatRun(0, 0, "", 2));
    display.AppendRun("<Date>", 6, FormatRun(FormatRun::kItalic, 0, "", 6));

    const CStyledString stored = DisplayToStoredTemplate(display, DefaultLabel, false);
    EXPECT_EQ(stored.GetText(), Stored(FieldTemplateCode(1)) + ", " + Stored(TemplateCode::Date));
    ASSERT_EQ(stored.GetRuns().GetSize(), 3);
    // Replacing a token changes the length of the run it lies in, not its style: 21 becomes 4, the
    // plain 2 stays, and 6 becomes 4. The lengths add up to the 10 stored characters.
    EXPECT_EQ(stored.GetRuns()[0].length, 4);
    EXPECT_EQ(stored.GetRuns()[0].styleBits, FormatRun::kBold);
    EXPECT_EQ(stored.GetRuns()[1].length, 2);
    EXPECT_EQ(stored.GetRuns()[2].length, 4);
    EXPECT_EQ(stored.GetRuns()[2].styleBits, FormatRun::kItalic);

    // The whole styled string is compared, so the way back must restore the run lengths 21 and 6
    // as well as the text.
    EXPECT_EQ(StoredToDisplayTemplate(stored, DefaultLabel, false), display);
}

} // namespace
} // namespace qx
