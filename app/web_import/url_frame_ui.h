// The web page record window: a CURLFrame split in two rows, the page shown as styled text
// (CURLTextView) above the new record's edit view (CURLRecordView). Clicking a field's label
// copies the text selected in the page into that field. Import Web Page (ID_IMPORT_WEB_PAGE) in
// this window saves its record without asking and shows the page the browser now shows in the same
// two panes; when no page is found the window closes.
//
// InstallWebPageWindows makes the record templates of every database open their web page
// records in such windows, and lets the browser link read the clipboard.
#pragma once

#include <wx/splitter.h>

#include <optional>
#include <string>

#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "foundation/styled_text/paige_view_ui.h"

namespace qx {

inline constexpr unsigned ID_NEW_WINDOW_COMMAND = 57648;

class CURLTextView : public CPaigeView {
public:
    explicit CURLTextView(wxWindow* parent);
    // Shows the record's page and fills its title and address fields.
    void OnInitialUpdate() override;
};

class CURLRecordView : public RecordEditView {
public:
    explicit CURLRecordView(wxWindow* parent) : RecordEditView(parent) {}

    void SetPagePane(CURLTextView* pane) { m_pagePane = pane; }
    CURLTextView* GetPagePane() const { return m_pagePane; }

    // The record is not entered as a new record of a list.
    void OnInitialUpdate() override;
    // A label click: the page's selection goes to the end of field index + 1.
    void OnFieldEvent(unsigned flags, int x, int y, int fieldIndex) override;

private:
    CURLTextView* m_pagePane = nullptr;
};

class CURLFrame : public RecordEditFrame {
public:
    CURLFrame(wxAuiMDIParentFrame* parent, const std::string& title);

    wxSplitterWindow* GetSplitter() const { return m_splitter; }
    CURLTextView* GetPagePane() const;
    CURLRecordView* GetURLRecordView() const;

    // Active view, the record view, the frame, the record's database document.
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;
    // Makes the two panes for `doc` (the view factory of web page windows); answers the page
    // pane, the record view being attached already.
    CView* CreatePanes(CDocument& doc);
    void ImportWebPage();

private:
    void OnCloseFrame(wxCloseEvent& event);

    wxSplitterWindow* m_splitter = nullptr;
    bool m_sashPlaced = false;
};

// The page pane's height: "URL Pane Height" when above 1, else a third of the client height.
int WebPagePaneHeight(int stored, int clientHeight);

// Frames of web page records ("CURLFrame") are made by `frames` as CURLFrames.
void InstallWebPageWindows(WxFrameFactory& frames);
// The views of a web page record's window (RecordWindowClasses::webView).
CView* CreateWebPageViews(CFrame& frame, CDocument& doc);
// The text on the system clipboard (UTF-8), or none (the reader of exchange_services.h).
std::optional<std::string> ReadClipboardText();

} // namespace qx
