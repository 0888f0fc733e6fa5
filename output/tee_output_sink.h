// TeeOutputSink: one producer's output written into two sinks at once (Copy Formatted Records
// formats each record once for its RTF and its text block). Producers set the tee's current
// formats and page format as for any sink; each call hands them to both sinks first, then makes
// the same call on each, first sink first.
#pragma once

#include "output/styled_output_sink.h"

namespace qx {

class TeeOutputSink : public StyledOutputSink {
public:
    // Neither sink is owned; both must outlive the output.
    TeeOutputSink(StyledOutputSink& first, StyledOutputSink& second);

    void BeginOutput() override;
    void EndOutput() override;
    void BeginBody() override;
    void WriteBytes(const char* text, int length) override;
    void WriteString(const char* text) override;
    void WriteChar(char c) override;
    void EndBody() override;
    void WriteRun(const char* text, int length) override;

private:
    // Calls `call` on each sink after giving it the tee's formats (`withPage`: the page format
    // too, which producers change only around the body).
    template <class Call> void Each(bool withPage, Call call);

    StyledOutputSink* m_sinks[2];
};

} // namespace qx
