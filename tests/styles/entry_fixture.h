// Formats one entry from a template written in shorthand, for formatter tests.
#pragma once

#include <string>

#include "styles/format/compiled_template.h"
#include "tests/styles/fake_formattable_record.h"
#include "tests/styles/recording_composed_sink.h"

namespace qx::test {

// Writes a template with field tokens as "{n}" (field n), "{A}" author, "{T}" title, "{N}"
// citation number, "{I}" record ID, in their stored form.
inline std::string StoredTemplate(const std::string& shorthand) {
    std::string stored;
    for (size_t i = 0; i < shorthand.size(); ++i) {
        if (shorthand[i] != '{') {
            stored += shorthand[i];
            continue;
        }
        const size_t close = shorthand.find('}', i);
        const std::string name = shorthand.substr(i + 1, close - i - 1);
        TemplateCode code = name == "A" ? TemplateCode::Author
                            : name == "T" ? TemplateCode::Title
                            : name == "N" ? TemplateCode::CitationNumber
                            : name == "I" ? TemplateCode::RecordId
                                          : FieldTemplateCode(std::stoi(name));
        stored += TemplateTokenTable::StoredToken(code);
        i = close;
    }
    return stored;
}

class EntryFixture {
public:
    EntryFixture() {
        state.sink = &sink;
        state.composer = std::make_unique<PunctuationComposer>(&sink);
        state.entryNumbering.numbering = 0;
    }

    // Formats one entry and answers what it added to the output.
    std::string Format(const std::string& shorthand, const FormattableRecord& record) {
        const CStyledString text(StoredTemplate(shorthand));
        TemplateTokenTable table;
        table.BuildStoredTable();
        TemplateElementList parsed;
        ParseTemplate(table, text.GetText(), parsed);
        const auto compiled = CompileTemplate(text, parsed, options, record);
        const size_t before = sink.Text().size();
        FormatEntry(state, *compiled, record);
        return sink.Text().substr(before);
    }

    RecordingComposedSink sink;
    FormatterState state;
    ElementOptions options;
};

}  // namespace qx::test
