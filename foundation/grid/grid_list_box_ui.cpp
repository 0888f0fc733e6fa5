#include "foundation/grid/grid_list_box_ui.h"

#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "foundation/window/window_ui.h"

namespace qx {

namespace {

constexpr int kRowSpacing = 3;
constexpr int kInitialSideWidth = 40;

} // namespace

// --- GridListWindow

GridListWindow::GridListWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                               const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style & ~(wxVSCROLL | wxHSCROLL) & ~0xFFL), m_listStyle(style)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_SIZE, &GridListWindow::OnSize, this);
    Bind(wxEVT_PAINT, &GridListWindow::OnPaint, this);
    for (auto type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP})
        Bind(type, &GridListWindow::OnMouse, this);
    Bind(wxEVT_SET_FOCUS, &GridListWindow::OnFocus, this);
}

GridListWindow::~GridListWindow()
{
    if (m_list) {
        m_list->OnDestroyWindow();
        m_list->Detach();
    }
    // The children notify this window; they go while it is still whole.
    DestroyChildren();
}

bool GridListWindow::SetFont(const wxFont& font)
{
    const bool changed = wxWindow::SetFont(font);
    if (m_list && m_list->m_grid) {
        m_list->m_grid->SetFont(font);
        if (m_list->m_top) {
            m_list->m_top->SetFont(font);
            m_list->m_top->Refresh();
        }
        if (m_list->m_side) {
            m_list->m_side->SetFont(font);
            m_list->m_side->Refresh();
        }
        m_list->LayoutChildren();
    }
    return changed;
}

void GridListWindow::Notify(int childId, GridNotification& record)
{
    if (m_list)
        DispatchGridNotification(*m_list, childId, record);
}

void GridListWindow::OnSize(wxSizeEvent& event)
{
    if (m_list)
        m_list->LayoutChildren();
    Refresh();
    event.Skip();
}

void GridListWindow::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_list)
        m_list->OnPaint(dc);
}

void GridListWindow::OnMouse(wxMouseEvent& event)
{
    if (!m_list || !m_list->OnMouseMessage(event))
        event.Skip();
}

void GridListWindow::OnFocus(wxFocusEvent& event)
{
    if (m_list && m_list->m_grid)
        m_list->m_grid->SetFocus();
    event.Skip();
}

// --- CGridListBox

CGridListBox::~CGridListBox()
{
    if (m_window)
        m_window->m_list = nullptr;
}

GridListWindow* CGridListBox::CreateListWindow(long style, wxWindow* parent, int x, int y,
                                               int width, int height)
{
    auto* window = new GridListWindow(parent, kListWindowId, wxPoint(x, y), wxSize(width, height),
                                      style | wxBORDER_THEME);
    AttachWindow(window);
    return window;
}

bool CGridListBox::AttachWindow(GridListWindow* window)
{
    if (window == m_window)
        return true; // already bound: its children exist
    if (m_window)
        Detach();
    m_window = window;
    window->m_list = this;
    CreateGridChildren();
    CreateGdiObjects();
    return true;
}

void CGridListBox::Detach()
{
    if (m_window)
        m_window->m_list = nullptr;
    m_window = nullptr;
    m_grid = nullptr;
    m_top = nullptr;
    m_side = nullptr;
    m_borderOffset = 0;
}

void CGridListBox::CreateGridChildren()
{
    const long style = m_window->ListStyle();
    m_grid = new GridBody(m_window, *m_window, style & (wxVSCROLL | wxHSCROLL));
    if (style & kListTopHeading)
        m_top = new GridTopHeading(m_window, *m_window, *m_grid);
    if (style & kListSideHeading) {
        m_side = new GridSideHeading(m_window, *m_window, *m_grid);
        m_side->SetSize(kInitialSideWidth, kInitialSideWidth);
    }
    m_grid->SetHeadings(m_top, m_side);
    m_borderOffset = -1;
    m_grid->SetRowSpacing(kRowSpacing);
    m_grid->SetColumnCount(0);
    m_grid->SetRowCount(0);
    LayoutChildren();
}

void CGridListBox::CreateGdiObjects()
{
    m_font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    if (m_font.IsOk())
        m_window->SetFont(m_font);
    m_grid->SetWholeRowSelection(true);
    m_grid->SetLineColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void CGridListBox::LayoutChildren()
{
    if (!m_window || !m_grid)
        return;
    GridLayoutInput in;
    const wxSize client = m_window->GetClientSize();
    in.clientWidth = client.x;
    in.clientHeight = client.y;
    in.borderOffset = m_borderOffset;
    in.overlap = m_overlap;
    if (m_top) {
        in.topHeading = true;
        in.topHeadingHeight = TopHeadingHeight(m_top->GetCharHeight());
    }
    if (m_side) {
        in.sideHeading = true;
        in.sideHeadingWidth = m_side->GetSize().x;
    }
    const GridLayout layout = LayoutGridChildren(in);
    auto place = [](wxWindow* window, const GridRect& r) {
        window->SetSize(r.x, r.y, std::max(r.width, 0), std::max(r.height, 0));
    };
    place(m_grid, layout.grid);
    const wxSize gridClient = m_grid->GetClientSize();
    m_grid->SetViewSize(gridClient.x, gridClient.y);
    if (m_top)
        place(m_top, layout.topHeading);
    if (m_side)
        place(m_side, layout.sideHeading);
    // The headings overlap the grid by a pixel; keep the headings' lines visible.
    if (m_top)
        m_top->Raise();
    if (m_side)
        m_side->Raise();
}

bool CGridListBox::SetSideHeadingWidth(int width)
{
    if (m_side) {
        m_side->SetSize(width, m_side->GetSize().y);
        LayoutChildren();
        m_window->Refresh(false);
    }
    return true;
}

int CGridListBox::GetColumnWidth(int32_t column) const
{
    return m_grid ? m_grid->GetColumnWidth(column) : 0;
}

void CGridListBox::FitColumnsToWidth(int n)
{
    if (m_grid)
        qx::FitColumnsToWidth(*m_grid, n);
}

void CGridListBox::SetFont(const LogFont& font)
{
    wxFont made = MakeWxFont(font);
    if (!made.IsOk())
        return;
    m_font = made;
    if (m_window)
        m_window->SetFont(m_font);
}

void CGridListBox::QueueCommand(wxEventType type, int id, int value, bool toParent)
{
    GridListWindow* window = m_window;
    if (!window)
        return;
    // Held by the window's own queue: the call dies with the window, so it never names a
    // destroyed one.
    window->CallAfter([window, type, id, value, toParent] {
        wxWindow* to = toParent ? window->GetParent() : window;
        if (!window->List() || !to)
            return;
        wxCommandEvent event(type, id);
        if (!toParent) // the window's own note must not reach the parent as a second one
            event.StopPropagation();
        event.SetEventObject(window);
        event.SetInt(value);
        to->GetEventHandler()->ProcessEvent(event);
    });
}

GridRect CGridListBox::CornerBox() const
{
    if (!m_top || !m_side)
        return {};
    return CornerBoxRect(m_side->GetSize().x, m_top->GetSize().y);
}

void CGridListBox::OnPaint(wxDC& dc)
{
    const wxSize client = m_window->GetClientSize();
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    dc.DrawRectangle(0, 0, client.x, client.y);
    const GridRect box = CornerBox();
    if (box.width <= 0 || box.height <= 0)
        return;
    // Drawn as an empty heading cell, so it matches the headings in every theme.
    wxRendererNative::Get().DrawHeaderButton(m_window, dc,
                                             wxRect(box.x, box.y, box.width, box.height));
}

bool CGridListBox::OnMouseMessage(const wxMouseEvent& event)
{
    const GridRect box = CornerBox();
    if (!box.Contains(event.GetX(), event.GetY()))
        return false;
    GridNotification record;
    record.column = -1;
    record.row = -1;
    record.flags = GridKeyState(event);
    record.pointX = event.GetX();
    record.pointY = event.GetY();
    record.rect = box;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP) {
        record.code = kGridClick;
        record.button = type == wxEVT_LEFT_DOWN ? 1 : 0;
        OnCornerClick(record);
    } else if (type == wxEVT_LEFT_DCLICK) {
        record.code = kGridDoubleClick;
        record.button = 1;
        OnCornerDoubleClick(record);
    } else if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP) {
        record.code = kGridRightClick;
        record.button = type == wxEVT_RIGHT_DOWN ? 1 : 0;
        OnCornerRightClick(record);
    } else {
        return false;
    }
    return true;
}

} // namespace qx
