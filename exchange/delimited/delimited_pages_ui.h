// The two property pages of the delimited format: CDelimitedFormatPage picks a preset or
// edits the custom format (dialog 3081 for export, 3102 for import), CDelimitedExportPage the
// export options (3082). Any change of a separator, delimiter or inclusion control makes the
// format Custom; leaving Custom (another preset, or OK) first checks that each "Other" and
// delimiter edit in use holds exactly one character (IDS_ENTER_ONE_CHARACTER) and keeps the
// controls as the custom format.
#pragma once

#include "database/pages/settings_page_ui.h"
#include "exchange/delimited/delimited_format.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;

namespace qx {

class CDelimitedFormatPage : public CSettingsPage {
public:
    static constexpr int kExportDialogId = 3081;
    static constexpr int kImportDialogId = 3102;

    // `dialogId` chooses the label: "Export Format:" or "Import Format:".
    CDelimitedFormatPage(wxWindow* parent, int dialogId, int type, const DelimitedFormat& custom);

    int GetType() const;
    const DelimitedFormat& GetCustomFormat() const { return m_custom; }
    // The format the controls show, whatever the type.
    DelimitedFormat GetFormat() const;
    // Shows preset `type` (the custom format for Custom), as choosing it in the combo does;
    // false when leaving Custom was refused.
    bool SelectType(int type);

    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Delimited Format"); }

    // Controls, for tests.
    wxChoice* GetTypeChoice() const { return m_type; }
    wxRadioButton* GetOtherFieldRadio() const { return m_fieldOther; }
    wxTextCtrl* GetOtherFieldEdit() const { return m_fieldOtherEdit; }
    wxTextCtrl* GetOtherRecordEdit() const { return m_recordOtherEdit; }
    wxCheckBox* GetDelimitCheck() const { return m_delimit; }
    wxTextCtrl* GetDelimiterEdit() const { return m_delimiter; }
    wxTextCtrl* GetReplacementEdit() const { return m_replacement; }
    wxCheckBox* GetAll45Check() const { return m_all45; }

private:
    void ShowFormat(const DelimitedFormat& format);
    // Checks the edits in use; false after message IDS_ENTER_ONE_CHARACTER (the edit focused).
    bool ValidateControls();
    // Any change by the user: the type becomes Custom.
    void OnEdited();

    wxChoice* m_type;
    wxRadioButton* m_fieldCommas;
    wxRadioButton* m_fieldTabs;
    wxRadioButton* m_fieldReturns;
    wxRadioButton* m_fieldOther;
    wxTextCtrl* m_fieldOtherEdit;
    wxRadioButton* m_recordReturns;
    wxRadioButton* m_recordOther;
    wxTextCtrl* m_recordOtherEdit;
    wxCheckBox* m_delimit;
    wxTextCtrl* m_delimiter;
    wxTextCtrl* m_replacement;
    wxCheckBox* m_workformIndicators;
    wxCheckBox* m_recordIds;
    wxCheckBox* m_all45;
    DelimitedFormat m_custom;
    int m_shownType = 0;
    bool m_loading = false;
};

class CDelimitedExportPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3082;

    CDelimitedExportPage(wxWindow* parent, const DelimitedExportOptions& options);

    void SetOptions(const DelimitedExportOptions& options);
    DelimitedExportOptions GetOptions() const;
    wxString GetPageTitle() const override { return wxS("Exported Data"); }

    wxRadioButton* GetSelectedOnlyRadio() const { return m_selectedOnly; }
    wxButton* GetSelectFieldsButton() const { return m_selectFields; }
    // The field set the Selected Fields dialog edits.
    FieldSet& Fields() { return m_fields; }

private:
    wxRadioButton* m_allFields;
    wxRadioButton* m_selectedOnly;
    wxButton* m_selectFields;
    wxCheckBox* m_definitions;
    FieldSet m_fields;
};

} // namespace qx
