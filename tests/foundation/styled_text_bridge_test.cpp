// The charset bridge: stored bytes to Unicode and back, and the offsets between them.
#include "foundation/styled_text/styled_text_bridge.h"

#include <gtest/gtest.h>

#include "foundation/text/charset_codec.h"

namespace qx {
namespace {

FormatRun InSet(uint8_t charSet, const std::string& face = "", uint16_t bits = 0)
{
    return FormatRun(bits, 0, face, 0, charSet);
}

// AppendRun merges equal neighbours, so adjacent pieces need different formats where a test relies
// on the run boundary.
CStyledString MakeStyled(std::initializer_list<std::pair<std::string, FormatRun>> pieces)
{
    CStyledString s;
    for (const auto& [text, run] : pieces)
        s.AppendRun(text.data(), static_cast<int>(text.size()), run);
    return s;
}

// Encodes every decoded run again in its own format.
CStyledString RoundTrip(const CStyledString& string)
{
    const DecodedStyledText decoded = DecodeStyledString(string);
    CStyledString back;
    // Runs locate their text by character position in the decoded string, not by byte, so a
    // double-byte run has a shorter charLength than its stored length.
    for (const BridgedRun& run : decoded.runs) {
        AppendEncodedText(back,
                          std::u32string_view(decoded.text).substr(run.charStart, run.charLength),
                          run.format);
    }
    return back;
}

TEST(CharsetCodecTest, EverySingleByteOfEverySetRoundTrips)
{
    const uint8_t sets[] = {0, 1, 2, 77, 161, 162, 163, 177, 178, 186, 204, 222, 238, 255, 130};
    for (const uint8_t charSet : sets) {
        const CharsetCodec& codec = CharsetCodec::For(charSet);
        int defined = 0;
        // The loop starts at 1, which leaves NUL out of the round trip.
        for (int b = 1; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            std::u32string text;
            codec.Decode(byte, text);
            ASSERT_EQ(text.size(), 1u);
            char out[2];
            ASSERT_EQ(codec.Encode(text[0], out), 1) << int(charSet) << " byte " << b;
            EXPECT_EQ(static_cast<uint8_t>(out[0]), b) << int(charSet) << " byte " << b;
            // A byte without a character decodes to kRawByteBase plus its value, as 0x81 gives
            // 0xF081 in set 0. It still encodes back to itself, but doesn't count as defined.
            if (text[0] < CharsetCodec::kRawByteBase || text[0] > CharsetCodec::kRawByteBase + 255)
                ++defined;
        }
        // Johab has no converter; every other set defines most of its bytes.
        EXPECT_GT(defined, charSet == 130 ? 120 : 200) << int(charSet);
    }
}

TEST(CharsetCodecTest, KnownCharactersAndUndefinedBytes)
{
    struct Case {
        uint8_t charSet;
        const char* face;
        uint8_t byte;
        char32_t character;
    };
    // Set 2 depends on the face as well: with no face it decodes as Symbol, while 0x4A in
    // Wingdings comes out as 0xF04A. Control characters such as 0x0D and 0x09 keep their value,
    // even in Symbol.
    const Case cases[] = {
        {2, "Symbol", 0x70, U'π'},   {2, "", 0x41, U'Α'},       {2, "Symbol", 0xB9, U'≠'},
        {0, "", 0x80, U'€'},         {0, "", 0xE9, U'é'},       {238, "", 0xB3, U'ł'},
        {204, "", 0xC4, U'Д'},       {161, "", 0xE1, U'α'},     {77, "", 0x8A, U'ä'},
        {255, "", 0x82, U'é'},       {0, "", 0x81, 0xF081},     {2, "Wingdings", 0x4A, 0xF04A},
        {2, "Symbol", 0xE2, 0xF0E2}, // the sans-serif sign repeats 0xD2: shown as its byte
        {0, "", 0x0D, 0x0D},         {2, "Symbol", 0x09, 0x09},
    };
    for (const Case& c : cases) {
        const CharsetCodec& codec = CharsetCodec::For(c.charSet, 0, c.face);
        std::u32string text;
        codec.Decode(std::string(1, static_cast<char>(c.byte)), text);
        EXPECT_EQ(text, std::u32string(1, c.character)) << int(c.charSet) << " " << int(c.byte);
    }
}

TEST(StyledTextBridgeTest, MixedRunsRoundTripByteForByte)
{
    // The bytes 0x81, 0x8D and 0x90 have no character in set 0 and must survive next to real line
    // breaks. The set 128 run holds double-byte pairs that have to come back as the same pairs.
    const CStyledString s =
        MakeStyled({{"Caf\xE9 ", InSet(0, "Times New Roman", FormatRun::kBold)},
                    {"\xB3\xF3"
                     "d\xBF",
                     InSet(238)},
                    {"p=\x70\x81", InSet(2, "Symbol", FormatRun::kSuperscript)},
                    {"\x82\xA0\x88\x9F", InSet(128, "MS Mincho")},
                    {"\x81\x8D\x90\r\n\t", InSet(0, "Arial", FormatRun::kSubscript)},
                    {"\x91\xD2", InSet(2, "Wingdings")}});
    const CStyledString back = RoundTrip(s);
    EXPECT_EQ(back.GetText(), s.GetText());
    EXPECT_TRUE(back.GetRuns().IsEqual(s.GetRuns()));
}

TEST(StyledTextBridgeTest, DoubleByteRunMapsOffsets)
{
    // "a", two Shift-JIS characters, "b": 6 bytes, 4 characters.
    const CStyledString s =
        MakeStyled({{"a", InSet(0)}, {"\x82\xA0\x88\x9F", InSet(128)}, {"b", InSet(0)}});
    const DecodedStyledText decoded = DecodeStyledString(s);
    ASSERT_EQ(decoded.text, U"aあ亜b");
    ASSERT_EQ(decoded.runs.size(), 3u);
    EXPECT_EQ(decoded.runs[1].charStart, 1);
    EXPECT_EQ(decoded.runs[1].charLength, 2);
    EXPECT_EQ(decoded.runs[2].byteStart, 5);
    EXPECT_EQ(decoded.runs[2].charStart, 3);

    ByteOffsetMap map;
    for (const BridgedRun& run : decoded.runs)
        map.Append(std::u32string_view(decoded.text).substr(run.charStart, run.charLength),
                   run.format);
    EXPECT_EQ(map.CharCount(), 4);
    EXPECT_EQ(map.ByteCount(), 6);
    // Entry i is the byte where character i starts. The two double-byte characters take the
    // offsets from 1 to 3 and then 5, and the last entry, 6, is the end of the text.
    const int bytesOf[] = {0, 1, 3, 5, 6};
    for (int pos = 0; pos <= 4; ++pos) {
        EXPECT_EQ(map.ToByte(pos), bytesOf[pos]) << pos;
        EXPECT_EQ(map.ToChar(bytesOf[pos]), pos) << pos;
    }
    // An offset in the middle of a character goes back to its start, and positions outside the
    // text are clamped to its ends.
    EXPECT_EQ(map.ToChar(2), 1); // inside the first double-byte character
    EXPECT_EQ(map.ToChar(99), 4);
    EXPECT_EQ(map.ToByte(-3), 0);
}

TEST(StyledTextBridgeTest, TypedCharactersTakeASetThatHoldsThem)
{
    struct Case {
        std::u32string typed;
        FormatRun format;
        std::vector<std::pair<std::string, uint8_t>> runs; // bytes and character set
        std::string face;                                  // face of the last run
        int width;                                         // bytes of the first character
    };
    // A character the given set can't hold moves to another set that can: π becomes 0xF0 in set
    // 161, and the b after it returns to the requested format, so one call makes three runs. The
    // emoji finds no set and becomes a question mark in set 238, which is why it shares a run with
    // x.
    const Case cases[] = {
        {U"ł", InSet(0, "Arial"), {{"\xB3", 238}}, "Arial", 1},
        {U"aπb", InSet(0), {{"a", 0}, {"\xF0", 161}, {"b", 0}}, "", 1},
        {U"αa", InSet(2, "Symbol"), {{"a", 2}, {"a", 0}}, "", 1}, // symbol face dropped for "a"
        {U"日", InSet(0), {{"\xC8\xD5", 134}}, "", 2},
        {U"ễ", InSet(0), {{"\xEA\xDE", 163}}, "", 2}, // 1258: a letter and a tone mark
        {U"😀x", InSet(238), {{"?x", 238}}, "", 1},
    };
    for (const Case& c : cases) {
        CStyledString out;
        AppendEncodedText(out, c.typed, c.format);
        // The count is fatal on mismatch because the loop below indexes the expected runs by the
        // actual ones.
        ASSERT_EQ(out.GetRuns().GetSize(), static_cast<int>(c.runs.size()));
        int at = 0;
        for (int i = 0; i < out.GetRuns().GetSize(); ++i) {
            const FormatRun& run = out.GetRuns()[i];
            EXPECT_EQ(out.GetText().substr(at, run.length), c.runs[i].first);
            EXPECT_EQ(run.charSet, c.runs[i].second);
            at += run.length;
        }
        EXPECT_EQ(out.GetRuns()[out.GetRuns().GetSize() - 1].GetFaceName(), c.face);
        // The width must agree with the bytes just written for the first character, for example 2
        // for 日 in set 134.
        EXPECT_EQ(EncodedWidth(c.typed[0], c.format), c.width);
    }
}

} // namespace
} // namespace qx
