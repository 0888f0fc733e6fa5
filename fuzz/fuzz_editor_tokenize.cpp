// Any file opened in the script editor is tokenized for colouring: run both languages over the
// bytes, scan block markers, pair them, colour through the RTF builder and an in-memory editor,
// and parse a member expression at a position taken from the first byte. Every flag must be
// written, markers must stay inside the text in order, and undoing every edit gives the text
// back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/editor/block_markers.h"
#include "foundation/editor/colouring.h"
#include "foundation/editor/edit_gateway.h"
#include "foundation/editor/script_formaters.h"
#include "tests/foundation/memory_text_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = qx::KxWiden(text);
    const int length = static_cast<int>(wide.size());
    qx::CKxVBScriptFormater vb;
    qx::CKxJScriptFormater js;
    for (qx::CKxGenericFormater* f :
         {static_cast<qx::CKxGenericFormater*>(&vb), static_cast<qx::CKxGenericFormater*>(&js)}) {
        std::vector<std::uint16_t> flags(wide.size(), 0xEEEE);
        f->Tokenize(wide.data(), length, flags.data());
        for (std::uint16_t v : flags)
            if (v == 0xEEEE)
                std::abort();
        f->TokenizeWords(wide.data(), length, flags.data());

        qx::KxBlockMarkerList markers;
        f->ScanBlockMarkers(wide.data(), length, markers);
        qx::KxPos previous = -1;
        for (const qx::KxBlockMarker& m : markers) {
            if (m.start <= previous || m.start + m.length > length)
                std::abort();
            previous = m.start;
        }
        qx::LinkBlockMarkers(markers);
        qx::BuildColourRtf(text, true, f, qx::KxBuiltInColorClasses(), &markers);

        qx::KxMemberExpression expression;
        f->ParseMemberExpression(text, size ? data[0] % (size + 1) : 0, expression);

        qx::KxMemoryTextModel model;
        qx::KxEditGateway editor(model);
        editor.SetFormater(f);
        editor.SetText(text);
        model.SetSelection(0, model.GetLength() / 2);
        editor.CommentLines();
        editor.TypeChar('"');
        editor.Enter();
        while (editor.Undo())
            ;
        // Every step was a snapshot: undoing them all gives the text back exactly.
        if (model.GetText() != text)
            std::abort();
    }
    return 0;
}
