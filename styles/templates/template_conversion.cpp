/*
 * Rewrites the field tokens of a template from one written form to the other and keeps the bytes
 * around them. The public functions build a pair of token tables; Convert parses the text with the
 * first, copies it, and replaces each token found by the second table's text for the same template
 * code. Plain and styled texts share that path and differ only in how the text is fetched for
 * parsing and how a range is replaced.
 */
#include "styles/templates/template_conversion.h"

#include <type_traits>

namespace qx {

void ConvertTemplateTokens(const TemplateElementList& list, const TemplateTokenTable& table,
                           const TemplateTokenReplacer& replace)
{
    const auto& elements = list.Elements();
    // Backwards, because a replacement may change the length. In "<Author>, <Title>" the tokens
    // sit at 0..8 and 10..17; writing a four-byte token over the first one first would move the
    // second to 6..13 while its element still said 10..17.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->kind == TemplateElementKind::FieldToken)
            replace(it->p2, it->p3, table.TextOf(it->code));
}

void ConvertTemplateTokens(std::string& text, const TemplateElementList& list,
                           const TemplateTokenTable& table)
{
    ConvertTemplateTokens(list, table,
                          [&text](std::size_t start, std::size_t end, const std::string& token) {
                              text.replace(start, end - start, token);
                          });
}

void ConvertTemplateTokens(CStyledString& text, const TemplateElementList& list,
                           const TemplateTokenTable& table)
{
    ConvertTemplateTokens(list, table,
                          [&text](std::size_t start, std::size_t end, const std::string& token) {
                              text.ReplaceRange(static_cast<int>(start), static_cast<int>(end),
                                                token.data(), static_cast<int>(token.size()));
                          });
}

namespace {

// The template code is what the two tables have in common: a token read with `from` yields a code,
// and `to` gives the text for it.
struct TablePair {
    TemplateTokenTable from;
    TemplateTokenTable to;
};

TablePair DisplayToStoredTables(const TemplateTokenTable::FieldLabelSource& fieldLabel, bool inText)
{
    TablePair tables;
    tables.from.BuildDisplayTable(inText, fieldLabel);
    tables.to.BuildStoredTable();
    return tables;
}

TablePair StoredToDisplayTables(const TemplateTokenTable::FieldLabelSource& fieldLabel, bool inText)
{
    TablePair tables;
    tables.from.BuildStoredTable();
    tables.to.BuildDisplayTable(inText, fieldLabel);
    return tables;
}

template <class Text> Text Convert(const Text& text, const TablePair& tables)
{
    TemplateElementList list;
    if constexpr (std::is_same_v<Text, std::string>)
        ParseTemplate(tables.from, text, list);
    else
        ParseTemplate(tables.from, text.GetText(), list);
    // The elements hold offsets, not references, so they fit this copy as well as the parsed text.
    // The list's error is not consulted: tokens found in a template with unbalanced group marks
    // are converted too.
    Text result = text;
    ConvertTemplateTokens(result, list, tables.to);
    return result;
}

} // namespace

CStyledString DisplayToStoredTemplate(const CStyledString& display,
                                      const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                      bool inText)
{
    return Convert(display, DisplayToStoredTables(fieldLabel, inText));
}

CStyledString StoredToDisplayTemplate(const CStyledString& stored,
                                      const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                      bool inText)
{
    return Convert(stored, StoredToDisplayTables(fieldLabel, inText));
}

std::string DisplayToStoredTemplateText(const std::string& display,
                                        const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                        bool inText)
{
    return Convert(display, DisplayToStoredTables(fieldLabel, inText));
}

std::string StoredToDisplayTemplateText(const std::string& stored,
                                        const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                        bool inText)
{
    return Convert(stored, StoredToDisplayTables(fieldLabel, inText));
}

} // namespace qx
