// A composed-text sink that records the runs it is given, for formatter tests.
#pragma once

#include <string>
#include <vector>

#include "styles/format/composed_text_sink.h"

namespace qx::test {

class RecordingComposedSink : public ComposedTextSink {
public:
    struct Run {
        ComposedRunFormat format;
        std::string text;
    };

    // Recognisable in a recorded run, so a test can tell that the composer fell back to the sink's
    // defaults.
    std::string DefaultFace() const override { return "Default Face"; }
    int32_t DefaultPointSize() const override { return 12; }
    void WriteComposedRun(const ComposedRunFormat& format, const char* text, int length) override
    {
        // The text is taken by length, so it needs no zero at its end, and copied, so the record
        // outlasts the caller's buffer.
        runs.push_back({format, std::string(text, static_cast<size_t>(length))});
    }

    void BeginOutput() override { ++begun; }
    void EndOutput() override { ++ended; }

    std::string Text() const
    {
        std::string all;
        for (const Run& run : runs)
            all += run.text;
        return all;
    }

    std::vector<Run> runs;
    int begun = 0;
    int ended = 0;
};

} // namespace qx::test
