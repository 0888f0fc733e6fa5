// The program's help: an HTML help book of its own (help/quillex.hhp in the program's folder)
// shown in the help viewer.
#pragma once

#include <memory>
#include <string>

class wxHtmlHelpController;
class wxWindow;

namespace qx {

class CHelpBook {
public:
    CHelpBook();
    ~CHelpBook();

    // The contents and index; false (with a message) when the book cannot be found.
    bool ShowContents(wxWindow* parent);
    // The topic indexed under `keyword` ("Technical Support", "Preview Window").
    bool ShowKeyword(wxWindow* parent, const std::string& keyword);
    // The page of the help context `context` (a database window tab's help id or a window's
    // template id: help_topics.h), else the contents.
    bool ShowContext(wxWindow* parent, unsigned context);
    // The guided tour's page.
    bool ShowTour(wxWindow* parent);
    // A page of the book ("searching.html", "recordwindow.html#symbol"); the contents when
    // `page` is empty.
    bool ShowPage(wxWindow* parent, const std::string& page);
    // The viewer's frame while it is shown, else null (for tests and closing).
    wxWindow* GetFrame() const;

private:
    bool Load(wxWindow* parent);
    bool Shown(bool displayed);

    std::unique_ptr<wxHtmlHelpController> m_controller;
    bool m_sized = false;
};

} // namespace qx
