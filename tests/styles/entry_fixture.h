// Formats one entry from a template written in shorthand, for formatter tests.
#pragma once

#include <string>

#include "styles/format/compiled_template.h"
#include "tests/styles/fake_formattable_record.h"
#include "tests/styles/recording_composed_sink.h"
#include "tests/styles/stored_template.h"

namespace qx::test {

class EntryFixture {
public:
    EntryFixture()
    {
        state.output.sink = &sink;
        state.output.composer = std::make_unique<PunctuationComposer>(&sink);
        state.run.entryNumbering.numbering = false;
    }

    // Formats one entry and answers what it added to the output.
    std::string Format(const std::string& shorthand, const FormattableRecord& record)
    {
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

} // namespace qx::test
