/*
 * Turns a sibling style into an output style in two stages: the question, the opening of the
 * source and the choice of a name come first, then a windowless new style is filled, saved and let
 * go. The finished file is opened afresh from disk for its window. The source document is held
 * through the conversion and released before that last step.
 */
#include "app/convert/vk_style_conversion.h"

#include <cctype>
#include <optional>
#include <system_error>

#include "app/convert/conversion_entries.h"
#include "app/quillex_app.h"
#include "exchange/convert/earlier_file_kinds.h"
#include "foundation/file_based_document.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/strings_conversion.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "styles/sibling/vk_style_converter.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Compares from the position where the ending would start: for "Notes.OS" and ".os" that is 8 - 3
// = 5, so '.', 'O' and 'S' are tested. The size check keeps the subtraction from wrapping below
// zero.
bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    if (text.size() < end.size())
        return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        const char a = text[text.size() - end.size() + i];
        // The casts matter for bytes above 127: tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(a)) !=
            std::tolower(static_cast<unsigned char>(end[i])))
            return false;
    }
    return true;
}

// The file name without folder and without ".os" in any case.
fs::path ProposedName(const fs::path& path)
{
    std::string name = path.filename().string();
    if (EndsWithNoCase(name, kVKStyleExtension))
        name.resize(name.size() - std::string(kVKStyleExtension).size());
    return name;
}

bool IsSourceFile(const fs::path& chosen, const fs::path& source)
{
    // Equal paths are settled without the disk. The second test finds links and other spellings;
    // for a name that does not exist yet it sets the error and answers false, which lets a new
    // name through.
    if (chosen == source)
        return true;
    std::error_code error;
    return fs::equivalent(chosen, source, error);
}

// Creates, converts and saves the new style; true when it was saved.
bool ConvertAndSave(CQuillexApp& app, const CVKOutputStyleDoc& sibling, const fs::path& source,
                    const fs::path& chosen)
{
    try {
        auto* style = dynamic_cast<COutputStyleDoc*>(
            app.OpenWithTemplate(nullptr, kOpenNoWindow, app.GetTemplate(kOutputStyleTemplateId)));
        if (!style)
            return false;
        // Keeps hold of the new document, which has no window, until the function is left by any
        // path.
        DocumentRef held(style);
        VKStyleConverter converter;
        // Zero means success. The check stands before the save, so a failed conversion writes
        // nothing at the chosen name.
        if (converter.Convert(sibling, *style) != 0)
            return false;
        style->SetModifiedFlag(true);
        if (!style->OnSaveDocument(chosen))
            return false;
        // Formats that could not be read whole were converted as far as they were read.
        if (const auto damaged = static_cast<long>(sibling.DamagedTypes().size()); damaged > 0)
            DoMessageBox(FormatCountMessage(IDS_VK_STYLE_DAMAGED_FORMATS, damaged),
                         MB_OK | MB_ICONWARNING, IDS_VK_STYLE_DAMAGED_FORMATS);
        // The warning about damaged formats leaves the result true, so the caller still opens the
        // saved style.
        return true;
    } catch (CException& e) {
        ReportConversionException(source, e, framework_msg::kFailedToOpenDoc);
    } catch (const std::exception& e) {
        ReportException(e);
    }
    return false;
}

} // namespace

const char* const kVKStyleExtension = ".os";

bool HasVKOutputStyleFile(const fs::path& path)
{
    std::string name = path.string();
    const std::string extension = kVKStyleExtension;
    // Exact case here, unlike EndsWithNoCase: "x" and "x.os" both look for "x.os".
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        name.resize(name.size() - extension.size());
    name += extension;
    std::error_code error;
    return !name.empty() && fs::is_regular_file(name, error);
}

CDocument* ConvertVKOutputStyle(ConversionContext& context, const fs::path& path)
{
    CQuillexApp& app = context.app;
    const fs::path source = path;
    if (source.empty()) {
        MessageBoxById(IDS_VK_STYLE_PATH_ERROR, MB_OK);
        return nullptr;
    }
    if (!context.ui.AskToConvert(source, IDS_VK_STYLE_ASK_TO_CONVERT))
        return nullptr;

    CVKOutputStyleDoc* opened = VKStyleTemplateHolder::OpenStyle(source);
    if (!opened)
        return nullptr;
    // Holds the sibling style from here on, so the return after a cancelled dialog needs no
    // cleanup of its own.
    VKStyleDocRef sibling(opened);

    CDocTemplate* styleTemplate = app.GetTemplate(kOutputStyleTemplateId);
    fs::path chosen = ProposedName(source);
    for (;;) {
        const std::optional<fs::path> named =
            context.ui.ChooseNewFile(chosen, framework_msg::kSaveFileTitle, styleTemplate);
        if (!named)
            return nullptr;
        // Kept as the next proposal, so a refused name comes back in the dialog for editing.
        chosen = *named;
        if (!IsSourceFile(chosen, source))
            break;
        MessageBoxById(IDS_VK_STYLE_SAME_NAME, {FileNameArg(source)}, MB_OK);
    }

    const bool saved = ConvertAndSave(app, *opened, source, chosen);
    // `opened` must not be used after this line.
    sibling.Reset();
    return saved ? app.OpenOutputStyle(chosen, kOpenRefuseReadOnly) : nullptr;
}

} // namespace qx
