// What the stand-alone benchmarks share: the clocks they time with, and the headless program a
// benchmark of documents runs in.
#pragma once

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "database/db_document.h"
#include "foundation/doc_view_host.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"

namespace qx::bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of the whole process (worker threads included), beside the wall time: the
// machine may be shared.
inline double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The calling thread's processor time: the part of a job that worker threads cannot take,
// and a steadier figure than wall time when other programs share the cores.
inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Documents without windows: a folder of the run's own under the temporary folder (also the
// settings folder, so no user's settings are read or changed; removed at the end), the
// standard document host, headless frames, and every message box answered with its default
// and none shown.
class HeadlessProgram {
public:
    // The folder is "qx-<name>-bench-<process id>".
    explicit HeadlessProgram(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("qx-" + name + "-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(m_folder);
        setenv("QUILLEX_CONFIG_DIR", m_folder.c_str(), 1);
        SetDocViewHost(&m_host);
        SetFrameFactory(&m_frames);
    }
    ~HeadlessProgram()
    {
        SetFrameFactory(nullptr);
        SetDocViewHost(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
    HeadlessProgram(const HeadlessProgram&) = delete;
    HeadlessProgram& operator=(const HeadlessProgram&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }
    // The message boxes the run would have shown.
    const ScriptedPrompt& Prompts() const { return m_prompt; }

private:
    std::filesystem::path m_folder;
    StandardDocViewHost m_host;
    HeadlessFrameFactory m_frames;
    ScriptedPrompt m_prompt;
};

// Opens the database at `path` as a document the benchmark owns (not deleted when it closes);
// false, after a line on stderr, when it does not open.
inline bool OpenBenchDocument(DBDocument& doc, const std::filesystem::path& path)
{
    doc.m_bAutoDelete = false;
    if (!doc.OpenFile(path, 0)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    doc.SetPathName(path, false);
    return true;
}

} // namespace qx::bench
