// The style editor's preview after a keystroke: one character typed into the bibliography
// definition, then what the preview refresh does (store the template, format the sample
// record into the preview control). Target: under 10 ms per keystroke.
//
// The style is a new style whose "<Default>" definition is a long journal-article template,
// so the conversion, the formatter and the control all have work to do.
#include <benchmark/benchmark.h>

#include <wx/frame.h>

#include "foundation/styled_text/paige_edit_ui.h"
#include "output/style_editor/bibliography_page_ui.h"
#include "output/style_editor/intext_page_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace {

using namespace qx;

std::string Token(int field)
{
    return TemplateTokenTable::StoredToken(FieldTemplateCode(field));
}

// Opens the style's editor on page `pageIndex` and, per iteration, types one character at the
// end of the page's (first) template and does what the preview refresh does.
void TypeIntoPage(benchmark::State& state, COutputStyleDoc& style, int pageIndex)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(900, 700));
    auto* view = new COutputStyleView(frame, style);
    frame->Show();
    view->SelectPage(pageIndex);
    StyleTemplatePage& page = *view->GetActivePage();
    CPaigeEdit* editor = page.TargetEditor();
    int typed = 0;
    for (auto _ : state) {
        editor->SetSel(editor->GetTextLength(), editor->GetTextLength());
        page.InsertText(typed++ % 2 ? "x" : " ");
        page.SaveData();
        page.RebuildPreview();
    }
    frame->Destroy();
}

void BM_BibliographyPreviewAfterKeystroke(benchmark::State& state)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    style.OnNewDocument();
    BibliographyEntryFormat format;
    format.templateText = CStyledString(Token(1) + ". " + Token(20) + ". " + Token(4) +
                                        ". \xAB"
                                        "Ed. " +
                                        Token(7) + ".\xBB " + Token(10) + " " + Token(22) + "(" +
                                        Token(24) + "):" + Token(25) + ". " + Token(45));
    style.StoreEntryFormat(kDefaultReferenceType, format);

    TypeIntoPage(state, style, 1);
}
BENCHMARK(BM_BibliographyPreviewAfterKeystroke)->Unit(benchmark::kMillisecond);

void BM_InTextPreviewAfterKeystroke(benchmark::State& state)
{
    COutputStyleDoc style;
    style.m_bAutoDelete = false;
    style.OnNewDocument();
    CitationFormat format;
    format.templateText = CStyledString(Token(1) + ", " + Token(20));
    style.StoreFirstCitationFormat(kDefaultReferenceType, format);

    TypeIntoPage(state, style, 0);
}
BENCHMARK(BM_InTextPreviewAfterKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
