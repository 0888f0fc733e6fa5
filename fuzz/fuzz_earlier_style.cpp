// Earlier-version ".qnc" style files: any bytes convert into an output style (or end in a file
// exception) without reading past a line or the file, and the style they make can be saved.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/fields/workform_list.h"
#include "exchange/convert/earlier_style_reader.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "styles/output_style_doc.h"

namespace {

class SilentPrompt : public qx::PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return qx::IDOK; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentPrompt prompt;
    static qx::PromptService* previous = qx::SetPromptService(&prompt);
    (void)previous;
    static const qx::WorkformList workforms(1);

    qx::COutputStyleDoc doc;
    int choices = 0;
    // Picks a built-in workform once, then cancels: every unknown name ends the loop.
    auto chooser = [&choices](const std::string&) -> std::optional<std::string> {
        if (choices++ == 0)
            return std::string("C");
        return std::nullopt;
    };
    try {
        qx::CMemFile in(data, size);
        qx::EarlierStyleReader reader(in, doc, workforms, chooser);
        reader.Begin();
        while (!reader.IsDone())
            reader.ParseLine();
        if (reader.GetTarget() == nullptr)
            return 0;
    } catch (const qx::CException&) {
        return 0;
    }
    try {
        qx::CMemFile out;
        qx::CArchive ar(&out, qx::CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    } catch (const qx::CException&) {
    }
    return 0;
}
