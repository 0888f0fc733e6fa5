/*
 * Turns a parsed template into a list of printable elements for one record, then prints one entry
 * from that list. CompileTemplate walks the parsed elements in order, resolves role codes to
 * fields of the record and cuts the texts around each token out of the stored template;
 * MakeFieldElement picks the element class by field number. CompiledTemplate::Format prints the
 * list through the composer, which must exist by then, and FormatEntry puts the sink's paragraph
 * calls around it. Elements share the FormatterState, whose moved-title marker settles whether a
 * names element or the title element prints the title.
 */
#include "styles/format/compiled_template.h"

#include <bitset>

#include "styles/format/formattable_record.h"

namespace qx {

namespace {

constexpr char kEscape = '\\';

CStyledString Slice(const CStyledString& text, size_t begin, size_t end)
{
    if (end <= begin)
        return CStyledString();
    // Escapes are resolved after cutting because the parser's positions count the backslashes;
    // unescaping the whole template first would shift them.
    return UnescapeTemplateText(text.Mid(static_cast<int>(begin), static_cast<int>(end - begin)));
}

std::unique_ptr<FormatElement> MakeFieldElement(int field, CStyledString leading,
                                                CStyledString trailing, const FormatRun& runFormat,
                                                const ElementOptions& options, bool later)
{
    const auto f = static_cast<uint8_t>(field);
    switch (field) {
    case 4:
    case 9:
    case 11:
    case 32: {
        // The index follows the order of ElementOptions::titleCase: 9 gives 1, 11 gives 2, 32
        // gives 3 and the remaining case, 4, gives 0.
        const size_t index = field == 9 ? 1 : field == 11 ? 2 : field == 32 ? 3 : 0;
        return std::make_unique<TitleElement>(f, std::move(leading), std::move(trailing), runFormat,
                                              options.titleCase[index]);
    }
    case 10:
        return std::make_unique<JournalElement>(std::move(leading), std::move(trailing), runFormat,
                                                options.journalCase);
    case 45:
        return std::make_unique<KeywordsElement>(std::move(leading), std::move(trailing), runFormat,
                                                 options.keywordSeparator);
    case kCitationNumberField:
        // A bibliography template can hold the token too; it prints the entry number and is
        // never looked up as a field.
        return std::make_unique<CitationNumberElement>(std::move(leading), std::move(trailing),
                                                       runFormat);
    default:
        // The callback receives copies of both texts, so they are still whole for the plain field
        // element below when it answers null.
        if (options.specialFieldElement) {
            if (auto special = options.specialFieldElement(f, leading, trailing, runFormat, later))
                return special;
        }
        break;
    }
    return std::make_unique<FieldElement>(f, std::move(leading), std::move(trailing), runFormat);
}

// Adds up run lengths until the sum passes the position: with runs of 3 and 5 characters, position
// 3 fails 3 > 3 and falls in the second run, where 8 > 3. The copy's length becomes 0 because only
// its format is wanted. A position past the last run gives a default format.
FormatRun RunFormatAt(const CStyledString& text, size_t position)
{
    int offset = 0;
    for (const FormatRun& run : text.GetRuns()) {
        if (static_cast<size_t>(offset + run.length) > position) {
            FormatRun copy = run;
            copy.length = 0;
            return copy;
        }
        offset += run.length;
    }
    return FormatRun();
}

} // namespace

CStyledString UnescapeTemplateText(const CStyledString& text)
{
    if (text.GetText().find(kEscape) == std::string::npos)
        return text;
    CStyledString result = text;
    // A backslash at the very end has no character to pair with and stays.
    for (int i = 0; i + 1 < result.GetLength(); ++i) {
        if (result.GetText()[static_cast<size_t>(i)] != kEscape)
            continue;
        const char next = result.GetText()[static_cast<size_t>(i + 1)];
        if (next == kEscape || next == '\xAB' || next == '\xBB') {
            // The pair shrinks to one character and the loop steps past it, so a character that
            // came out of an escape cannot start another: a doubled backslash before « becomes one
            // backslash and leaves the « alone.
            result.ReplaceRange(i, i + 2, &next, 1);
        } else {
            ++i; // the backslash and its character stay
        }
    }
    return result;
}

int TitleFieldOfAuthorField(int authorField)
{
    switch (authorField) {
    case 1:
        return 4;
    case 7:
        return 9;
    case 16:
        return 11;
    case 30:
        return 32;
    default:
        return 0;
    }
}

std::unique_ptr<CompiledTemplate> CompileTemplate(const CStyledString& templateText,
                                                  const TemplateElementList& parsed,
                                                  const ElementOptions& options,
                                                  const FormattableRecord& record, bool hideAuthor)
{
    auto compiled = std::make_unique<CompiledTemplate>();
    std::bitset<256> appeared; // fields with an element already
    const size_t length = static_cast<size_t>(templateText.GetLength());
    // A position past the end is pulled back to the length, so Slice cuts what is there or
    // nothing.
    const auto clamp = [length](size_t p) { return p < length ? p : length; };
    for (const TemplateElement& e : parsed.Elements()) {
        const size_t p1 = clamp(e.p1), p2 = clamp(e.p2), p3 = clamp(e.p3), p4 = clamp(e.p4);
        switch (e.kind) {
        case TemplateElementKind::FieldSeparator:
            break;
        case TemplateElementKind::LiteralText:
            compiled->Append(std::make_unique<LiteralTextElement>(Slice(templateText, p1, p2)));
            break;
        case TemplateElementKind::GroupStart:
            // An opening's text lies between p2 and p3, unlike that of closings and literals,
            // which lies between p1 and p2.
            compiled->Append(std::make_unique<GroupOpeningElement>(Slice(templateText, p2, p3)));
            break;
        case TemplateElementKind::GroupEnd:
            compiled->Append(std::make_unique<GroupClosingElement>(Slice(templateText, p1, p2)));
            break;
        case TemplateElementKind::FieldToken: {
            int field = static_cast<int>(e.code);
            // The record is not asked here, so a hidden author never counts as an unknown role.
            // The plain author role is not redirected and resolves below.
            if (e.code == TemplateCode::AuthorOrTitle && hideAuthor) {
                field = 1; // the author is hidden; the names element prints nothing
            } else if (e.code == TemplateCode::Author || e.code == TemplateCode::Title ||
                       e.code == TemplateCode::Date || e.code == TemplateCode::AuthorOrTitle) {
                field = record.ResolveFieldRole(e.code);
                // The role is only noted; an element is still made for it further down.
                if (field < 0 || field > kLastTemplateField)
                    compiled->AddUnknownRole(e.code);
            }
            // A record without authors binds the author role to field 7 when its workform has
            // no field 1 but a field 7, so field 7's options (and its title, 9) apply.
            if (e.code == TemplateCode::Author && field == 1 && record.GetFieldText(1).IsEmpty() &&
                !record.IsFieldUsed(1) && record.IsFieldUsed(7)) {
                field = 7;
            }
            // Tested before the field is marked, so the first token of a field gets false and
            // further ones true. This runs after the switch from field 1 to 7, so a role moved
            // there counts as an appearance of field 7. The range check keeps a negative,
            // unresolved number out of the bitset.
            const bool later =
                field >= 0 && field < 256 && appeared.test(static_cast<size_t>(field));
            if (field >= 0 && field < 256)
                appeared.set(static_cast<size_t>(field));
            // The token itself starts at p2, between its leading and trailing texts, so the field
            // takes the format found there.
            compiled->Append(MakeFieldElement(field, Slice(templateText, p1, p2),
                                              Slice(templateText, p3, p4),
                                              RunFormatAt(templateText, p2), options, later));
            break;
        }
        }
    }
    return compiled;
}

void CompiledTemplate::Format(FormatterState& state, const FormattableRecord& record) const
{
    PunctuationComposer& composer = *state.output.composer;
    const RunInHeading& heading = state.runInHeading;
    if (heading.enabled) {
        if (state.output.sink)
            state.output.sink->BeginRunInHeading();
        composer.WriteFormatted(heading.textBefore, nullptr);
        composer.WriteFormatted(heading.term, &heading.termFormat);
        if (heading.showRecordCount) {
            composer.WriteFormatted(CStyledString("   "), nullptr);
            composer.WriteFormatted(CStyledString("(1)"), &heading.recordCountFormat);
        }
        if (heading.showRecordId) {
            composer.WriteFormatted(CStyledString(heading.recordIdOnNewLine ? "\r" : "   "),
                                    nullptr);
            composer.WriteFormatted(CStyledString(record.GetRecordIdText().GetText()),
                                    &heading.recordIdFormat);
        }
        composer.WriteFormatted(heading.textAfter, nullptr);
        // Reset ahead of the entry number written below, so the entry under this heading already
        // takes the first number.
        if (heading.restartNumbering)
            state.entry.currentNumber = state.run.firstEntryNumber;
        if (state.output.sink)
            state.output.sink->EndRunInHeading();
    }

    state.run.entryNumbering.Write(state);

    for (size_t i = 0; i < m_elements.size(); ++i) {
        const FormatElement& element = *m_elements[i];
        // Both tests must come before Format: DateElement, for one, has a condition in IsEmpty
        // that its Format does not repeat.
        if (!element.IsEnabled(state) || element.IsEmpty(record, state))
            continue;
        const FormatElementKind kind = element.GetKind();
        if (kind == FormatElementKind::kNames) {
            // An empty author field lets the names element print the title in its place; the
            // title's own element then stays silent once.
            state.entry.movedTitleField = kNoMovedTitle;
            state.entry.movedTitleElement = nullptr;
            const int author = element.GetBoundField();
            const int title = TitleFieldOfAuthorField(author);
            if (record.GetFieldText(author).IsEmpty() && title != 0) {
                // The search starts at the names element because a title placed before it has
                // already been passed. With field 1 empty, the first title element bound to field
                // 4 is taken.
                for (size_t j = i; j < m_elements.size(); ++j) {
                    if (m_elements[j]->GetKind() == FormatElementKind::kTitle &&
                        m_elements[j]->GetBoundField() == title) {
                        state.entry.movedTitleElement = m_elements[j].get();
                        state.entry.movedTitleField = static_cast<uint8_t>(title);
                        break;
                    }
                }
            }
            element.Format(state, record);
        } else if (state.entry.movedTitleField == kNoMovedTitle) {
            element.Format(state, record);
        } else if (element.GetBoundField() == state.entry.movedTitleField) {
            // Only one element is silenced; clearing the marker lets a second token of the same
            // title field print as usual.
            state.entry.movedTitleField = kNoMovedTitle;
        } else {
            element.Format(state, record);
        }
    }

    composer.Flush();
    // A group left open by a damaged template must not carry its text into the next entry.
    state.entry.pendingOpenings.clear();
    state.entry.movedTitleField = kNoMovedTitle;
    // The pointer refers to an element owned by this template, while the state lives on after the
    // template, so it must not be left behind.
    state.entry.movedTitleElement = nullptr;
    // The number rises even when every element was skipped as empty.
    ++state.entry.currentNumber;
}

void FormatEntry(FormatterState& state, const CompiledTemplate& compiled,
                 const FormattableRecord& record)
{
    // Set again for each entry, because elements clear it once they have written, as
    // DateElement::Format does.
    state.entry.atStart = true;
    if (state.output.sink)
        state.output.sink->BeginEntryParagraph();
    compiled.Format(state, record);
    // CompiledTemplate::Format has flushed the composer by now, so the entry's last text lands
    // inside the paragraph being ended.
    if (state.output.sink)
        state.output.sink->EndEntryParagraph(state.run.pageBreakAfterEntry);
}

} // namespace qx
