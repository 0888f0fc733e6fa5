// Objects as tagged byte blobs: round trips, the wire form, and the refusals of outside input.
#include <gtest/gtest.h>

#include "foundation/styled_string.h"
#include "foundation/styled_string_archive.h"
#include "foundation/transfer/object_variant.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/support/archive_bytes.h"

namespace qx {
namespace {

// A small object with a counted list, so a loader bounded by the bytes present is exercised.
class Sample : public CObject {
public:
    // One function serves both directions, and IsStoring picks the branch. Both branches must keep
    // the same order (id, count, names), because the image carries no field names to resynchronise
    // on.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << id;
            ar.WriteCount(static_cast<uint32_t>(names.size()));
            for (const std::string& name : names)
                ar << name;
        } else {
            ar >> id;
            const uint32_t count = ar.ReadCount();
            // Must come before the assign below, which allocates one string per counted name; a
            // count larger than the bytes left then ends in an exception instead of a large
            // allocation.
            ar.RequireBytes(count); // each name takes at least its length byte
            // Replaces the old list, so loading into an object that already holds names does not
            // append to them.
            names.assign(count, {});
            for (std::string& name : names)
                ar >> name;
        }
    }
    int16_t id = 0;
    std::vector<std::string> names;
};

class Nothing : public CObject {};

CStyledString BoldTail()
{
    CStyledString text("plain ");
    FormatRun bold;
    bold.styleBits = FormatRun::kBold;
    bold.pointSize = 12;
    bold.SetFaceName("Times New Roman");
    text.AppendRun("bold", 4, bold);
    return text;
}

TEST(ObjectVariant, RoundTripsGiveTheSameBytes)
{
    Sample sample;
    sample.id = 7;
    // An ordinary name, an empty one, and one whose 300 bytes do not fit a one-byte length.
    sample.names = {"Smith", "", std::string(300, 'x')};
    const VariantBlob blob = ObjectToVariant(sample);
    EXPECT_EQ(blob.type, kVariantByteArray);
    EXPECT_EQ(blob.bytes, test::StoreToBytes(sample)); // no header before the image

    Sample loaded;
    VariantToObject(blob, loaded);
    EXPECT_EQ(loaded.names, sample.names);
    // Storing the loaded object again also covers id, which is not compared on its own.
    EXPECT_EQ(ObjectToVariant(loaded), blob);

    // Nothing adds no Serialize of its own, so its image has no bytes at all.
    Nothing nothing;
    EXPECT_TRUE(ObjectToVariant(nothing).bytes.empty());
    EXPECT_EQ(ObjectToVariantWrapper(sample), blob);

    const CStyledString styled = BoldTail();
    const VariantBlob text = StyledStringToVariant(styled);
    EXPECT_EQ(text.bytes, test::StoredBytes([&](CArchive& ar) { StoreStyledString(ar, styled); }));
    CStyledString back;
    VariantToStyledString(text, back);
    EXPECT_EQ(back, styled);
}

TEST(ObjectVariant, WrongTypesAreRefusedBeforeAnythingIsRead)
{
    Sample sample;
    sample.id = 3;
    sample.names = {"kept"};
    const VariantBlob good = ObjectToVariant(sample);
    // The accepted type is 0x2011, the value the wire test below sees as 0x11, 0x20. Each value
    // here differs from it, the last by one added flag (0x6011).
    for (uint16_t type : {uint16_t(0), uint16_t(0x2010) /* signed bytes */, uint16_t(8) /* text */,
                          uint16_t(0x2011 | 0x4000) /* by reference */}) {
        VariantBlob wrong = good;
        wrong.type = type;
        // Starts as a copy holding "kept", so a load that cleared or replaced the list before
        // checking the type would show.
        Sample target = sample;
        try {
            VariantToObject(wrong, target);
            ADD_FAILURE() << "type " << type << " accepted";
        } catch (const CAutomationException& e) {
            EXPECT_EQ(e.m_status, kStatusInvalidArgument);
        }
        EXPECT_EQ(target.names, sample.names) << "the object was touched";
    }
}

TEST(ObjectVariant, TruncatedImagesEndInTheEndOfFileError)
{
    Sample sample;
    sample.id = 1;
    sample.names = {"Jones", "Brown"};
    const VariantBlob blob = ObjectToVariant(sample);
    // Tries every proper prefix, from no bytes up to one short of the whole, so the cut falls
    // inside each field in turn.
    for (size_t keep = 0; keep < blob.bytes.size(); ++keep) {
        VariantBlob cut = blob;
        cut.bytes.resize(keep);
        Sample target;
        try {
            VariantToObject(cut, target);
            ADD_FAILURE() << "kept " << keep;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << "kept " << keep;
        }
    }
    // A count far beyond the bytes present is refused before anything is allocated for it.
    VariantBlob huge{kVariantByteArray, {1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}};
    // The first two bytes of the image fill id, so the count is the first thing that can fail.
    Sample target;
    EXPECT_THROW(VariantToObject(huge, target), CArchiveException);
}

TEST(ObjectVariant, WireFormBoundsItsCountByTheBytesPresent)
{
    const VariantBlob blob{kVariantByteArray, {1, 2, 3}};
    const std::vector<uint8_t> wire = EncodeVariant(blob);
    // Two bytes of type, low byte first, then a four-byte count, low byte first (3, 0, 0, 0 is 3),
    // then the bytes themselves: nine in all.
    EXPECT_EQ(wire, test::Hex({0x11, 0x20, 3, 0, 0, 0, 1, 2, 3}));
    EXPECT_EQ(DecodeVariant(wire.data(), wire.size()), blob);
    for (size_t keep = 0; keep < wire.size(); ++keep)
        EXPECT_THROW(DecodeVariant(wire.data(), keep), CArchiveException) << keep;
    // The count claims 0xFFFFFFFF bytes where one follows.
    const std::vector<uint8_t> lying = test::Hex({0x11, 0x20, 0xFF, 0xFF, 0xFF, 0xFF, 1});
    EXPECT_THROW(DecodeVariant(lying.data(), lying.size()), CArchiveException);
}

TEST(ObjectVariant, FileToVariantReadsTheWholeFileFromItsStart)
{
    CMemFile file(std::vector<uint8_t>{'{', '\\', 'r', 't', 'f', '1', '}'});
    // Moves away from the start on purpose: a read from the current position would give just
    // "f1}".
    file.Seek(4, CFile::begin);
    const VariantBlob blob = FileToVariant(file);
    EXPECT_EQ(blob.type, kVariantByteArray);
    EXPECT_EQ(std::string(blob.bytes.begin(), blob.bytes.end()), "{\\rtf1}");
    CMemFile empty;
    EXPECT_TRUE(FileToVariant(empty).bytes.empty());
}

} // namespace
} // namespace qx
