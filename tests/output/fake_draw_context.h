// A DrawContext with fixed metrics for layout tests: every byte is half the font's height
// wide; a line is 1.2 heights (ascent = the height); no leading. Draws are recorded.
#pragma once

#include <string>
#include <vector>

#include "output/print/draw_context.h"

namespace qx::test {

class FakeDrawContext : public DrawContext {
public:
    struct Draw {
        std::string text;
        std::int32_t x;
        std::int32_t baseline;
        std::int32_t height;
    };

    FontMetrics GetMetrics(const FontSpec& font) override
    {
        ++metricsCalls;
        return {font.height + font.height / 5, font.height, 0, font.height / 2};
    }
    std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) override
    {
        ++widthCalls;
        return static_cast<std::int32_t>(text.size()) * (font.height / 2);
    }
    void DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                  std::string_view text) override
    {
        draws.push_back({std::string(text), x, baseline, font.height});
    }

    std::vector<Draw> draws;
    int metricsCalls = 0;
    int widthCalls = 0;
};

} // namespace qx::test
