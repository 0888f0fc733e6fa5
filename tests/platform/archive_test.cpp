/*
 * Pins down the byte format that CArchive stores and loads, by comparing against literal bytes in
 * both directions. The tests store through a lambda handed to Stored and open a loading archive
 * over a CMemFile. Damaged input goes through ExpectArchiveError, which wants one particular cause
 * for each kind of damage. The object tests rest on two small serial classes, whose names, schema
 * numbers and field order are part of the bytes. The last test uses a disk file and a 64-byte
 * buffer, so that values cross buffer boundaries.
 */
#include "platform/archive.h"

#include <gtest/gtest.h>

#include "tests/support/archive_bytes.h"

#include <functional>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::Bytes;
using test::Hex;
const auto Stored = test::StoredBytes;

// Loads from the bytes and expects an archive exception with that cause.
void ExpectArchiveError(const Bytes& bytes, CArchiveException::Cause cause,
                        const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes);
    // The path is set only so that the exception can be checked for carrying the name of the file
    // it came from.
    file.SetFilePath("/data/damaged.qdt");
    CArchive ar(&file, CArchive::load);
    try {
        read(ar);
        // FAIL returns from this helper alone, so the calling test goes on with its next case.
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, cause);
        EXPECT_EQ(e.m_strFileName, "/data/damaged.qdt");
    }
}

TEST(ArchiveTest, NumbersAreLittleEndian)
{
    // Values follow each other without padding: 0x1234 becomes 34 12, and -2 in two's complement
    // becomes FE FF FF FF.
    EXPECT_EQ(Stored([](CArchive& ar) { ar << uint8_t{0xAB} << uint16_t{0x1234} << int32_t{-2}; }),
              Hex({0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Stored([](CArchive& ar) { ar << int64_t{0x0102030405060708}; }),
              Hex({8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(Stored([](CArchive& ar) { ar << 1.0 << 2.0f; }),
              Hex({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0x40}));

    CMemFile file(Hex({0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    CArchive ar(&file, CArchive::load);
    uint16_t word;
    int32_t number;
    double real;
    ar >> word >> number >> real;
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(number, -2);
    EXPECT_EQ(real, 1.0);
}

TEST(ArchiveTest, StringPrefixesAndRoundTrip)
{
    struct Case {
        size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 fit one byte. From 255 on, FF leads to a 16-bit length, and from 0xFFFE
    // on, FF FF FF leads to a 32-bit one: 70000 is 0x11170, stored as 70 11 01 00. The 16-bit form
    // stops at 0xFFFD because FF FE FF is the wide-string marker.
    const Case cases[] = {
        {0, Hex({0x00})},
        {3, Hex({0x03})},
        {254, Hex({0xFE})},
        {255, Hex({0xFF, 0xFF, 0x00})},
        {0xFFFD, Hex({0xFF, 0xFD, 0xFF})},
        {0xFFFE, Hex({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {70000, Hex({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::string text(c.length, '\0');
        for (size_t i = 0; i < c.length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        const Bytes bytes = Stored([&](CArchive& ar) { ar << text; });
        // The size must be asserted first: std::equal reads as many stored bytes as the prefix
        // has, without checking for their end.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;

        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load);
        std::string loaded;
        ar >> loaded;
        EXPECT_EQ(loaded, text);
    }
    EXPECT_EQ(Stored([](CArchive& ar) { ar << "abc"; }), Hex({0x03, 0x61, 0x62, 0x63}));
}

TEST(ArchiveTest, CountForm)
{
    // Counts have a form of their own: two bytes up to 0xFFFE, while 0xFFFF announces a 32-bit
    // count and therefore takes six bytes itself.
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(5); }), Hex({0x05, 0x00}));
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(0xFFFE); }), Hex({0xFE, 0xFF}));
    EXPECT_EQ(Stored([](CArchive& ar) { ar.WriteCount(0xFFFF); }),
              Hex({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    // The 7 behind the long count shows that reading 70000 consumed exactly six bytes.
    CMemFile file(Hex({0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 0x07, 0x00}));
    CArchive ar(&file, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 70000u);
    EXPECT_EQ(ar.ReadCount(), 7u);
}

TEST(ArchiveTest, DamagedStringsRaiseArchiveExceptions)
{
    auto readString = [](CArchive& ar) {
        std::string text;
        ar >> text;
    };
    // Every cut of a stored string ends in endOfFile.
    const Bytes whole = Stored([](CArchive& ar) { ar << std::string(300, 'x'); });
    // The stored string is 303 bytes, FF 2C 01 and the text. Cut 0 leaves no prefix at all; the
    // later ones, 7 to 301, keep the length and shorten the text.
    for (size_t cut = 0; cut < whole.size(); cut += 7)
        ExpectArchiveError(Bytes(whole.begin(), whole.begin() + cut), CArchiveException::endOfFile,
                           readString);
    // A 4 GB length over a few bytes is refused before anything is allocated.
    ExpectArchiveError(Hex({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b'}),
                       CArchiveException::endOfFile, readString);
    // The wide-string marker of later formats.
    ExpectArchiveError(Hex({0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0}), CArchiveException::badSchema,
                       readString);
    ExpectArchiveError(Hex({0x12}), CArchiveException::endOfFile, [](CArchive& ar) {
        uint16_t word;
        ar >> word;
    });
}

class ArchivedPoint : public CObject {
    QX_DECLARE_SERIAL(ArchivedPoint)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << x;
        } else {
            // The schema is asked for while the object is being loaded, and kept for the test to
            // compare.
            schemaSeen = ar.GetObjectSchema();
            ar >> x;
        }
    }
    int16_t x = 0;
    unsigned schemaSeen = 0;
};
// The 2 is written with the class name, and a stored 3 is refused as badSchema.
QX_IMPLEMENT_SERIAL(ArchivedPoint, CObject, 2)

class OtherObject : public CObject {
    QX_DECLARE_SERIAL(OtherObject)
};
// Unrelated to ArchivedPoint, so that an archive can name a registered class that is still not the
// one asked for.
QX_IMPLEMENT_SERIAL(OtherObject, CObject, 1)

TEST(ArchiveTest, ObjectAndClassTags)
{
    // Classes and objects share one numbering from 1: the class is 1, a is 2, b is 3. A later use
    // of the class is its number with the top bit set, 0x8001, and a later use of an object is its
    // bare number.
    ArchivedPoint a, b;
    a.x = 0x11;
    b.x = 0x22;
    const Bytes bytes = Stored([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    });
    const std::string name = "ArchivedPoint";
    // FF FF announces a new class, followed by the schema, the 16-bit name length (13) and the
    // name without a closing zero.
    Bytes expected = Hex({0xFF, 0xFF, 0x02, 0x00, static_cast<int>(name.size()), 0x00});
    expected.insert(expected.end(), name.begin(), name.end());
    for (int b : {0x11, 0x00,             // a's data (class index 1, object 2)
                  0x01, 0x80, 0x22, 0x00, // known class, b's data (object 3)
                  0x02, 0x00,             // a again
                  0x00, 0x00})            // null
        expected.push_back(static_cast<uint8_t>(b));
    EXPECT_EQ(bytes, expected);

    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    std::unique_ptr<CObject> first(ar.ReadObject(QX_RUNTIME_CLASS(ArchivedPoint)));
    std::unique_ptr<CObject> second(ar.ReadObject(QX_RUNTIME_CLASS(CObject)));
    // This is the pointer that `first` owns already, so it stays raw; a second owner would delete
    // it twice.
    CObject* again = ar.ReadObject(nullptr);
    EXPECT_EQ(again, first.get());
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    auto* point = dynamic_cast<ArchivedPoint*>(second.get());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->x, 0x22);
    EXPECT_EQ(point->schemaSeen, 2u);
}

TEST(ArchiveTest, DamagedObjectTags)
{
    ArchivedPoint a;
    const Bytes good = Stored([&](CArchive& ar) { ar.WriteObject(&a); });
    auto readPoint = [](CArchive& ar) { delete ar.ReadObject(QX_RUNTIME_CLASS(ArchivedPoint)); };

    // Byte 6 is the first letter of the class name, and byte 2 the low byte of the schema.
    Bytes unknownName = good;
    unknownName[6] = 'X';
    ExpectArchiveError(unknownName, CArchiveException::badClass, readPoint);
    Bytes otherSchema = good;
    otherSchema[2] = 3;
    ExpectArchiveError(otherSchema, CArchiveException::badSchema, readPoint);
    ExpectArchiveError(Hex({0x05, 0x80}), CArchiveException::badIndex,
                       readPoint); // class never loaded
    ExpectArchiveError(Hex({0x09, 0x00}), CArchiveException::badIndex,
                       readPoint); // object never loaded
    // A name length of 255 is expected to count as a bad class, not as a short file; a plausible
    // name cut short gives endOfFile in the loop below.
    ExpectArchiveError(Hex({0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x00}), CArchiveException::badClass,
                       readPoint);

    OtherObject other;
    const Bytes wrongClass = Stored([&](CArchive& ar) { ar.WriteObject(&other); });
    ExpectArchiveError(wrongClass, CArchiveException::badClass, readPoint);
    for (size_t cut = 0; cut < good.size(); ++cut)
        ExpectArchiveError(Bytes(good.begin(), good.begin() + cut), CArchiveException::endOfFile,
                           readPoint);
}

TEST(ArchiveTest, BuffersOverDiskFilesAndGivesBackUnreadBytes)
{
    test::TempDir dir;
    const auto path = dir.File("big.bin");
    std::string big(10000, 'q');
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeReadWrite));
        CArchive ar(&file, CArchive::store, 64);
        for (int i = 0; i < 100; ++i)
            ar << int32_t{i};
        ar << big;
        ar << uint8_t{7};
        // Close writes out what is still buffered, so the length is complete only after it: 400
        // for the numbers, 3 for the prefix FF 10 27, 10000 for the text and 1.
        ar.Close();
        EXPECT_EQ(file.GetLength(), 400u + 3u + big.size() + 1u);
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CArchive ar(&file, CArchive::load, 64);
    for (int i = 0; i < 100; ++i) {
        int32_t value;
        ar >> value;
        ASSERT_EQ(value, i);
    }
    std::string loaded;
    ar >> loaded;
    EXPECT_EQ(loaded, big);
    EXPECT_EQ(ar.BytesLeft(), 1u);
    ar.Close();
    // The archive reads ahead in blocks, so Close has to move the file back to the first unread
    // byte, 10403 of 10404.
    EXPECT_EQ(file.GetPosition(), file.GetLength() - 1);
}

} // namespace
} // namespace qx
