/*
 * Shows a bibliography print view in a preview frame and turns each tool bar action into a change
 * of that view followed by a redraw. A new record set or output style goes to the print view,
 * which prepares its output again; the frame then returns to page 1 and brings its lists into line
 * with what the view really holds. Pages are laid out only as they are asked for, so the page
 * count may stay unknown until the end is reached. The bar's controls exist only after
 * CreateControlBar, which the frame's Initialize runs, so nothing may fill or select in them
 * earlier.
 */
#include "output/bibliography/record_list_preview_ui.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "database/db_document.h"
#include "foundation/file_kind_folders.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/print_setup_ui.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/string_table.h"

namespace qx {

// The tool bar: two rows laid out like the program's other dialog bars.
class CRecordListPreviewView::Bar : public wxPreviewControlBar {
public:
    // The 0 asks the toolkit for none of its own buttons; CreateButtons makes the whole bar
    // instead.
    Bar(CRecordListPreviewView* frame, wxPrintPreviewBase* preview)
        : wxPreviewControlBar(preview, 0, frame), m_frame(frame)
    {
    }

    // Stores the two choices and the page text in the frame, which fills them afterwards. The
    // handlers keep no state of their own: they pass the event on to the frame or its view, and
    // the update handlers work out again from the current page and zoom state which buttons are
    // enabled.
    void CreateButtons() override
    {
        auto* rows = new wxBoxSizer(wxVERTICAL);
        auto* first = new wxBoxSizer(wxHORIZONTAL);
        const wxSizerFlags centre = wxSizerFlags().Centre().Border(wxLEFT | wxRIGHT, 4);
        first->Add(new wxStaticText(this, wxID_ANY, wxS("Sho&w:")), centre);
        m_frame->m_show = new wxChoice(this, kShowId, wxDefaultPosition, wxSize(200, -1));
        first->Add(m_frame->m_show, centre);
        first->Add(new wxStaticText(this, wxID_ANY, wxS("O&utput Style:")), centre);
        m_frame->m_style = new wxChoice(this, kStyleId, wxDefaultPosition, wxSize(200, -1));
        first->Add(m_frame->m_style, centre);
        first->Add(new wxButton(this, kBrowseId, wxS("..."), wxDefaultPosition, wxSize(40, -1)),
                   centre);
        first->Add(new wxButton(this, kConfigureId, wxS("Con&figure")), centre);
        // Asked once, while the bar is built, so a view has to know by then whether it has terms
        // to choose.
        if (m_frame->m_view->HasTerms()) {
            auto* terms = new wxButton(this, kTermsId, wxS("&Terms"));
            terms->SetToolTip(wxS("Choose the subject terms included in this listing"));
            first->Add(terms, centre);
            terms->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
                if (m_frame->m_view->ChooseTerms(m_frame))
                    m_frame->Repaint();
            });
        }
        rows->Add(first, wxSizerFlags().Border(wxTOP | wxBOTTOM, 3));
        rows->Add(new wxStaticLine(this, kSeparatorId),
                  wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 4));
        auto* second = new wxBoxSizer(wxHORIZONTAL);
        for (const auto& [id, text] : {std::pair{kPrintId, "&Print..."},
                                       {kSaveId, "S&ave..."},
                                       {kPreviousId, "Pre&v Page"},
                                       {kNextId, "&Next Page"},
                                       {kZoomInId, "Zoom &In"},
                                       {kZoomOutId, "Zoom &Out"},
                                       {kCloseId, "&Close"}})
            second->Add(new wxButton(this, id, Utf8ToWx(text)), centre);
        m_frame->m_pageText = new wxStaticText(this, wxID_ANY, wxS("Page 1"));
        second->Add(m_frame->m_pageText, centre);
        rows->Add(second, wxSizerFlags().Border(wxTOP | wxBOTTOM, 3));
        SetSizerAndFit(rows);

        Bind(
            wxEVT_CHOICE, [this](wxCommandEvent& e) { m_frame->ShowRecords(e.GetSelection()); },
            kShowId);
        Bind(
            wxEVT_CHOICE, [this](wxCommandEvent& e) { m_frame->ChooseStyle(e.GetSelection()); },
            kStyleId);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, kBrowseId);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) {
                // The setup may have named another style, so the style list is selected anew
                // before the redraw. A cancelled or failed setup answers false and leaves both
                // list and page alone.
                if (m_frame->m_view->Configure(m_frame)) {
                    m_frame->FillStyleChoice(m_frame->m_view->GetOutputStylePath());
                    m_frame->Repaint();
                }
            },
            kConfigureId);
        // The setup is a hook that the view's maker may leave unset; the button is then greyed.
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) { e.Enable(bool(m_frame->m_view->configure)); },
            kConfigureId);
        // The view prints through a second print view made from the same output, so the pages
        // already laid out here and the page being shown are not disturbed.
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->m_view->PrintCopy(m_frame); },
            kPrintId);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->m_view->SaveToFile(m_frame); },
            kSaveId);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->PreviousPage(); }, kPreviousId);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->NextPage(); }, kNextId);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) { m_frame->SetZoomState(m_frame->m_zoomState + 1); },
            kZoomInId);
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent&) { m_frame->SetZoomState(m_frame->m_zoomState - 1); },
            kZoomOutId);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent&) { m_frame->Close(); }, kCloseId);
        // Asking whether a next page exists would lay it out: until the end is known, there is.
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) {
                e.Enable(m_frame->GetCurrentPage() < m_frame->m_view->GetMaxPage());
            },
            kNextId);
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) { e.Enable(m_frame->GetCurrentPage() > 1); }, kPreviousId);
        // The states are indexes 0 to 5 into kZoomPercents: at 5 (200%) the test is 6 < 6 and Zoom
        // In is greyed, at 0 (35%) Zoom Out is.
        Bind(
            wxEVT_UPDATE_UI,
            [this](wxUpdateUIEvent& e) { e.Enable(m_frame->m_zoomState + 1 < kZoomStateCount); },
            kZoomInId);
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(m_frame->m_zoomState > 0); },
            kZoomOutId);
    }

private:
    void Browse()
    {
        const std::filesystem::path start = StartFolderOfKind(
            FileKind::OutputStyle,
            std::filesystem::path(m_frame->m_view->GetOutputStylePath()).parent_path());
        wxFileDialog dialog(m_frame, wxS("Output Style"), FileNameToWx(start), wxString(),
                            wxS("Output Styles (*.qos)|*.qos;*.QOS"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return;
        const std::filesystem::path chosen = WxToFileName(dialog.GetPath());
        auto& files = m_frame->m_styleFiles;
        // A file picked a second time must not get a second row. A new one joins the list even if
        // it then cannot be read; ChooseStyle in that case only moves the selection back to the
        // style in use.
        if (std::find(files.begin(), files.end(), chosen) == files.end())
            files.push_back(chosen);
        m_frame->FillStyleChoice(chosen.string());
        // Selecting a row in code sends no choice event, so the change of style has to be started
        // here.
        m_frame->ChooseStyle(m_frame->m_style->GetSelection());
    }

    CRecordListPreviewView* m_frame;
};

CRecordListPreviewView::CRecordListPreviewView(wxPrintPreview* preview, CRecordListPrintView* view,
                                               wxWindow* parent,
                                               std::vector<std::filesystem::path> styleFiles)
    : wxPreviewFrame(preview, parent, wxS("Print Preview"), wxDefaultPosition, wxSize(900, 1000)),
      m_view(view), m_styleFiles(std::move(styleFiles)),
      m_zoomState(ValidZoomState(settings::PreviewZoomState.Get()))
{
    // Set before Initialize makes the canvas, so the first page is already drawn at the remembered
    // size.
    preview->SetZoom(kZoomPercents[m_zoomState]);
}

CRecordListPreviewView::~CRecordListPreviewView()
{
    // The index is stored, not the percentage, so changing the entries of kZoomPercents changes
    // what a stored state means.
    settings::PreviewZoomState.Set(m_zoomState);
}

void CRecordListPreviewView::CreateControlBar()
{
    // The order matters: CreateButtons makes the choices that the next calls fill, and
    // SelectShowItem reads its item texts back from the filled Show list.
    m_controlBar = new Bar(this, m_printPreview);
    m_controlBar->CreateButtons();
    FillShowChoice();
    SelectShowItem();
    FillStyleChoice(m_view->GetOutputStylePath());
}

void CRecordListPreviewView::FillShowChoice()
{
    std::vector<std::string> groups;
    if (DBDocument* document = m_view->GetPrintContext().document)
        groups = document->Groups().GetGroupNames();
    m_show->Clear();
    for (const std::string& item : ShowItemTexts(groups))
        m_show->Append(StoredToWx(item));
}

// Selects the item that describes the records in use, which need not be the one clicked: if the
// marked records are exactly those of the list, choosing the marked item ends with the first item
// selected. With no match the present selection is passed through, and that is -1 just after a
// refill.
void CRecordListPreviewView::SelectShowItem()
{
    const RecordListSource& context = m_view->GetPrintContext();
    std::vector<std::string> items;
    for (const wxString& text : m_show->GetStrings())
        items.push_back(WxToStored(text));
    static const RecordSet kNone;
    const RecordSet& marked = context.document ? context.document->GetMarkedRecords() : kNone;
    const int item = ChooseShowItem(m_view->GetRecordSet(), items, context.listRecords, marked,
                                    context.highlighted, m_show->GetSelection());
    if (item >= 0)
        m_show->SetSelection(item);
}

void CRecordListPreviewView::ShowRecords(int item)
{
    const RecordListSource& context = m_view->GetPrintContext();
    DBDocument* document = context.document;
    if (!document || item < 0)
        return;
    const RecordSet* records = nullptr;
    if (item == kShowAllRecords) {
        records = &context.listRecords;
        // Remembered for the next preview opened from a list. The highlighted records and the
        // groups leave the setting as it was, since it knows only 0 and 1.
        settings::PreviewDisplayedRecords.Set(0);
    } else if (item == kShowMarkedRecords) {
        records = &document->GetMarkedRecords();
        settings::PreviewDisplayedRecords.Set(1);
    } else if (item == kShowHighlightedRecords) {
        records = &context.highlighted;
    } else {
        // Groups are looked up by the text of their row, not by position, because the database's
        // groups may have changed since the list was filled.
        records = document->Groups().FindGroup(WxToStored(m_show->GetString(item)));
        if (!records) {
            // The group went away since the list was filled.
            FillShowChoice();
            SelectShowItem();
            return;
        }
    }
    m_view->SetRecordSet(*records);
    SelectShowItem();
    Repaint();
}

// Keeps row n of the choice equal to m_styleFiles[n], which ChooseStyle relies on; rows show only
// the file name without folder or extension, so the text could not identify a file. A current
// style missing from the list is added at the end: with three files it becomes row 3 and is
// selected. An empty path selects nothing.
void CRecordListPreviewView::FillStyleChoice(const std::string& current)
{
    m_style->Clear();
    int selection = -1;
    for (const std::filesystem::path& file : m_styleFiles) {
        m_style->Append(FileNameToWx(file.stem()));
        if (file.string() == current)
            selection = static_cast<int>(m_style->GetCount()) - 1;
    }
    if (selection < 0 && !current.empty()) {
        m_styleFiles.emplace_back(current);
        m_style->Append(FileNameToWx(std::filesystem::path(current).stem()));
        selection = static_cast<int>(m_style->GetCount()) - 1;
    }
    m_style->SetSelection(selection);
}

void CRecordListPreviewView::ChooseStyle(int item)
{
    if (item < 0 || static_cast<size_t>(item) >= m_styleFiles.size())
        return;
    // This reference points into m_styleFiles, which FillStyleChoice may enlarge, so it must not
    // be used after a refill.
    const std::filesystem::path& path = m_styleFiles[static_cast<size_t>(item)];
    std::error_code ec;
    // The file may have gone since the list was made. With the error code, a path that cannot be
    // examined counts as no file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::string text = FindResourceString(framework_msg::kFailedInvalidPath);
        text.replace(text.find("%1"), 2, path.string());
        tell(text, MB_ICONWARNING);
        FillStyleChoice(m_view->GetOutputStylePath());
        return;
    }
    // False means either that the style was already in use or that it could not be read. In both
    // cases the list goes back to the view's own style and the page is kept.
    if (m_view->SetOutputStyle(path))
        Repaint();
    else
        FillStyleChoice(m_view->GetOutputStylePath());
}

int CRecordListPreviewView::GetCurrentPage() const
{
    return m_printPreview->GetCurrentPage();
}

void CRecordListPreviewView::GoToPage(int page)
{
    // HasPage may have to format entries up to that page to answer, so the cheap test comes first:
    // going back from page 1 asks for page 0 and stops there.
    if (page < 1 || !m_view->HasPage(page))
        return;
    m_printPreview->SetCurrentPage(page);
    UpdatePageText();
}

void CRecordListPreviewView::NextPage()
{
    GoToPage(GetCurrentPage() + 1);
}

void CRecordListPreviewView::PreviousPage()
{
    GoToPage(GetCurrentPage() - 1);
}

void CRecordListPreviewView::SetZoomState(int state)
{
    if (state < 0 || state >= kZoomStateCount)
        return;
    m_zoomState = state;
    m_printPreview->SetZoom(kZoomPercents[state]);
}

void CRecordListPreviewView::Repaint()
{
    // The output was prepared again: show its first page.
    m_printPreview->SetCurrentPage(0);
    // The toolkit ignores a request for the page it is already on, so without the step through 0 a
    // change made while on page 1 would leave the old drawing on screen.
    m_printPreview->SetCurrentPage(1);
    UpdatePageText();
}

wxString CRecordListPreviewView::PageText() const
{
    wxString text = wxString::Format(wxS("Page %d"), GetCurrentPage());
    if (m_view->GetMaxPage() != StreamPagination::kUnknownMaxPage)
        text += wxString::Format(wxS(" of %d"), m_view->GetMaxPage());
    return text;
}

void CRecordListPreviewView::SetStatusText(const wxString&, int number)
{
    // The toolkit counts pages up to a last page that is not known yet.
    wxPreviewFrame::SetStatusText(PageText(), number);
}

void CRecordListPreviewView::UpdatePageText()
{
    if (!m_pageText)
        return;
    m_pageText->SetLabel(PageText());
    // The label's width changes with its text, as from "Page 9" to "Page 10 of 12", so the bar is
    // arranged again.
    m_controlBar->Layout();
}

namespace {

// The output style files beside the layout's style.
std::vector<std::filesystem::path> StyleFilesBeside(const std::string& stylePath)
{
    std::vector<std::filesystem::path> files;
    if (stylePath.empty())
        return files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list through the error code. So does a bare
    // file name, whose parent path is empty; FillStyleChoice then adds the current style by
    // itself.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(stylePath).parent_path(), ec)) {
        std::string extension = entry.path().extension().string();
        // Lower-cased so that ".QOS" is accepted too. The cast to unsigned char is needed because
        // tolower is undefined for negative values, which bytes of non-ASCII names can be.
        for (char& c : extension)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".qos")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

CRecordListPreviewView* ShowRecordListPreview(wxWindow* parent, const RecordListSource& source,
                                              COutputStyleDoc* style,
                                              const BibliographyLayout& layout)
{
    // Stands in for the marked records when there is no document; being empty, it is passed over
    // in favour of the highlighted records or the list. It is static because the chosen set is
    // handed about by reference.
    static const RecordSet kNone;
    const RecordSet& marked = source.document ? source.document->GetMarkedRecords() : kNone;
    BibliographyOutput output;
    output.document = source.document;
    output.records = GetOutputRecordSet(source, marked, settings::PreviewDisplayedRecords.Get());
    output.style = style;
    output.layout = layout;
    return ShowPrintViewPreview(parent, new CRecordListPrintView(source, output));
}

CRecordListPreviewView* ShowPrintViewPreview(wxWindow* parent, CRecordListPrintView* view)
{
    // Laid out for the paper printing will use.
    wxPrintDialogData data(ProgramPrintData());
    // The null second argument means the toolkit has no printout of its own to print with;
    // printing goes through the view's PrintCopy.
    auto* preview = new wxPrintPreview(view, nullptr, &data);
    if (!preview->IsOk()) {
        delete preview; // deletes the view, which releases its documents
        tell(FindResourceString(framework_msg::kCommandFailure), MB_ICONEXCLAMATION);
        return nullptr;
    }
    auto* frame = new CRecordListPreviewView(preview, view, parent,
                                             StyleFilesBeside(view->GetOutputStylePath()));
    frame->Centre();
    // Initialize builds the canvas and calls CreateControlBar, so it has to run before the frame
    // is shown.
    frame->Initialize();
    frame->Show();
    return frame;
}

} // namespace qx
