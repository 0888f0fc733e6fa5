// ServiceSlot: how the core holds a service that the program (or a tool, or a test) hands it,
// such as the progress window or the dialogs of a command. A slot starts empty and has no
// default: using one that nothing installed throws std::logic_error "<name> is not installed",
// so a missing service shows as an error rather than as a command that silently does nothing.
// A slot is declared beside the interface it holds, so a unit that reads one slot depends on
// that interface alone. Each layer installs its slots through one door
// (<layer>/<layer>_services.h), which only the program, the tools and the next layer's door
// include.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace qx {

template <class T> class ServiceSlot {
public:
    // `name` names the service in the error of a use with nothing installed.
    explicit ServiceSlot(const char* name) : m_name(name) {}
    ServiceSlot(const ServiceSlot&) = delete;
    ServiceSlot& operator=(const ServiceSlot&) = delete;

    // Installs `service`, replacing any other. An empty function or a null pointer is refused
    // (std::invalid_argument): Remove says that there is none.
    void Install(T service)
    {
        if constexpr (std::is_constructible_v<bool, const T&>)
            if (!static_cast<bool>(service))
                throw std::invalid_argument(std::string(m_name) + " cannot be installed empty");
        m_service = std::move(service);
    }
    void Remove() { m_service.reset(); }
    bool IsInstalled() const { return m_service.has_value(); }

    // The installed service; throws std::logic_error when there is none.
    const T& Get() const
    {
        if (!m_service)
            throw std::logic_error(std::string(m_name) + " is not installed");
        return *m_service;
    }
    const char* Name() const { return m_name; }

private:
    const char* m_name;
    std::optional<T> m_service;
};

} // namespace qx
