// The "Configure Bibliography" sheet: the Reference List, Fields and Page Layout pages over a
// bibliography layout. Each page shows the layout's values when built; OK checks every page
// (a page that refuses says why, comes to the front and keeps the sheet open) and writes them
// back. Lengths are typed with their unit (measurement.h).
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "database/pages/settings_page_ui.h"
#include "output/bibliography/bibliography_setup.h"

namespace qx {

// Reads a length typed into `edit` within a range; false after the message (focus on the
// field) when it is no length or out of range.
bool ExchangeMeasurement(wxTextCtrl& edit, std::int32_t minimum, std::int32_t maximum,
                         std::int32_t& twips);

class CBibliographySetup_Fields : public CSettingsPage {
public:
    static constexpr int kDialogId = 3073;
    enum : int {
        kRecordIdsId = 2262,
        kReprintId = 2263,
        kNotesId = 2261,
        kAbstractId = 2258,
        kCallNumberId = 2259,
        kKeywordsId = 2260,
        kShortFormId = 2348,
        kSelectFieldsId = 2050, // the toolkit takes ids below 32767 only
        kAlternateTextId = 2049,
    };
    CBibliographySetup_Fields(wxWindow* parent, const BibliographyLayout& layout);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Fields"); }
    void WriteLayout(BibliographyLayout& layout) const { m_values.Write(layout.fieldOptions); }

    // "Select Fields...": the boxes read, the chooser run on the field set, the boxes set from
    // the chosen set. The chooser answers false for Cancel.
    void SelectFields();
    std::function<bool(wxWindow*, FieldSet&)> chooseFields;

private:
    void ShowValues();
    void Take();
    FieldsPageValues m_values;
    std::vector<std::pair<wxCheckBox*, bool FieldsPageValues::*>> m_boxes;
};

class CBibliographySetup_PageSetup : public CSettingsPage {
public:
    static constexpr int kDialogId = 3074;
    enum : int {
        kFontId = 2119,
        kSizeId = 2125,
        kLeftId = 2184,
        kRightId = 2185,
        kTopId = 2186,
        kBottomId = 2183,
        kNumberPagesId = 2187,
        kFirstPageId = 2299,
        kSuppressFirstId = 2116,
        kAlignmentId = 2190,
        kLocationId = 2191,
    };
    // `copySpecial`: the margin and page number controls are disabled; their values pass
    // through unchanged.
    CBibliographySetup_PageSetup(wxWindow* parent, const BibliographyLayout& layout,
                                 bool copySpecial = false);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Page Layout"); }
    void WriteLayout(BibliographyLayout& layout) const;

private:
    std::string m_fontFace;
    std::int32_t m_fontSize;
    BibliographyPageSetup m_setup;
    wxComboBox* m_font;
    wxComboBox* m_size;
    wxTextCtrl* m_margins[4];
    wxCheckBox* m_numberPages;
    wxTextCtrl* m_firstPage;
    wxCheckBox* m_suppressFirst;
    wxChoice* m_alignment;
    wxChoice* m_location;
};

class CBibliographySetup_ReferenceList : public CSettingsPage {
public:
    static constexpr int kDialogId = 3075;
    enum : int {
        kStyleId = 2189,
        kBrowseId = 2331,
        kResetId = 2251,
        kTitleId = 2232,
        kOrderId = 2231,
        kAscendingId = 2227,
        kDescendingId = 2228,
        kNumberId = 2236,
        kFirstNumberId = 2238,
        kPrefixId = 2237,
        kSuffixId = 2239,
        kNumberAlignmentId = 2235,
        kFirstLineId = 2229,
        kHangingId = 2230,
        kLineSpacingId = 2241,
        kSpaceAfterId = 2240,
    };
    // `styleFiles` fill the style list (the layout's style is added when it is not among them).
    CBibliographySetup_ReferenceList(wxWindow* parent, const BibliographyLayout& layout,
                                     std::vector<std::filesystem::path> styleFiles);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Reference List"); }
    void WriteLayout(BibliographyLayout& layout) const;

    // "Reset" (and choosing another style): the style in the list is opened and its own
    // reference list settings are shown; a missing or unreadable style changes nothing.
    bool ResetFromStyle();

private:
    void ShowValues();
    bool CheckStylePath(std::filesystem::path& path);
    std::string m_stylePath;
    ReferenceListSettings m_list;
    wxComboBox* m_style;
    wxTextCtrl* m_title;
    wxChoice* m_order;
    wxRadioButton* m_ascending;
    wxRadioButton* m_descending;
    wxCheckBox* m_numbered;
    wxTextCtrl* m_firstNumber;
    wxTextCtrl* m_prefix;
    wxTextCtrl* m_suffix;
    wxChoice* m_numberAlignment;
    wxTextCtrl* m_firstLine;
    wxTextCtrl* m_hanging;
    wxChoice* m_lineSpacing;
    wxChoice* m_spaceAfter;
};

// The output style files of the output style folders.
std::vector<std::filesystem::path> OutputStyleFiles();

// Runs the "Configure Bibliography" sheet over `layout`; true (the layout changed) for OK.
bool RunConfigureBibliography(wxWindow* parent, BibliographyLayout& layout);
// The "Configure Copy Special" sheet: the same pages over the bibliography part of a citation
// layout, the margins and page numbers shown but not editable (a copy has no pages).
bool RunConfigureCopySpecial(wxWindow* parent, CitationLayout& layout);

} // namespace qx
