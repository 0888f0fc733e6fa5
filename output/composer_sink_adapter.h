// Lets the formatter's punctuation composer write into a StyledOutputSink: each composed run
// becomes the sink's current font, then its bytes. Defaults come from the sink's page format.
#pragma once

#include "output/styled_output_sink.h"
#include "styles/format/composed_text_sink.h"

namespace qx {

class ComposerSinkAdapter : public ComposedTextSink {
public:
    // The sink is not owned and must outlive the adapter.
    explicit ComposerSinkAdapter(StyledOutputSink& sink) : m_sink(sink) {}

    std::string DefaultFace() const override;
    int32_t DefaultPointSize() const override;
    void WriteComposedRun(const ComposedRunFormat& format, const char* text, int length) override;
    void BeginOutput() override;
    void EndOutput() override;
    void BeginEntryParagraph() override;
    void EndEntryParagraph(bool pageBreak) override;
    void BeginRunInHeading() override;
    void EndRunInHeading() override;

private:
    StyledOutputSink& m_sink;
};

} // namespace qx
