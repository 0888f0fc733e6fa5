// The text of an import file as UTF-8 lines, whatever its line ends and character set: lines
// end at LF, CR LF or a lone CR; a UTF-8 byte-order mark is dropped; UTF-16 with a byte-order
// mark (either byte order) is converted (ICU's converter; a broken sequence becomes U+FFFD).
// Other files are read as text_file_charsets.h says: lines of valid UTF-8 as they are, the
// others in the 8-bit set recognised from them (found on the first such line, from all of the
// file's), or every line in a set the caller gives. A file that holds zero bytes and is not
// UTF-16 is no text file: it is refused rather than read as records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/text/text_file_charsets.h"

namespace qx {

enum class ImportTextEncoding { kBytes, kUtf8Bom, kUtf16Le, kUtf16Be };

// The encoding the first bytes of a file show (by its byte-order mark).
ImportTextEncoding DetectImportTextEncoding(std::string_view head);
// True when the bytes cannot be text: a zero byte outside UTF-16.
bool LooksBinary(std::string_view head, ImportTextEncoding encoding);
// The whole of a file's bytes as text (UTF-8 for UTF-16 files, the byte-order mark dropped).
std::string DecodeImportText(std::string_view bytes);

// Calls `take` with each line of `text`, without its line end, until it answers false. A last
// line without a line end counts; an empty text has no lines.
void ForEachTextLine(std::string_view text, const std::function<bool(std::string_view)>& take);

class Utf16ToUtf8;

// Reads an import file line by line, through a window of the file.
class ImportTextSource {
public:
    ImportTextSource();
    ~ImportTextSource();
    ImportTextSource(const ImportTextSource&) = delete;
    ImportTextSource& operator=(const ImportTextSource&) = delete;

    // Before Open: the set every line is read in (empty: recognised, as above), and what the
    // report says of it (kChosen or kFormat). A byte-order mark wins: a UTF-8 file's lines
    // that are not UTF-8 are then read in the set given.
    void SetCharset(std::string set, CharsetBasis basis = CharsetBasis::kChosen);
    // False with a sentence in `error` when the file cannot be read or is no text file.
    bool Open(const std::filesystem::path& path, std::string& error);
    // The next line without its line end; false at the end of the file or after a read error
    // (Failed tells which).
    bool NextLine(std::string& line);
    bool Failed() const { return m_failed; }

    ImportTextEncoding GetEncoding() const { return m_encoding; }
    uint64_t GetSize() const { return m_size; }
    // Bytes of the file read through so far (the file's size at the end).
    uint64_t GetConsumed() const;
    // How the lines handed out so far were read.
    CharsetUse GetCharsetUse() const;

private:
    // Appends the next window of the file to the text; false at the end of the file.
    bool Fill();
    // `raw` as the UTF-8 line handed out.
    void ReadLine(std::string_view raw, std::string& line);
    // The 8-bit set of the file's lines that are not UTF-8, read through the whole file.
    std::string RecogniseFileCharset() const;

    std::ifstream m_file;
    std::filesystem::path m_path;
    ImportTextEncoding m_encoding = ImportTextEncoding::kBytes;
    std::string m_charset; // given; empty: recognised
    CharsetBasis m_charsetBasis = CharsetBasis::kChosen;
    std::unique_ptr<TextLineDecoder> m_decoder; // once a line needs it
    int64_t m_utf8Lines = 0;
    int64_t m_otherLines = 0;
    std::unique_ptr<Utf16ToUtf8> m_utf16;
    std::string m_text; // decoded text not yet handed out starts at m_position
    std::size_t m_position = 0;
    uint64_t m_size = 0;
    uint64_t m_read = 0;         // bytes of the file read
    uint64_t m_textProduced = 0; // bytes of text made from them
    uint64_t m_textConsumed = 0; // bytes of text handed out as lines
    bool m_atEnd = false;
    bool m_failed = false;
};

} // namespace qx
