// KxMemoryTextModel: a KxTextModel in memory, with a colour class per character, so edits,
// undo, markers, colouring and find are exercised without a window.
#pragma once

#include <vector>

#include "foundation/editor/text_model.h"

namespace qx {

class KxMemoryTextModel : public KxTextModel {
public:
    explicit KxMemoryTextModel(std::string_view text = {});

    KxPos GetLength() const override { return static_cast<KxPos>(m_text.size()); }
    std::string GetTextRange(KxPos from, KxPos to) const override;
    KxRange GetSelection() const override { return m_selection; }
    void SetSelection(KxPos start, KxPos end) override;
    int GetLineCount() const override { return static_cast<int>(m_lineStarts.size()); }
    int LineFromPosition(KxPos position) const override;
    KxPos LineStart(int line) const override;
    KxPos LineLength(int line) const override;
    void Replace(KxPos from, KxPos to, std::string_view text) override;
    void SetAllText(std::string_view text) override;
    void SetColourClass(KxPos from, KxPos to, int colourClass) override;
    int GetColourClass(KxPos position) const override;

    // The classes as one digit per character, for compact test expectations.
    std::string ColourDigits() const;
    // Count of Replace calls (tests check that a change made nothing needlessly).
    int ReplaceCount() const { return m_replaces; }

private:
    KxPos Clamp(KxPos position) const;
    void IndexLines();

    std::string m_text;
    std::vector<unsigned char> m_classes;
    std::vector<KxPos> m_lineStarts;
    KxRange m_selection;
    int m_replaces = 0;
};

} // namespace qx
