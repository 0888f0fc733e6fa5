/*
 * Runs one converter library against one file: load it, find its two exports, ask whether it takes
 * the file, then convert. Each refusal before the conversion gives NotAccepted, so Failed is left
 * for a file the library had taken.
 */
#include "app/converter_library.h"

#include <dlfcn.h>

#include "foundation/files/paths.h"

namespace qx {

namespace {

using IsValidDatabaseFn = int (*)(const char*);
using ConvertDatabaseFn = int (*)(const char*, const void*, void*);

// Owns the handle for one scope; a copy would close it twice.
class LoadedLibrary {
public:
    // RTLD_NOW makes an unresolved symbol fail the load instead of the running conversion.
    // RTLD_LOCAL keeps the library's exports from serving symbol lookups of libraries loaded
    // later.
    explicit LoadedLibrary(const std::filesystem::path& path)
        : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
    }
    ~LoadedLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }
    // Call only after the bool test, since dlsym gives a null handle a meaning of its own.
    void* Symbol(const char* name) const { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

} // namespace

ConvertResult ConvertWithLibrary(const std::filesystem::path& library,
                                 const std::filesystem::path& file, const void* workforms,
                                 void* sink)
{
    // A name without a folder would make dlopen search the library path.
    if (!library.is_absolute())
        return ConvertResult::NotAccepted;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(library, ec))
        return ConvertResult::NotAccepted;
    // Must outlive both function pointers, which point into the library.
    LoadedLibrary loaded(library);
    if (!loaded)
        return ConvertResult::NotAccepted;
    auto isValid = reinterpret_cast<IsValidDatabaseFn>(loaded.Symbol("IsValidDatabase"));
    auto convert = reinterpret_cast<ConvertDatabaseFn>(loaded.Symbol("ConvertDatabase"));
    if (!isValid || !convert)
        return ConvertResult::NotAccepted;
    const std::string path = file.string();
    if (isValid(path.c_str()) == 0)
        return ConvertResult::NotAccepted;
    return convert(path.c_str(), workforms, sink) != 0 ? ConvertResult::Converted
                                                       : ConvertResult::Failed;
}

std::vector<std::filesystem::path> DefaultConverterLibraries()
{
    const std::filesystem::path folder = GetProgramFolder() / "converters";
    // Existence is not checked here; ConvertWithLibrary answers NotAccepted for an absent one.
    return {folder / "VK6Cnvrt.so", folder / "LXCnvrt.so", folder / "VK8Cnvrt.so"};
}

} // namespace qx
