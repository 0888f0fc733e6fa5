// CKxGenericFormater: a formater driven by tables that a language fills in its constructor:
// comment markers, string delimiters with an escape character, operator characters, extra
// identifier and number characters, a keyword table from words to token flags, function
// signatures and six templates for generated procedure stubs. With empty tables every text
// is plain. The script languages (script_formaters.h) are generic formaters with their tables
// filled and a few operations overridden.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/editor/formater.h"

namespace qx {

// What the tokenizer hands to TokenizeHook at each token position: a language may claim a
// token there by setting tokenStart/position/flags and answering true.
struct KxTokenizerState {
    bool atLineStart = true;
    int tokenStart = 0;
    int position = 0;
    std::uint16_t flags = 0;
    std::int32_t state = 0; // free for the language, 0 at the start of each Tokenize
};

class CKxGenericFormater : public CKxFormater {
public:
    // Identifiers this long or longer are never looked up.
    static constexpr int kMaxWordLength = 512;

    CKxGenericFormater() = default;

    // --- CKxFormater.
    bool IsCaseSensitive() const override { return m_caseSensitive; }
    std::string GetCommentPrefix() const override { return m_commentPrefix; }
    std::string GetSecondCommentPrefix() const override { return m_secondCommentPrefix; }
    std::string GetBlockCommentStart() const override { return m_blockStart; }
    std::string GetBlockCommentEnd() const override { return m_blockEnd; }
    std::int32_t Tokenize(const KxChar* text, int length, std::uint16_t* flags) override;
    int TokenizeWords(const KxChar* text, int length, std::uint16_t* flags) override;
    void ScanBlockMarkers(const KxChar* text, int length, KxBlockMarkerList& markers) override;
    std::uint16_t LookupKeyword(std::u16string_view word) override;
    bool MatchKeywordCase(std::string&, std::uint16_t) override { return false; }
    std::string FormatProcedureHeader(const std::string& name, const std::string& params,
                                      std::uint32_t resultType) override;
    std::string FormatEventHandlerHeader(const std::string& object, const std::string& event,
                                         const std::string& params,
                                         std::uint32_t resultType) override;
    std::string FormatProcedureFooter(const std::string& first, const std::string& second,
                                      std::uint32_t resultType) override;
    std::string FormatParameter(const std::string& name, std::uint32_t, bool, std::int32_t,
                                bool) override
    {
        return name;
    }
    std::string GetTypeName(std::uint32_t) override { return {}; }
    bool ParseMemberExpression(std::string_view line, int position,
                               KxMemberExpression& expression) override;
    void GetFunctionNames(std::vector<std::string>& names) override { names = m_functionNames; }
    std::string GetFunctionSignature(const std::string& name) override;

    // --- Language hooks.
    // The flags of an identifier (already upper-cased when not case sensitive).
    virtual std::uint16_t LookupWord(std::u16string_view word, KxTokenizerState& state);
    // Called at the start (text null, at-line-start true), at each token position when the
    // hook is enabled, and at the end (text null, at-line-start false; its answer is
    // Tokenize's). True claims the token described by the state.
    virtual bool TokenizeHook(const KxChar* text, int length, const std::uint16_t* flags,
                              KxTokenizerState& state);
    // Scans a number starting at `position` (a digit or a number character); sets tokenStart
    // and advances position past it; answers its flags.
    virtual std::uint16_t ScanNumber(const KxChar* text, int length, int& tokenStart,
                                     int& position);

    // --- Table setters, for a language's constructor.
    void SetHookEnabled(bool on) { m_hookEnabled = on; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }
    void SetCommentPrefix(std::string prefix) { m_commentPrefix = std::move(prefix); }
    void SetSecondCommentPrefix(std::string prefix) { m_secondCommentPrefix = std::move(prefix); }
    void SetBlockComment(std::string start, std::string end);
    void SetStringDelimiters(std::string chars) { m_stringDelimiters = std::move(chars); }
    void SetEscapeChar(char c) { m_escape = c; }
    void SetOperatorChars(std::string chars) { m_operatorChars = std::move(chars); }
    void SetIdentifierChars(std::string chars) { m_identifierChars = std::move(chars); }
    void SetNumberChars(std::string chars) { m_numberChars = std::move(chars); }
    // Stores the word unchanged (languages that are not case sensitive give upper-case words);
    // a word added again gets the new flags.
    void AddKeyword(const std::string& word, std::uint16_t flags);
    // Adds every blank-separated word of the list with the flags.
    void AddKeywords(std::string_view words, std::uint16_t flags);
    // Stores the signature under the name (upper-cased when not case sensitive) and appends
    // the name unchanged to the function names.
    void AddFunction(const std::string& name, const std::string& signature);
    void SetSubHeaderFormat(std::string f) { m_subHeader = std::move(f); }
    void SetEventSubHeaderFormat(std::string f) { m_eventSubHeader = std::move(f); }
    void SetSubFooter(std::string f) { m_subFooter = std::move(f); }
    void SetFunctionHeaderFormat(std::string f) { m_functionHeader = std::move(f); }
    void SetEventFunctionHeaderFormat(std::string f) { m_eventFunctionHeader = std::move(f); }
    void SetFunctionFooter(std::string f) { m_functionFooter = std::move(f); }

    const std::string& GetStringDelimiters() const { return m_stringDelimiters; }
    char GetEscapeChar() const { return m_escape; }
    const std::string& GetOperatorChars() const { return m_operatorChars; }
    const std::string& GetIdentifierChars() const { return m_identifierChars; }
    const std::string& GetNumberChars() const { return m_numberChars; }

protected:
    // Whether a marker matches at text[position] (case per the formater); an empty marker
    // never matches.
    bool MarkerAt(const KxChar* text, int length, int position, const std::string& marker,
                  bool ignoreCase) const;
    static bool InSet(const std::string& set, KxChar c);
    // Characters of the line-comment prefix starting at the position, 0 when none does.
    int LineCommentAt(const KxChar* text, int length, int position) const;

private:
    bool m_hookEnabled = false;
    bool m_caseSensitive = false;
    std::string m_commentPrefix;
    std::string m_secondCommentPrefix;
    std::string m_blockStart;
    std::string m_blockEnd;
    std::string m_stringDelimiters;
    char m_escape = 0;
    std::string m_operatorChars;
    std::string m_identifierChars;
    std::string m_numberChars;
    std::unordered_map<std::u16string, std::uint16_t> m_keywords;
    std::string m_subHeader;
    std::string m_eventSubHeader;
    std::string m_subFooter;
    std::string m_functionHeader;
    std::string m_eventFunctionHeader;
    std::string m_functionFooter;
    std::vector<std::string> m_functionNames;
    std::unordered_map<std::string, std::string> m_signatures;
};

} // namespace qx
