// qx-style-compile SOURCE STYLE: makes an output style file from a style source (see
// styles/style_source.h) through the program's own style document. The build runs it for the
// styles the program ships. Exit status 0, or 1 with the message on standard error.
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include "styles/output_style_doc.h"
#include "styles/style_source.h"
#include "styles/styles_services.h"

int main(int argc, char** argv)
{
    qx::InstallStylesHeadlessServices();
    if (argc != 3) {
        std::fprintf(stderr, "usage: qx-style-compile SOURCE STYLE\n");
        return 1;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
            return 1;
        }
        std::stringstream source;
        source << in.rdbuf();
        qx::COutputStyleDoc doc;
        doc.m_bAutoDelete = false;
        if (!doc.OnNewDocument())
            return 1;
        // The source says everything: the new style's default entry goes.
        doc.RemoveEntryFormat(qx::kDefaultReferenceType);
        qx::ReadStyleSource(source.str(), doc.Style());
        if (!doc.OnSaveDocument(argv[2])) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
