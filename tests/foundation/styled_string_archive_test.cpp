/*
 * Checks the byte format of styled strings in both directions: exact bytes for known values, then
 * damaged, truncated and oversized input, then generated round trips. Stored gives the bytes that
 * a callback writes to an archive, and Loaded feeds bytes through a loading one. Cat and RunBytes
 * build the expected bytes by hand, so a change made alike to writer and reader still fails. A
 * string is its text, a flag byte, then either one run length (flag 0) or a counted list of full
 * runs (flag 1).
 */
#include "foundation/styled_string_archive.h"

#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"

#include <functional>
#include <random>

#include "foundation/styled_string_array.h"

namespace qx {
namespace {

using test::Bytes;
using test::Hex;
const auto Stored = test::StoredBytes;

// The leftover check makes each load through this helper prove that it consumed its input to the
// last byte. It is an EXPECT because the fatal ASSERT form can't be used in a function that
// returns a value.
CStyledString Loaded(const Bytes& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CStyledString s;
    LoadStyledString(ar, s);
    EXPECT_EQ(ar.BytesLeft(), 0u);
    return s;
}

Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A full-form run: length word(s), style word, size, 32-byte face.
Bytes RunBytes(Bytes length, uint16_t style, uint16_t size, const std::string& face = "")
{
    Bytes out = std::move(length);
    out.push_back(style & 0xFF);
    out.push_back(style >> 8);
    out.push_back(size & 0xFF);
    out.push_back(size >> 8);
    // Zero padding fills the field, so face must not exceed 32 bytes or the copy runs past the
    // vector. With two bytes each for length, style and size, a run with a short length takes 38
    // bytes.
    Bytes faceField(32, 0);
    std::copy(face.begin(), face.end(), faceField.begin());
    return Cat(out, faceField);
}

// Text and runs are set separately, so the caller must make the run lengths add up to the text, as
// 2 + 3 does for "hello".
CStyledString WithRuns(const std::string& text, std::initializer_list<FormatRun> runs)
{
    CStyledString s;
    s.Text() = text;
    for (const FormatRun& run : runs)
        s.Runs().Add(run);
    return s;
}

TEST(StyledStringArchiveTest, BytesOfTheForms)
{
    struct Case {
        const char* name;
        CStyledString value;
        Bytes bytes;
    };
    // The style word packs several fields. In 0xA411 bold is 0x0001, set 0xA1 is split into 0x0010
    // and 0xA000, and source set 1 is 0x0400. In 0x0324 the 0x0300 stays in place, underline is
    // 0x0004 and set 2 gives 0x0020. An empty string takes flag 1 with a count of 0.
    const Case cases[] = {
        {"empty", CStyledString(), Hex({0x00, 0x01, 0x00, 0x00})},
        {"abc", CStyledString("abc"), Hex({0x03, 0x61, 0x62, 0x63, 0x00, 0x03, 0x00})},
        {"face", WithRuns("abc", {FormatRun(0, 0, "Arial", 3)}),
         Cat(Hex({0x03, 0x61, 0x62, 0x63, 0x01, 0x01, 0x00}),
             RunBytes(Hex({0x03, 0x00}), 0, 0, "Arial"))},
        {"style word", WithRuns("a", {FormatRun(FormatRun::kBold, 12, "", 1, 0xA1, 1)}),
         Cat(Hex({0x01, 0x61, 0x01, 0x01, 0x00}), RunBytes(Hex({0x01, 0x00}), 0xA411, 12))},
        {"super/sub", WithRuns("a", {FormatRun(0x0300 | FormatRun::kUnderline, 0, "", 1, 2)}),
         Cat(Hex({0x01, 0x61, 0x01, 0x01, 0x00}), RunBytes(Hex({0x01, 0x00}), 0x0324, 0))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Stored([&](CArchive& ar) { StoreStyledString(ar, c.value); }), c.bytes) << c.name;
    }

    // Run lengths around the two-word form.
    const std::pair<int32_t, Bytes> lengths[] = {
        {32766, Hex({0xFE, 0x7F})},
        {32767, Hex({0x00, 0x80, 0xFF, 0x7F})},
        {70000, Hex({0x01, 0x80, 0x70, 0x11})},
        {0x7FFFFFFF, Hex({0xFF, 0xFF, 0xFF, 0xFF})},
    };
    // From 32767 up a length takes two words: 0x8000 plus the upper 16 bits, then the lower 16. So
    // 70000, or 0x11170, becomes 0x8001 and 0x1170, each stored low byte first.
    for (const auto& [length, bytes] : lengths) {
        FormatRunArray compact;
        compact.Add(FormatRun(0, 0, "", length));
        EXPECT_EQ(Stored([&](CArchive& ar) { StoreFormatRunArray(ar, compact); }),
                  Cat(Hex({0x00}), bytes));
        // Bold rules out the compact form, so the same length is now tested inside a full run, and
        // read back as well.
        const FormatRun bold(FormatRun::kBold, 0, "", length);
        const Bytes runBytes = Stored([&](CArchive& ar) { StoreFormatRun(ar, bold); });
        EXPECT_EQ(runBytes, RunBytes(bytes, 1, 0)) << length;
        CMemFile file(runBytes);
        CArchive ar(&file, CArchive::load);
        FormatRun back;
        LoadFormatRun(ar, back);
        EXPECT_EQ(back.length, length);
    }
}

TEST(StyledStringArchiveTest, LoadRepairsRuns)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::string text;
        bool plain;
    };
    // Runs that can't describe the text are replaced by one plain run over all of it. The wrapping
    // case holds lengths 0x7FFFFFFF and 3, whose sum, 2147483650, doesn't fit in int32_t.
    const Case cases[] = {
        {"run longer than text",
         Cat(Hex({0x02, 'a', 'b', 0x01, 0x01, 0x00}), RunBytes(Hex({0x03, 0x00}), 1, 0)), "ab",
         true},
        {"size above 255",
         Cat(Hex({0x02, 'a', 'b', 0x01, 0x01, 0x00}), RunBytes(Hex({0x02, 0x00}), 1, 300)), "ab",
         true},
        {"no runs", Hex({0x02, 'a', 'b', 0x01, 0x00, 0x00}), "ab", true},
        {"text cut at NUL", Hex({0x03, 'a', 0x00, 'b', 0x00, 0x03, 0x00}), "a", true},
        {"runs over empty text", Hex({0x00, 0x00, 0x05, 0x00}), "", true},
        {"sum that wraps in 32 bits",
         Cat(Cat(Hex({0x02, 'a', 'b', 0x01, 0x02, 0x00}),
                 RunBytes(Hex({0xFF, 0xFF, 0xFF, 0xFF}), 1, 0)),
             RunBytes(Hex({0x00, 0x80, 0x03, 0x00}), 2, 0)),
         "ab", true},
        {"good runs stay",
         Cat(Hex({0x02, 'a', 'b', 0x01, 0x01, 0x00}), RunBytes(Hex({0x02, 0x00}), 0x0C09, 9)), "ab",
         false},
    };
    for (const Case& c : cases) {
        const CStyledString s = Loaded(c.bytes);
        EXPECT_EQ(s.GetText(), c.text) << c.name;
        // Empty text must end up without runs, even though the bytes gave a length of 5, so there
        // is no run 0 to check.
        if (c.text.empty()) {
            EXPECT_EQ(s.GetRuns().GetSize(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(s.GetRuns().GetSize(), 1) << c.name;
        EXPECT_EQ(s.GetRuns()[0].IsPlain(), c.plain) << c.name;
        EXPECT_EQ(s.GetRuns()[0].length, static_cast<int32_t>(c.text.size())) << c.name;
    }
    // The loader masks the style word and reads the face up to its NUL.
    const CStyledString good = Loaded(cases[6].bytes);
    // In 0x0C09, 0x0001 is bold and 0x0C00 is source set 3. The case is picked by its index 6, so
    // inserting one before it would point these checks at other bytes.
    EXPECT_EQ(good.GetRuns()[0].styleBits, FormatRun::kBold); // bit 3 dropped
    EXPECT_EQ(good.GetRuns()[0].sourceSet, 3);
    EXPECT_EQ(good.GetRuns()[0].pointSize, 9);
    Bytes longFace = Cat(Hex({0x01, 'a', 0x01, 0x01, 0x00}), RunBytes(Hex({0x01, 0x00}), 0, 0));
    // All 32 face bytes are filled, leaving no NUL, and the name must still stop at 31 characters.
    std::fill(longFace.end() - 32, longFace.end(), 'F');
    EXPECT_EQ(Loaded(longFace).GetRuns()[0].GetFaceName(), std::string(31, 'F'));
}

TEST(StyledStringArchiveTest, DamageEndsInArchiveExceptions)
{
    const CStyledString value =
        WithRuns("hello", {FormatRun(FormatRun::kBold, 0, "Arial", 2), FormatRun(0, 0, "", 3)});
    const Bytes whole = Stored([&](CArchive& ar) { StoreStyledString(ar, value); });
    // The value takes 85 bytes: 6 for the text, 3 for flag and count, and 38 for each of two runs.
    // Every shorter prefix must throw, and the target must lose its old content.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CMemFile file(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
        CArchive ar(&file, CArchive::load);
        CStyledString s("old");
        try {
            LoadStyledString(ar, s);
            FAIL() << cut;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
        EXPECT_TRUE(s.IsEmpty());
    }
    // Huge counts over a few bytes are refused before allocating.
    const Bytes huge[] = {
        Hex({0x00, 0x01, 0xFF, 0xFF, 1, 2, 3}),               // 65535 runs
        Hex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), // 2 GB text
    };
    // The text length is written as 0xFF, then the word 0xFFFF, then 0x7FFFFFFF in four bytes.
    // Only the exception type is checked here, not its cause.
    for (const Bytes& bytes : huge) {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CStyledString s;
        EXPECT_THROW(LoadStyledString(ar, s), CArchiveException);
    }
    CMemFile file(Hex({0xFF, 0xFF, 0x10, 1, 2, 3}));
    CArchive ar(&file, CArchive::load);
    CStyledStringArray array;
    EXPECT_THROW(array.Serialize(ar), CArchiveException);
}

// Skipping reads exactly the bytes a load reads and fails where a load fails.
TEST(StyledStringArchiveTest, SkipReadsWhatALoadReads)
{
    const CStyledString values[] = {
        CStyledString(), CStyledString("plain"),
        WithRuns("hello", {FormatRun(FormatRun::kBold, 0, "Arial", 2), FormatRun(0, 0, "", 3)}),
        CStyledString(std::string(70000, 'x')), // a long length prefix
    };
    for (const CStyledString& value : values) {
        // Followed by a marker byte that both must leave unread.
        const Bytes whole =
            Stored([&](CArchive& ar) { StoreStyledString(ar, value) << uint8_t{0x5A}; });
        // The last two cuts hold the complete string: without the marker both calls give "left 0",
        // with it "left 1".
        for (size_t cut = 0; cut <= whole.size(); ++cut) {
            const Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(cut));
            // Turns success and failure alike into a string, so one comparison covers both the
            // bytes left and the exception cause.
            const auto read = [&](bool skip) -> std::string {
                CMemFile file(bytes);
                CArchive ar(&file, CArchive::load);
                try {
                    CStyledString s;
                    skip ? SkipStyledString(ar) : LoadStyledString(ar, s);
                    return "left " + std::to_string(ar.BytesLeft());
                } catch (const CArchiveException& e) {
                    return "cause " + std::to_string(e.m_cause);
                }
            };
            ASSERT_EQ(read(true), read(false)) << value.GetText().size() << " cut " << cut;
        }
    }
}

TEST(StyledStringArchiveTest, TooManyRunsOrElementsAreRefused)
{
    // Alternating formats keep neighbours from merging, which makes 70000 runs of one character.
    // The run count is stored in two bytes and can't go above 65535.
    CStyledString many;
    for (int i = 0; i < 70000; ++i)
        many.AppendStyledChar('x', i % 2 ? FormatRun::kBold : 0);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_THROW(StoreStyledString(ar, many), CArchiveException);
    CStyledStringArray array;
    array.SetSize(70000);
    EXPECT_THROW(array.Serialize(ar), CArchiveException);
    // Closing flushes what the archive buffered, so a length of 0 proves that both refusals came
    // before anything was written.
    ar.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(StyledStringArchiveTest, RoundTripsGeneratedStrings)
{
    std::mt19937 random(7);
    CStyledStringArray array;
    for (int n = 0; n < 60; ++n) {
        CStyledString s;
        const int pieces = static_cast<int>(random() % 5);
        for (int p = 0; p < pieces; ++p) {
            // Every seventh string, if it has pieces, starts with one of 40000 bytes, beyond the
            // 32766 that a one-word run length can hold.
            const int length = p == 0 && n % 7 == 0 ? 40000 : static_cast<int>(1 + random() % 300);
            std::string bytes(static_cast<size_t>(length), '\0');
            // Values run from 0x20 to 0x7E, so no NUL can appear and cut the text on load.
            for (char& c : bytes)
                c = static_cast<char>(0x20 + random() % 0x5F);
            // Windows runs only, in faces and sets that normalising leaves alone.
            FormatRun run(static_cast<uint16_t>(random() & FormatRun::kStyleMask),
                          static_cast<uint16_t>(random() % 256), random() % 2 ? "Times" : "",
                          length, random() % 2 ? 0 : 161);
            if (!run.GetFaceName().empty() && run.charSet == 0)
                run.charSet = 177;
            s.AppendRun(bytes.data(), length, run);
        }
        array.Add(s);
    }
    const Bytes bytes = Stored([&](CArchive& ar) { array.Serialize(ar); });
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CStyledStringArray back;
    back.Serialize(ar);
    ASSERT_EQ(back.GetSize(), array.GetSize());
    for (int i = 0; i < array.GetSize(); ++i)
        EXPECT_TRUE(back[i] == array[i]) << i;
    EXPECT_EQ(Stored([&](CArchive& ar2) { back.Serialize(ar2); }), bytes);
}

} // namespace
} // namespace qx
