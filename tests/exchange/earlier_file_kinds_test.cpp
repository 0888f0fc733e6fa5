/*
 * Checks how files of earlier versions are told apart by header and extension, and which message a
 * failed conversion shows. The recognition tests build 16-byte headers in memory, write them to a
 * temporary folder and compare the verdict with the kind and version handed back through reference
 * arguments. The message test passes exception objects through a base class reference to the
 * reporting call and reads the outcome from a scripted prompt, which must exist before the report
 * is made.
 */
#include "exchange/convert/earlier_file_kinds.h"

#include <gtest/gtest.h>

#include "foundation/file_header.h"
#include "foundation/messages/error_reports.h"
#include "platform/exceptions.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_foundation.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// The 16 header bytes of a family file of that kind and version.
std::vector<uint8_t> Header(uint16_t kind, uint16_t version, uint32_t magic2 = kFileHeaderMagic2)
{
    // Values go in low byte first whatever the host's byte order, so version 0x0406 is stored as
    // 06 04.
    std::vector<uint8_t> bytes;
    const auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    const auto u16 = [&](uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    };
    u32(kFileHeaderMagic1);
    u32(magic2);
    // These two words fill offsets 8 to 11, which puts the kind at 12 and the version at 14, where
    // the recognition test reads them back.
    u16(0xFFFF);
    u16(0xFFFF);
    u16(kind);
    u16(version);
    return bytes;
}

TEST(EarlierFileKinds, RecognisesByKindVersionAndExtension)
{
    // The header alone does not decide: a term list of version 0x0100 counts as earlier under
    // "terms.lst" but not under "terms.qjl".
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool earlier;
    } cases[] = {
        {"style.qos", Header(kOutputStyleFileKind, 0x0500), false},
        {"style.out", Header(kOutputStyleFileKind, 0x03FF), true},
        {"refs.qdt", Header(kDatabaseFileKind, 0x0406), false},
        {"refs.qdt", Header(kDatabaseFileKind, 0x0300), true},
        {"form.qwf", Header(kWorkformFileKind, 0x0100), false},
        {"FORM.FRM", Header(kWorkformFileKind, 0x0300), true},
        {"journals.LST", Header(kJournalListFileKind, 0x0301), true},
        {"terms.lst", Header(kTermListFileKind, 0x0100), true},
        {"terms.qjl", Header(kTermListFileKind, 0x0100), false},
        {"key.qdx", Header(kKeyFileKind, 0x0100), false},
        {"bad.frm", Header(kWorkformFileKind, 0x0100, 0x12345678), false},
        {"short.frm",
         [] {
             // Dropping one byte leaves 15, so the magic numbers and the kind are intact but the
             // header is incomplete, and no kind may come back.
             auto h = Header(kWorkformFileKind, 0x0100);
             h.pop_back();
             return h;
         }(),
         false},
        {"empty.frm", {}, false},
        {"sibling.os", Header(kSiblingOutputStyleFileKind, 0x0005), false},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        // Two rows share the name "refs.qdt", so each file has to be checked before the next one
        // is written.
        const auto path = dir.File(c.name);
        test::WriteBytes(path, c.bytes);
        // Fresh zeros for each row keep a kind found in an earlier row from passing as the result
        // of this one.
        uint16_t kind = 0, version = 0;
        EXPECT_EQ(IsEarlierVersionFile(path, kind, version), c.earlier) << c.name;
        // The size is tested first because the empty row has no byte 4. That byte is the low one
        // of the second magic number, 0x78 in the "bad.frm" row.
        if (c.bytes.size() == 16 && c.bytes[4] == (kFileHeaderMagic2 & 0xFF)) {
            // Kind and version come back whenever the magic numbers match.
            EXPECT_EQ(kind, c.bytes[12] | c.bytes[13] << 8) << c.name;
            // The shift binds tighter than the "or", so bytes 06 and 04 give 0x0406.
            EXPECT_EQ(version, c.bytes[14] | c.bytes[15] << 8) << c.name;
        } else {
            EXPECT_EQ(kind, 0) << c.name;
        }
    }
}

TEST(EarlierFileKinds, MissingFileRaisesItsFileException)
{
    test::TempDir dir;
    uint16_t kind = 0, version = 0;
    try {
        // The result is ignored, as the call has to leave by exception before the failure below is
        // recorded.
        IsEarlierVersionFile(dir.File("gone.frm"), kind, version);
        ADD_FAILURE() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, dir.File("gone.frm"));
    }
}

TEST(EarlierFileKinds, ExtensionsCompareWithoutCase)
{
    EXPECT_TRUE(IsEarlierListFile("/x/Terms.LST"));
    // Only the last extension counts, and below, a file called just "qnc" has none.
    EXPECT_FALSE(IsEarlierListFile("/x/terms.lst.txt"));
    EXPECT_TRUE(IsEarlierStyleFile("/x/APA.QNC"));
    EXPECT_FALSE(IsEarlierStyleFile("/x/qnc"));
    EXPECT_TRUE(HasFileExtension("/x/a.Frm", ".frm"));
}

TEST(EarlierFileKinds, ConversionExceptionsChooseTheirMessage)
{
    // Pointers to the base class let one table hold archive, file and memory exceptions. The
    // reporter gets a CException reference and must find out the real type and cause itself.
    const struct {
        std::shared_ptr<CException> exception;
        unsigned id;
    } cases[] = {
        {std::make_shared<CArchiveException>(CArchiveException::endOfFile),
         framework_msg::kFailedInvalidFormat},
        {std::make_shared<CArchiveException>(CArchiveException::badSchema),
         framework_msg::kFailedInvalidFormat},
        {std::make_shared<CArchiveException>(CArchiveException::badIndex),
         framework_msg::kFailedInvalidFormat},
        {std::make_shared<CArchiveException>(CArchiveException::badClass),
         framework_msg::kFailedInvalidFormat},
        {std::make_shared<CArchiveException>(CArchiveException::genericException),
         framework_msg::kFailedToOpenDoc},
        {std::make_shared<CFileException>(CFileException::genericException),
         framework_msg::kFailedIoErrorRead},
        {std::make_shared<CFileException>(CFileException::hardIO),
         framework_msg::kFailedIoErrorRead},
        {std::make_shared<CFileException>(CFileException::tooManyOpenFiles),
         IDS_TOO_MANY_OPEN_FILES},
        {std::make_shared<CFileException>(CFileException::invalidFile),
         framework_msg::kFailedIoErrorRead},
        {std::make_shared<CFileException>(CFileException::directoryFull),
         framework_msg::kFailedIoErrorRead},
        {std::make_shared<CFileException>(CFileException::badSeek),
         framework_msg::kFailedIoErrorRead},
        {std::make_shared<CFileException>(CFileException::fileNotFound),
         framework_msg::kFailedInvalidPath},
        {std::make_shared<CFileException>(CFileException::badPath),
         framework_msg::kFailedInvalidPath},
        {std::make_shared<CFileException>(CFileException::accessDenied),
         framework_msg::kFailedAccessRead},
        {std::make_shared<CFileException>(CFileException::diskFull),
         framework_msg::kFailedDiskFull},
        {std::make_shared<CFileException>(CFileException::sharingViolation),
         framework_msg::kFailedToOpenDoc},
        {std::make_shared<CMemoryException>(), framework_msg::kFailedToOpenDoc},
    };
    for (const auto& c : cases) {
        // A new prompt for each row keeps the count at one message per report.
        ScriptedPrompt prompt;
        ReportConversionException("/data/old.out", *c.exception, framework_msg::kFailedToOpenDoc);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].helpContext, c.id) << c.exception->GetErrorMessage();
        if (c.id != framework_msg::kFailedToOpenDoc) { // the default names no file
            EXPECT_NE(prompt.Shown()[0].text.find("old.out"), std::string::npos);
        }
    }
    // In MFC this exception normally means the user has already been told, so a report must stay
    // silent even though a default message is passed.
    ScriptedPrompt prompt;
    CUserException user;
    ReportConversionException("/data/old.out", user, framework_msg::kFailedToOpenDoc);
    EXPECT_TRUE(prompt.Shown().empty());
}

} // namespace
} // namespace qx
