#include "app/help_topics.h"

#include <array>

namespace qx {

namespace {

struct Topic {
    unsigned id;
    const char* page;
};

constexpr Topic kHelpIdPages[] = {
    {139, "records.html"},   {140, "records.html#marked"}, {141, "searching.html"},
    {142, "terms.html"},     {143, "groups.html"},         {144, "duplicates.html"},
    {145, "catalogue.html"}, {146, "pubmed.html"},
};

constexpr Topic kTemplatePages[] = {
    {129, "records.html"},   {131, "recordwindow.html"}, {132, "import.html"},
    {133, "lists.html"},     {134, "lists.html"},        {135, "styles.html"},
    {136, "workforms.html"}, {137, "catalogue.html"},    {138, "pubmed.html"},
};

constexpr std::array kPages = {
    "index.html",    "tour.html",           "files.html",        "mainwindow.html",
    "toolbars.html", "records.html",        "recordwindow.html", "searching.html",
    "terms.html",    "groups.html",         "duplicates.html",   "globaledit.html",
    "styles.html",   "bibliographies.html", "citations.html",    "import.html",
    "pubmed.html",   "catalogue.html",      "search.html",       "workforms.html",
    "lists.html",    "automation.html",     "commandline.html",  "support.html",
};

std::string Find(std::span<const Topic> topics, unsigned id)
{
    for (const Topic& topic : topics)
        if (topic.id == id)
            return topic.page;
    return {};
}

} // namespace

std::string HelpPageForHelpId(int helpId)
{
    return helpId < 0 ? std::string() : Find(kHelpIdPages, static_cast<unsigned>(helpId));
}

std::string HelpPageForTemplate(unsigned templateId)
{
    return Find(kTemplatePages, templateId);
}

std::span<const char* const> HelpBookPages()
{
    return kPages;
}

} // namespace qx
