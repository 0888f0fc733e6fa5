// CRecordPreviewPage ("Preview Pane"): the output style of a database's preview pane and which
// parts of a record it shows, plus whether the pane is shown and where. The style and the show
// choices belong to the database's preview layout (ReadLayout, WriteLayout); the pane and its
// position belong to the record list, which loads them and stores them through its apply target.
#pragma once

#include <filesystem>
#include <functional>

#include "database/pages/settings_page_ui.h"

class wxCheckBox;
class wxChoice;

namespace qx {

class BibliographyLayout;
class CFileTitleComboBox;

class CRecordPreviewPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3123;
    static constexpr int kStyleId = 2189;
    static constexpr int kBrowseId = 2331;
    static constexpr int kShowRecordIdsId = 2262;
    static constexpr int kShowReprintId = 2263;
    static constexpr int kShowNotesId = 2261;
    static constexpr int kShowAbstractId = 2258;
    static constexpr int kShowCallNumberId = 2259;
    static constexpr int kShowKeywordsId = 2260;
    static constexpr int kShowPaneId = 2206;
    static constexpr int kPositionId = 2205;

    // Called when the sheet applies (its Apply Now or OK), before the page's values are read.
    using ApplyTarget = std::function<void(CRecordPreviewPage&)>;

    explicit CRecordPreviewPage(wxWindow* parent, ApplyTarget target = {});
    // Refuses (file-not-found report) a style whose file is gone.
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Preview Pane"); }
    void Apply() override;

    void ReadLayout(const BibliographyLayout& layout);
    // Sets or clears only the reprint-status bit of the short-form fields.
    void WriteLayout(BibliographyLayout& layout) const;

    bool GetShowPane() const;
    void SetShowPane(bool show);
    int GetPosition() const; // 0 above the record list, 1 below
    void SetPosition(int position);
    std::filesystem::path GetStylePath() const { return m_stylePath; }

    // The "..." button: the output style chooser from the folder of the style shown.
    void OnBrowse();
    CFileTitleComboBox* GetStyleCombo() const { return m_style; }

private:
    wxCheckBox* Check(int id) const;

    ApplyTarget m_target;
    CFileTitleComboBox* m_style;
    wxChoice* m_position;
    std::filesystem::path m_stylePath;
};

} // namespace qx
