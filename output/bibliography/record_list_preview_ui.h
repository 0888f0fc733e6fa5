// CRecordListPreviewView: the print preview of a record list's bibliography, with its tool bar:
// Show (all records in the list, the marked or the highlighted records, or a group), the
// output style with "..." to pick another file, Configure, Print, Save, the page buttons, zoom
// and Close. The zoom state is read when the preview opens and stored when it closes, so the
// next preview opens as the last one was left.
//
// ShowRecordListPreview is the entry point for the database window's print commands.
#pragma once

#include <filesystem>
#include <vector>

#include <wx/choice.h>
#include <wx/print.h>
#include <wx/stattext.h>

#include "output/bibliography/record_list_print_view_ui.h"

namespace qx {

class CRecordListPreviewView : public wxPreviewFrame {
public:
    // Tool bar control ids (the toolkit takes ids below 32767 only).
    enum : int {
        kShowId = 2225,
        kStyleId = 2189,
        kBrowseId = 2331,
        kSeparatorId = 2203,
        kConfigureId = 3390,
        kPrintId,
        kSaveId,
        kPreviousId,
        kNextId,
        kZoomInId,
        kZoomOutId,
        kCloseId,
        kTermsId = 33900 - 32768,
    };

    // `preview` previews `view` (both owned by the frame from now on); `styleFiles` fill the
    // output style list.
    CRecordListPreviewView(wxPrintPreview* preview, CRecordListPrintView* view, wxWindow* parent,
                           std::vector<std::filesystem::path> styleFiles);
    ~CRecordListPreviewView() override;

    void CreateControlBar() override;
    // Shows the current page, and the page count once it is known.
    void SetStatusText(const wxString& text, int number = 0) override;

    CRecordListPrintView& GetPrintView() { return *m_view; }
    int GetZoomState() const { return m_zoomState; }
    wxChoice* GetShowChoice() const { return m_show; }
    wxChoice* GetStyleChoice() const { return m_style; }

    // What the tool bar's controls do.
    void ShowRecords(int item);
    void ChooseStyle(int item);
    void GoToPage(int page);
    void NextPage();
    void PreviousPage();
    void SetZoomState(int state);
    int GetCurrentPage() const;

private:
    class Bar;
    void FillShowChoice();
    void SelectShowItem();
    void FillStyleChoice(const std::string& current);
    void Repaint();
    void UpdatePageText();
    wxString PageText() const;

    CRecordListPrintView* m_view;
    std::vector<std::filesystem::path> m_styleFiles;
    int m_zoomState;
    wxChoice* m_show = nullptr;
    wxChoice* m_style = nullptr;
    wxStaticText* m_pageText = nullptr;
};

// Opens the print preview of the records bibliography output uses from `source` (the
// highlighted, else the marked, else all records in the list), formatted with `style` and
// `layout`. Answers the preview frame, or null when it could not start (then the print view is
// destroyed, its documents released, and framework_msg::kCommandFailure shown).
CRecordListPreviewView* ShowRecordListPreview(wxWindow* parent, const RecordListSource& source,
                                              COutputStyleDoc* style,
                                              const BibliographyLayout& layout);
// The same for a print view already made (taken over, also when the preview cannot start).
CRecordListPreviewView* ShowPrintViewPreview(wxWindow* parent, CRecordListPrintView* view);

} // namespace qx
