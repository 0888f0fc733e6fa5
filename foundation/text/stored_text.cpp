/*
 * Converts between Unicode and styled text, whose bytes lie in runs of one character set each. For
 * writing, StoredTextWriter goes through the characters in order, stays in the current set while
 * it suits, otherwise picks the set that carries the text furthest, and gathers bytes until the
 * format changes. Reading decodes run after run with the run's codec and composes the result to
 * NFC, which also rejoins letters stored as a base and a mark. Outside text may get a second pass
 * with nearest equivalents, while typed text keeps the caller's format wherever that can hold the
 * character. The UTF-8 functions at the end are the way in and out.
 */
#include "foundation/text/stored_text.h"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <span>
#include <unordered_map>

#include "foundation/text/charset_codec.h"

namespace qx {
namespace {

constexpr std::uint8_t kWestern = 0;
constexpr std::uint8_t kSymbol = FormatRun::kSymbolCharset;
constexpr std::uint8_t kVietnamese = 163;
constexpr std::uint8_t kShiftJis = 128;
constexpr std::uint8_t kHangul = 129;
constexpr std::uint8_t kGbk = 134;
constexpr std::uint8_t kBig5 = 136;
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Order counts in these lists: when two sets carry the text equally far, ChooseSet keeps the
// earlier one, so Western wins a tie.
constexpr std::uint8_t kLatinSets[] = {kWestern, 238, 162, 186, kVietnamese};
constexpr std::uint8_t kGreekSets[] = {161};
constexpr std::uint8_t kCyrillicSets[] = {204};
constexpr std::uint8_t kHebrewSets[] = {177};
constexpr std::uint8_t kArabicSets[] = {178};
constexpr std::uint8_t kThaiSets[] = {222};
// The Chinese sets hold kana as well, but listing only this one makes kana leave a Chinese run for
// a Japanese one.
constexpr std::uint8_t kKanaSets[] = {kShiftJis};
constexpr std::uint8_t kHangulSets[] = {kHangul};
// Every set, for characters of no script and those their own sets cannot hold; the East Asian
// sets come last in the order the text's context gives them.
constexpr std::uint8_t kSingleByteSets[] = {kWestern, 238, 162, 186, kVietnamese, 161,
                                            204,      177, 178, 222, kSymbol};

enum class Script : std::uint8_t {
    kNone, // digits, blanks, punctuation, signs, combining marks: they join any run
    kLatin,
    kGreek,
    kCyrillic,
    kHebrew,
    kArabic,
    kThai,
    kHan,
    kKana,
    kHangul,
};

Script ScriptOf(char32_t c)
{
    // ASCII is settled without asking ICU.
    if (c < 0x80) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        return letter ? Script::kLatin : Script::kNone;
    }
    UErrorCode status = U_ZERO_ERROR;
    switch (uscript_getScript(static_cast<UChar32>(c), &status)) {
    case USCRIPT_LATIN:
        return Script::kLatin;
    case USCRIPT_GREEK:
        return Script::kGreek;
    case USCRIPT_CYRILLIC:
        return Script::kCyrillic;
    case USCRIPT_HEBREW:
        return Script::kHebrew;
    case USCRIPT_ARABIC:
        return Script::kArabic;
    case USCRIPT_THAI:
        return Script::kThai;
    case USCRIPT_HAN:
    case USCRIPT_BOPOMOFO:
        return Script::kHan;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_KATAKANA_OR_HIRAGANA:
        return Script::kKana;
    case USCRIPT_HANGUL:
        return Script::kHangul;
    // Scripts without a set of their own land here too, and so does a failed lookup. Such
    // characters join whichever run can hold them.
    default:
        return Script::kNone;
    }
}

// Asked for every character and candidate set: kept apart from CharsetCodec::For's locked
// lookup once known.
const CharsetCodec& CodecOfSet(std::uint8_t charSet)
{
    // Two threads may both find an entry empty and look it up; they store the same pointer, as For
    // answers with one lasting reference per codec. The release and acquire pair lets a reader of
    // the pointer see the finished codec.
    static std::array<std::atomic<const CharsetCodec*>, 256> known{};
    const CharsetCodec* codec = known[charSet].load(std::memory_order_acquire);
    if (!codec) {
        codec = &CharsetCodec::For(charSet, FormatRun::kSourceWindows,
                                   charSet == kSymbol ? "Symbol" : "");
        known[charSet].store(codec, std::memory_order_release);
    }
    return *codec;
}

// The simplified-character set: Chinese text with characters Big5 holds but this one does
// not is written in traditional characters.
const CharsetCodec& Gb2312Codec()
{
    static const CharsetCodec codec("ibm-1383_P110-1999", false);
    return codec;
}

std::u16string ToUtf16(std::u32string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same step.
            // U+1F600 gives 0xD7C0 + 0x7D = 0xD83D and 0xDC00 | 0x200 = 0xDE00.
            out += static_cast<char16_t>(0xD7C0 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            // A lone surrogate value passes as it is; only values beyond Unicode are replaced.
            out += static_cast<char16_t>(c > 0x10FFFF ? kReplacementCharacter : c);
        }
    }
    return out;
}

std::u32string FromUtf16(std::u16string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // The reverse of ToUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. An
            // unpaired surrogate falls to the other branch and is kept.
            out += 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                   (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else {
            out += unit;
        }
    }
    return out;
}

// Answers the text in the normalizer's form, or the text unchanged when there is no normalizer or
// ICU reports an error. Callers therefore cannot tell a failure from text that was already normal.
std::u32string Normalize(const UNormalizer2* normalizer, std::u32string_view text)
{
    if (normalizer == nullptr)
        return std::u32string(text);
    const std::u16string source = ToUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    if (unorm2_isNormalized(normalizer, source.data(), static_cast<int32_t>(source.size()),
                            &status) &&
        U_SUCCESS(status))
        return std::u32string(text);
    // Reset because ICU functions do nothing when handed a status that already holds an error.
    status = U_ZERO_ERROR;
    // One UTF-16 unit gets room for 11. A result that needs more makes ICU report an overflow, and
    // the text then comes back unchanged.
    std::u16string out(source.size() * 3 + 8, u'\0');
    const int32_t length =
        unorm2_normalize(normalizer, source.data(), static_cast<int32_t>(source.size()), out.data(),
                         static_cast<int32_t>(out.size()), &status);
    if (U_FAILURE(status))
        return std::u32string(text);
    out.resize(static_cast<std::size_t>(length));
    return FromUtf16(out);
}

const UNormalizer2* Nfc()
{
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be closed.
    const UNormalizer2* normalizer = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

const UNormalizer2* Nfd()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? normalizer : nullptr;
}

// Code page 1258 has few precomposed letters and five combining tone marks: a character it
// lacks is stored as a letter it has and one combining mark ("ễ" as "ê" and the tilde), which
// read back and composed give the character again. 0 when that does not work.
int EncodeVietnameseDecomposed(char32_t c, char out[2])
{
    // Remembers failures as well, as 0, so a character the set cannot hold is decomposed only once
    // per thread. The two bytes are packed as letter << 8 | mark.
    thread_local std::unordered_map<char32_t, std::uint16_t> known;
    if (const auto found = known.find(c); found != known.end()) {
        if (found->second == 0)
            return 0;
        out[0] = static_cast<char>(found->second >> 8);
        out[1] = static_cast<char>(found->second & 0xFF);
        return 2;
    }
    std::uint16_t bytes = 0;
    const CharsetCodec& codec = CodecOfSet(kVietnamese);
    // "ễ" decomposes to e, circumflex, tilde. Leaving the circumflex apart gives "ẽ", which the
    // set lacks; leaving the tilde apart gives "ê", byte 0xEA, with the tilde as 0xDE, so the
    // result is 0xEADE. A character without a decomposition has size 1, skips the loop and is
    // recorded as 0.
    const std::u32string decomposed = Normalize(Nfd(), std::u32string(1, c));
    // Each combining mark in turn is the one left apart; the rest must compose to one letter.
    for (std::size_t i = 1; i < decomposed.size() && bytes == 0; ++i) {
        // Trying only the last mark would not do: "ệ" decomposes to e, dot below, circumflex, and
        // there the middle one has to be left apart.
        std::u32string rest = decomposed;
        rest.erase(i, 1);
        const std::u32string base = Normalize(Nfc(), rest);
        char baseByte[2];
        char markByte[2];
        if (base.size() == 1 && codec.Encode(base[0], baseByte) == 1 &&
            codec.Encode(decomposed[i], markByte) == 1)
            bytes = static_cast<std::uint16_t>(static_cast<std::uint8_t>(baseByte[0]) << 8 |
                                               static_cast<std::uint8_t>(markByte[0]));
    }
    known.emplace(c, bytes);
    if (bytes == 0)
        return 0;
    out[0] = static_cast<char>(bytes >> 8);
    out[1] = static_cast<char>(bytes & 0xFF);
    return 2;
}

bool IsRawByteCharacter(char32_t c)
{
    return c >= CharsetCodec::kRawByteBase && c <= CharsetCodec::kRawByteBase + 0xFF;
}

// The bytes of `c` in a listed set; 0 when the set cannot hold it. The private characters
// that stand for raw bytes go only into the symbol set, whose bytes they name (a symbol font's
// characters, as other programs hand them over); in another set they would read back as
// another character.
int EncodeInSet(std::uint8_t charSet, char32_t c, char out[2])
{
    if (IsRawByteCharacter(c) && charSet != kSymbol)
        return 0;
    const int count = CodecOfSet(charSet).Encode(c, out);
    // No character below U+00C0 has a canonical decomposition, so the search is spared for them.
    // This path answers 2 although the set is a single-byte one: the count is bytes, not one code
    // of the set.
    if (count == 0 && charSet == kVietnamese && c >= 0xC0)
        return EncodeVietnameseDecomposed(c, out);
    return count;
}

bool SetHolds(std::uint8_t charSet, char32_t c)
{
    // Asks by encoding into a scratch buffer, so its answer agrees with what EncodeInSet will
    // write, Vietnamese letter and mark pairs included.
    char bytes[2];
    return EncodeInSet(charSet, c, bytes) != 0;
}

// The East Asian sets in the order the text asks for: Japanese when it has kana, Korean when
// it has Hangul, else Chinese, in Big5 when its Han characters are all there and some are
// traditional forms the simplified set lacks.
struct EastAsianOrder {
    // The order for text without kana or Hangul, and for Chinese text that gives no reason to
    // prefer Big5.
    std::array<std::uint8_t, 4> sets{kGbk, kBig5, kShiftJis, kHangul};

    explicit EastAsianOrder(std::u32string_view text)
    {
        bool kana = false;
        bool hangul = false;
        bool han = false;
        bool allBig5 = true;
        bool traditional = false;
        for (const char32_t c : text) {
            // Hangul begins at U+1100, and kana and Han lie above it, so nothing below can change
            // the order.
            if (c < 0x1100)
                continue;
            switch (ScriptOf(c)) {
            case Script::kKana:
                kana = true;
                break;
            case Script::kHangul:
                hangul = true;
                break;
            case Script::kHan:
                han = true;
                // "國" is in Big5 and not in the simplified set, so it marks the text as
                // traditional. "国" is not in Big5, and one such character rules Big5 out as first
                // choice for the whole text.
                if (!SetHolds(kBig5, c))
                    allBig5 = false;
                else if (!Gb2312Codec().CanEncode(c))
                    traditional = true;
                break;
            default:
                break;
            }
        }
        // Kana is tested first because Japanese text is full of Han characters, which alone would
        // look Chinese. One order is fixed for the whole text, so Han characters do not change
        // sets by their neighbours.
        if (kana)
            sets = {kShiftJis, kGbk, kBig5, kHangul};
        else if (hangul)
            sets = {kHangul, kGbk, kBig5, kShiftJis};
        else if (han && allBig5 && traditional)
            sets = {kBig5, kGbk, kShiftJis, kHangul};
    }
};

// Chooses and writes the runs of one text.
class StoredTextWriter {
public:
    // Keeps a reference to `out` and a view of `text`, so both must outlive the writer. The whole
    // text is scanned here for the East Asian order, before the first character is written.
    StoredTextWriter(CStyledString& out, const FormatRun& format, std::u32string_view text,
                     bool stickyFormat)
        : m_out(out), m_base(format), m_text(text), m_eastAsian(text), m_stickyFormat(stickyFormat)
    {
        // The format serves as a pattern for new runs; their lengths come from the bytes appended.
        m_base.length = 0;
        m_current = m_base;
        // Outside text chooses its first run as any other; typed text starts in its format.
        m_currentSet = stickyFormat ? ListedSetOf(m_base) : -1;
    }

    int Write(std::vector<std::uint8_t>* widths)
    {
        // Taken from the complete format, face and source set included, so a Macintosh or raw
        // symbol format can keep its own characters although ListedSetOf answers -1 for it.
        const CharsetCodec& own =
            CharsetCodec::For(m_base.charSet, m_base.sourceSet, m_base.faceName);
        // Saved because m_currentSet changes on the way, and a return to the caller's format has
        // to restore it.
        const int baseSet = m_currentSet;
        for (std::size_t i = 0; i < m_text.size(); ++i) {
            const int count = WriteCharacter(i, own, baseSet);
            if (widths)
                widths->push_back(static_cast<std::uint8_t>(count));
        }
        // Without this the last run would stay in m_pending and be lost.
        Flush();
        return m_replaced;
    }

private:
    // Writes the character at `i`; answers its byte count.
    int WriteCharacter(std::size_t i, const CharsetCodec& own, int baseSet)
    {
        // Three attempts in order: the caller's own format when it is sticky, the set of the
        // current run, then a newly chosen set. If all fail, a "?" takes the character's place.
        const char32_t c = m_text[i];
        char bytes[2];
        // The caller's own format keeps every character it holds.
        if (m_stickyFormat) {
            if (const int count = own.Encode(c, bytes); count != 0) {
                // Returns to the caller's format after a detour. With a Western format, the blank
                // after a typed "Ж" is Western again, whereas outside text leaves that blank in
                // the Cyrillic run, since a blank has no script.
                m_current = m_base;
                m_currentSet = baseSet;
                Put(bytes, count, m_base);
                return count;
            }
        }
        if (m_currentSet >= 0 && Fits(static_cast<std::uint8_t>(m_currentSet), c)) {
            const int count = EncodeInSet(static_cast<std::uint8_t>(m_currentSet), c, bytes);
            Put(bytes, count, m_current);
            return count;
        }
        const int chosen = ChooseSet(i);
        if (chosen < 0) {
            // The current set stays as it was, so the next character still tries the same run. The
            // "?" counts as one byte in `widths`.
            ++m_replaced;
            Put("?", 1, m_current);
            return 1;
        }
        // The set and the format change together, as the next character is tested against the one
        // and written with the other. The chosen set holds `c`, so the encoding below cannot
        // answer 0.
        m_currentSet = chosen;
        m_current = FormatInSet(static_cast<std::uint8_t>(chosen));
        const int count = EncodeInSet(static_cast<std::uint8_t>(chosen), c, bytes);
        Put(bytes, count, m_current);
        return count;
    }

    // The format's set when it is one this edge chooses among; -1 for the Macintosh set, raw
    // symbol faces and sets it does not list.
    static int ListedSetOf(const FormatRun& format)
    {
        if (format.sourceSet != FormatRun::kSourceWindows)
            return -1;
        // The default character set is written as Western, so it must count as Western when runs
        // are compared.
        const std::uint8_t set =
            format.charSet == FormatRun::kDefaultCharset ? kWestern : format.charSet;
        // Compares codecs by address: a face that For maps to the Symbol table yields the same
        // object, a raw symbol face yields another and is not listed.
        if (set == kSymbol)
            return &CharsetCodec::For(set, 0, format.faceName) == &CodecOfSet(kSymbol) ? set : -1;
        const bool listed = std::find(std::begin(kSingleByteSets), std::end(kSingleByteSets),
                                      set) != std::end(kSingleByteSets) ||
                            set == kGbk || set == kBig5 || set == kShiftJis || set == kHangul;
        return listed ? set : -1;
    }

    std::span<const std::uint8_t> OwnSets(Script script) const
    {
        // The span for Han points into m_eastAsian, so it is valid only as long as the writer; the
        // others refer to constants.
        switch (script) {
        case Script::kLatin:
            return kLatinSets;
        case Script::kGreek:
            return kGreekSets;
        case Script::kCyrillic:
            return kCyrillicSets;
        case Script::kHebrew:
            return kHebrewSets;
        case Script::kArabic:
            return kArabicSets;
        case Script::kThai:
            return kThaiSets;
        case Script::kHan:
            return m_eastAsian.sets;
        case Script::kKana:
            return kKanaSets;
        case Script::kHangul:
            return kHangulSets;
        case Script::kNone:
            break;
        }
        return {};
    }

    // Whether `c` may stand in a run of the set: the set holds it and it is one of the set's
    // own characters, or of no script, or homeless (none of its own sets holds it).
    bool Fits(std::uint8_t charSet, char32_t c) const
    {
        // Holding a character is not enough. Code page 936 also holds "Ж", but the Cyrillic set
        // does too, so "Ж" does not fit a Chinese run and starts its own.
        if (!SetHolds(charSet, c))
            return false;
        const Script script = ScriptOf(c);
        if (script == Script::kNone)
            return true;
        const auto own = OwnSets(script);
        if (std::find(own.begin(), own.end(), charSet) != own.end())
            return true;
        // "ǎ" is in none of the Latin sets but is in code page 936, so it may stay in a Chinese
        // run.
        return std::none_of(own.begin(), own.end(),
                            [c](std::uint8_t set) { return SetHolds(set, c); });
    }

    // How many characters from `at` on a run of the set would take.
    std::size_t Reach(std::uint8_t charSet, std::size_t at) const
    {
        // Counts the character at `at` itself, and may look ahead to the end of the text. It runs
        // only when the current run cannot go on.
        std::size_t end = at;
        while (end < m_text.size() && Fits(charSet, m_text[end]))
            ++end;
        return end - at;
    }

    // The set for the character at `at` that the current run cannot take: among its own
    // sets, else among all, the one that reaches furthest; -1 when no set holds it.
    int ChooseSet(std::size_t at) const
    {
        const char32_t c = m_text[at];
        auto best = [&](std::span<const std::uint8_t> sets, int& chosen, std::size_t& reach) {
            for (const std::uint8_t set : sets) {
                if (!SetHolds(set, c))
                    continue;
                const std::size_t r = Reach(set, at);
                // Strictly greater, so the first of equal sets stays. For "Łódź" Western is
                // skipped, as it lacks "Ł"; sets 238 and 186 both reach 4 characters, and 238 wins
                // because it comes first. A set that holds the character reaches at least 1, so
                // starting from 0 hides no candidate.
                if (r > reach) {
                    reach = r;
                    chosen = set;
                }
            }
        };
        int chosen = -1;
        std::size_t reach = 0;
        best(OwnSets(ScriptOf(c)), chosen, reach);
        // Reached by characters of no script and by those their own sets lack. Both calls share
        // `chosen` and `reach`, so an East Asian set wins only if it goes further than the best
        // single-byte set.
        if (chosen < 0) {
            best(kSingleByteSets, chosen, reach);
            best(m_eastAsian.sets, chosen, reach);
        }
        return chosen;
    }

    FormatRun FormatInSet(std::uint8_t charSet) const
    {
        // Starts from the caller's format, so everything but the character set and, around the
        // symbol set, the face carries over.
        FormatRun format = m_base;
        format.sourceSet = FormatRun::kSourceWindows;
        format.charSet = charSet;
        // The face takes part in choosing the codec of set 2, so the run must name the face whose
        // table encoded its bytes.
        if (charSet == kSymbol)
            format.SetFaceName("Symbol");
        else if (m_base.charSet == kSymbol)
            format.SetFaceName(""); // the symbol face cannot show them
        return format;
    }

    void Put(const char* bytes, int count, const FormatRun& format)
    {
        // Bytes already gathered belong to the old format and have to go out before the new one is
        // recorded. Neighbours of equal format end up in one run.
        if (!m_pending.empty() && !m_pendingFormat.IsSameFormat(format))
            Flush();
        if (m_pending.empty())
            m_pendingFormat = format;
        m_pending.append(bytes, static_cast<std::size_t>(count));
    }

    void Flush()
    {
        // Nothing pending means no run, so an empty text appends nothing.
        if (m_pending.empty())
            return;
        m_out.AppendRun(m_pending.data(), static_cast<int>(m_pending.size()), m_pendingFormat);
        m_pending.clear();
    }

    // Borrowed from the caller; runs are added at its end.
    CStyledString& m_out;
    FormatRun m_base;
    std::u32string_view m_text;
    EastAsianOrder m_eastAsian;
    bool m_stickyFormat;
    // The format of the run being written; m_currentSet names its set, and the two are changed
    // together.
    FormatRun m_current;
    // -1 when the current format is not one of the listed sets, which sends the next character to
    // ChooseSet unless the sticky format holds it.
    int m_currentSet = -1;
    std::string m_pending;
    FormatRun m_pendingFormat;
    // Characters written as "?", the result of Write.
    int m_replaced = 0;
};

} // namespace

int AppendUnicodeToStored(CStyledString& out, std::u32string_view text, const FormatRun& format,
                          std::vector<std::uint8_t>* widths)
{
    // The text is not normalized here, so `widths` gets exactly one entry for each character
    // passed in.
    return StoredTextWriter(out, format, text, true).Write(widths);
}

int AppendUtf8ToStored(CStyledString& out, std::string_view utf8, const FormatRun& format,
                       int* approximated)
{
    // Composed first, because most sets hold "é" as one character and have no combining acute.
    const std::u32string text = NormalizeNfc(Utf8ToUnicode(utf8));
    // Remembered so that a second pass can cut off what the first one appended.
    const int before = out.GetLength();
    const int replaced = StoredTextWriter(out, format, text, false).Write(nullptr);
    if (replaced == 0 || approximated == nullptr)
        return replaced;
    // Rare: written again with the nearest letters.
    std::u32string nearer;
    // Builds a second text in which storable characters stay and the others give way to their
    // nearest form. Characters without one stay too and become "?" in the second pass.
    nearer.reserve(text.size());
    int count = 0;
    for (const char32_t c : text) {
        if (c < 0x80 || IsStorableCharacter(c)) {
            nearer += c;
            continue;
        }
        // A mark goes only from a letter that is stored: on a "?" it would hide nothing.
        const bool mark =
            (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0;
        // Empty for a combining mark, which is thus dropped and counted as approximated, provided
        // the test below finds a stored letter before it.
        const std::u32string nearest = NearestStoredText(c);
        if (mark ? nearer.empty() || !IsStorableCharacter(nearer.back()) : nearest.empty()) {
            nearer += c;
            continue;
        }
        nearer += nearest;
        ++count;
    }
    *approximated += count;
    // Back to the state before the call, then everything is written afresh, as the replacements
    // can lead to other sets and runs. The answer counts only what is still written as "?".
    out = out.Left(before);
    return StoredTextWriter(out, format, nearer, false).Write(nullptr);
}

CStyledString Utf8ToStyled(std::string_view utf8, int* replaced, int* approximated)
{
    CStyledString out;
    // Cleared here because AppendUtf8ToStored only adds to the counter, and leaves it alone when
    // nothing was replaced.
    if (approximated)
        *approximated = 0;
    const int count = AppendUtf8ToStored(out, utf8, FormatRun(), approximated);
    if (replaced)
        *replaced = count;
    return out;
}

bool IsStorableCharacter(char32_t c)
{
    // Asks every listed set, whatever the text's order. The symbol set is among them, so U+F000 to
    // U+F0FF count as storable.
    return c < 0x80 ||
           std::any_of(std::begin(kSingleByteSets), std::end(kSingleByteSets),
                       [c](std::uint8_t set) { return SetHolds(set, c); }) ||
           SetHolds(kGbk, c) || SetHolds(kBig5, c) || SetHolds(kShiftJis, c) ||
           SetHolds(kHangul, c);
}

// Tries ever rougher substitutes and takes the first that can be stored whole: a look-alike
// quotation mark, the letter with fewer marks, the compatibility form, the ASCII transliteration.
// An empty answer means either a combining mark, which has no substitute of its own, or that
// nothing was found.
std::u32string NearestStoredText(char32_t c)
{
    // Modifier letters that romanisations write for the quotation marks they look like.
    static const std::pair<char32_t, char32_t> kMarks[] = {
        {0x02BB, 0x2018}, {0x02BD, 0x2018}, {0x02BF, 0x2018}, {0x02BC, 0x2019},
        {0x02BE, 0x2019}, {0x02B9, '\''},   {0x02C8, '\''},   {0x2032, '\''},
        {0x02BA, '"'},    {0x2033, '"'},    {0x02EE, '"'},
    };
    for (const auto& [from, to] : kMarks)
        if (c == from)
            return std::u32string(1, to);
    const auto point = static_cast<UChar32>(c);
    if ((U_GET_GC_MASK(point) & (U_GC_MN_MASK | U_GC_ME_MASK)) != 0)
        return {};
    const auto allHeld = [](const std::u32string& text) {
        // Empty text is refused, since all_of would accept it and the character would vanish
        // unnoticed.
        return !text.empty() && std::all_of(text.begin(), text.end(), IsStorableCharacter);
    };
    // The marks a set holds with the letter stay, the others go from the last.
    std::u32string decomposed = Normalize(Nfd(), std::u32string(1, c));
    // "ḗ" is e, macron, acute. Without the acute it composes to "ē", which set 186 holds, so the
    // macron survives. The loop stops at the bare letter, and a character without marks does not
    // enter it.
    while (decomposed.size() > 1) {
        decomposed.pop_back();
        const std::u32string composed = Normalize(Nfc(), decomposed);
        if (allHeld(composed))
            return composed;
    }
    // A compatibility form ("\u202F" a space, "ﬁ" the letters f and i).
    if (UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status))
        if (const std::u32string compatible = Normalize(nfkc, std::u32string(1, c));
            compatible != std::u32string(1, c) && allHeld(compatible))
            return compatible;
    // Costly to create, so each thread keeps its own and shares it with no other. If creation
    // fails the pointer stays empty and the next call tries again.
    thread_local std::unique_ptr<icu::Transliterator> latinAscii;
    if (!latinAscii) {
        UErrorCode status = U_ZERO_ERROR;
        latinAscii.reset(
            icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            latinAscii.reset();
    }
    if (!latinAscii)
        return {};
    icu::UnicodeString text(point);
    latinAscii->transliterate(text);
    // Sized in code points, not UTF-16 units, as toUTF32 writes one element for each. There is no
    // room for a terminator, which ICU reports as a warning that U_FAILURE does not count.
    std::u32string result(static_cast<std::size_t>(text.countChar32()), U'\0');
    UErrorCode status = U_ZERO_ERROR;
    text.toUTF32(reinterpret_cast<UChar32*>(result.data()), static_cast<int32_t>(result.size()),
                 status);
    // Getting the same character back means there is no transliteration for it.
    if (U_FAILURE(status) || result == std::u32string(1, c) || !allHeld(result))
        return {};
    return result;
}

int CountCharactersOutsideSet(std::u32string_view text, std::uint8_t charSet)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(), [charSet](char32_t c) {
        // ASCII is not counted, whichever set is asked about. For set 163 a letter that can be
        // stored as letter and mark counts as held.
        return c >= 0x80 && !SetHolds(charSet, c);
    }));
}

int CountUnstorableCharacters(std::u32string_view text)
{
    return static_cast<int>(std::count_if(text.begin(), text.end(),
                                          [](char32_t c) { return !IsStorableCharacter(c); }));
}

std::u32string StyledToUnicode(const CStyledString& text)
{
    std::u32string out;
    out.reserve(text.GetText().size());
    const std::string& bytes = text.GetText();
    std::size_t start = 0;
    for (const FormatRun& run : text.GetRuns()) {
        // A negative run length counts as 0 and one past the end is cut to the bytes left, so
        // `start` cannot pass the end. Bytes behind the last run are not decoded.
        const std::size_t length =
            std::min(static_cast<std::size_t>(std::max(run.length, 0)), bytes.size() - start);
        CharsetCodec::For(run.charSet, run.sourceSet, run.faceName)
            .Decode(std::string_view(bytes).substr(start, length), out);
        start += length;
    }
    // Done once over the whole text, so a letter and a mark from neighbouring runs also compose.
    // The Vietnamese bytes 0xEA 0xDE decode to "ê" and a tilde and become "ễ" here.
    return NormalizeNfc(out);
}

std::string StyledToUtf8(const CStyledString& text)
{
    return UnicodeToUtf8(StyledToUnicode(text));
}

std::string StoredRunToUtf8(std::string_view bytes, std::uint8_t charSet, std::uint8_t sourceSet,
                            std::string_view face)
{
    // Composes within these bytes only: a mark at the start of the next run stays separate, unlike
    // in StyledToUnicode.
    std::u32string out;
    CharsetCodec::For(charSet, sourceSet, face).Decode(bytes, out);
    return UnicodeToUtf8(NormalizeNfc(out));
}

int StoredCharacterStart(const CStyledString& text, int offset)
{
    const std::string& bytes = text.GetText();
    // Both ends of the text are character boundaries already, and offsets outside it are handed
    // back as they came.
    if (offset <= 0 || offset >= static_cast<int>(bytes.size()))
        return offset;
    int start = 0;
    for (const FormatRun& run : text.GetRuns()) {
        const int length = std::clamp(run.length, 0, static_cast<int>(bytes.size()) - start);
        if (offset < start + length) {
            const CharsetCodec& codec = CharsetCodec::For(run.charSet, run.sourceSet, run.faceName);
            if (!codec.IsDoubleByte())
                return offset;
            // Decodes from the start of the run, because a byte seen alone does not tell whether
            // it begins a character or ends one. With a run starting at 4 and widths 1 and 2,
            // offset 6 lies in the character from 5 to 7, so the answer is 5.
            std::u32string characters;
            std::vector<std::uint8_t> widths;
            codec.Decode(std::string_view(bytes).substr(static_cast<std::size_t>(start),
                                                        static_cast<std::size_t>(length)),
                         characters, &widths);
            int at = start;
            for (const std::uint8_t width : widths) {
                if (offset < at + width)
                    return at;
                at += width;
            }
            return offset;
        }
        start += length;
    }
    // The offset lies behind the last run, where no codec is known.
    return offset;
}

std::u32string Utf8ToUnicode(std::string_view utf8)
{
    std::u32string out;
    out.reserve(utf8.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t c = 0;
        // The limits for the first byte after the lead. They shut out overlong forms (0xE0 needs
        // 0xA0 or more, 0xF0 needs 0x90), surrogates (0xED allows up to 0x9F) and values over
        // U+10FFFF (0xF4 allows up to 0x8F). Later bytes only need the form 10xxxxxx.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            // A stray continuation byte, or a lead that begins no valid sequence; it is skipped
            // alone.
            out += kReplacementCharacter;
            ++i;
            continue;
        }
        // A sequence cut short or broken reads as one U+FFFD for the bytes taken so far.
        std::size_t k = 1;
        for (; k <= extra && i + k < size; ++k) {
            const unsigned char next = bytes[i + k];
            const bool inRange = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
            if (!inRange)
                break;
            // For 0xE2 0x82 0xAC the value goes from 2 to 0x82 to 0x20AC, the euro sign.
            c = (c << 6) | (next & 0x3F);
        }
        if (k <= extra) {
            // For 0xE2 0x82 'A' the loop stops at k = 2: one U+FFFD replaces the two bytes, and
            // reading goes on at 'A', which is not swallowed.
            out += kReplacementCharacter;
            i += k;
            continue;
        }
        out += c;
        i += extra + 1;
    }
    return out;
}

std::string UnicodeToUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        // Surrogates and values beyond Unicode have no UTF-8 form. Replacing them first keeps the
        // output well-formed whatever the input; FromUtf16, for one, lets a lone surrogate
        // through.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = kReplacementCharacter;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u32string NormalizeNfc(std::u32string_view text)
{
    return Normalize(Nfc(), text);
}

std::string NormalizeNfc(std::string_view utf8)
{
    // Malformed bytes come out as U+FFFD, even where no composing was needed.
    return UnicodeToUtf8(NormalizeNfc(Utf8ToUnicode(utf8)));
}

std::string UnstorableCharactersMessage(int count)
{
    return count == 1 ? "1 character could not be stored"
                      : std::to_string(count) + " characters could not be stored";
}

} // namespace qx
