#include "output/composer_sink_adapter.h"

namespace qx {

std::string ComposerSinkAdapter::DefaultFace() const { return m_sink.m_pageFormat.defaultFont.Face(); }

int32_t ComposerSinkAdapter::DefaultPointSize() const { return m_sink.m_pageFormat.defaultFont.pointSize; }

void ComposerSinkAdapter::WriteComposedRun(const ComposedRunFormat& format, const char* text, int length) {
    m_sink.m_currentFont = FontDescriptor(format.face, format.style, format.pointSize, format.charSet);
    m_sink.WriteBytes(text, length);
}

}  // namespace qx
