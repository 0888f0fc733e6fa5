// qx-style-preview FILE.qos [TYPE]: prints how an output style formats the style editor's
// sample record: the bibliography entry, then the in-text citations, as UTF-8 with the style
// bits marked (<b>, <i>, <u>, <sup>, <sub>). TYPE is a reference type id (0-32767), a built-in
// workform letter A-T, or "<Default>" (the default when it is left out). Exit status: 0 after
// printing, 1 for a bad TYPE, 2 when the style cannot be opened or formatted.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>

#include "database/fields/workform_list.h"
#include "output/output_services.h"
#include "output/style_editor/style_preview.h"
#include "output/style_editor/styled_markup.h"
#include "platform/console_prompt.h"
#include "platform/exceptions.h"
#include "styles/output_style_doc.h"

namespace {

// The reference type named on the command line, or -1.
long ParseReferenceType(const std::string& text)
{
    if (text.empty() || text == "<Default>")
        return qx::kDefaultReferenceType;
    long id = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error == std::errc() && end == text.data() + text.size())
        return id >= 0 && id <= 32767 ? id : -1;
    if (qx::TheWorkformList().IsWorkformLetter(text))
        return qx::TheWorkformList().GetIdByNameOrLetter(text);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qx::InstallOutputHeadlessServices();
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: qx-style-preview FILE.qos [TYPE]\n");
        return 2;
    }
    const long type = ParseReferenceType(argc == 3 ? argv[2] : "");
    if (type < 0) {
        std::fprintf(stderr, "unknown reference type: %s\n", argv[2]);
        return 1;
    }
    qx::ConsolePrompt prompt;
    qx::SetPromptService(&prompt);
    auto* style = new qx::COutputStyleDoc;
    qx::DocumentRef hold(style);
    try {
        if (!style->OpenFile(argv[1], qx::kOpenNoWindow | qx::kOpenReadOnly)) {
            std::fprintf(stderr, "%s cannot be opened\n", argv[1]);
            return 2;
        }
        const auto key = static_cast<qx::ReferenceType>(type);
        const std::string entry = qx::StyledToMarkup(qx::BibliographyPreviewText(*style, key));
        const std::string citations = qx::StyledToMarkup(qx::InTextPreviewText(*style, key));
        std::printf("Bibliography:\n%s\n\nIn-text citations:\n%s\n", entry.c_str(),
                    citations.c_str());
    } catch (const qx::CException& e) {
        std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 2;
    }
    return 0;
}
