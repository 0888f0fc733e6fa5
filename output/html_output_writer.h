// HtmlOutputWriter: writes formatted output as a simple HTML page titled "Title". Bold,
// italic, underline, superscript and subscript become tags (face, size and charset do not);
// paragraphs end in <p>, centred ones are wrapped in <center>; numbered entries written as a
// lone tab, the number and a tab become an ordered list whose items replace the numbers; web
// addresses in the text become links. The page is UTF-8 and says so in a meta element: each
// piece is read in the code page of its charset.
#pragma once

#include "output/file_output_writer.h"

namespace qx {

class HtmlOutputWriter : public FileOutputWriter {
public:
    HtmlOutputWriter();

    void EndOutput() override;
    void BeginBody() override;
    void EndBody() override;
    void WriteRun(const char* text, int length) override;

private:
    void WriteStyleChanges();
    void WriteEscaped(const char* text, int length);
    void WriteLinked(const char* text, int length);

    FontDescriptor m_lastFont; // the format whose style tags are open
    bool m_listOpen = false;
    bool m_atParagraphStart = true;
    bool m_pendingListItem = false; // a lone tab began the current paragraph
};

} // namespace qx
