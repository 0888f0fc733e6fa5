// The character set of an outside text file: said by a byte-order mark, valid UTF-8, or
// recognised from the lines that are not, with a few names among English text as the hard case;
// a chosen set reads every line.
#include "foundation/text/text_file_charsets.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

std::string Encoded(std::string_view utf8, std::string_view set)
{
    std::string bytes;
    EXPECT_TRUE(EncodeTextInCharset(utf8, set, bytes)) << set;
    return bytes;
}

struct RecognitionCase {
    const char* text; // UTF-8
    const char* set;  // written in, and recognised as
};

// Each text written in its set is recognised as that set, or as one that reads it the same.
TEST(TextFileCharsets, RecognisesTheSetOfFewNamesAmongEnglishText)
{
    const RecognitionCase cases[] = {
        // Bytes the two Central European sets share: the Windows set first.
        {"AU  - Żółkiewski, Paweł\nTI  - The structure of proteins in the cell\n", "windows-1250"},
        // ś and ą differ between them.
        {"AU  - Wiśniewska, Małgorzata\nTI  - Proteins\n", "windows-1250"},
        {"AU  - Wiśniewska, Małgorzata\nTI  - Proteins\n", "ISO-8859-2"},
        {"AU  - Novák, Jiří\nAU  - Dvořák, Antonín\nTI  - Šťastný žák\n", "ISO-8859-2"},
        {"AU  - Novák, Jiří\nAU  - Dvořák, Antonín\nTI  - Bílá nemoc\n", "windows-1250"},
        {"AU  - Müller, Jürgen\nTI  - Über die Wärmeleitung\n", "windows-1252"},
        {"AU  - Lefèvre, Hélène\nTI  - L'élève et le garçon\n", "windows-1252"},
        {"AU  - Muñoz, José\nTI  - Año de la educación\n", "windows-1252"},
        {"AU  - Новиков, Сергей\nTI  - О структуре белков\n", "windows-1251"},
        {"AU  - Новиков, Сергей\nTI  - О структуре белков\n", "KOI8-R"},
        {"AU  - Παπαδόπουλος, Γιάννης\nTI  - Η δομή\n", "windows-1253"},
        {"AU  - Öztürk, Ayşe\nTI  - Güneş ışığı\n", "windows-1254"},
        {"AU  - Bērziņš, Jānis\nTI  - Latvijas vēsture\n", "windows-1257"},
        {"AU  - 山田太郎\nTI  - 日本語の研究についての考察と日本語教育の歴史\n", "Shift_JIS"},
    };
    for (const RecognitionCase& c : cases) {
        SCOPED_TRACE(std::string(c.set) + ": " + c.text);
        const std::string bytes = Encoded(c.text, c.set);
        const CharsetUse use = RecogniseTextFileCharset(bytes);
        EXPECT_EQ(use.basis, CharsetBasis::kRecognised);
        EXPECT_TRUE(use.IsGuess());
        EXPECT_EQ(DecodeTextFile(bytes, use), c.text) << use.set;
        if (std::string_view(c.text).find("Żółkiewski") == std::string_view::npos) {
            EXPECT_EQ(use.set, c.set);
        }
    }
}

TEST(TextFileCharsets, MarksAndValidUtf8AreNoGuess)
{
    const std::string utf8 = "TI  - Żółkiewski\n";
    CharsetUse use = RecogniseTextFileCharset(utf8);
    EXPECT_EQ(use.set, "UTF-8");
    EXPECT_EQ(use.basis, CharsetBasis::kUtf8);
    EXPECT_EQ(DescribeCharsetUse(use), "UTF-8");

    use = RecogniseTextFileCharset("\xEF\xBB\xBF" + utf8);
    EXPECT_EQ(use.basis, CharsetBasis::kByteOrderMark);
    EXPECT_EQ(DecodeTextFile("\xEF\xBB\xBF" + utf8, use), utf8);

    const std::string utf16("\xFF\xFET\0I\0", 6);
    use = RecogniseTextFileCharset(utf16);
    EXPECT_EQ(use.set, "UTF-16LE");
    EXPECT_EQ(DecodeTextFile(utf16, use), "TI");
    EXPECT_EQ(DescribeCharsetUse(use), "UTF-16, as the file's byte-order mark says");

    EXPECT_EQ(RecogniseTextFileCharset("plain\r\nASCII\n").basis, CharsetBasis::kUtf8);
}

// A file of UTF-8 lines and a few lines in an 8-bit set (two exports run together): each line
// reads in its own, and the report says so.
TEST(TextFileCharsets, LinesThatAreNotUtf8ReadInTheirOwnSet)
{
    const std::string bytes = "AU  - Dvořák, Antonín\r\n" +
                              Encoded("AU  - Żółkiewski, Paweł", "windows-1250") +
                              "\r\nTI  - 呐喊\r\n";
    const CharsetUse use = RecogniseTextFileCharset(bytes);
    EXPECT_EQ(use.set, "windows-1250");
    EXPECT_EQ(use.utf8Lines, 2);
    EXPECT_EQ(use.otherLines, 1);
    EXPECT_EQ(DecodeTextFile(bytes, use),
              "AU  - Dvořák, Antonín\r\nAU  - Żółkiewski, Paweł\r\nTI  - 呐喊\r\n");
    EXPECT_EQ(DescribeCharsetUse(use), "UTF-8, and Central European (Windows-1250) for 1 line "
                                       "that is not UTF-8, recognised from the text (a guess)");
}

TEST(TextFileCharsets, AChosenSetReadsEveryLine)
{
    const std::string bytes = Encoded("Łódź\n", "ISO-8859-2");
    CharsetUse use{"windows-1252", CharsetBasis::kChosen, 0, 0};
    EXPECT_EQ(DecodeTextFile(bytes, use), "£ód¼\n");
    EXPECT_EQ(DescribeCharsetUse(use), "Western European (Windows-1252), as chosen");
    use.set = "ISO-8859-2";
    EXPECT_EQ(DecodeTextFile(bytes, use), "Łódź\n");
    // Chosen UTF-8 takes no fallback: a byte that is not UTF-8 reads as U+FFFD.
    use.set = "UTF-8";
    EXPECT_EQ(DecodeTextFile("\xB3\n", use), "\xEF\xBF\xBD\n");
    // A byte the set leaves undefined.
    TextLineDecoder decoder("windows-1252", false);
    EXPECT_EQ(decoder.Decode("a\x81z"), "a\xEF\xBF\xBDz");
}

TEST(TextFileCharsets, NamesInTheirUsualForms)
{
    const std::pair<const char*, const char*> names[] = {
        {"utf8", "UTF-8"},
        {"Windows-1250", "windows-1250"},
        {"cp1250", "windows-1250"},
        {"latin2", "ISO-8859-2"},
        {"ISO-8859-1", "windows-1252"},
        {"koi8-r", "KOI8-R"},
        {"shift_jis", "Shift_JIS"},
        {"klingon", ""},
    };
    for (const auto& [name, known] : names)
        EXPECT_EQ(KnownCharsetName(name), known) << name;
    EXPECT_EQ(CharsetLabel("windows-1250"), "Central European (Windows-1250)");
    // Every listed set has a converter.
    for (const TextFileCharset& charset : TextFileCharsets()) {
        std::string bytes;
        EXPECT_TRUE(EncodeTextInCharset("abc", charset.name, bytes)) << charset.name;
        EXPECT_EQ(TextLineDecoder(charset.name, false).Decode(bytes), "abc") << charset.name;
    }
}

} // namespace
} // namespace qx
