// The pages of a database window's tabs. A page is a panel that builds its views when it is
// made and tells the frame which of them take commands while it is in front. It remembers the
// frame's active view and the focused control when it is left, and gives them back when it
// comes to the front again.
#pragma once

#include <wx/panel.h>
#include <wx/weakref.h>

namespace qx {

class CView;
class DBDatabaseFrame;
class DBRecordListView;
class RecordSet;

class DBTabPage : public wxPanel {
public:
    // A page of the frame's tab container (parent: GetTabs()).
    explicit DBTabPage(DBDatabaseFrame& frame);

    // Makes the page's views once (CreateViews); views made after the window stands get their
    // first update here. Answers whether the page has its views.
    bool MakeViews();
    bool HasViews() const { return m_viewsMade && m_viewsOk; }

    // Makes the page's views (through MakeViews); false fails the page.
    virtual bool CreateViews() = 0;
    // The page came to the front: its views take commands.
    virtual void OnTabActivated();
    // The page is left: remembers the active view and the focused control (when it is inside
    // the page); answers whether the focus was inside.
    virtual bool OnTabDeactivated();
    // The window is closing while the document is still open: the views give back what they
    // hold of the database (it may go before the windows do).
    virtual void ReleaseDocument() {}

protected:
    DBDatabaseFrame& Frame() { return m_frame; }
    // The view and control the page returns to (the first focus after creation).
    void Remember(CView* view, wxWindow* focus);

private:
    DBDatabaseFrame& m_frame;
    bool m_viewsMade = false;
    bool m_viewsOk = false;
    CView* m_rememberedView = nullptr;
    wxWeakRef<wxWindow> m_rememberedFocus;
};

// "All Records" and "Marked Records": one record list of a record set of the document.
class DBRecordSetTab : public DBTabPage {
public:
    explicit DBRecordSetTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    // The set the list shows (owned by the document); the marked set makes this the
    // "Marked Records" tab. Set before the window's first update (or before the views are
    // made).
    void SetRecordSet(const RecordSet* set);
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    DBRecordListView* GetListView() const { return m_listView; }

private:
    bool ShowsMarkedSet();

    DBRecordListView* m_listView = nullptr;
    const RecordSet* m_set = nullptr;
};

} // namespace qx
