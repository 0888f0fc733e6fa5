// StcTextModel: the editor's text model (text_model.h) over a wxStyledTextCtrl. Positions are
// the widget's byte positions; colour classes are the widget's styles 0..9. Changes made
// through the model are the gateway's own: while one runs, IsChanging() is true, so the
// control does not report the widget's change notifications back. A read-only widget still
// takes the model's changes (the program's own text, such as a log, goes in that way).
#pragma once

#include "foundation/editor/text_model.h"

class wxStyledTextCtrl;

namespace qx {

class StcTextModel : public KxTextModel {
public:
    // The widget must outlive the model.
    explicit StcTextModel(wxStyledTextCtrl& stc) : m_stc(stc) {}

    KxPos GetLength() const override;
    std::string GetTextRange(KxPos from, KxPos to) const override;
    KxRange GetSelection() const override;
    void SetSelection(KxPos start, KxPos end) override;
    int GetLineCount() const override;
    int LineFromPosition(KxPos position) const override;
    KxPos LineStart(int line) const override;
    KxPos LineLength(int line) const override;
    void Replace(KxPos from, KxPos to, std::string_view text) override;
    void SetAllText(std::string_view text) override;
    void SetColourClass(KxPos from, KxPos to, int colourClass) override;
    int GetColourClass(KxPos position) const override;
    void SetRedraw(bool on) override;
    void ScrollCaret() override;

    bool IsChanging() const { return m_changing > 0; }

private:
    KxPos Clamp(KxPos position) const;

    wxStyledTextCtrl& m_stc;
    int m_changing = 0;
    int m_frozen = 0;
};

} // namespace qx
