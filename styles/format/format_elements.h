// Format elements: the pieces of one compiled entry. Text elements carry the template's literal
// and group texts; field elements print one field of the record with their leading and trailing
// texts, and are skipped whole (texts included) when the field is empty or not to be printed.
//
// Groups: an opening text waits in the state's pending list until something inside the group
// prints; a closing text is dropped when its opening text is still waiting (the group printed
// nothing), otherwise it is written.
#pragma once

#include <cstdint>

#include "foundation/styled_string.h"
#include "platform/object.h"
#include "styles/format/formatter_state.h"

namespace qx {

class FormattableRecord;

enum class FormatElementKind : uint8_t {
    kLiteralText = 1,
    kGroupOpening = 2,
    kGroupClosing = 3,
    kField = 4,
    kNames = 5,
    kDate = 6,
    kJournal = 7,
    kKeywords = 8,
    kPageNumbers = 9,
    kTitle = 10,
    kCitationNames = 11,
    kCitationNumber = 12,
};

inline constexpr uint8_t kNoBoundField = 255;
inline constexpr uint8_t kCitationNumberField = 251;

class FormatElement : public CObject {
public:
    virtual FormatElementKind GetKind() const = 0;
    virtual uint8_t GetBoundField() const { return kNoBoundField; }
    virtual void Format(FormatterState& state, const FormattableRecord& record) const;
    virtual bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const;
    virtual bool IsEnabled(const FormatterState& state) const;
};

class TextElement : public FormatElement {
public:
    explicit TextElement(CStyledString text) : m_text(std::move(text)) {}
    const CStyledString& GetText() const { return m_text; }

protected:
    CStyledString m_text;
};

class LiteralTextElement : public TextElement {
public:
    using TextElement::TextElement;
    FormatElementKind GetKind() const override { return FormatElementKind::kLiteralText; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
};

class GroupOpeningElement : public TextElement {
public:
    using TextElement::TextElement;
    FormatElementKind GetKind() const override { return FormatElementKind::kGroupOpening; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
};

class GroupClosingElement : public TextElement {
public:
    using TextElement::TextElement;
    FormatElementKind GetKind() const override { return FormatElementKind::kGroupClosing; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
};

// Any field without a kind of its own; field 0 is the record ID, which is never empty.
class FieldElement : public FormatElement {
public:
    FieldElement(uint8_t field, CStyledString leading, CStyledString trailing,
                 const FormatRun& runFormat);

    FormatElementKind GetKind() const override { return FormatElementKind::kField; }
    uint8_t GetBoundField() const override { return m_field; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
    bool IsEnabled(const FormatterState& state) const override;

    virtual void WritePrefix(PunctuationComposer& composer) const;
    virtual void WriteValue(FormatterState& state, const FormattableRecord& record) const;
    virtual void WriteSuffix(PunctuationComposer& composer) const;

    const CStyledString& GetLeadingText() const { return m_leading; }
    const CStyledString& GetTrailingText() const { return m_trailing; }
    const FormatRun& GetRunFormat() const { return m_runFormat; }

protected:
    // The field text through the alternate-text substitution.
    CStyledString SubstitutedText(const FormatterState& state,
                                  const FormattableRecord& record) const;
    // What Format prints of a field 1 to 45: the substituted text without the word the
    // trailing text repeats.
    virtual CStyledString PrintedValue(const FormatterState& state,
                                       const FormattableRecord& record) const;
    // Flush, prefix, `value` written as a formatted value (when not null), suffix, entry started.
    void WriteFramed(FormatterState& state, const CStyledString* value) const;

    uint8_t m_field;
    CStyledString m_leading;
    CStyledString m_trailing;
    FormatRun m_runFormat;
};

// The value without its last word when the trailing text begins with that word, or, for an
// edition, another word for edition ("ed.", "edn.", "edition"), so that the template's word
// prints once: "2nd ed." before " edn." gives "2nd".
CStyledString WithoutRepeatedWord(const CStyledString& value, const CStyledString& trailing);
// The trailing text without its first word when that is a word for edition ("ed.", "edn.",
// "edition") and the value states the edition in words of its own: a word for edition in another
// language ("3. Aufl.", "1. saṃskaraṇa", "第3版") or a number after a word ("Vydání 5.",
// "Wyd. 2", "Phim khrang thī 3."), which no English "ed." should follow. Otherwise the trailing
// text as it is.
CStyledString TrailingAfterEdition(const CStyledString& value, const CStyledString& trailing);

// A title as library catalogues write it, "Sapiens : a brief history", with the colon against
// the word before it.
CStyledString WithoutCatalogueColons(const CStyledString& title);
// The title without a closing period that follows a word of two or more letters.
CStyledString WithoutClosingPeriod(const CStyledString& title);

class TitleElement : public FieldElement {
public:
    TitleElement(uint8_t field, CStyledString leading, CStyledString trailing,
                 const FormatRun& runFormat, uint8_t textCase);
    FormatElementKind GetKind() const override { return FormatElementKind::kTitle; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
    uint8_t GetTextCase() const { return m_case; }

protected:
    // Prints `text` (already substituted) in the element's case with its texts around it.
    void FormatCased(FormatterState& state, const CStyledString& text) const;

    uint8_t m_case;
};

class JournalElement : public TitleElement {
public:
    JournalElement(CStyledString leading, CStyledString trailing, const FormatRun& runFormat,
                   uint8_t textCase);
    FormatElementKind GetKind() const override { return FormatElementKind::kJournal; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
};

class KeywordsElement : public FieldElement {
public:
    KeywordsElement(CStyledString leading, CStyledString trailing, const FormatRun& runFormat,
                    CStyledString separator);
    FormatElementKind GetKind() const override { return FormatElementKind::kKeywords; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;

    // The keywords of a field text joined by the separator; each keyword keeps its runs.
    static CStyledString JoinKeywords(const CStyledString& text, const CStyledString& separator);

private:
    CStyledString m_separator;
};

// The current entry number (a citation's number while a citation formatter sets it). Never
// empty, never tested against the fields to print.
class CitationNumberElement : public FieldElement {
public:
    CitationNumberElement(CStyledString leading, CStyledString trailing,
                          const FormatRun& runFormat);
    FormatElementKind GetKind() const override { return FormatElementKind::kCitationNumber; }
    void Format(FormatterState& state, const FormattableRecord& record) const override;
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
    bool IsEnabled(const FormatterState& state) const override;
};

} // namespace qx
