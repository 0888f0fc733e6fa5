// COutputStyleView_Intext: the "In-Text Citations" page of the style editor: the first and
// subsequent citation templates of each reference type, the include-bibliography flag, the
// in-text preview and the in-text citation settings. The editor that last had the focus is the
// current template editor: it receives insertions and decides which citation format the
// field-format sheets edit.
#pragma once

#include "output/style_editor/template_page_ui.h"

class wxCheckBox;

namespace qx {

class COutputStyleView_Intext : public StyleTemplatePage {
public:
    COutputStyleView_Intext(wxWindow* parent, COutputStyleDoc& style, TemplatePageHost& host);

    bool SaveData() override;
    void LoadData() override;
    void RebuildPreview() override;
    CPaigeEdit* TargetEditor() override { return m_current; }
    CPaigeEdit* GetFirstEditor() const { return m_first; }
    CPaigeEdit* GetSubsequentEditor() const { return m_subsequent; }
    wxCheckBox* GetIncludeBibliography() const { return m_includeBibliography; }

protected:
    bool HasOwnTemplate(ReferenceType type) const override;
    void RunFieldFormat(const FieldFormatCommand& command) override;
    void RunSettings() override;
    void OnStyledFocus(CPaigeEdit* control) override;

private:
    CPaigeEdit* m_first;
    CPaigeEdit* m_subsequent;
    CPaigeEdit* m_current;
    wxCheckBox* m_includeBibliography;
};

} // namespace qx
