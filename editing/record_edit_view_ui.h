// RecordEditView: the view of a record edit window. One row per field the record shows
// (WantedFieldRows): the field's label, a styled field editor as high as its text, and for
// author, title, journal and keyword fields a term list button. Field 12 of a workform that
// names it "Reprint Status" is a row of its own kind: status editor, status menu button, "Date: "
// and a date editor (reprint_status.h).
//
// Making a text control is most of the cost of opening a window, so a row gets its editor only
// when something reaches it: a click, the focus arriving next door (Tab and Shift+Tab find it
// made), a command or GetFieldEditor. Until then the view draws the row's text as the editor
// would, laid out by the same engine at the same width, so rows look and grow the same.
//
// The document is the record (DBRecord). Edits reach the record when the view is left, before
// the record is stored and before the commands that need them (UpdateData(true)); only edited
// editors are read back, so untouched fields keep their stored runs. A field longer than
// kMaxFieldLength is never stored: typing and pasting past it are refused (message
// IDS_FIELD_TOO_LONG_TO_PASTE), and a save that meets one (text loaded from elsewhere) is refused
// with message IDS_FIELD_TOO_LONG_TO_SAVE.
//
// The view steps through its list (a RecordNavigator) with the navigation commands, and holds
// the record commands of the window (new, delete, mark, workform, empty fields, sort, Go to
// Record) and its context menu.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "database/db_record_template.h"
#include "database/record.h"
#include "database/record_address.h"
#include "database/record_set.h"
#include "editing/record_navigation.h"
#include "editing/record_window_askers.h"
#include "foundation/views/extended_scroll_view_ui.h"

namespace qx {

class CFrame;
class CPaigeEdit;
class DBDocument;
class DBRecord;
class TextExtents;
class WorkformDefinition;
struct EditRecordOptions;
struct FontSheetData;

// Command ids of the record window.
namespace RecordCommand {
inline constexpr unsigned kWorkformCombo = 33907;
inline constexpr unsigned kRecordIdEdit = 33904;
inline constexpr unsigned kReprintInFile = 33915;
inline constexpr unsigned kReprintNotInFile = 33916;
inline constexpr unsigned kReprintOnRequest = 33917;
} // namespace RecordCommand

class RecordEditView : public CExtendedScrollView, public RecordBrowseView, public RecordIdEditor {
public:
    explicit RecordEditView(wxWindow* parent);
    ~RecordEditView() override;
    // The view factory of record windows.
    static CView* Create(CFrame& frame, CDocument& doc);

    DBRecord* GetRecord() const;
    DBDocument* GetDatabaseDocument() const;
    bool IsReadOnly() const;

    // The list the window steps through: `records` in sort order `sortIndex`.
    void SetBrowseSet(const RecordSet& records, int32_t sortIndex) override;
    int GetSortIndex() const { return m_sortIndex; }
    const RecordNavigationState& GetNavigationState() const { return m_navigation; }
    // Recomputes the navigator (for a database list) and the five flags.
    void UpdateNavigationState();

    void OnInitialUpdate() override;
    bool Layout() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    bool UpdateData(bool saveAndValidate) override;

    // The editor of field f (1-45), made when the row has none yet; null when the field has
    // no row.
    CPaigeEdit* GetFieldEditor(int field);
    bool HasFieldRow(int field) const;
    // Whether field f's row holds an editor now (tests: rows out of use are drawn).
    bool HasFieldEditorMade(int field) const;
    wxStaticText* GetFieldLabel(int field) const;
    CPaigeEdit* GetDateEditor() const { return m_dateEditor; }
    // The editor that last had the focus (the date editor counts); null when none.
    CPaigeEdit* GetCurrentEditor() const;
    bool IsReprintMode() const { return m_reprintMode; }
    bool IsNewRecordEntry() const { return m_newRecordEntry; }

    // Shows record n in this window after asking to save the current one; false when the user
    // cancelled or n could not be opened (the window then keeps its record).
    bool GoToRecord(int32_t number);
    // The record the step leads to, shown; false when there is none.
    bool Step(RecordStep step, bool markedOnly);
    // Creates and removes rows to match the record and the settings, then lays them out.
    void BuildFieldEditors();
    // Labels, editor heights and drawn rows laid out for the settings and the width; repaints.
    void LayoutFields();
    // The workform chosen in the record toolbar: saves the editors, gives the record the
    // workform, rebuilds the rows; the same workform changes nothing.
    void ChangeWorkform(int16_t id);
    void ApplyRecordId(const std::string& text);
    // Appends the previous record's text of the current field (or of every field, and its
    // workform) to this record; beeps when there is no previous record.
    void InsertFromPreviousRecord(bool wholeRecord);
    // Opens the selected text, else the address field, as the record lists do
    // (database/record_address.h): never through a shell, asking before what could run.
    void OpenFileOrUrl();
    // What Open File/URL starts the opener with (tests: a recorder).
    void SetAddressLauncher(AddressLauncher launch) { m_launch = std::move(launch); }
    // Go to Record without its dialog: in sort order `order` (prepared first; the window's list
    // takes it), the record at or after `text` (stored code page), else the one before; false
    // when the order cannot be prepared or nothing is found.
    bool GoToNearest(unsigned order, std::string_view text);
    // The window's context menu, and the menu shown at `point` (view coordinates).
    std::unique_ptr<wxMenu> MakeContextMenu() const;
    void ShowContextMenu(const wxPoint& point);
    // After a refused record ID: the toolbar's record ID, all selected.
    void FocusRecordId() override;
    // One step of scrolling while a selection is dragged in `editor` to `point` (its client
    // coordinates): the point, pulled into the editor, is brought back into view as
    // DragScrollStep says. True when the view scrolled. While the button stays down the steps
    // go on every kDragScrollIntervalMs.
    bool AutoScrollToPoint(CPaigeEdit& editor, const wxPoint& point);

    // A click on the label of field index `fieldIndex` (0-44): `flags` the modifier keys, (x, y)
    // in the label. Nothing here; web page windows copy the page's selection into the field.
    virtual void OnFieldEvent(unsigned flags, int x, int y, int fieldIndex);

    // Configure Edit Record: the options sheet over the settings and the database's increment;
    // OK applies them (ApplyEditRecordOptions).
    void ConfigureEditRecord();
    // Stores the values, gives the record's database the increment (unless it is read-only),
    // and rebuilds every record window with them.
    void ApplyEditRecordOptions(const EditRecordOptions& values);
    // The record windows of every open database take the display settings (font, empty
    // fields, field numbers, invisibles, list buttons, toolbar): each keeps its edits in its
    // record first, then reloads and lays out its rows.
    static void ApplyDisplaySettings();
    void RefreshDisplaySettings();
    // Font...: the Font & Size page over the current editor's selection and the default font;
    // OK applies it (ApplyFontPage): face, size and formats to the selection, and a changed
    // default font to every record window.
    FontSheetData ReadFontPageData() const;
    void ApplyFontPage(const FontSheetData& data);

protected:
    void SetNewRecordEntry(bool on) { m_newRecordEntry = on; }
    // Puts `text` at the end of field f's editor, after the field's separator when the field is
    // not empty ("//" for authors, "/ " for keywords), and gives the editor the focus. False
    // when there is no editor or the text is refused (too long, message
    // IDS_FIELD_TOO_LONG_TO_PASTE).
    bool AppendToField(int field, const CStyledString& text);

private:
    struct Row {
        bool present = false;
        wxStaticText* label = nullptr;
        int labelFont = 0;            // the label font's generation the label has
        CPaigeEdit* editor = nullptr; // null while the row is drawn
        wxButton* listButton = nullptr;
        // A drawn row: its text as loaded, laid out at `drawnWidth`, in grid cell `place`
        // (`rect` in virtual coordinates).
        CStyledString text;
        std::unique_ptr<wxRichTextBuffer> drawn;
        int drawnWidth = -1;
        wxSizerItem* place = nullptr;
        wxRect rect;
    };

    void RegisterCommands();
    void RegisterFieldCommands();
    void RegisterOptionCommands();
    // The field of the current editor (the date editor is field 12); 0 when none.
    int CurrentField() const;
    const WorkformDefinition& Workform() const;
    void CreateRow(int field);
    // Gives row f its editor (loaded with the row's text) if it has none; null without a row.
    CPaigeEdit* MakeRowEditor(int field);
    // The drawn form of row f's text, made again from `text`.
    void PrepareDrawnRow(Row& row);
    int DrawnRowHeight(Row& row, int editorWidth, std::unique_ptr<wxDC>& layoutDC);
    // Outer width less client width of the editors.
    int EditorBorder() const;
    // Lays the rows out on the width the client area has once the window is placed.
    bool LayoutGrid();
    // LayoutFields without the repaint.
    void FitFields();
    // After a size change: the rows fitted to the new width, repainted when drawn rows moved.
    void FitToWidth();
    CPaigeEdit* AnyEditor() const;
    // Field f has a row with some text, asked without making its editor.
    bool FieldHasText(int field) const;
    void OnDraw(wxDC& dc) override;
    void OnViewMouse(wxMouseEvent& event);
    int DrawnRowAt(const wxPoint& point) const;
    void DestroyRow(int field);
    void CreateReprintControls();
    void RemoveReprintControls();
    void ArrangeRows();
    int FitEditorHeight(CPaigeEdit& editor);
    void LoadFields();
    bool SaveFields();
    // Before a save: when the changed fields hold characters no code page holds (they would be
    // stored as "?"), tells the user and answers whether to save anyway; Cancel puts the
    // caret in the first such field.
    bool ConfirmUnstorableCharacters();
    void SaveReprintStatus();
    void LoadReprintStatus();
    CPaigeEdit* MakeEditor(int id);
    void OnEditorChanged(wxCommandEvent& event);
    void OnEditorFocus(wxCommandEvent& event);
    void OnEditorChar(wxKeyEvent& event);
    void OnEditorDrag(wxMouseEvent& event);
    void OnDragTimer();
    void OnSize(wxSizeEvent& event);
    void OnReprintButton(wxCommandEvent& event);
    void SetReprintStatus(unsigned command);
    void RefreshToolbar();

    bool ShowInThisFrame(int32_t number, DBRecord& old);
    void OnNewRecord();
    void OnDeleteRecord();
    void OnStep(RecordStep step, bool markedOnly, bool beep);
    void OnToolStep(RecordStep step);
    bool OnSort(unsigned index);
    void OnToggleMark();
    // The toolbar's Clear Marked Set: unmarks every record of the database, after asking.
    void OnClearMarkedSet();
    void OnToggleEmptyFields();
    void OnGoToRecord();
    void InsertSymbol();
    // Insert Term into field f's editor (the current one for the menu command); with
    // `focusAfter` that editor takes the focus afterwards (the list buttons).
    void InsertTerm(int field, CPaigeEdit* editor, bool focusAfter);
    // Puts one chosen term in at the editor's selection with the field's separators; refused
    // with message IDS_FIELD_TOO_LONG_TO_PASTE when the field would pass kMaxFieldLength. False
    // when refused.
    bool InsertTermText(CPaigeEdit& editor, std::string_view separator, const CStyledString& term);
    bool IsMarked() const;

    std::array<Row, 45> m_rows;
    wxFlexGridSizer* m_grid = nullptr;
    wxButton* m_statusButton = nullptr;
    wxStaticText* m_dateLabel = nullptr;
    int m_dateLabelFont = 0;
    CPaigeEdit* m_dateEditor = nullptr;
    bool m_reprintMode = false;
    CPaigeEdit* m_current = nullptr;
    int m_layoutWidth = -1;
    bool m_fitQueued = false;
    bool m_drawnMoved = false; // a drawn row moved since the view was last repainted whole
    bool m_loading = false;
    bool m_building = false;
    wxSize m_layoutPpi; // of the drawn rows' layout, read once
    // The drawn rows' text extents, from their layout to their paints.
    std::shared_ptr<TextExtents> m_extents;
    bool m_textCursor = false;

    bool m_newRecordEntry = false;
    RecordSet m_navigationSet;
    int m_sortIndex = -1;
    bool m_databaseList = false;
    std::unique_ptr<RecordNavigator> m_navigator;
    bool m_navigatorStale = true;
    RecordNavigationState m_navigation;
    AddressLauncher m_launch = &LaunchOpener;
    wxTimer m_dragTimer;
    wxWeakRef<CPaigeEdit> m_dragEditor;
};

} // namespace qx
