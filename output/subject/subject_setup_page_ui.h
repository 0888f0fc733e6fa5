// The Subject Bibliography page of the "Configure Subject Bibliography" sheet: what the
// subject headings hold (terms only, or terms and the reference list; repeated terms; counts;
// record IDs and where they stand), their order, the texts before and after each heading
// ("^p", "^l" and "^t" stand for a paragraph mark, a line break and a tab) and the styles of
// the term, the count and the record IDs.
#pragma once

#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "database/pages/settings_page_ui.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class CPaigeEdit;

class CBibliographySetup_Subject : public CSettingsPage {
public:
    static constexpr int kDialogId = 3076;
    enum : int {
        kTermsOnlyId = 2233,
        kWithReferencesId = 2234,
        kRepeatId = 2249,
        kRecycleId = 2226,
        kCountsId = 2332,
        kRecordIdsId = 2217,
        kSameLineId = 2179,
        kNextLineId = 2180,
        kAscendingId = 2337,
        kDescendingId = 2338,
        kTextBeforeId = 2335,
        kTextAfterId = 2333,
        kTermUpperCaseId = 2346,
    };
    // The style boxes (bold, italic, underline) of the three rows.
    static constexpr int kTermStyleIds[3] = {2342, 2343, 2345};
    static constexpr int kCountStyleIds[3] = {2074, 2075, 2076};
    static constexpr int kRecordIdStyleIds[3] = {2254, 2255, 2256};

    CBibliographySetup_Subject(wxWindow* parent, const SubjectBibliographyLayout& layout);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Subject Bibliography"); }
    void WriteLayout(SubjectBibliographyLayout& layout) const { layout.subject = m_values; }

private:
    void ShowValues();
    // The style word's three low bits into the row's boxes, and back (other bits cleared).
    void ShowStyle(const int (&ids)[3], int32_t style);
    int32_t ReadStyle(const int (&ids)[3]) const;
    wxCheckBox* Box(int id) const;
    wxRadioButton* Radio(int id) const;

    SubjectBibliographySettings m_values;
    CPaigeEdit* m_before = nullptr;
    CPaigeEdit* m_after = nullptr;
};

// Runs the sheet: the bibliography's Reference List, Fields and Page Layout pages, then the
// Subject Bibliography page; true (the layout changed) for OK.
bool RunConfigureSubjectBibliography(wxWindow* parent, SubjectBibliographyLayout& layout);

} // namespace qx
