// Colouring: the class table, the exact RTF stream, colour classes over an in-memory editor,
// block-comment pairing across lines, and keyword case waiting for the caret to leave a word.
#include <gtest/gtest.h>

#include "foundation/editor/colouring.h"
#include "foundation/editor/edit_gateway.h"
#include "foundation/editor/script_formaters.h"
#include "tests/foundation/memory_text_model.h"

namespace qx {
namespace {

TEST(EditorColouring, ClassOfFlags)
{
    const std::pair<std::uint16_t, int> cases[] = {
        {0, 0},     {0x1, 1},   {0x2, 2},   {0x8, 5},    {0x10, 4}, {0x20, 3},  {0x100, 6},
        {0x200, 7}, {0x400, 8}, {0x800, 9}, {0x1000, 0}, {0x3, 1},  {0x202, 2}, {0x830, 4},
    };
    for (const auto& [flags, colourClass] : cases)
        EXPECT_EQ(ColourClassOfFlags(flags), colourClass) << flags;
}

TEST(EditorColouring, RtfStreamExactly)
{
    const std::string table =
        "{{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;"
        "\\red255\\green0\\blue255;\\red255\\green0\\blue255;\\red0\\green0\\blue0;"
        "\\red0\\green0\\blue128;\\red0\\green0\\blue255;\\red0\\green0\\blue128;"
        "\\red0\\green0\\blue128;}\r\n";
    struct Case {
        const char* text;
        bool paragraphEnd;
        const char* body;
    } cases[] = {
        {"Dim x", true, "\\cf1\\b0\\i0 Dim\\cf0\\b0\\i0  x\r\n\\par }"},
        {"a{b}\\c", false, "\\cf0\\b0\\i0 a\\{b\\}\\cf5\\b\\i0 \\\\\\cf0\\b0\\i0 c}"},
        {"a\rb\r\nc\nd", false, "\\cf0\\b0\\i0 a\r\n\\par b\r\n\\par c\r\n\\par d}"},
        {"\tx\xe9", false, "\\cf0\\b0\\i0 \\tab x\xe9}"},
        {"", true, "\r\n\\par }"},
    };
    CKxVBScriptFormater vb;
    for (const Case& c : cases)
        EXPECT_EQ(BuildColourRtf(c.text, c.paragraphEnd, &vb, KxBuiltInColorClasses(), nullptr),
                  table + c.body)
            << c.text;
    EXPECT_EQ(BuildColourRtf("x", true, nullptr, KxBuiltInColorClasses(), nullptr), "");

    // Italic, and a lone block delimiter blanked so it does not swallow the text.
    KxColorClasses classes = KxBuiltInColorClasses();
    classes[2].italic = true;
    CKxJScriptFormater js;
    KxBlockMarkerList markers;
    const std::string rtf = BuildColourRtf("/* a */ b */", false, &js, classes, &markers);
    EXPECT_EQ(rtf.substr(table.size()), "\\cf2\\b0\\i /* a */\\cf0\\b0\\i0  b */}");
    EXPECT_EQ(markers, (KxBlockMarkerList{{0, 2, 1, 1}, {5, 2, 0, 1}, {10, 2, 0, 0}}));
}

class ColouringTest : public ::testing::Test {
protected:
    void Open(CKxFormater* formater, std::string_view text)
    {
        editor.SetFormater(formater);
        editor.SetText(text);
    }
    void Caret(KxPos at)
    {
        model.SetSelection(at, at);
        editor.SelectionChanged();
    }
    void Type(std::string_view text)
    {
        for (char c : text)
            editor.TypeChar(c);
    }

    CKxVBScriptFormater vb;
    CKxJScriptFormater js;
    KxMemoryTextModel model;
    KxEditGateway editor{model};
};

TEST_F(ColouringTest, ClassesOfAScript)
{
    Open(&vb, "Dim x ' c\n\"s\" + 1");
    EXPECT_EQ(model.ColourDigits(), "11100022203330504");
    // Typing recolours the line: a keyword becomes a comment.
    Caret(0);
    Type("'");
    EXPECT_EQ(model.ColourDigits().substr(0, 11), "22222222220");

    KxEditorSettings settings;
    settings.colouring = false;
    editor.ApplySettings(settings);
    EXPECT_EQ(model.ColourDigits(), std::string(model.GetLength(), '0'));
    EXPECT_TRUE(editor.Colouring().Markers().empty());
}

TEST_F(ColouringTest, BlockPairsWithinTheSpanOnly)
{
    for (int gap : {1021, 1022}) {
        const std::string text = "/*" + std::string(gap, 'a') + "*/";
        Open(&js, text);
        const bool paired = gap == 1021; // the closer starts 1023 characters after the opener
        EXPECT_EQ(model.ColourDigits(), std::string(text.size(), paired ? '2' : '0')) << gap;
    }
}

TEST_F(ColouringTest, CommentOpenedOnOneLineColoursTheNext)
{
    Open(&js, "a\nb\nc */ d");
    EXPECT_EQ(model.ColourDigits(), "0000000000");
    Caret(0);
    Type("/*");
    // The pair spans three lines though only the first was tokenised again.
    EXPECT_EQ(model.ColourDigits(), "222222222200");
    EXPECT_EQ(editor.Colouring().Markers(), (KxBlockMarkerList{{0, 2, 1, 1}, {8, 2, 0, 1}}));
    // Deleting the opener uncovers the lines again.
    model.SetSelection(0, 2);
    editor.DeleteKey(true);
    EXPECT_EQ(model.ColourDigits(), "0000000000");
}

TEST_F(ColouringTest, DelimiterSwallowedByAStringIsDropped)
{
    Open(&js, "x /* a\nb */ c");
    ASSERT_EQ(editor.Colouring().Markers().size(), 2u);
    Caret(2);
    Type("\""); // the opener is now inside a string running to the line's end
    EXPECT_EQ(editor.Colouring().Markers(), (KxBlockMarkerList{{10, 2, 0, 0}}));
    EXPECT_EQ(model.ColourDigits().substr(8), "000000");
}

TEST_F(ColouringTest, KeywordCaseWaitsForTheCaretToLeave)
{
    Open(&vb, "x\n");
    Caret(2);
    Type("dim");
    EXPECT_EQ(model.GetText(), "x\ndim");
    EXPECT_TRUE(editor.Colouring().PendingKeyword().Active());
    Caret(3); // inside the word: still as typed
    EXPECT_EQ(model.GetText(), "x\ndim");
    const int steps = editor.UndoManager().GetCount();
    const int replaces = model.ReplaceCount();
    Caret(0);
    EXPECT_EQ(model.GetText(), "x\nDim");
    EXPECT_EQ(editor.UndoManager().GetCount(), steps); // no undo step for the correction
    EXPECT_EQ(model.ReplaceCount(), replaces + 1);

    // A word already in its case is not replaced again.
    Caret(5);
    Type(" mid");
    Caret(0);
    EXPECT_EQ(model.GetText(), "x\nDim mid"); // functions keep the case typed
    const int after = model.ReplaceCount();
    editor.RecolourAll();
    Caret(5);
    Caret(0);
    EXPECT_EQ(model.ReplaceCount(), after);

    // A space after a keyword corrects it at once.
    Caret(9);
    Type(" xor ");
    EXPECT_EQ(model.GetText(), "x\nDim mid Xor ");
}

TEST(EditorBlockMarkers, LinkTable)
{
    struct Case {
        const char* name;
        KxBlockMarkerList markers; // links given are stale ones, to be recomputed
        std::vector<int> links;
    } cases[] = {
        {"pair", {{0, 2, 1, 0}, {10, 2, 0, 0}}, {1, 1}},
        {"first opener wins", {{0, 2, 1, 0}, {5, 2, 1, 0}, {10, 2, 0, 0}}, {1, 2, 2}},
        {"closer alone", {{0, 2, 0, 5}, {4, 2, 1, 0}}, {0, 0}},
        {"two pairs", {{0, 2, 1, 0}, {4, 2, 0, 0}, {6, 2, 1, 0}, {9, 2, 0, 0}}, {1, 1, 1, 1}},
        {"1023 apart", {{0, 2, 1, 0}, {1023, 2, 0, 0}}, {1, 1}},
        {"1024 apart", {{0, 2, 1, 3}, {1024, 2, 0, 3}}, {0, 0}},
        {"open at the end", {{0, 2, 0, 0}, {3, 2, 1, 9}, {6, 2, 1, 9}}, {0, 0, 0}},
    };
    for (Case& c : cases) {
        LinkBlockMarkers(c.markers);
        std::vector<int> links;
        for (const KxBlockMarker& m : c.markers)
            links.push_back(m.link);
        EXPECT_EQ(links, c.links) << c.name;
    }
}

TEST(EditorBlockMarkers, RecolourOnlyWhatPairingChanged)
{
    KxBlockMarkerList markers = {{0, 2, 1, 0}, {20, 2, 0, 0}};
    std::vector<KxRange> recoloured;
    LinkBlockMarkers(markers, [&](KxPos a, KxPos b) { recoloured.push_back({a, b}); });
    EXPECT_EQ(recoloured, (std::vector<KxRange>{{0, 22}}));
    recoloured.clear();
    LinkBlockMarkers(markers, [&](KxPos a, KxPos b) { recoloured.push_back({a, b}); });
    EXPECT_TRUE(recoloured.empty());
    markers.erase(markers.begin());
    LinkBlockMarkers(markers, [&](KxPos a, KxPos b) { recoloured.push_back({a, b}); });
    EXPECT_EQ(recoloured, (std::vector<KxRange>{{0, 22}}));
}

TEST(EditorBlockMarkers, UpdateShiftsRemovesAndMerges)
{
    const auto none = [](KxPos, KxPos) { return KxBlockMarkerList{}; };
    struct Case {
        const char* name;
        bool deleted;
        KxPos start, end;
        std::vector<KxPos> starts;
    } cases[] = {
        {"insert before", false, 0, 3, {8, 23}},
        {"insert splitting a marker", false, 6, 7, {21}},
        {"insert right at a marker", false, 5, 6, {6, 21}},
        {"delete touching a marker", true, 3, 5, {18}},
        {"delete between", true, 8, 10, {5, 18}},
        {"empty", true, 8, 8, {5, 20}},
    };
    for (const Case& c : cases) {
        KxBlockMarkerList markers = {{5, 2, 1, 1}, {20, 2, 0, 1}};
        UpdateBlockMarkers(markers, c.deleted, c.start, c.end, 0, 0, none);
        std::vector<KxPos> starts;
        for (const KxBlockMarker& m : markers)
            starts.push_back(m.start);
        EXPECT_EQ(starts, c.starts) << c.name;
    }
    // The rescan adds what it finds, keeps the pairing of markers found again and drops those
    // of the span it no longer finds.
    KxBlockMarkerList markers = {{5, 2, 1, 1}, {20, 2, 0, 1}};
    UpdateBlockMarkers(markers, false, 25, 26, 0, 30, [](KxPos, KxPos) {
        return KxBlockMarkerList{{5, 2, 1, 0}, {12, 2, 0, 0}};
    });
    EXPECT_EQ(markers, (KxBlockMarkerList{{5, 2, 1, 1}, {12, 2, 0, 0}}));
}

} // namespace
} // namespace qx
