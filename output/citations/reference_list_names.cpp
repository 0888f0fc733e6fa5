/*
 * Builds the author part of a sort key from the names as the style prints them. EntryAuthorForms
 * reads the style's initials and missing-author settings, AuthorsAsPrinted rewrites the names with
 * them, and the sort-part functions turn the result, or its substitute, into key text.
 */
#include "output/citations/reference_list_names.h"

#include "database/fields/author_name.h"
#include "database/index/sort_key_parts.h"
#include "database/index/sort_order.h"
#include "database/record.h"
#include "styles/output_style_doc.h"
#include "styles/records/format_sets.h"
#include "styles/templates/template_codes.h"

namespace qx {

const EntryAuthorForm& EntryAuthorForms::FormOf(const DBRecord& record, int field)
{
    auto type = static_cast<ReferenceType>(record.GetWorkform());
    // The type is replaced before the lookup, so all types without a format of their own share the
    // default type's cached form.
    if (!m_style.HasEntryFormat(type))
        type = kDefaultReferenceType;
    const auto [found, added] = m_forms.try_emplace({type, field});
    if (added) {
        BibliographyEntryFormat format;
        m_style.LoadEntryFormat(type, format);
        const AuthorFormatSheet& sheet = format.AuthorFormat(field);
        EntryAuthorForm& form = found->second;
        // Name order and capitals are fixed here whatever the style says; just the initials
        // settings come from it, since the list is ordered by family name.
        form.first = {kLastCommaGiven, sheet.names.firstInitials, kUpperNone};
        form.others = {kLastCommaGiven, sheet.names.otherInitials, kUpperNone};
        form.emptyMode = sheet.authorList.emptyAuthor.mode;
        form.emptyText = sheet.authorList.emptyAuthor.text;
    }
    return found->second;
}

CStyledString AuthorsAsPrinted(const CStyledString& field, const EntryAuthorForm& form)
{
    AuthorList list;
    list.Parse(field);
    CStyledString out;
    bool first = true;
    for (const auto& name : list.Names()) {
        if (name->etAl)
            continue;
        if (!out.IsEmpty())
            out.AppendChar('\n');
        if (name->corporate) {
            // The mark is written again so that the result still reads as an author field with a
            // corporate name.
            out.AppendChar('=');
            out += name->lastName;
        } else {
            out += FormatPersonName(*name, first ? form.first : form.others);
        }
        // Skipped et-al markers do not reach this line, so the `first` form goes to the first real
        // name.
        first = false;
    }
    return out;
}

std::string PrintedAuthorSortPart(const CStyledString& names, const EntryAuthorForm* form,
                                  std::size_t room, const SortKeyContext& context)
{
    // A null form means the names are used as the record holds them.
    return MakeAuthorSortPart(form ? AuthorsAsPrinted(names, *form) : names, room, context);
}

std::string EntryAuthorSortPart(const DBRecord& record, int field, const EntryAuthorForm* form,
                                std::size_t room, const SortKeyContext& context)
{
    const CStyledString& names = record.GetField(field);
    if (!names.IsEmpty())
        return PrintedAuthorSortPart(names, form, room, context);
    // The style's text counts only when its mode asks for it and it is not empty; otherwise the
    // title is used.
    if (form && form->emptyMode == kEmptyText && !form->emptyText.IsEmpty())
        return MakeTitleSortPart(form->emptyText, room, context);
    const int title = ResolveRecordField(record, kSortKeyTitle);
    // A role that resolves to no field of the record gives an empty part, which the tree sorts
    // first.
    return title >= 1 && title <= kRecordFieldCount
               ? MakeTitleSortPart(record.GetField(title), room, context)
               : std::string();
}

} // namespace qx
