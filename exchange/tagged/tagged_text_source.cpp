/*
 * Reads import files in UTF-8, UTF-16 or another character set as lines of UTF-8, and decodes
 * whole texts held in memory. Opening looks at the first bytes for a byte order mark and for zero
 * bytes; after that a buffer is filled a window at a time, UTF-16 being converted on the way in,
 * and lines are cut from it. Lines that are not valid UTF-8, or that a chosen set must read, go
 * through one decoder built at the first such line. Line and byte counters grow with reading, so
 * the reports on character set and progress describe the reading so far.
 */
#include "exchange/tagged/tagged_text_source.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// The most one Fill reads; a longer line makes the buffer grow over several fills.
constexpr std::size_t kWindow = 64 * 1024;
// Where a zero byte shows a file is not text.
constexpr std::size_t kBinaryLook = 8 * 1024;

// The bytes to step over, so that the mark does not end up in front of the first tag.
std::size_t BomLength(ImportTextEncoding encoding)
{
    switch (encoding) {
    case ImportTextEncoding::kUtf8Bom:
        return 3;
    case ImportTextEncoding::kUtf16Le:
    case ImportTextEncoding::kUtf16Be:
        return 2;
    case ImportTextEncoding::kBytes:
        break;
    }
    return 0;
}

} // namespace

// UTF-16 bytes in, UTF-8 out, a window at a time: a character split between windows is kept
// for the next.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(bool bigEndian)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_from = ucnv_open(bigEndian ? "UTF-16BE" : "UTF-16LE", &status);
        m_to = ucnv_open("UTF-8", &status);
        // ICU calls do nothing once the status holds an error, so one test after both opens is
        // enough.
        m_ready = U_SUCCESS(status) && m_from && m_to;
    }
    ~Utf16ToUtf8()
    {
        if (m_from)
            ucnv_close(m_from);
        if (m_to)
            ucnv_close(m_to);
    }
    // A copy would close the same converters twice, and its pivot pointers would point into the
    // other object's array.
    Utf16ToUtf8(const Utf16ToUtf8&) = delete;
    Utf16ToUtf8& operator=(const Utf16ToUtf8&) = delete;

    bool IsReady() const { return m_ready; }

    // Appends the UTF-8 of `bytes` to `out`; `last` flushes what is pending.
    bool Convert(std::string_view bytes, bool last, std::string& out)
    {
        const char* source = bytes.data();
        const char* const sourceEnd = bytes.data() + bytes.size();
        char buffer[16 * 1024];
        UErrorCode status = U_ZERO_ERROR;
        do {
            status = U_ZERO_ERROR;
            char* target = buffer;
            // The reset flag is set on the first call only; a later reset would lose a character
            // split between two windows. On overflow `source` and the pivot pointers stay where
            // ICU stopped, and the next round goes on from there with an empty buffer.
            ucnv_convertEx(m_to, m_from, &target, buffer + sizeof buffer, &source, sourceEnd,
                           m_pivot, &m_pivotSource, &m_pivotTarget, m_pivot + kPivot, m_first, last,
                           &status);
            m_first = false;
            out.append(buffer, static_cast<std::size_t>(target - buffer));
        } while (status == U_BUFFER_OVERFLOW_ERROR);
        return U_SUCCESS(status);
    }

private:
    static constexpr int kPivot = 1024;
    UConverter* m_from = nullptr;
    UConverter* m_to = nullptr;
    UChar m_pivot[kPivot];
    // Between these two pointers lies UTF-16 already read but not yet written out, so they must
    // last from call to call.
    UChar* m_pivotSource = m_pivot;
    UChar* m_pivotTarget = m_pivot;
    bool m_first = true;
    bool m_ready = false;
};

ImportTextEncoding DetectImportTextEncoding(std::string_view head)
{
    if (head.starts_with("\xEF\xBB\xBF"))
        return ImportTextEncoding::kUtf8Bom;
    if (head.starts_with("\xFF\xFE"))
        return ImportTextEncoding::kUtf16Le;
    if (head.starts_with("\xFE\xFF"))
        return ImportTextEncoding::kUtf16Be;
    // Without a mark nothing is guessed here: ReadLine tests for UTF-8 line by line.
    return ImportTextEncoding::kBytes;
}

bool LooksBinary(std::string_view head, ImportTextEncoding encoding)
{
    // Latin text in UTF-16 has a zero byte in every character. Without a mark such text counts as
    // bytes and does look binary.
    if (encoding == ImportTextEncoding::kUtf16Le || encoding == ImportTextEncoding::kUtf16Be)
        return false;
    return head.substr(0, kBinaryLook).find('\0') != std::string_view::npos;
}

std::string DecodeImportText(std::string_view bytes)
{
    const ImportTextEncoding encoding = DetectImportTextEncoding(bytes);
    bytes.remove_prefix(BomLength(encoding));
    // Other bytes lose only their mark and are not converted, so the result need not be valid
    // UTF-8.
    if (encoding != ImportTextEncoding::kUtf16Le && encoding != ImportTextEncoding::kUtf16Be)
        return std::string(bytes);
    Utf16ToUtf8 converter(encoding == ImportTextEncoding::kUtf16Be);
    std::string text;
    // Without a converter the result is empty.
    if (converter.IsReady())
        converter.Convert(bytes, true, text);
    return text;
}

void ForEachTextLine(std::string_view text, const std::function<bool(std::string_view)>& take)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        // The view points into `text`. A line end at the very end adds no empty line, but two line
        // ends in a row give one between them.
        if (!take(text.substr(start, end - start)))
            return;
        start = end + 1;
        // Takes CR LF as one end: with "a", CR, LF, "b" the CR is at 1, so start becomes 2 and
        // then steps over the LF to 3.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
}

// Both stand here because destroying the owned converter needs the full Utf16ToUtf8 class, which
// is defined above.
ImportTextSource::ImportTextSource() = default;
ImportTextSource::~ImportTextSource() = default;

// Call this before the first line is read: once ReadLine has built its decoder, the decoder keeps
// the set it was given. An empty name leaves the set to be recognised.
void ImportTextSource::SetCharset(std::string set, CharsetBasis basis)
{
    m_charset = std::move(set);
    m_charsetBasis = basis;
}

bool ImportTextSource::Open(const std::filesystem::path& path, std::string& error)
{
    m_path = path;
    m_decoder.reset();
    m_utf8Lines = m_otherLines = 0;
    const std::string name = "\"" + FileNameToUtf8(path) + "\"";
    std::error_code code;
    // With an error code a missing file leads to the message below and not to an exception.
    m_size = std::filesystem::file_size(path, code);
    m_file.open(path, std::ios::binary);
    if (code || !m_file) {
        error = "The file " + name + " cannot be read.";
        return false;
    }
    std::string head(kBinaryLook, '\0');
    m_file.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A shorter file would otherwise leave zeros at the end of `head`, and LooksBinary would take
    // them for bytes of the file.
    head.resize(static_cast<std::size_t>(m_file.gcount()));
    if (m_file.bad()) {
        error = "The file " + name + " cannot be read.";
        return false;
    }
    m_encoding = DetectImportTextEncoding(head);
    if (LooksBinary(head, m_encoding)) {
        error = "The file " + name +
                " is not a text file: it holds zero bytes, as databases and documents do.";
        return false;
    }
    if (m_encoding == ImportTextEncoding::kUtf16Le || m_encoding == ImportTextEncoding::kUtf16Be) {
        m_utf16 = std::make_unique<Utf16ToUtf8>(m_encoding == ImportTextEncoding::kUtf16Be);
        if (!m_utf16->IsReady()) {
            error = "The file " + name + " is in UTF-16, which cannot be converted here.";
            return false;
        }
    }
    // A file shorter than `head` leaves the stream's fail flag set, and seekg does nothing until
    // it is cleared.
    m_file.clear();
    m_file.seekg(static_cast<std::streamoff>(BomLength(m_encoding)));
    // The mark counts as read, because progress is measured against the size of the whole file.
    m_read = BomLength(m_encoding);
    m_text.clear();
    m_position = 0;
    m_textProduced = m_textConsumed = 0;
    m_atEnd = m_failed = false;
    return true;
}

bool ImportTextSource::Fill()
{
    if (m_atEnd)
        return false;
    // Dropping used text first keeps the buffer to the unfinished line and the new window. It also
    // moves the text, so pointers taken into m_text before the call are no longer valid.
    if (m_position > 0) {
        m_text.erase(0, m_position);
        m_position = 0;
    }
    char buffer[kWindow];
    m_file.read(buffer, sizeof buffer);
    const auto count = static_cast<std::size_t>(m_file.gcount());
    if (m_file.bad()) {
        m_failed = m_atEnd = true;
        return false;
    }
    m_read += count;
    // A short read means the end. An unmarked file of exactly 65,536 bytes fills the first window,
    // and only the next read, of 0 bytes, sets m_atEnd.
    const bool last = count < sizeof buffer;
    const std::size_t before = m_text.size();
    if (m_utf16) {
        if (!m_utf16->Convert(std::string_view(buffer, count), last, m_text)) {
            m_failed = m_atEnd = true;
            return false;
        }
    } else {
        m_text.append(buffer, count);
    }
    m_textProduced += m_text.size() - before;
    m_atEnd = last;
    // A last read of no bytes can still add text, when the converter gives out what it held back.
    return count > 0 || m_text.size() > before;
}

bool ImportTextSource::NextLine(std::string& line)
{
    for (;;) {
        // Taken anew in each round, since Fill may have moved the text.
        const char* const data = m_text.data() + m_position;
        const std::size_t left = m_text.size() - m_position;
        const void* lf = std::memchr(data, '\n', left);
        const std::size_t lfAt =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : left;
        // Looking for a CR only up to the LF finds whichever comes first.
        const void* cr = std::memchr(data, '\r', lfAt);
        const std::size_t end =
            cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : lfAt;
        // A line is whole when its end was seen; a CR at the window's edge may still pair
        // with an LF in the next window.
        const bool ended = end < left && !(end + 1 == left && data[end] == '\r' && !m_atEnd);
        // If a window ends in "ab" and CR and the next begins with LF, waiting gives the one line
        // "ab"; going on at once would leave the LF to make an empty line.
        if (ended || (m_atEnd && left > 0)) {
            ReadLine(std::string_view(data, end), line);
            std::size_t used = end;
            if (end < left) {
                ++used;
                if (data[end] == '\r' && end + 1 < left && data[end + 1] == '\n')
                    ++used;
            }
            m_position += used;
            m_textConsumed += used;
            return true;
        }
        // At the end of the file the text left over is the last line.
        if (!Fill() && (m_failed || m_position >= m_text.size()))
            return false;
    }
}

void ImportTextSource::ReadLine(std::string_view raw, std::string& line)
{
    // UTF-16 comes converted; a chosen set reads every line but in a file marked UTF-8.
    const bool utf8First = m_charset.empty() || m_encoding != ImportTextEncoding::kBytes;
    // Each line is judged alone, so one file may mix UTF-8 with another set. ASCII lines count
    // towards neither total. With a chosen set and no mark, even a line that is valid UTF-8 goes
    // to the decoder.
    if (m_utf16 || IsAscii(raw) || (utf8First && IsValidUtf8(raw))) {
        if (!m_utf16 && !IsAscii(raw))
            ++m_utf8Lines;
        line.assign(raw);
        return;
    }
    // Recognition reads from the file again, so it waits until a line needs it, and the decoder is
    // kept for later lines.
    if (!m_decoder)
        m_decoder = std::make_unique<TextLineDecoder>(
            m_charset.empty() ? RecogniseFileCharset() : m_charset, utf8First);
    line.clear();
    m_decoder->AppendDecoded(raw, line);
    ++m_otherLines;
}

std::string ImportTextSource::RecogniseFileCharset() const
{
    // A stream of its own leaves the reading position of m_file alone.
    std::ifstream in(m_path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(BomLength(m_encoding)));
    std::string sample;
    std::string pending;
    char buffer[kWindow];
    const auto take = [&](std::string_view line) {
        // Lines in ASCII or UTF-8 would say nothing about which other set the remaining lines use.
        if (!IsAscii(line) && !IsValidUtf8(line))
            sample.append(line).append("\n");
        return true;
    };
    while (in && sample.size() < kRecognitionSample) {
        in.read(buffer, sizeof buffer);
        pending.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Cutting at the last line end keeps characters whole: a UTF-8 character split between two
        // windows would look invalid and bring its line into the sample.
        const std::size_t last = pending.find_last_of("\r\n");
        if (last == std::string::npos)
            continue;
        ForEachTextLine(std::string_view(pending).substr(0, last), take);
        pending.erase(0, last + 1);
    }
    // A last line without a line end is still waiting in `pending`.
    ForEachTextLine(pending, take);
    return RecogniseEightBitCharset(sample);
}

CharsetUse ImportTextSource::GetCharsetUse() const
{
    CharsetUse use;
    use.utf8Lines = m_utf8Lines;
    use.otherLines = m_otherLines;
    if (m_encoding == ImportTextEncoding::kUtf16Le || m_encoding == ImportTextEncoding::kUtf16Be) {
        use.set = m_encoding == ImportTextEncoding::kUtf16Le ? "UTF-16LE" : "UTF-16BE";
        use.basis = CharsetBasis::kByteOrderMark;
    } else if (!m_charset.empty() && m_encoding == ImportTextEncoding::kBytes) {
        use.set = KnownCharsetName(m_charset);
        use.basis = m_charsetBasis;
    } else if (m_otherLines > 0 && m_decoder) {
        use.set = m_decoder->GetSet();
        // m_charset can be filled here only for a file marked UTF-8, some of whose lines were not
        // valid UTF-8 and went to the chosen set.
        use.basis = m_charset.empty() ? CharsetBasis::kRecognised : m_charsetBasis;
    } else {
        use.basis = m_encoding == ImportTextEncoding::kUtf8Bom ? CharsetBasis::kByteOrderMark
                                                               : CharsetBasis::kUtf8;
    }
    return use;
}

uint64_t ImportTextSource::GetConsumed() const
{
    if (m_atEnd && m_position >= m_text.size())
        return m_size;
    // Unconverted text has one byte for each byte of the file. The minimum covers a file that has
    // grown since its size was taken.
    if (!m_utf16)
        return std::min<uint64_t>(m_size, BomLength(m_encoding) + m_textConsumed);
    if (m_textProduced == 0)
        return 0;
    // An estimate: the bytes read times the used share of the text made from them. With 65,538
    // bytes read, 32,768 made and 16,384 used it gives 32,769.
    return std::min<uint64_t>(m_size, static_cast<uint64_t>(static_cast<double>(m_read) *
                                                            m_textConsumed / m_textProduced));
}

} // namespace qx
