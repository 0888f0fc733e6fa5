// A one-field record and a sink that swallows what the formatter writes, for the formatter's
// fuzz targets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "styles/format/compiled_template.h"
#include "styles/format/formattable_record.h"

namespace qx::fuzz {

class OneFieldRecord : public FormattableRecord {
public:
    OneFieldRecord(int field, CStyledString text) : m_field(field), m_text(std::move(text)) {}
    const CStyledString& GetFieldText(int field) const override
    {
        return field == m_field ? m_text : m_empty;
    }
    const CStyledString& GetRecordIdText() const override { return m_empty; }
    uint16_t GetWorkformId() const override { return 0; }
    int ResolveFieldRole(TemplateCode) const override { return m_field; }

private:
    int m_field;
    CStyledString m_text;
    CStyledString m_empty;
};

class CountingSink : public ComposedTextSink {
public:
    std::string DefaultFace() const override { return "Face"; }
    int32_t DefaultPointSize() const override { return 12; }
    void WriteComposedRun(const ComposedRunFormat&, const char*, int length) override
    {
        written += length;
    }
    size_t written = 0;
};

// Formats the record through one element with its leading and trailing texts.
inline void FormatThrough(const FieldElement& element, const FormattableRecord& record)
{
    CountingSink sink;
    FormatterState state;
    state.output.sink = &sink;
    state.output.composer = std::make_unique<PunctuationComposer>(&sink);
    if (element.IsEnabled(state) && !element.IsEmpty(record, state))
        element.Format(state, record);
    state.output.composer->Flush();
}

// Takes one byte off the front of the input (0 when there is none left).
inline uint8_t TakeByte(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return 0;
    --size;
    return *data++;
}

} // namespace qx::fuzz
