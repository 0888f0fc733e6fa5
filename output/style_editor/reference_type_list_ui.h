// ReferenceTypeListBox: the list of reference types of the style editor's pages: "<Default>"
// and every workform, sorted by name, each item carrying its reference type. A type drawn in
// bold has a template of its own in the style (the page decides which).
#pragma once

#include <wx/vlbox.h>

#include <functional>
#include <string>
#include <vector>

#include "styles/templates/template_codes.h"

namespace qx {

class ReferenceTypeListBox : public wxVListBox {
public:
    struct Item {
        std::string name; // stored text (Windows-1252)
        ReferenceType type;
    };
    using BoldRule = std::function<bool(ReferenceType)>;

    ReferenceTypeListBox(wxWindow* parent, wxWindowID id, BoldRule bold);

    // Replaces the items, sorted by name without letter case.
    void SetItems(std::vector<Item> items);
    // The items of the program's workform list with "<Default>".
    static std::vector<Item> WorkformItems();

    std::size_t Count() const { return m_items.size(); }
    ReferenceType TypeAt(std::size_t index) const { return m_items.at(index).type; }
    const std::string& NameAt(std::size_t index) const { return m_items.at(index).name; }
    // Index of the item of `type`, or wxNOT_FOUND.
    int IndexOfType(ReferenceType type) const;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    BoldRule m_bold;
    std::vector<Item> m_items;
};

} // namespace qx
