// COutputStyleView_Workform: the "Bibliography" page of the style editor: the definition (the
// bibliography template) of each reference type, its preview, and the reference list
// settings. The definition of a type is stored when its editor was changed and removed when
// the editor is empty.
#pragma once

#include "output/style_editor/template_page_ui.h"

namespace qx {

class COutputStyleView_Workform : public StyleTemplatePage {
public:
    // Hint sent to the style's views after a definition was stored.
    static constexpr uint32_t kHintDefinitionStored = 33280;

    COutputStyleView_Workform(wxWindow* parent, COutputStyleDoc& style, TemplatePageHost& host);

    bool SaveData() override;
    void LoadData() override;
    void RebuildPreview() override;
    CPaigeEdit* TargetEditor() override { return m_definition; }
    CPaigeEdit* GetDefinitionEditor() const { return m_definition; }

protected:
    bool HasOwnTemplate(ReferenceType type) const override;
    void RunFieldFormat(const FieldFormatCommand& command) override;
    void RunSettings() override;

private:
    CPaigeEdit* m_definition;
};

} // namespace qx
