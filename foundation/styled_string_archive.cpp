/*
 * Writes and reads styled strings, their run arrays and single runs, and offers two cheaper ways
 * past a stored string. Store and load functions nest: string, then array, then run, with the run
 * length helpers at the bottom. LoadStyledString also repairs and normalises what it reads, while
 * SkipStyledString only consumes the same bytes. ScanStyledString walks the same layout in a
 * memory image and reports failure by its result instead of an exception. A change to the layout
 * therefore has to be made in the store, load, skip and scan paths alike.
 */
#include "foundation/styled_string_archive.h"

#include <algorithm>
#include <cstring>

namespace qx {

namespace {

constexpr uint16_t kLongLengthFlag = 0x8000;
constexpr int32_t kLongLengthFrom = 0x7FFF; // lengths from here take two words
constexpr uint8_t kCompactForm = 0;
constexpr uint8_t kFullForm = 1;
constexpr uint16_t kMaxPointSize = 255;
// Bytes of the smallest archived run (one length word).
constexpr uint64_t kMinRunBytes = 2 + 2 + 2 + FormatRun::kFaceSize;

void StoreRunLength(CArchive& ar, int32_t length)
{
    if (length < 0)
        ar.ThrowException(CArchiveException::genericException);
    if (length < kLongLengthFrom) {
        ar << static_cast<uint16_t>(length);
    } else {
        // The high word goes first, carrying the flag: 0x12345 is stored as 0x8001, 0x2345. The
        // first length in this form, 0x7FFF, becomes 0x8000, 0x7FFF.
        ar << static_cast<uint16_t>(kLongLengthFlag | (length >> 16))
           << static_cast<uint16_t>(length & 0xFFFF);
    }
}

int32_t LoadRunLength(CArchive& ar)
{
    uint16_t first;
    ar >> first;
    if (!(first & kLongLengthFlag))
        return first;
    uint16_t second;
    ar >> second;
    // The flag bit is masked off before the shift, so the result is at most 0x7FFFFFFF and never
    // negative.
    return static_cast<int32_t>((static_cast<uint32_t>(first & 0x7FFF) << 16) | second);
}

// Little-endian reads from an image whose size the caller has checked.
uint16_t ImageU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ImageU32(const uint8_t* p)
{
    return ImageU16(p) | (static_cast<uint32_t>(ImageU16(p + 2)) << 16);
}

// LoadRunLength over an image: the bytes of the run length at `at`, 0 when they run past it.
size_t ImageRunLengthBytes(std::span<const uint8_t> bytes, size_t at)
{
    // Answers 0 for a cut-off length, which cannot be confused with the real sizes 2 and 4.
    if (bytes.size() < at + 2)
        return 0;
    if (!(ImageU16(bytes.data() + at) & kLongLengthFlag))
        return 2;
    return bytes.size() < at + 4 ? 0 : 4;
}

} // namespace

CArchive& StoreFormatRun(CArchive& ar, const FormatRun& run)
{
    // The character set is split around the other fields. Set 0xA2, source set 1 and bold give
    // 0xA000 + 0x0400 + 0x0020 + 0x0001 = 0xA421. The masks keep one field from spilling into the
    // next.
    const uint16_t word = static_cast<uint16_t>(
        (run.styleBits & FormatRun::kStyleMask) | ((run.charSet & 0x0F) << 4) |
        ((run.sourceSet & 3) << 10) | ((run.charSet >> 4) << 12));
    StoreRunLength(ar, run.length);
    ar << word << run.pointSize;
    ar.Write(run.faceName, FormatRun::kFaceSize);
    return ar;
}

CArchive& LoadFormatRun(CArchive& ar, FormatRun& run)
{
    run = FormatRun();
    run.length = LoadRunLength(ar);
    uint16_t word;
    ar >> word >> run.pointSize;
    run.styleBits = word & FormatRun::kStyleMask;
    run.sourceSet = static_cast<uint8_t>((word >> 10) & 3);
    // Joins the two nibbles again: 0xA421 gives 0xA0 from the top and 2 from bits 4-7, so 0xA2.
    run.charSet = static_cast<uint8_t>(((word >> 12) << 4) | ((word >> 4) & 0x0F));
    char face[FormatRun::kFaceSize];
    ar.ReadExact(face, sizeof face);
    // Up to the first NUL, and never all 32 bytes, so the field stays terminated.
    run.SetFaceName(std::string(face, strnlen(face, sizeof face)));
    return ar;
}

CArchive& StoreFormatRunArray(CArchive& ar, const FormatRunArray& runs)
{
    if (runs.GetSize() == 1 && runs[0].IsPlain()) {
        ar << kCompactForm;
        StoreRunLength(ar, runs[0].length);
        return ar;
    }
    // Checked before the form byte is written, since the cast to 16 bits below would silently drop
    // the upper part of a larger count.
    if (runs.GetSize() > kMaxArchivedCount)
        ar.ThrowException(CArchiveException::genericException);
    ar << kFullForm << static_cast<uint16_t>(runs.GetSize());
    for (const FormatRun& run : runs)
        StoreFormatRun(ar, run);
    return ar;
}

CArchive& LoadFormatRunArray(CArchive& ar, FormatRunArray& runs)
{
    runs.SetSize(0);
    uint8_t form;
    ar >> form;
    if (form == kCompactForm) {
        runs.Add(FormatRun(0, 0, "", LoadRunLength(ar)));
        return ar;
    }
    // Form values other than the compact one are read as the full form.
    uint16_t count;
    ar >> count;
    // With 38 bytes as the least for a run, a count of 1,000 needs 38,000 bytes left. Testing this
    // first keeps a damaged count from causing a large allocation.
    ar.RequireBytes(count * kMinRunBytes);
    // Runs are read into a local array, so an exception halfway leaves the caller's array empty
    // rather than partly filled.
    FormatRunArray loaded;
    loaded.SetSize(count);
    for (int i = 0; i < count; ++i)
        LoadFormatRun(ar, loaded[i]);
    runs = std::move(loaded);
    return ar;
}

CArchive& StoreStyledString(CArchive& ar, const CStyledString& string)
{
    // StoreFormatRunArray makes the same test, but only after the text is written; testing here
    // refuses the string before any of it reaches the archive.
    if (string.GetRuns().GetSize() > kMaxArchivedCount)
        ar.ThrowException(CArchiveException::genericException);
    ar << string.GetText();
    return StoreFormatRunArray(ar, string.GetRuns());
}

CArchive& LoadStyledString(CArchive& ar, CStyledString& string)
{
    string.Empty();
    // Text and runs stay in locals until both are read, so an exception leaves the string emptied.
    std::string text;
    FormatRunArray runs;
    ar >> text;
    LoadFormatRunArray(ar, runs);

    // Cutting comes before the length check on purpose. Five bytes with a NUL at index 2 keep 2,
    // and runs covering the original 5 no longer fit and are replaced by a plain run of 2.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);

    bool keep = !text.empty() && !runs.IsEmpty();
    for (const FormatRun& run : runs)
        keep = keep && run.pointSize <= kMaxPointSize && run.length >= 0;
    keep = keep && runs.TotalLength() == static_cast<int64_t>(text.size());

    string.Text() = std::move(text);
    if (keep)
        string.Runs() = std::move(runs);
    else
        string = std::string(string.GetText()); // one plain run, none for an empty text
    // Runs last, because the conversion walks text and runs together and needs them to match.
    string.NormalizeCharsets();
    return ar;
}

CArchive& SkipStyledString(CArchive& ar)
{
    // The text and each run's face name through one buffer; a run's other words as read.
    char bytes[256];
    // Reads in parts of at most 256 bytes, so a long text needs no allocation: 600 bytes go as
    // 256, 256 and 88.
    for (uint32_t left = ar.ReadStringLength(); left > 0;) {
        const uint32_t part = std::min<uint32_t>(left, sizeof bytes);
        ar.ReadExact(bytes, part);
        left -= part;
    }
    uint8_t form;
    ar >> form;
    if (form == kCompactForm) {
        LoadRunLength(ar);
        return ar;
    }
    uint16_t count;
    ar >> count;
    ar.RequireBytes(count * kMinRunBytes);
    for (int i = 0; i < count; ++i) {
        LoadRunLength(ar);
        uint16_t word, pointSize;
        ar >> word >> pointSize;
        ar.ReadExact(bytes, FormatRun::kFaceSize);
    }
    return ar;
}

bool ScanStyledString(std::span<const uint8_t>& bytes, std::string_view* text)
{
    // The string length prefix, as CArchive::ReadStringLength reads it.
    size_t at = 1;
    if (bytes.empty())
        return false;
    // The prefix takes 1, 3 or 7 bytes, each longer form announced by an escape value in the
    // shorter one.
    uint32_t length = bytes[0];
    if (length == CArchive::kByteLengthEscape) {
        if (bytes.size() < 3)
            return false;
        const uint16_t word = ImageU16(bytes.data() + 1);
        if (word == CArchive::kWideStringMarker)
            return false;
        length = word;
        at = 3;
        if (word == CArchive::kWordLengthEscape) {
            if (bytes.size() < 7)
                return false;
            length = ImageU32(bytes.data() + 3);
            at = 7;
        }
    }
    // At never exceeds the size here, so the subtraction cannot wrap, whereas at + length might
    // where size_t has 32 bits.
    if (bytes.size() - at < length)
        return false;
    const size_t textAt = at;
    at += length;
    // The run array.
    if (bytes.size() <= at)
        return false;
    const uint8_t form = bytes[at++];
    if (form == kCompactForm) {
        // Only the width of the compact run length matters; its value is ignored because
        // LoadStyledString ends with one plain run over the text either way.
        const size_t lengthBytes = ImageRunLengthBytes(bytes, at);
        if (lengthBytes == 0)
            return false;
        at += lengthBytes;
    } else {
        if (text || bytes.size() < at + 2)
            return false;
        const uint16_t count = ImageU16(bytes.data() + at);
        at += 2;
        // Rejects an impossible count before the loop. The loop still checks each run, as one with
        // a long length takes 40 bytes rather than 38.
        if (bytes.size() - at < count * kMinRunBytes)
            return false;
        for (int i = 0; i < count; ++i) {
            const size_t lengthBytes = ImageRunLengthBytes(bytes, at);
            if (lengthBytes == 0 || bytes.size() < at + lengthBytes + 4 + FormatRun::kFaceSize)
                return false;
            at += lengthBytes + 4 + FormatRun::kFaceSize;
        }
    }
    if (text) {
        // Without a NUL, find answers npos and substr keeps the whole text.
        const std::string_view whole(reinterpret_cast<const char*>(bytes.data() + textAt), length);
        *text = whole.substr(0, whole.find('\0'));
    }
    bytes = bytes.subspan(at);
    return true;
}

} // namespace qx
