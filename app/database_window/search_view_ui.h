// DBSearchView: the upper pane of the Search tab. The user writes a search expression in a
// styled-text edit, chooses where to look (all records, the marked ones, the last results or
// a group) and runs the search; the results show in the record list the tab gives the view.
//
// Its commands: Search (also Enter in the edit), New Search, Insert Field (F5), Insert
// Operator (F6, a menu of operators), Insert Symbol (F7), the edit commands, and the
// Expressions menu of saved expressions ("SrchExpr": add, organize, recall). Insert Term
// (F8) is run by its own dialog through InsertTerm.
//
// The search results belong to the view and live as long as it does; records deleted from
// the database leave them on the next update.
#pragma once

#include <string>
#include <vector>

#include <wx/panel.h>

#include "database/record_set.h"
#include "platform/docview/view.h"

class wxChoice;
class wxMenu;

namespace qx {

class CPaigeEdit;
class DBDocument;
class DBRecordListView;

class DBSearchView : public wxPanel, public CView {
public:
    static constexpr int kEditId = 2295;
    static constexpr int kLookInId = 2297;
    // Expressions longer than this are refused before a search.
    static constexpr int kMaxExpressionLength = 1024;

    DBSearchView(wxWindow* parent, DBDocument& doc, wxWindowID id = wxID_ANY);
    ~DBSearchView() override;

    // The list that shows the results; it is given the results as its set.
    void SetResultsView(DBRecordListView* view);
    const RecordSet& GetResults() const { return m_results; }
    CPaigeEdit& GetEdit() { return *m_edit; }
    wxChoice& GetLookIn() { return *m_lookIn; }

    // The expression (stored text) and its replacement; the caret goes to the end.
    std::string GetExpressionText() const;
    void SetExpressionText(const std::string& text);
    // A field name or operator at the selection, with the blanks it needs.
    void InsertWord(const std::string& word);
    // A term (stored text) in double quotes at the selection, joined to neighbouring terms
    // with ", ", so that successive terms build a term list.
    void InsertTerm(const std::string& term);

    // The menus the toolbar's menu buttons show: the operators, and the Expressions menu
    // with the names of the latest saved expressions.
    static wxMenu* BuildOperatorMenu();
    static wxMenu* BuildExpressionsMenu();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

private:
    void RegisterCommands();
    void Search();
    void NewSearch();
    void InsertField();
    void InsertSymbol();
    void AddExpression();
    void OrganizeExpressions();
    void LoadExpression();
    void RecallExpression(const std::string& name);
    void ShowResults();
    void FillLookIn();
    void PopupAtCommand(wxMenu* menu);
    void ShowContextMenu();
    // Font...: the Font & Size page over the selection and the text's default font.
    void ChooseFont();
    bool HasText() const;

    DBDocument& m_doc;
    CPaigeEdit* m_edit = nullptr;
    // The record editor's font, the edit's default while the view lives.
    std::string m_defaultFace;
    int m_defaultSize = 10;
    wxChoice* m_lookIn = nullptr;
    std::vector<std::string> m_lookInItems; // stored text, as the choice shows them
    RecordSet m_results;
    DBRecordListView* m_resultsView = nullptr;
};

} // namespace qx
