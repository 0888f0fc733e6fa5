// Call-number keys: the folded text is cut into at most 20 tokens, a scheme is chosen from the
// first numeric token, and the key text is built from the scheme's start token on.
#include "database/fields/call_number_key.h"

#include "foundation/text/char_tables.h"

#include <vector>

namespace qx {
namespace {

constexpr std::size_t kMaxTokens = 20;
constexpr std::string_view kZ8 = "00000000";

enum class Kind {
    kInteger = 1,       // 1999, 76 ("/" inside removed)
    kDecimal = 2,       // 76.73, .789
    kLettersDigits = 3, // QA76, B12
    kLoneDot = 4,       // "."
    kMixed = 5,         // .C58, B12A, .A
    kLetters = 6,       // QA, REF
};

struct CallNumberToken {
    Kind kind;
    std::size_t first; // positions in the working text, inclusive
    std::size_t last;
};

bool IsLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The working text and its tokens. Positions are size_t: fields have no length limit of their
// own, so the narrow positions a 32,000-character limit would allow could overflow.
struct Scan {
    std::string text;
    std::vector<CallNumberToken> tokens;

    bool At(std::size_t p, bool (*test)(char)) const { return p < text.size() && test(text[p]); }
    bool AtDot(std::size_t p) const { return p < text.size() && text[p] == '.'; }
    void SkipWhile(std::size_t& p, bool (*test)(char)) const
    {
        while (At(p, test))
            ++p;
    }
    // Digits and "/" from p on; each "/" is removed from the working text.
    void TakeDigitsRemovingSlashes(std::size_t& p)
    {
        while (p < text.size()) {
            if (IsDigit(text[p]))
                ++p;
            else if (text[p] == '/')
                text.erase(p, 1);
            else
                break;
        }
    }

    std::string_view Text(const CallNumberToken& t) const
    {
        return std::string_view(text).substr(t.first, t.last - t.first + 1);
    }
};

CallNumberToken ScanCallNumberToken(Scan& s, std::size_t& p)
{
    const std::size_t first = p;
    Kind kind;
    if (s.AtDot(p)) {
        ++p;
        if (s.At(p, IsLetter)) {
            s.SkipWhile(p, IsLetter);
            s.SkipWhile(p, IsDigit);
            s.SkipWhile(p, IsLetter);
            kind = Kind::kMixed;
        } else if (s.At(p, IsDigit)) {
            s.TakeDigitsRemovingSlashes(p);
            kind = Kind::kDecimal;
        } else {
            kind = Kind::kLoneDot;
        }
    } else if (s.At(p, IsDigit)) {
        s.TakeDigitsRemovingSlashes(p);
        kind = Kind::kInteger;
        if (s.AtDot(p)) {
            ++p;
            s.TakeDigitsRemovingSlashes(p);
            kind = Kind::kDecimal;
        }
    } else {
        s.SkipWhile(p, IsLetter);
        if ((s.AtDot(p) && s.At(p + 1, IsDigit)) || !s.At(p, IsDigit)) {
            kind = Kind::kLetters;
        } else {
            s.SkipWhile(p, IsDigit);
            kind = Kind::kLettersDigits;
            if (s.At(p, IsLetter)) {
                s.SkipWhile(p, IsLetter);
                kind = Kind::kMixed;
            }
        }
    }
    return {kind, first, p - 1};
}

void ScanTokens(Scan& s)
{
    std::size_t p = 0;
    auto isTokenStart = [&](std::size_t q) {
        const char c = s.text[q];
        return IsLetter(c) || IsDigit(c) || c == '.';
    };
    while (true) {
        while (p < s.text.size() && !isTokenStart(p))
            ++p;
        if (p >= s.text.size())
            return;
        s.tokens.push_back(ScanCallNumberToken(s, p));
        // A single character directly after the last token is never scanned.
        if (p + 1 >= s.text.size() || s.tokens.size() == kMaxTokens)
            return;
    }
}

// L(t), N(t) and T(t): the leading letters (after a leading "."), the digits after them and
// the letters after those.
struct Pieces {
    std::string_view letters, digits, tail;
};

Pieces Split(std::string_view t)
{
    std::size_t p = (!t.empty() && t[0] == '.') ? 1 : 0;
    auto take = [&](bool (*test)(char)) {
        const std::size_t from = p;
        while (p < t.size() && test(t[p]))
            ++p;
        return t.substr(from, p - from);
    };
    Pieces pieces;
    pieces.letters = take(IsLetter);
    pieces.digits = take(IsDigit);
    pieces.tail = take(IsLetter);
    return pieces;
}

std::string_view BeforeDot(std::string_view t)
{
    return t.substr(0, t.find('.'));
}
std::string_view AfterDot(std::string_view t)
{
    const std::size_t dot = t.find('.');
    return dot == std::string_view::npos ? std::string_view() : t.substr(dot + 1);
}

bool IsClassLetterPrefix(std::string_view letters)
{
    return letters.size() <= 2 || (letters.size() == 3 && letters[0] == 'K');
}

// Answers the start token of the class-letter scheme, or -1.
int IsClassLetterCallNumber(const Scan& s)
{
    for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        const CallNumberToken& t = s.tokens[i];
        const std::string_view text = s.Text(t);
        if (t.kind == Kind::kLettersDigits) {
            const Pieces pieces = Split(text);
            const bool ok = pieces.letters.size() <= 2 ||
                            (pieces.letters.size() == 3 && pieces.letters[0] == 'K' &&
                             pieces.digits.size() <= 4);
            return ok ? static_cast<int>(i) : -1;
        }
        if (t.kind == Kind::kInteger || t.kind == Kind::kDecimal) {
            const bool previousOk = i > 0 && s.tokens[i - 1].kind == Kind::kLetters &&
                                    IsClassLetterPrefix(s.Text(s.tokens[i - 1]));
            const bool numberOk = t.kind == Kind::kInteger ? text.size() <= 4 : text.find('.') <= 4;
            return previousOk && numberOk ? static_cast<int>(i - 1) : -1;
        }
    }
    return -1;
}

// Answers the start token of the decimal scheme, or -1.
int IsDecimalCallNumber(const Scan& s)
{
    for (std::size_t i = 0; i < s.tokens.size(); ++i) {
        const CallNumberToken& t = s.tokens[i];
        const std::string_view text = s.Text(t);
        bool ok;
        if (t.kind == Kind::kInteger)
            ok = text.size() <= 3;
        else if (t.kind == Kind::kDecimal)
            ok = text.find('.') <= 3;
        else if (t.kind == Kind::kLettersDigits)
            ok = text.size() - Split(text).letters.size() <= 3;
        else
            continue;
        return ok ? static_cast<int>(i) : -1;
    }
    return -1;
}

// Builds the key text from a start token. Next() moves to the following token and answers
// false when there is none; every "done" of the rules is a return.
class Normalizer {
public:
    Normalizer(const Scan& s, std::size_t start) : m_scan(s), m_i(start) {}

    std::string ClassLetter()
    {
        Build(&Normalizer::ClassLetterSteps);
        return m_key;
    }
    std::string Decimal()
    {
        Build(&Normalizer::DecimalSteps);
        return m_key;
    }

private:
    void Build(void (Normalizer::*steps)())
    {
        (this->*steps)();
        if (!m_done && m_i < m_scan.tokens.size())
            m_key += std::string_view(m_scan.text).substr(Cur().first);
    }

    const CallNumberToken& Cur() const { return m_scan.tokens[m_i]; }
    Kind K() const { return Cur().kind; }
    std::string_view T() const { return m_scan.Text(Cur()); }
    Pieces P() const { return Split(T()); }
    bool Next()
    {
        ++m_i;
        m_done = m_i >= m_scan.tokens.size();
        return !m_done;
    }
    // "next (if none: append Z8, done)"
    bool NextOrZ8()
    {
        if (Next())
            return true;
        m_key += kZ8;
        return false;
    }
    char Before() const { return Cur().first > 0 ? m_scan.text[Cur().first - 1] : '\0'; }

    // The class number padded in front to `width` digits; answers false when done.
    bool ClassNumber(std::size_t width)
    {
        if (K() == Kind::kInteger) {
            m_key += PadLeft(T(), width);
            return NextOrZ8();
        }
        if (K() == Kind::kDecimal)
            m_key += PadLeft(BeforeDot(T()), width);
        else if (K() == Kind::kLettersDigits) {
            m_key += PadLeft(P().digits, width);
            return NextOrZ8();
        }
        return true;
    }

    // Decimal part after a class number; answers false when done.
    bool DecimalPart()
    {
        if (K() == Kind::kDecimal) {
            m_key += PadRight(AfterDot(T()), 8);
            return Next();
        }
        if (K() == Kind::kLoneDot) {
            if (!Next())
                return false;
            if (K() == Kind::kInteger) {
                m_key += PadRight(T(), 8);
                return Next();
            }
            return true;
        }
        m_key += kZ8;
        return true;
    }

    // Cutter letters and number; answers false when done. `withTail`: the class-letter
    // scheme's second cutter, whose number may be followed by trailing letters.
    bool Cutter(bool withTail)
    {
        // Letters.
        if (K() == Kind::kLettersDigits || K() == Kind::kMixed) {
            m_key += P().letters;
        } else if (K() == Kind::kLetters) {
            m_key += T();
            if (!NextOrZ8())
                return false;
            if (K() != Kind::kInteger) {
                m_key += kZ8;
                m_key += ' ';
                return true;
            }
        } else {
            m_key += ' ';
            return true;
        }
        // Number.
        switch (K()) {
        case Kind::kInteger:
            m_key += PadRight(T(), 8);
            m_key += ' ';
            return Next();
        case Kind::kLettersDigits:
            m_key += PadRight(P().digits, 8);
            m_key += ' ';
            return Next();
        case Kind::kMixed:
            if (!P().digits.empty()) {
                m_key += PadRight(P().digits, 8);
                return Tail();
            }
            if (!Next())
                return false;
            if (K() != Kind::kInteger) {
                m_key += kZ8;
                m_key += ' ';
                return true;
            }
            m_key += PadRight(T(), 8);
            m_key += ' ';
            if (!Next())
                return false;
            return withTail ? Tail() : true;
        default:
            m_key += kZ8;
            m_key += ' ';
            return true;
        }
    }

    bool Tail()
    {
        if (K() == Kind::kMixed) {
            m_key += P().tail.empty() ? std::string_view(" ") : P().tail;
            return Next();
        }
        if (K() == Kind::kLetters) {
            m_key += T();
            return Next();
        }
        m_key += ' ';
        return true;
    }

    void ClassLetterSteps()
    {
        // Class letters.
        if (K() == Kind::kLettersDigits) {
            m_key += P().letters;
        } else if (K() == Kind::kLetters) {
            m_key += T();
            if (!Next())
                return;
        }
        if (!ClassNumber(4) || !DecimalPart())
            return;
        // First cutter: only directly after the class number.
        const bool firstCutter =
            ((K() == Kind::kLettersDigits || K() == Kind::kLetters) &&
             (IsDigit(Before()) || Before() == '.')) ||
            (K() == Kind::kMixed && IsDigit(Before()) &&
             (IsDigit(T().back()) || (P().digits.empty() && P().tail.empty())));
        if (firstCutter) {
            if (K() == Kind::kLetters) {
                m_key += T();
                m_key += kZ8;
            } else {
                m_key += P().letters;
                m_key += PadRight(P().digits, 8);
            }
            if (!Next())
                return;
        } else {
            m_key += ' ';
        }
        if (K() == Kind::kLoneDot && !Next())
            return;
        if (!Cutter(true))
            return;
        Year(false);
    }

    void DecimalSteps()
    {
        if (!ClassNumber(3) || !DecimalPart())
            return;
        if (K() == Kind::kLoneDot && !Next())
            return;
        if (!Cutter(false))
            return;
        Year(true);
    }

    // A year of at most 4 digits. What stands in for a missing or longer year differs
    // between the schemes.
    void Year(bool decimalScheme)
    {
        if (K() == Kind::kInteger && T().size() <= 4) {
            m_key += PadLeft(T(), 4);
            Next();
        } else if (K() == Kind::kInteger) {
            if (decimalScheme)
                m_key += ' ';
        } else if (!decimalScheme) {
            m_key += ' ';
        }
    }

    const Scan& m_scan;
    std::size_t m_i;
    bool m_done = false;
    std::string m_key;
};

} // namespace

std::string PadLeft(std::string_view text, std::size_t width, char fill)
{
    std::string out;
    if (text.size() < width)
        out.assign(width - text.size(), fill);
    out += text;
    return out;
}

std::string PadRight(std::string_view text, std::size_t width, char fill)
{
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), fill);
    return out;
}

CallNumberKey MakeCallNumberKey(std::string_view fieldText)
{
    if (fieldText.empty())
        return {};
    Scan scan;
    scan.text.reserve(fieldText.size());
    for (char c : fieldText)
        scan.text += static_cast<char>(FoldLetter(c));
    ScanTokens(scan);

    CallNumberKey key;
    if (const int start = IsClassLetterCallNumber(scan); start >= 0) {
        key = "C" + Normalizer(scan, static_cast<std::size_t>(start)).ClassLetter();
    } else if (const int decimalStart = scan.tokens.empty() ? -1 : IsDecimalCallNumber(scan);
               decimalStart >= 0) {
        key = "D" + Normalizer(scan, static_cast<std::size_t>(decimalStart)).Decimal();
    } else {
        key = "O" + scan.text;
    }
    if (key.size() > kMaxCallNumberKey)
        key.resize(kMaxCallNumberKey);
    return key;
}

} // namespace qx
