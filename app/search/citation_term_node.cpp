/*
 * Matches one typed word against records by two routes. The constructor turns the word into its
 * distinct stored byte forms, and Forms gives each a term-key prefix under the collation of the
 * database searched. Answer asks the indexes for sure records and for candidates. Matches tests a
 * single record: first the stored bytes of its fields, then the term keys that the indexes make
 * from it. Both share m_forms, which Forms rewrites even from const methods, so calls must not
 * overlap on several threads.
 */
#include "app/search/citation_term_node.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "database/collation/language_collator.h"
#include "database/collation/language_sort.h"
#include "database/index/key_text.h"
#include "database/index/term_index.h"
#include "database/index/word_prefix_index.h"
#include "database/record.h"
#include "database/search/search_source.h"
#include "database/search/search_text_match.h"
#include "foundation/text/char_tables.h"
#include "foundation/text/stored_text.h"

namespace qx {
namespace {

// Matches reads the fields in this order and stops at the first hit. AddTestedFields reports the
// same list, so a field added here is both tested and declared.
constexpr int kCitationTermFields[] = {1, 7, 16, 30, 4, 9, 11, 32, 10, 45};
constexpr char kLevelSeparator = '\x01';

// The Windows character sets that stored text is written in (stored_text.h).
constexpr uint8_t kStoredSets[] = {0,   238, 162, 186, 163, 161, 204,
                                   177, 178, 222, 134, 136, 128, 129};

const FieldSet& CitationTermFields()
{
    static const FieldSet fields = [] {
        FieldSet set;
        for (const int field : kCitationTermFields)
            set.Set(field);
        return set;
    }();
    return fields;
}

// Works on whole code points, so a letter of any script counts: "王" passes and "--" does not.
bool HasLetterOrDigit(std::u32string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char32_t c) { return u_isalnum(static_cast<UChar32>(c)) != 0; });
}

std::string Flattened(const CStyledString& text)
{
    char buffer[kKeyBufferSize];
    return FlattenStyledTextForKey(text, buffer, sizeof buffer);
}

// Per byte of the text: the script marker of its run for a byte of 128 or more and for every
// byte of a symbol run, 0 for any other byte (plain ASCII, the same in every set).
std::vector<uint8_t> ByteScripts(const CStyledString& text)
{
    const std::string& bytes = text.GetText();
    // Bytes that no run covers keep the Windows Latin marker.
    std::vector<uint8_t> scripts(bytes.size(), kMarkerWindowsLatin);
    std::size_t at = 0;
    for (const FormatRun& run : text.GetRuns()) {
        const uint8_t marker = ScriptMarkerOfRun(run);
        // A negative run length counts as 0 and a run reaching past the text is cut: with 5 bytes
        // and runs of 3 and 9, the ends are 3 and 5.
        const std::size_t end =
            std::min(bytes.size(), at + static_cast<std::size_t>(std::max(run.length, 0)));
        for (; at < end; ++at)
            scripts[at] = marker;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) < 0x80 && scripts[i] != kMarkerSymbol)
            scripts[i] = 0;
    return scripts;
}

// Whether the bytes at `at` of a field, which fold as the word's do, are the word's own
// characters: ASCII and Windows-1252 letters fold alike (as searches take them); a byte of any
// other set (or of a symbol run), on either side, must be the same byte in the same set.
bool SameCharacters(const std::string& field, const std::vector<uint8_t>& fieldScripts,
                    std::size_t at, const std::string& word, const std::vector<uint8_t>& scripts)
{
    // Where both bytes are of these two kinds the caller's folded match has already settled the
    // comparison.
    const auto folds = [](uint8_t script) { return script == 0 || script == kMarkerWindowsLatin; };
    for (std::size_t i = 0; i < word.size(); ++i) {
        const uint8_t a = fieldScripts[at + i];
        const uint8_t b = scripts[i];
        if (folds(a) && folds(b))
            continue;
        // Differing markers fail even when the byte values agree, because the same byte stands for
        // different characters in different sets.
        if (a != b || field[at + i] != word[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<CStyledString> StoredFormsOfTypedWord(std::string_view utf8)
{
    // Composing first lets a letter typed as "e" plus a combining acute count as the one character
    // "é" in the checks below.
    const std::u32string text = NormalizeNfc(Utf8ToUnicode(utf8));
    if (text.empty() || !HasLetterOrDigit(text) || CountUnstorableCharacters(text) > 0)
        return {};
    std::vector<CStyledString> forms;
    std::vector<std::string> seen;
    // Two forms are the same when their flattened key text is the same; the one added first stays.
    const auto add = [&](CStyledString form) {
        std::string flat = Flattened(form);
        if (std::find(seen.begin(), seen.end(), flat) != seen.end())
            return;
        seen.push_back(std::move(flat));
        forms.push_back(std::move(form));
    };
    add(Utf8ToStyled(utf8));
    for (const uint8_t set : kStoredSets) {
        CStyledString form;
        AppendUnicodeToStored(form, text, FormatRun(0, 0, "", 0, set));
        add(std::move(form));
    }
    return forms;
}

CitationTermSearchNode::CitationTermSearchNode(std::string_view utf8Word) : m_word(utf8Word)
{
    for (CStyledString& stored : StoredFormsOfTypedWord(utf8Word)) {
        Form form;
        // Folded before the move below, which may leave `stored` without its text.
        form.folded = FoldText(stored.GetText());
        form.stored = std::move(stored);
        m_forms.push_back(std::move(form));
    }
}

// Makes the prefixes once and again when the node meets another collation object. The first term
// index supplies the collation for all of them, so the source must have at least one.
const std::vector<CitationTermSearchNode::Form>&
CitationTermSearchNode::Forms(SearchSource& source) const
{
    const CLanguageSort& collation = source.TermIndexes()[0]->Context().collation;
    if (m_formsMade && m_keyedWith == &collation)
        return m_forms;
    const int language = collation.GetLanguage();
    const bool keyed = language != kSortLanguageNone && language != kSortLanguageSystem;
    const StopWordList noStops;
    for (Form& form : m_forms) {
        // Cleared before the test, so that no prefix of an earlier collation survives under one
        // that keeps no keys.
        form.level1Key.clear();
        if (!keyed)
            continue;
        char key[kKeyBufferSize];
        MakeTermKey(key, Flattened(form.stored).c_str(), collation, noStops);
        form.level1Key = key;
        // Keeps the level-1 part. A key "AB\x01CD" is cut at 2 to "AB"; without a separator find
        // gives npos and the minimum keeps the full length.
        form.level1Key.resize(
            std::min(form.level1Key.find(kLevelSeparator), form.level1Key.size()));
    }
    m_keyedWith = &collation;
    m_formsMade = true;
    return m_forms;
}

void CitationTermSearchNode::AddTestedFields(FieldSet& fields) const
{
    fields |= CitationTermFields();
}

// Uses m_forms directly, since the byte comparison needs no term keys. FoldedTextHolds sorts out
// most work early: the field is folded and its scripts are laid out just once, for the first form
// that passes.
bool CitationTermSearchNode::HoldsStoredWord(const CStyledString& field) const
{
    const std::string& text = field.GetText();
    std::string folded;
    std::vector<uint8_t> fieldScripts;
    for (const Form& form : m_forms) {
        if (form.folded.empty() || !FoldedTextHolds(text, form.folded))
            continue;
        if (folded.empty()) {
            folded = FoldText(text);
            fieldScripts = ByteScripts(field);
        }
        const std::vector<uint8_t> scripts = ByteScripts(form.stored);
        // Offsets in the folded text are used in the stored text too, so folding must keep one
        // byte for one byte. The search goes on one byte after a rejected hit: "an" in "ban an" is
        // found at 1, inside a word, and then at 4, where a word starts.
        for (std::size_t at = folded.find(form.folded); at != std::string::npos;
             at = folded.find(form.folded, at + 1)) {
            // A word starts there (as WordMatches takes it), on a character of the field.
            const bool left =
                at == 0 || !IsLetterOrDigitChar(folded[at - 1]) || !IsLetterOrDigitChar(folded[at]);
            if (left && StoredCharacterStart(field, static_cast<int>(at)) == static_cast<int>(at) &&
                SameCharacters(text, fieldScripts, at, form.stored.GetText(), scripts))
                return true;
        }
    }
    return false;
}

// Compares against the keys the indexes make from this very record, so the test agrees with what a
// lookup by prefix finds.
bool CitationTermSearchNode::BeginsTerm(const DBRecord& record, SearchSource& source) const
{
    const std::vector<Form>& forms = Forms(source);
    // Saves making the record's keys when no form has a prefix to compare.
    if (std::none_of(forms.begin(), forms.end(),
                     [](const Form& form) { return !form.level1Key.empty(); }))
        return false;
    std::vector<TermKey> keys;
    for (TermIndex* index : source.TermIndexes()) {
        keys.clear();
        index->MakeTermKeys(record, keys);
        // A form without a prefix must be skipped: each key starts with the empty string, so it
        // would match any record that has a term.
        for (const TermKey& key : keys)
            for (const Form& form : forms)
                if (!form.level1Key.empty() && key.key.starts_with(form.level1Key))
                    return true;
    }
    return false;
}

bool CitationTermSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    if (m_forms.empty())
        return false;
    for (const int field : kCitationTermFields)
        if (HoldsStoredWord(record.GetField(field)))
            return true;
    return BeginsTerm(record, source);
}

// Without stored forms the loop does not run and both sets stay empty.
SearchAnswer CitationTermSearchNode::Answer(SearchSource& source) const
{
    SearchAnswer answer;
    for (const Form& form : Forms(source)) {
        for (TermIndex* index : source.TermIndexes())
            index->AddTermsWithKeyPrefix(form.level1Key, answer.sure);
        RecordSet words;
        // These are candidates because the lookup goes by folded bytes alone; the character sets
        // are compared later, in Matches.
        source.WordPrefixes().FindWordsTruncated(form.folded, source.AllRecords(), words,
                                                 source.WorkerTermLeaves());
        answer.maybe.UnionWith(words);
    }
    answer.sure.SetCandidateFlag(0);
    answer.sure.SetName(CStyledString());
    answer.maybe.SetCandidateFlag(0);
    answer.maybe.SetName(CStyledString());
    // Toggling the shared members takes them out of `maybe`, so no sure record is read again: {3,
    // 5, 8} with sure {5, 9} becomes {3, 8}.
    answer.maybe.ToggleMembers(answer.maybe.Intersection(answer.sure));
    return answer;
}

void CitationTermSearchNode::Print(std::string& out) const
{
    out += "[authors,titles,journal,keywords] word \"" + m_word + '"';
}

} // namespace qx
