// The conversions' dialogs in the program's windows: the list text conversion's save dialog
// (no replace question: an existing list takes the entries) and the new-document-type choice,
// which File New shares.
#pragma once

#include <vector>

#include "app/convert/conversion_entries.h"

class wxWindow;

namespace qx {

// The choice of File New among `kinds` (titled "New"); null for Cancel. One kind is chosen
// without asking.
CDocTemplate* ChooseNewDocumentKind(wxWindow* parent, const std::vector<CDocTemplate*>& kinds);

class WxConversionUi : public ConversionUi {
public:
    std::optional<std::filesystem::path> ChooseNewFile(const std::filesystem::path& proposed,
                                                       unsigned titleId, CDocTemplate* tmpl,
                                                       bool createPrompt) override;
    CDocTemplate* ChooseDocumentKind(const std::vector<CDocTemplate*>& kinds) override;
    // The Select Workform dialog over the program's workform list.
    std::optional<std::string> ChooseWorkform(const std::string& missing) override;
};

} // namespace qx
