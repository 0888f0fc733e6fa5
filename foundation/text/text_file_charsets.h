// The character sets of outside text files (imports of tagged, delimited and list text): the
// sets a user may choose, how the set of a file that does not say is recognised, and the
// reading of its lines into UTF-8.
//
// How a file is read when nobody chose its set:
//   - a byte-order mark says UTF-8 or UTF-16;
//   - every line that holds valid UTF-8 (ASCII included) is UTF-8: 8-bit text that happens to
//     be valid UTF-8 is vanishingly rare beyond ASCII;
//   - the other lines are in one 8-bit set, recognised from those lines alone (a guess, and
//     reported as one). Double-byte Asian sets are taken from ICU's charset detector when it is
//     sure of one and the text decodes cleanly in it. The single-byte sets are weighed word by
//     word, since the detector's language statistics need more text than a few names: read in
//     a set, a word must hold no undefined byte, letters of one script, no sign between two
//     letters ("Pawe³") and no capital after a small letter ("нОВИКОВ"); a word whose
//     accented letters all belong to one language of the set counts, and the set whose
//     languages take the most words wins (the file's most frequent language twice), earlier
//     sets in TextFileCharsets() first on a tie.
// A set chosen by the user (or a format) reads every line, UTF-8 or not; a UTF-16 file is
// always read as its byte-order mark says.
//
// Bytes a set leaves undefined, and broken UTF-8, become U+FFFD, which no code page holds:
// storing the text counts them as replaced. The tables are ICU's converter data, never the
// process locale.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qx {

struct TextFileCharset {
    const char* name;  // as converters, settings and callers name it: "windows-1250"
    const char* label; // as the user reads it: "Central European (Windows-1250)"
};

inline constexpr std::string_view kUtf8CharsetName = "UTF-8";

// Every set a text file may be read in, UTF-8 first, then the 8-bit sets in the order the
// recognition prefers them on a tie.
std::span<const TextFileCharset> TextFileCharsets();
// The listed name of a set named in any usual way ("utf8", "Windows-1250", "cp1250",
// "latin2", "iso-8859-1" as Windows-1252, its superset); empty when it is none of them.
std::string KnownCharsetName(std::string_view name);
// The label of a listed set ("UTF-16LE" and "UTF-16BE" read "UTF-16"); the name itself otherwise.
std::string CharsetLabel(std::string_view name);

enum class CharsetBasis : std::uint8_t {
    kUtf8,          // every line read was UTF-8 (or ASCII)
    kByteOrderMark, // the file begins with one
    kRecognised,    // lines that are not UTF-8 read in a recognised set: a guess
    kChosen,        // the user's (or caller's) choice
    kFormat,        // the import format's own set
};

// What a reading found, for the import report.
struct CharsetUse {
    std::string set = std::string(kUtf8CharsetName); // the set of the file (kRecognised:
                                                     // of its lines that are not UTF-8)
    CharsetBasis basis = CharsetBasis::kUtf8;
    std::int64_t utf8Lines = 0;  // lines beyond ASCII read as UTF-8 (auto reading)
    std::int64_t otherLines = 0; // lines read in `set` because they were not UTF-8

    // True when the set was guessed rather than said, valid or chosen.
    bool IsGuess() const { return basis == CharsetBasis::kRecognised; }
};
// "UTF-8", "Central European (Windows-1250), recognised from the text (a guess)", "UTF-8, and
// Western European (Windows-1252) for 3 lines that are not UTF-8, recognised from the text (a
// guess)", "Cyrillic (KOI8-R), as chosen".
std::string DescribeCharsetUse(const CharsetUse& use);

// The 8-bit set of text that is not UTF-8 (the lines of a file that are not), as above; at most
// the first kRecognitionSample bytes are weighed. Windows-1252 for text with nothing to tell.
// Without `dosSets` the DOS code pages are not among the candidates (the user said the text is
// not from DOS).
inline constexpr std::size_t kRecognitionSample = 1 << 20;
std::string RecogniseEightBitCharset(std::string_view bytes, bool dosSets = true);

// A whole file's bytes: the set its byte-order mark names (UTF-8, UTF-16LE, UTF-16BE) with
// kByteOrderMark; else UTF-8 with kUtf8 when every line is; else the set recognised from the
// lines that are not, with kRecognised and the counts of lines of each kind.
CharsetUse RecogniseTextFileCharset(std::string_view bytes, bool dosSets = true);
// The length of the byte-order mark the bytes begin with (UTF-8 3, UTF-16 2), else 0.
std::size_t ByteOrderMarkLength(std::string_view bytes);

// Turns lines (without their line ends) into UTF-8. With auto reading, valid UTF-8 stays as
// it is and other lines are read in the 8-bit set; with a set, every line is read in it.
// A decoder of UTF-8 or a single-byte set holds no state: threads may share it; one of a
// double-byte set belongs to one thread.
class TextLineDecoder {
public:
    // `set` a listed 8-bit set or UTF-8; `utf8First` for the auto reading. An unknown set reads
    // as Windows-1252.
    TextLineDecoder(std::string_view set, bool utf8First);
    ~TextLineDecoder();
    TextLineDecoder(const TextLineDecoder&) = delete;
    TextLineDecoder& operator=(const TextLineDecoder&) = delete;

    // The line in UTF-8 (valid UTF-8 whatever the bytes); `inSet` (when given) tells whether
    // the line was read in the 8-bit set (it held bytes beyond ASCII that were not UTF-8, or
    // the set was given).
    std::string Decode(std::string_view line, bool* inSet = nullptr) const;
    // The same in place, appending to `out`.
    void AppendDecoded(std::string_view line, std::string& out, bool* inSet = nullptr) const;
    const std::string& GetSet() const { return m_set; }
    bool IsDoubleByte() const { return m_converter != nullptr; }

private:
    class Converter;
    std::string m_set;
    bool m_utf8First;
    std::unique_ptr<Converter> m_converter; // double-byte sets: ICU's converter and buffers
};

// The whole text (lines and their ends kept) read as a TextLineDecoder reads its lines: UTF-16
// and a UTF-8 byte-order mark as they say (the mark dropped); otherwise by `use`.
std::string DecodeTextFile(std::string_view bytes, const CharsetUse& use);

// UTF-8 text back into a set's bytes, for text edited in a window: false when a character of
// the text is not in the set (the bytes are then incomplete).
bool EncodeTextInCharset(std::string_view utf8, std::string_view set, std::string& bytes);

} // namespace qx
