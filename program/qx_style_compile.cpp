// qx-style-compile SOURCE STYLE: makes an output style file from a style source (see
// styles/style_source.h) through the program's own style document. The build runs it for the
// styles the program ships. Exit status 0, or 1 with the message on standard error.
#include <cstdio>
#include <sstream>

#include "program/build_tool_main.h"
#include "styles/output_style_doc.h"
#include "styles/style_source.h"
#include "styles/styles_services.h"

int main(int argc, char** argv)
{
    qx::InstallStylesHeadlessServices();
    return qx::RunBuildTool(argc, argv, 2, "qx-style-compile SOURCE STYLE", [&](std::ifstream& in) {
        std::stringstream source;
        source << in.rdbuf();
        qx::COutputStyleDoc doc;
        doc.m_bAutoDelete = false;
        if (!doc.OnNewDocument())
            return false;
        // The source says everything: the new style's default entry goes.
        doc.RemoveEntryFormat(qx::kDefaultReferenceType);
        qx::ReadStyleSource(source.str(), doc.Style());
        if (!doc.OnSaveDocument(argv[2])) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            return false;
        }
        return true;
    });
}
