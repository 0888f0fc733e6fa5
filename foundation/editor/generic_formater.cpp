/*
 * Colours text in one left-to-right scan that knows a language only through the member tables and
 * the virtual hooks. At each non-blank position Tokenize tries the hook, line comment, block
 * comment, string, number, word and operator in that order, and the first match decides how far
 * the scan moves. ParseMemberExpression runs Tokenize over its line to learn whether the caret is
 * in a comment. The tables have to be filled before text is scanned, and case sensitivity set
 * before functions are added. Procedure stubs come from templates whose slots are filled by
 * position.
 */
#include "foundation/editor/generic_formater.h"

#include <algorithm>

namespace qx {

namespace {

std::u16string UpperWord(const KxChar* text, int length)
{
    std::u16string word(text, text + length);
    for (KxChar& c : word)
        c = KxToUpper(c);
    return word;
}

std::string UpperAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

// Replaces each "%s" of the template by the next argument ("%%" is a percent sign); a template
// comes from the language's tables, the arguments from the host, so nothing is interpreted.
std::string FillTemplate(const std::string& format, std::initializer_list<std::string> args)
{
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // With {"A", "x"}, "Sub %s(%s)" becomes "Sub A(x)". A percent sign that ends the template
        // or stands before another character falls through and is copied as it is.
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's') {
                // A slot without an argument left produces nothing, and surplus arguments are
                // ignored. Inserted text is not scanned again, so a "%s" inside an argument stays
                // literal.
                if (next != args.end())
                    out += *next++;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

// Only the low 16 bits count: 0x10018 gives 0x18, which is 24 (kVtVoid), so it is a sub despite
// the higher bit.
bool IsSub(std::uint32_t resultType)
{
    std::uint32_t low = resultType & 0xFFFF;
    return low == 0 || low == kVtVoid;
}

int WordEnd(const KxChar* text, int length, int position)
{
    while (position < length && KxIsWordChar(text[position]))
        ++position;
    return position;
}

} // namespace

bool CKxGenericFormater::InSet(const std::string& set, KxChar c)
{
    // The range test has to come before the cast: 0x0141 would narrow to 0x41 and match an 'A' in
    // the set.
    if (c == 0 || c > 0xFF)
        return false;
    return set.find(static_cast<char>(c)) != std::string::npos;
}

bool CKxGenericFormater::MarkerAt(const KxChar* text, int length, int position,
                                  const std::string& marker, bool ignoreCase) const
{
    // Checking the remaining length first keeps the loop from reading past the text. The
    // empty-marker test matters as well, since an unset prefix would otherwise match at every
    // position.
    if (marker.empty() || length - position < static_cast<int>(marker.size()))
        return false;
    for (std::size_t i = 0; i < marker.size(); ++i) {
        KxChar a = text[position + i];
        KxChar b = static_cast<unsigned char>(marker[i]);
        // Folds ASCII letters only, so accented Latin-1 letters in a marker must match exactly.
        if (ignoreCase) {
            a = KxToUpper(a);
            b = KxToUpper(b);
        }
        if (a != b)
            return false;
    }
    return true;
}

void CKxGenericFormater::SetBlockComment(std::string start, std::string end)
{
    m_blockStart = std::move(start);
    m_blockEnd = std::move(end);
}

void CKxGenericFormater::AddKeyword(const std::string& word, std::uint16_t flags)
{
    m_keywords[KxWiden(word)] = flags;
}

void CKxGenericFormater::AddKeywords(std::string_view words, std::uint16_t flags)
{
    std::size_t i = 0;
    while (i < words.size()) {
        while (i < words.size() && words[i] == ' ')
            ++i;
        std::size_t end = i;
        while (end < words.size() && words[end] != ' ')
            ++end;
        if (end > i)
            AddKeyword(std::string(words.substr(i, end - i)), flags);
        i = end;
    }
}

// The key is folded at the time of storing, so a later change of case sensitivity would leave keys
// that lookups miss. Adding a name twice replaces its signature but lists the name twice.
void CKxGenericFormater::AddFunction(const std::string& name, const std::string& signature)
{
    m_signatures[m_caseSensitive ? name : UpperAscii(name)] = signature;
    m_functionNames.push_back(name);
}

std::string CKxGenericFormater::GetFunctionSignature(const std::string& name)
{
    auto it = m_signatures.find(m_caseSensitive ? name : UpperAscii(name));
    return it == m_signatures.end() ? std::string() : it->second;
}

std::uint16_t CKxGenericFormater::LookupKeyword(std::u16string_view word)
{
    auto it = m_keywords.find(std::u16string(word));
    return it == m_keywords.end() ? 0 : it->second;
}

// The default ignores the state; a language overrides this to let a word's flags depend on what
// came before it.
std::uint16_t CKxGenericFormater::LookupWord(std::u16string_view word, KxTokenizerState&)
{
    return LookupKeyword(word);
}

bool CKxGenericFormater::TokenizeHook(const KxChar*, int, const std::uint16_t*, KxTokenizerState&)
{
    return false;
}

// Accepts the first character unchecked, since the caller has already classified it, and does not
// count it against the dots. "1.2.3" ends after "1.2" because the only dot is used up; "1e-5" is
// one token through the single exponent and the single minus.
std::uint16_t CKxGenericFormater::ScanNumber(const KxChar* text, int length, int& tokenStart,
                                             int& position)
{
    tokenStart = position;
    int dots = 1;
    bool minus = false;
    bool exponent = false;
    ++position;
    while (position < length) {
        KxChar c = text[position];
        if (KxIsDigit(c)) {
        } else if (c == u'.' && dots > 0) {
            --dots;
        } else if (c == u'-' && !minus) {
            minus = true;
        } else if ((c == u'E' || c == u'e') && !exponent) {
            exponent = true;
            ++dots; // 1.5e3.2 is still one token: an exponent allows one more dot
        } else {
            break;
        }
        ++position;
    }
    return kx_token::kNumber;
}

// Tries the two prefixes in order and answers the first that fits. It does not look at the
// character before the position: Tokenize calls it only where a token starts, so in "XREM" the
// word has already been consumed whole.
int CKxGenericFormater::LineCommentAt(const KxChar* text, int length, int position) const
{
    for (const std::string* prefix : {&m_commentPrefix, &m_secondCommentPrefix}) {
        if (!MarkerAt(text, length, position, *prefix, !m_caseSensitive))
            continue;
        int after = position + static_cast<int>(prefix->size());
        // "REM" inside REMARK is a word, not a comment.
        if (KxIsLetter(text[position]) && after < length &&
            (KxIsLetter(text[after]) || KxIsDigit(text[after])))
            continue;
        return static_cast<int>(prefix->size());
    }
    return 0;
}

std::int32_t CKxGenericFormater::Tokenize(const KxChar* text, int length, std::uint16_t* flags)
{
    KxTokenizerState state;
    // The start and end calls are made even when the hook is disabled, so an override must cope
    // with null text. The state is then reset, so nothing the hook wrote into it reaches the scan.
    TokenizeHook(nullptr, 0, nullptr, state);
    state = KxTokenizerState{};
    const bool ignoreCase = !m_caseSensitive;
    std::u16string word;

    int pos = 0;
    while (pos < length) {
        KxChar c = text[pos];
        if (c == u' ' || c == u'\t' || KxIsLineEnd(c)) {
            flags[pos] = 0;
            // Blanks and tabs leave atLineStart alone, so the first token after indentation still
            // counts as being at the line start.
            if (KxIsLineEnd(c))
                state.atLineStart = true;
            ++pos;
            continue;
        }
        int start = pos;
        int end = pos + 1;
        std::uint16_t tokenFlags = 0;
        bool claimed = false;
        if (m_hookEnabled) {
            // Presetting the state means a hook that answers true without changing it claims
            // exactly one character with flags 0, as the end is raised to at least start + 1.
            state.tokenStart = pos;
            state.position = pos;
            state.flags = 0;
            if (TokenizeHook(text, length, flags, state)) {
                start = state.tokenStart;
                end = std::max(state.position, start + 1);
                tokenFlags = state.flags;
                claimed = true;
            }
        }
        // The order matters: comments come before words and operators, otherwise a prefix such as
        // "REM" would be read as an identifier and "//" as two operators. Numbers come before
        // words, so a character in both sets starts a number.
        if (claimed) {
        } else if (int prefixSize = LineCommentAt(text, length, pos); prefixSize > 0) {
            end = pos + prefixSize;
            while (end < length && !KxIsLineEnd(text[end]))
                ++end;
            tokenFlags = kx_token::kComment;
        } else if (MarkerAt(text, length, pos, m_blockStart, ignoreCase)) {
            end = pos + static_cast<int>(m_blockStart.size());
            // An unclosed block comment runs to the end of the text.
            int close = length;
            for (int i = end; i < length; ++i) {
                if (MarkerAt(text, length, i, m_blockEnd, ignoreCase)) {
                    close = i + static_cast<int>(m_blockEnd.size());
                    break;
                }
            }
            end = close;
            tokenFlags = kx_token::kComment;
        } else if (InSet(m_stringDelimiters, c)) {
            end = pos + 1;
            // An unclosed string stops before the line end, so it cannot colour the next line.
            // With '"' as delimiter, "a""b" becomes two adjacent string tokens with the same
            // flags.
            while (end < length && !KxIsLineEnd(text[end])) {
                if (text[end] == c &&
                    !(m_escape != 0 && text[end - 1] == static_cast<unsigned char>(m_escape))) {
                    ++end;
                    break;
                }
                ++end;
            }
            tokenFlags = kx_token::kString;
        } else if (KxIsDigit(c) || InSet(m_numberChars, c)) {
            // ScanNumber is virtual and may move the token's start as well as its end, hence the
            // separate variables and the minimum of one character.
            int next = pos;
            tokenFlags = ScanNumber(text, length, start, next);
            end = std::max(next, start + 1);
        } else if (KxIsLetter(c) || InSet(m_identifierChars, c)) {
            end = WordEnd(text, length, pos + 1);
            // An overlong word is still consumed whole but keeps flags 0, which bounds the text
            // copied for a lookup.
            if (end - pos < kMaxWordLength) {
                word.assign(text + pos, text + end);
                if (ignoreCase)
                    for (KxChar& w : word)
                        w = KxToUpper(w);
                tokenFlags = LookupWord(word, state);
            }
        } else if (InSet(m_operatorChars, c)) {
            tokenFlags = kx_token::kOperator;
        }
        // Clamping keeps a hook's position beyond the text from writing past the flags array. A
        // start before pos recolours characters already written.
        end = std::min(end, length);
        for (int i = start; i < end; ++i)
            flags[i] = tokenFlags;
        // A hook or number scanner that started elsewhere leaves no gap unwritten.
        for (int i = pos; i < start && i < length; ++i)
            flags[i] = 0;
        state.atLineStart = false;
        // Moving on by at least one character guarantees that the scan ends, even if a hook claims
        // a token that lies before pos.
        pos = std::max(end, pos + 1);
    }
    // The closing call gets a fresh state that carries over only the language's own value, so the
    // hook can answer from what it gathered during the scan.
    KxTokenizerState last;
    last.atLineStart = false;
    last.state = state.state;
    return TokenizeHook(nullptr, 0, nullptr, last) ? 1 : 0;
}

// Needs flags that are already filled in, as it reads them to decide where to look. It asks
// LookupKeyword directly, not LookupWord, so a language's context rules play no part, and words
// not in the table keep their flags.
int CKxGenericFormater::TokenizeWords(const KxChar* text, int length, std::uint16_t* flags)
{
    int pos = 0;
    while (pos < length) {
        KxChar c = text[pos];
        if (flags[pos] == 0 && (KxIsLetter(c) || InSet(m_identifierChars, c))) {
            int end = WordEnd(text, length, pos + 1);
            if (end - pos < kMaxWordLength) {
                std::u16string word = m_caseSensitive ? std::u16string(text + pos, text + end)
                                                      : UpperWord(text + pos, end - pos);
                if (std::uint16_t found = LookupKeyword(word))
                    std::fill(flags + pos, flags + end, found);
            }
            pos = end + 1;
        } else {
            ++pos;
        }
    }
    return length;
}

void CKxGenericFormater::ScanBlockMarkers(const KxChar* text, int length,
                                          KxBlockMarkerList& markers)
{
    if (m_blockStart.empty() || m_blockEnd.empty())
        return;
    int pos = 0;
    while (pos < length) {
        if (MarkerAt(text, length, pos, m_commentPrefix, false) ||
            MarkerAt(text, length, pos, m_secondCommentPrefix, false)) {
            while (pos < length && !KxIsLineEnd(text[pos]))
                ++pos;
            // Steps over the line end and may leave pos one past length, which is why the loops
            // compare with "less than" and not for equality.
            ++pos;
        } else if (MarkerAt(text, length, pos, m_blockStart, false)) {
            int size = static_cast<int>(m_blockStart.size());
            markers.push_back({pos, size, 1, 0});
            pos += size;
        } else if (MarkerAt(text, length, pos, m_blockEnd, false)) {
            int size = static_cast<int>(m_blockEnd.size());
            markers.push_back({pos, size, 0, 0});
            pos += size;
        } else if (InSet(m_stringDelimiters, text[pos])) {
            KxChar delimiter = text[pos++];
            while (pos < length) {
                KxChar c = text[pos++];
                if (m_escape != 0 && c == static_cast<unsigned char>(m_escape)) {
                    // The character after an escape is skipped unseen, so an escaped delimiter
                    // does not close the string and an escaped line end lets it continue on the
                    // next line.
                    ++pos;
                    continue;
                }
                if (c == delimiter || KxIsLineEnd(c))
                    break;
            }
        } else {
            ++pos;
        }
    }
}

// Widening maps one byte to one character, so indexes found in the wide text are valid in the
// line. In "obj.Item" at position 6 the word grows both ways to 4..8, the dot is at 3, and the
// qualifier is "obj" from 0.
bool CKxGenericFormater::ParseMemberExpression(std::string_view line, int position,
                                               KxMemberExpression& expression)
{
    expression = KxMemberExpression{};
    std::u16string wide = KxWiden(line);
    const int length = static_cast<int>(wide.size());
    position = std::clamp(position, 0, length);
    if (length > 0) {
        std::vector<std::uint16_t> flags(length);
        Tokenize(wide.data(), length, flags.data());
        // Looks at the character before the caret: right behind the last comment character still
        // counts as inside, directly before the comment does not. The line is tokenized alone, so
        // a block comment opened on an earlier line is not noticed.
        if (position > 0 && (flags[position - 1] & kx_token::kComment))
            return false;
    }
    int end = WordEnd(wide.data(), length, position);
    int start = position;
    while (start > 0 && KxIsWordChar(wide[start - 1]))
        --start;
    expression.word = std::string(line.substr(start, end - start));
    expression.wordStart = start;
    if (start > 0 && wide[start - 1] == u'.') {
        int dot = start - 1;
        int qualifierStart = dot;
        while (qualifierStart > 0 &&
               (KxIsWordChar(wide[qualifierStart - 1]) || wide[qualifierStart - 1] == u'.'))
            --qualifierStart;
        expression.qualifier = std::string(line.substr(qualifierStart, dot - qualifierStart));
        expression.qualifierStart = qualifierStart;
    }
    // An empty word with a qualifier is a success: "a.b." at position 4 yields the qualifier
    // "a.b", which is the case right after typing a dot.
    return !expression.word.empty() || !expression.qualifier.empty();
}

std::string CKxGenericFormater::FormatProcedureHeader(const std::string& name,
                                                      const std::string& params,
                                                      std::uint32_t resultType)
{
    // The sub template gets two arguments and the function template a third, the type name, which
    // is empty unless a language overrides GetTypeName. Slots are filled in this order, so a
    // template cannot rearrange them.
    if (IsSub(resultType))
        return FillTemplate(m_subHeader, {name, params});
    return FillTemplate(m_functionHeader, {name, params, GetTypeName(resultType)});
}

std::string CKxGenericFormater::FormatEventHandlerHeader(const std::string& object,
                                                         const std::string& event,
                                                         const std::string& params,
                                                         std::uint32_t resultType)
{
    if (IsSub(resultType))
        return FillTemplate(m_eventSubHeader, {object, event, params});
    return FillTemplate(m_eventFunctionHeader, {object, event, params, GetTypeName(resultType)});
}

std::string CKxGenericFormater::FormatProcedureFooter(const std::string& first,
                                                      const std::string& second,
                                                      std::uint32_t resultType)
{
    return FillTemplate(IsSub(resultType) ? m_subFooter : m_functionFooter, {first, second});
}

} // namespace qx
