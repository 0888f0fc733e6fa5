#include "styles/templates/template_conversion.h"

namespace qx {

void ConvertTemplateTokens(const TemplateElementList& list, const TemplateTokenTable& table,
                           const TemplateTokenReplacer& replace)
{
    const auto& elements = list.Elements();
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

namespace {

std::string Convert(const std::string& text, const TemplateTokenTable& from,
                    const TemplateTokenTable& to)
{
    TemplateElementList list;
    ParseTemplate(from, text, list);
    std::string result = text;
    ConvertTemplateTokens(result, list, to);
    return result;
}

}  // namespace

std::string DisplayToStoredTemplate(const std::string& display,
                                    const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                    bool inText)
{
    TemplateTokenTable displayTable;
    displayTable.BuildDisplayTable(inText, fieldLabel);
    TemplateTokenTable storedTable;
    storedTable.BuildStoredTable();
    return Convert(display, displayTable, storedTable);
}

std::string StoredToDisplayTemplate(const std::string& stored,
                                    const TemplateTokenTable::FieldLabelSource& fieldLabel,
                                    bool inText)
{
    TemplateTokenTable storedTable;
    storedTable.BuildStoredTable();
    TemplateTokenTable displayTable;
    displayTable.BuildDisplayTable(inText, fieldLabel);
    return Convert(stored, storedTable, displayTable);
}

}  // namespace qx
