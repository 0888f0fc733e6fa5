/*
 * Finds out which character set a text file is written in, decodes it to UTF-8, and encodes text
 * back into a chosen set. Recognition tries a byte-order mark, then UTF-8 for the whole file, and
 * then gathers the lines that are not UTF-8 and guesses one set for them: first with ICU's
 * detector for the double-byte sets, then by scoring how well each 8-bit set's reading makes
 * words. The resulting CharsetUse drives decoding, which goes line by line so that UTF-8 and older
 * lines can mix. Scoring and decoding share byte tables that are built once.
 */
#include "foundation/text/text_file_charsets.h"

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sets, UTF-8 first; the recognised 8-bit sets in the order ties go.
constexpr TextFileCharset kCharsets[] = {
    {"UTF-8", "UTF-8"},
    {"windows-1252", "Western European (Windows-1252)"},
    {"windows-1250", "Central European (Windows-1250)"},
    {"ISO-8859-2", "Central European (ISO-8859-2)"},
    {"windows-1251", "Cyrillic (Windows-1251)"},
    {"KOI8-R", "Cyrillic (KOI8-R)"},
    {"ISO-8859-5", "Cyrillic (ISO-8859-5)"},
    {"windows-1253", "Greek (Windows-1253)"},
    {"ISO-8859-7", "Greek (ISO-8859-7)"},
    {"windows-1254", "Turkish (Windows-1254)"},
    {"windows-1257", "Baltic (Windows-1257)"},
    {"windows-1255", "Hebrew (Windows-1255)"},
    {"windows-1256", "Arabic (Windows-1256)"},
    {"windows-874", "Thai (Windows-874)"},
    {"IBM852", "Central European (DOS, code page 852)"},
    {"IBM866", "Cyrillic (DOS, code page 866)"},
    {"IBM850", "Western European (DOS, code page 850)"},
    {"IBM437", "DOS (code page 437)"},
    {"windows-1258", "Vietnamese (Windows-1258)"},
    {"macintosh", "Western European (Mac Roman)"},
    {"Shift_JIS", "Japanese (Shift_JIS)"},
    {"EUC-JP", "Japanese (EUC-JP)"},
    {"GB18030", "Chinese Simplified (GB18030)"},
    {"Big5", "Chinese Traditional (Big5)"},
    {"EUC-KR", "Korean (EUC-KR)"},
};
// The sets the detector answers for text in several bytes a character.
constexpr const char* kDoubleByteSets[] = {"Shift_JIS", "EUC-JP", "GB18030", "Big5", "EUC-KR"};
// Other names of the listed sets.
constexpr std::pair<const char*, const char*> kAliases[] = {
    {"utf8", "UTF-8"},          {"iso-8859-1", "windows-1252"},
    {"latin1", "windows-1252"}, {"us-ascii", "windows-1252"},
    {"ascii", "windows-1252"},  {"cp1252", "windows-1252"},
    {"cp1250", "windows-1250"}, {"latin2", "ISO-8859-2"},
    {"cp1251", "windows-1251"}, {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"}, {"cp1257", "windows-1257"},
    {"cp852", "IBM852"},        {"cp866", "IBM866"},
    {"cp850", "IBM850"},        {"cp437", "IBM437"},
    {"mac", "macintosh"},       {"macroman", "macintosh"},
    {"sjis", "Shift_JIS"},      {"gbk", "GB18030"},
    {"gb2312", "GB18030"},      {"cp936", "GB18030"},
    {"cp932", "Shift_JIS"},     {"cp950", "Big5"},
    {"cp949", "EUC-KR"},
};

// Words of a language hold these letters beyond ASCII (small letters; a set's capitals are
// compared small). The scripts other than Latin are one language each.
struct Language {
    const char* name;
    const char* letters; // UTF-8
};
constexpr Language kLatinWestern[] = {
    {"French", "àâæçéèêëîïôœùûüÿ"},
    {"German", "äöüß"},
    {"Spanish", "áéíñóúü"},
    {"Portuguese", "áâãàçéêíóôõúü"},
    {"Italian", "àèéìíîòóùú"},
    {"Catalan", "àçèéíïòóúü·"},
    {"Dutch", "éëïóöü"},
    {"Danish", "æøåé"},
    {"Swedish", "åäöé"},
    {"Finnish", "äöåšž"},
    {"Icelandic", "áðéíóúýþæö"},
    {"Irish", "áéíóú"},
};
// A language may stand in several families, as German does here, in the western and in the Baltic
// list. Each set is weighed against its own family's list only, so a language missing from a list
// earns that family's sets nothing.
constexpr Language kLatinCentral[] = {
    {"Czech", "áčďéěíňóřšťúůýž"}, {"Slovak", "áäčďéíĺľňóôŕšťúýž"},
    {"Polish", "ąćęłńóśźż"},      {"Hungarian", "áéíóöőúüű"},
    {"Slovenian", "čšž"},         {"Croatian", "čćđšž"},
    {"Romanian", "ăâîşţșț"},      {"Albanian", "çë"},
    {"German", "äöüß"},
};
constexpr Language kLatinTurkish[] = {{"Turkish", "çğıöşüâîû"}};
constexpr Language kLatinBaltic[] = {
    {"Latvian", "āčēģīķļņšūž"}, {"Lithuanian", "ąčęėįšųūž"}, {"Estonian", "äöõüšž"},
    {"Polish", "ąćęłńóśźż"},    {"German", "äöüß"},          {"Swedish", "åäöé"},
    {"Danish", "æøåé"},
};

// The first four values index the array in LanguageLetters, so their order must match the order of
// the lists there.
enum class Family : std::uint8_t { kWestern, kCentral, kTurkish, kBaltic, kOtherScript, kNone };

struct SetFamily {
    // Must be spelled exactly as in kCharsets, because ByteTables::Find compares names with their
    // case.
    const char* set;
    Family family;
};
// The 8-bit sets recognition weighs, in the order of kCharsets.
constexpr SetFamily kRecognised[] = {
    {"windows-1252", Family::kWestern},     {"windows-1250", Family::kCentral},
    {"ISO-8859-2", Family::kCentral},       {"windows-1251", Family::kOtherScript},
    {"KOI8-R", Family::kOtherScript},       {"ISO-8859-5", Family::kOtherScript},
    {"windows-1253", Family::kOtherScript}, {"ISO-8859-7", Family::kOtherScript},
    {"windows-1254", Family::kTurkish},     {"windows-1257", Family::kBaltic},
    {"windows-1255", Family::kOtherScript}, {"windows-1256", Family::kOtherScript},
    {"windows-874", Family::kOtherScript},  {"IBM852", Family::kCentral},
    {"IBM866", Family::kOtherScript},       {"IBM850", Family::kWestern},
    {"IBM437", Family::kWestern},
};

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The cast keeps bytes above 0x7F from reaching tolower as negative values, which it does not
    // accept.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The characters of every single-byte set, built once from ICU: 0 for a byte the set leaves
// undefined.
struct ByteTable {
    // Indexed by byte value. Byte 0 also holds 0, which does no harm: readers take bytes below
    // 0x80 as they are and look up only the rest.
    std::array<char32_t, 256> chars{};
};

class ByteTables {
public:
    static const ByteTables& Get()
    {
        // Built on the first call, which the language makes safe across threads, and never changed
        // afterwards, so references into it stay good for the whole run.
        static const ByteTables tables;
        return tables;
    }
    // Null for UTF-8 and the double-byte sets.
    const ByteTable* Find(std::string_view set) const
    {
        // The match is exact, so callers pass names in the spelling of kCharsets, as
        // KnownCharsetName gives them.
        const auto found = m_tables.find(std::string(set));
        return found == m_tables.end() ? nullptr : &found->second;
    }

private:
    ByteTables()
    {
        for (const TextFileCharset& charset : kCharsets) {
            UErrorCode status = U_ZERO_ERROR;
            UConverter* converter = ucnv_open(charset.name, &status);
            // A set ICU cannot open simply gets no table; recognition then leaves it out of the
            // candidates.
            if (U_FAILURE(status) || !converter)
                continue;
            // Sets with longer characters cannot be described byte by byte. Find answers null for
            // them, which sends TextLineDecoder to a converter.
            if (ucnv_getMaxCharSize(converter) == 1) {
                // Without the stop callback an undefined byte would decode to a substitute
                // character and look like a defined one; with it the call fails and the entry
                // becomes 0.
                ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                    &status);
                ByteTable table;
                for (int b = 0; b < 256; ++b) {
                    const char byte = static_cast<char>(b);
                    UChar out[4];
                    status = U_ZERO_ERROR;
                    // Each byte is decoded alone, so nothing may carry over from a byte that
                    // failed before. An entry is kept only if the byte gives exactly one unit.
                    ucnv_reset(converter);
                    const int32_t length = ucnv_toUChars(converter, out, 4, &byte, 1, &status);
                    // C1 controls stand for nothing in text.
                    table.chars[static_cast<std::size_t>(b)] =
                        U_SUCCESS(status) && length == 1 && !(out[0] >= 0x80 && out[0] < 0xA0)
                            ? out[0]
                            : 0;
                }
                m_tables.emplace(charset.name, table);
            }
            ucnv_close(converter);
        }
    }
    std::map<std::string, ByteTable> m_tables;
};

void AppendUtf8(char32_t c, std::string& out)
{
    out += UnicodeToUtf8(std::u32string_view(&c, 1));
}

// Also the guard for the array index in LanguageLetters: true for exactly the four families that
// have a list there.
bool IsLatinFamily(Family family)
{
    return family == Family::kWestern || family == Family::kCentral || family == Family::kTurkish ||
           family == Family::kBaltic;
}

// The small letters of each language, as code points.
const std::vector<std::u32string>& LanguageLetters(Family family)
{
    static const auto build = [](std::span<const Language> languages) {
        std::vector<std::u32string> letters;
        for (const Language& language : languages) {
            std::u32string text = Utf8ToUnicode(language.letters);
            // Sorted because SetWeigher looks letters up by binary search; the literals are in no
            // particular order.
            std::sort(text.begin(), text.end());
            letters.push_back(std::move(text));
        }
        return letters;
    };
    static const std::array<std::vector<std::u32string>, 4> all = {
        build(kLatinWestern), build(kLatinCentral), build(kLatinTurkish), build(kLatinBaltic)};
    static const std::vector<std::u32string> none;
    // Other families get an empty list, so a Latin word with accents never counts as a fit for,
    // say, a Cyrillic set.
    return IsLatinFamily(family) ? all[static_cast<std::size_t>(family)] : none;
}

bool IsAsciiLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// Signs that may stand between two letters of a genuine word. 0x00B7 is the middle dot of Catalan
// "col·legi"; without it such a word would count against the set that reads it rightly.
bool IsApostrophe(char32_t c)
{
    return c == 0x2019 || c == 0x2018 || c == 0x02BC || c == 0x00B4 || c == 0x00B7;
}

// How one set reads the words of the text.
class SetWeigher {
public:
    // Keeps a reference to the table, so the table must outlive the weigher; those from ByteTables
    // do. The counters hold one slot per language and one more at the end, so the western family
    // has 12 + 1, and a family without a list still has one.
    SetWeigher(const ByteTable& table, Family family)
        : m_table(table), m_family(family), m_fits(LanguageLetters(family).size() + 1, 0)
    {
    }

    // Expects a run of ASCII letters and high bytes. Each word ends in one of three ways: it
    // counts as impossible in this set and the rest is skipped, it counts as a fit, or it says
    // nothing and changes no counter.
    void Weigh(std::string_view word)
    {
        m_decoded.clear();
        for (const char byte : word) {
            const auto b = static_cast<unsigned char>(byte);
            const char32_t c = b < 0x80 ? b : m_table.chars[b];
            // A single byte the set does not define is enough to rule out the whole word.
            if (c == 0) {
                ++m_invalid;
                return;
            }
            m_decoded.push_back(c);
        }
        UScriptCode script = USCRIPT_INVALID_CODE;
        bool previousSmall = false;
        m_letters.clear();
        // The bounds test lets callers ask about the place after the last character, which is then
        // no letter.
        const auto isLetter = [&](std::size_t i) {
            return i < m_decoded.size() && u_isalpha(static_cast<UChar32>(m_decoded[i]));
        };
        for (std::size_t i = 0; i < m_decoded.size(); ++i) {
            const auto c = static_cast<UChar32>(m_decoded[i]);
            if (u_isalpha(c)) {
                UErrorCode status = U_ZERO_ERROR;
                const UScriptCode own = uscript_getScript(c, &status);
                // Letters shared between scripts do not decide the word's script. Two real scripts
                // in one word rule it out: French "été" is E9 74 E9, which Windows-1251 reads as
                // Cyrillic, Latin, Cyrillic.
                if (own != USCRIPT_COMMON && own != USCRIPT_INHERITED) {
                    if (script != USCRIPT_INVALID_CODE && own != script) {
                        ++m_invalid;
                        return;
                    }
                    script = own;
                }
                // A capital after a small letter is a set read wrongly ("нОВИКОВ"), not a name.
                if (c >= 0x80 && u_isupper(c) && previousSmall) {
                    ++m_invalid;
                    return;
                }
                // ASCII letters set this flag too, but an ASCII capital is never held against the
                // word, so the inner capital of a name like "McDonald" is no fault.
                previousSmall = u_islower(c);
                // Only letters beyond ASCII are collected, in small form to match the lists; the
                // ASCII ones read the same in every candidate and tell nothing.
                if (c >= 0x80)
                    m_letters.push_back(static_cast<char32_t>(u_tolower(c)));
                continue;
            }
            if ((U_GET_GC_MASK(c) & U_GC_M_MASK) != 0)
                continue; // a mark on the letter before
            // A sign between two letters ("Pawe³ski") is a letter read in the wrong set.
            if (i > 0 && isLetter(i - 1) && isLetter(i + 1) && !IsApostrophe(m_decoded[i])) {
                ++m_invalid;
                return;
            }
            // Signs at the edge of a word, such as the quotes in «été», arrive here: they cost
            // nothing, and the rule about capitals starts afresh after them.
            previousSmall = false;
        }
        // The high bytes were all signs or marks, for example a dash or a quote, which is no
        // evidence for a language.
        if (m_letters.empty())
            return;
        const bool latin = script == USCRIPT_LATIN || script == USCRIPT_INVALID_CODE;
        if (!latin) {
            // A script of its own reads as one language in a set of that script.
            if (m_family == Family::kOtherScript) {
                // The last slot stands for the script as a whole. Raising both counters makes such
                // a word worth two points, the same as a Latin word in the leading language.
                ++m_fits.back();
                ++m_fitsAny;
            }
            return;
        }
        bool any = false;
        const auto& languages = LanguageLetters(m_family);
        // A word may fit several languages: "été" raises French, Spanish and others at once, but
        // adds only one to m_fitsAny.
        for (std::size_t l = 0; l < languages.size(); ++l) {
            const std::u32string& alphabet = languages[l];
            const bool fits = std::all_of(m_letters.begin(), m_letters.end(), [&](char32_t c) {
                return std::binary_search(alphabet.begin(), alphabet.end(), c);
            });
            if (fits) {
                ++m_fits[l];
                any = true;
            }
        }
        m_fitsAny += any ? 1 : 0;
    }

    // Words that fit some language, the most frequent language's once more, less three a word
    // this set cannot have written.
    long Score() const
    {
        // With 8 words that fit something, 6 of them the leading language's, and 1 impossible
        // word, the score is 8 + 6 - 3 = 11. Counting the leader again favours a set in which one
        // language explains most of the text over one with scattered fits.
        const long most = m_fits.empty() ? 0 : *std::max_element(m_fits.begin(), m_fits.end());
        return m_fitsAny + most - 3 * m_invalid;
    }

private:
    const ByteTable& m_table;
    Family m_family;
    std::vector<long> m_fits; // per language, the script's own last
    long m_fitsAny = 0;
    long m_invalid = 0;
    std::u32string m_decoded;
    std::u32string m_letters;
};

// A double-byte set the detector is sure of, when the text decodes in it without a fault.
std::string DetectDoubleByteSet(std::string_view sample)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector* detector = ucsdet_open(&status);
    if (U_FAILURE(status) || !detector)
        return {};
    std::string found;
    // The detector keeps a pointer to the sample instead of a copy, so the sample must stay alive
    // until the detector is closed.
    ucsdet_setText(detector, sample.data(), static_cast<int32_t>(sample.size()), &status);
    const UCharsetMatch* match = ucsdet_detect(detector, &status);
    if (U_SUCCESS(status) && match) {
        const char* name = ucsdet_getName(match, &status);
        const int32_t confidence = ucsdet_getConfidence(match, &status);
        // ICU rates its confidence from 0 to 100. Answers that are not in kDoubleByteSets, such as
        // a Latin set, leave `found` empty and the choice to the scoring. The name stored is the
        // list's own spelling, which stays valid after the detector is closed.
        if (U_SUCCESS(status) && name && confidence >= 50)
            for (const char* set : kDoubleByteSets)
                if (Lower(name) == Lower(set))
                    found = set;
    }
    ucsdet_close(detector);
    if (found.empty())
        return {};
    status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(found.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return {};
    // The detector judges by statistics; this second pass is strict. With the stop callback one
    // undefined sequence makes the conversion fail, and the set is rejected.
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string wide(sample.size() + 1, u'\0');
    ucnv_toUChars(converter, wide.data(), static_cast<int32_t>(wide.size()), sample.data(),
                  static_cast<int32_t>(sample.size()), &status);
    ucnv_close(converter);
    return U_SUCCESS(status) ? found : std::string();
}

// Calls `take` with each line of the text, without its line end.
template <typename Take> void ForEachLine(std::string_view text, Take take)
{
    std::size_t start = 0;
    while (start < text.size()) {
        // A CR LF pair yields an extra empty line between the two bytes. The caller here skips it,
        // because empty text counts as ASCII.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        take(text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace

std::span<const TextFileCharset> TextFileCharsets()
{
    return kCharsets;
}

std::string KnownCharsetName(std::string_view name)
{
    // Looks through the listed names first, then the aliases, then the two UTF-16 names, and
    // answers an empty string for anything else. "SJIS", for instance, becomes "sjis" and then
    // "Shift_JIS".
    const std::string lower = Lower(name);
    for (const TextFileCharset& charset : kCharsets)
        if (lower == Lower(charset.name))
            return charset.name;
    // Only the given name is lowered, so the aliases in the table must be written in small
    // letters.
    for (const auto& [alias, set] : kAliases)
        if (lower == alias)
            return set;
    // UTF-16 is known by name but is not in kCharsets, so TextFileCharsets does not list it.
    if (lower == "utf-16le" || lower == "utf-16be")
        return lower == "utf-16le" ? "UTF-16LE" : "UTF-16BE";
    return {};
}

std::string CharsetLabel(std::string_view name)
{
    const std::string known = KnownCharsetName(name);
    if (known == "UTF-16LE" || known == "UTF-16BE")
        return "UTF-16";
    for (const TextFileCharset& charset : kCharsets)
        if (known == charset.name)
            return charset.label;
    // A name that is not known is shown as it was given.
    return std::string(name);
}

std::string DescribeCharsetUse(const CharsetUse& use)
{
    const std::string label = CharsetLabel(use.set);
    switch (use.basis) {
    case CharsetBasis::kUtf8:
        return label;
    case CharsetBasis::kByteOrderMark:
        return label + ", as the file's byte-order mark says";
    case CharsetBasis::kChosen:
        return label + ", as chosen";
    case CharsetBasis::kFormat:
        return label + ", as the import format says";
    case CharsetBasis::kRecognised:
        break;
    }
    const std::string guess = ", recognised from the text (a guess)";
    // With no UTF-8 lines beyond ASCII the set speaks for the whole file. Otherwise both are
    // named: 3 other lines in KOI8-R read "UTF-8, and Cyrillic (KOI8-R) for 3 lines that are not
    // UTF-8", followed by the note that it is a guess.
    if (use.utf8Lines == 0)
        return label + guess;
    return "UTF-8, and " + label + " for " + std::to_string(use.otherLines) +
           (use.otherLines == 1 ? " line that is" : " lines that are") + " not UTF-8" + guess;
}

std::string RecogniseEightBitCharset(std::string_view bytes, bool dosSets)
{
    const std::string_view sample = bytes.substr(0, kRecognitionSample);
    // Must come before the scoring, which knows only single-byte sets and would otherwise always
    // name one of them, even for Japanese or Chinese text.
    if (const std::string set = DetectDoubleByteSet(sample); !set.empty())
        return set;
    const ByteTables& tables = ByteTables::Get();
    std::vector<std::pair<const char*, SetWeigher>> weighers;
    for (const SetFamily& candidate : kRecognised)
        if (const ByteTable* table = tables.Find(candidate.set);
            table && (dosSets || !std::string_view(candidate.set).starts_with("IBM")))
            weighers.emplace_back(candidate.set, SetWeigher(*table, candidate.family));
    // Words: runs of letters and bytes beyond ASCII that hold one of the latter.
    std::size_t i = 0;
    while (i < sample.size()) {
        const auto isWordByte = [&](std::size_t at) {
            const auto b = static_cast<unsigned char>(sample[at]);
            return b >= 0x80 || IsAsciiLetter(b);
        };
        if (!isWordByte(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        bool high = false;
        while (end < sample.size() && isWordByte(end)) {
            high = high || static_cast<unsigned char>(sample[end]) >= 0x80;
            ++end;
        }
        // Words in plain ASCII read alike in all the candidates and are left out. Every weigher
        // sees the same words, so the scores can be compared.
        if (high)
            for (auto& [set, weigher] : weighers)
                weigher.Weigh(sample.substr(i, end - i));
        i = end;
    }
    // The answer if ICU gave no table for any candidate.
    const char* best = "windows-1252";
    long bestScore = 0;
    bool first = true;
    for (const auto& [set, weigher] : weighers) {
        const long score = weigher.Score();
        // The first candidate is taken even with a negative score, and a later one must be
        // strictly better, so ties go to the earlier set. The bytes of "für" score 1 + 1 = 2 in
        // Windows-1252, 1250, 1254 and 1257 alike, and Windows-1252 wins.
        if (first || score > bestScore) {
            best = set;
            bestScore = score;
            first = false;
        }
    }
    return best;
}

std::size_t ByteOrderMarkLength(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return 3;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
        return 2;
    return 0;
}

CharsetUse RecogniseTextFileCharset(std::string_view bytes, bool dosSets)
{
    CharsetUse use;
    // These bytes never occur in valid UTF-8, so the test cannot take a UTF-8 file by mistake.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        use.set = bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        use.basis = CharsetBasis::kByteOrderMark;
        return use;
    }
    const std::size_t mark = ByteOrderMarkLength(bytes);
    bytes.remove_prefix(mark);
    // Plain ASCII and an empty file also end here. From this point `mark` can only be the 3 bytes
    // of the UTF-8 mark or 0.
    if (IsValidUtf8(bytes)) {
        use.basis = mark ? CharsetBasis::kByteOrderMark : CharsetBasis::kUtf8;
        return use;
    }
    std::string other;
    ForEachLine(bytes, [&](std::string_view line) {
        // ASCII lines read the same either way, so they enter neither count.
        if (IsAscii(line))
            return;
        if (IsValidUtf8(line)) {
            ++use.utf8Lines;
            return;
        }
        ++use.otherLines;
        // The limit bounds only the text gathered; otherLines still counts to the end of the file.
        // The added line end keeps the last word of one line from joining the first of the next.
        if (other.size() < kRecognitionSample)
            other.append(line).append("\n");
    });
    // Judges only the lines that are not UTF-8, as the bytes of UTF-8 lines read in an 8-bit set
    // would distort the scores.
    use.set = RecogniseEightBitCharset(other, dosSets);
    use.basis = CharsetBasis::kRecognised;
    return use;
}

// The bytes of a double-byte set through ICU; single-byte sets through their table.
class TextLineDecoder::Converter {
public:
    explicit Converter(const std::string& set)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_converter = ucnv_open(set.c_str(), &status);
        if (U_FAILURE(status)) {
            if (m_converter)
                ucnv_close(m_converter);
            m_converter = nullptr;
        }
    }
    ~Converter()
    {
        if (m_converter)
            ucnv_close(m_converter);
    }
    // The class owns the converter handle, so a copy would close it twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool IsOpen() const { return m_converter != nullptr; }

    // Needs an open converter, so IsOpen must have been true. If a conversion fails, nothing is
    // added to `out`; undefined bytes are no failure, as ICU's default callback substitutes them.
    void Append(std::string_view bytes, std::string& out)
    {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_reset(m_converter);
        // The two buffers are members so that their memory is reused from line to line.
        m_wide.resize(bytes.size() * 2 + 2);
        const int32_t length =
            ucnv_toUChars(m_converter, m_wide.data(), static_cast<int32_t>(m_wide.size()),
                          bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        if (U_FAILURE(status))
            return;
        // At most 3 bytes a UTF-16 unit, with a few to spare, so the result always fits.
        m_utf8.resize(static_cast<std::size_t>(length) * 3 + 4);
        int32_t written = 0;
        status = U_ZERO_ERROR;
        u_strToUTF8WithSub(m_utf8.data(), static_cast<int32_t>(m_utf8.size()), &written,
                           m_wide.data(), length, 0xFFFD, nullptr, &status);
        if (U_SUCCESS(status))
            out.append(m_utf8.data(), static_cast<std::size_t>(written));
    }

private:
    UConverter* m_converter = nullptr;
    std::u16string m_wide;
    std::string m_utf8;
};

TextLineDecoder::TextLineDecoder(std::string_view set, bool utf8First) : m_utf8First(utf8First)
{
    m_set = KnownCharsetName(set);
    // UTF-16 cannot be read line by line here, since its line ends are two bytes long; it falls
    // back to Windows-1252 like an unknown name. DecodeTextFile handles marked UTF-16 files before
    // it makes a decoder.
    if (m_set.empty() || m_set == "UTF-16LE" || m_set == "UTF-16BE")
        m_set = "windows-1252";
    // Leaves the decoder in one of three states that AppendDecoded relies on: the UTF-8 set, an
    // open converter, or a set with a byte table. A set that has neither table nor converter turns
    // into Windows-1252.
    if (m_set != kUtf8CharsetName && !ByteTables::Get().Find(m_set)) {
        m_converter = std::make_unique<Converter>(m_set);
        if (!m_converter->IsOpen()) {
            m_converter.reset();
            m_set = "windows-1252";
        }
    }
}

// Defined here because destroying the unique_ptr needs the complete Converter class, which exists
// only in this source file.
TextLineDecoder::~TextLineDecoder() = default;

std::string TextLineDecoder::Decode(std::string_view line, bool* inSet) const
{
    std::string out;
    AppendDecoded(line, out, inSet);
    return out;
}

// Although const, this writes to the buffers inside the converter when a double-byte set is in
// use, so one decoder must not work for two threads at once.
void TextLineDecoder::AppendDecoded(std::string_view line, std::string& out, bool* inSet) const
{
    const bool plain = IsAscii(line);
    const bool utf8 = m_set == kUtf8CharsetName;
    // True only when the line was read in the older set: not for ASCII, not for a UTF-8 set, and
    // not for a line accepted as UTF-8 below.
    if (inSet)
        *inSet = !plain && !utf8 && !(m_utf8First && IsValidUtf8(line));
    // With utf8First the bytes C3 A9 stay the one character "é"; without it Windows-1252 reads
    // them as the two characters "Ã©".
    if (plain || (m_utf8First && IsValidUtf8(line))) {
        out.append(line);
        return;
    }
    if (utf8) {
        out += ValidUtf8(line);
        return;
    }
    if (m_converter) {
        m_converter->Append(line, out);
        return;
    }
    const ByteTable& table = *ByteTables::Get().Find(m_set);
    for (const char byte : line) {
        const auto b = static_cast<unsigned char>(byte);
        if (b < 0x80) {
            out += byte;
            continue;
        }
        const char32_t c = table.chars[b];
        AppendUtf8(c ? c : kReplacement, out);
    }
}

std::string DecodeTextFile(std::string_view bytes, const CharsetUse& use)
{
    // A UTF-16 mark overrides whatever `use` says, and the text is converted in one piece without
    // its mark. If ICU cannot convert it, the answer is empty.
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        std::string utf8;
        CharsetBytesToUtf8(bytes.substr(2), bytes[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE", utf8);
        return utf8;
    }
    // A UTF-8 mark wins over a choice: its lines that are not UTF-8 read in the set given.
    const std::size_t mark = ByteOrderMarkLength(bytes);
    bytes.remove_prefix(mark);
    // A set chosen by the user or given by the format is applied even to lines that would pass as
    // UTF-8, unless the file has a UTF-8 mark; a recognised set is used only for lines that fail
    // as UTF-8.
    const bool chosen = use.basis == CharsetBasis::kChosen || use.basis == CharsetBasis::kFormat;
    TextLineDecoder decoder(use.set, mark || !chosen);
    std::string text;
    text.reserve(bytes.size());
    std::size_t start = 0;
    while (start < bytes.size()) {
        // Splitting before decoding works for the double-byte sets too, because CR and LF are
        // never the later byte of a character in them.
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = bytes.size();
        decoder.AppendDecoded(bytes.substr(start, end - start), text);
        // Line ends are copied as they stand, so "a", CR, LF, "b" keeps both bytes, and a last
        // line without an end gets none.
        if (end < bytes.size())
            text += bytes[end];
        start = end + 1;
    }
    return text;
}

bool EncodeTextInCharset(std::string_view utf8, std::string_view set, std::string& bytes)
{
    // Cleared at the start so that a failed call cannot leave an earlier result in place.
    bytes.clear();
    const std::string name = KnownCharsetName(set);
    if (name == kUtf8CharsetName) {
        bytes = ValidUtf8(utf8);
        // False when the text had to be repaired, though `bytes` then holds the repaired text
        // rather than nothing.
        return bytes == utf8;
    }
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(name.empty() ? "windows-1252" : name.c_str(), &status);
    if (U_FAILURE(status) || !converter)
        return false;
    // A character the set lacks must make the call fail, so the caller learns of the loss; by
    // default ICU would quietly write a substitute.
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    std::u16string wide(utf8.size() + 1, u'\0');
    int32_t length = 0;
    // Invalid input becomes U+FFFD. The 8-bit sets have no such character, so for them the
    // conversion below stops and the answer is false.
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    bool whole = U_SUCCESS(status);
    if (whole) {
        // Four bytes a unit covers the longest characters of the listed sets, those of GB18030.
        bytes.resize(static_cast<std::size_t>(length) * 4 + 4);
        const int32_t written =
            ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                            wide.data(), length, &status);
        whole = U_SUCCESS(status);
        // On failure the part already written is dropped, so the caller gets either the whole text
        // or no bytes.
        bytes.resize(whole ? static_cast<std::size_t>(written) : 0);
    }
    ucnv_close(converter);
    return whole;
}

} // namespace qx
