// Reads the windows another program shows through the desktop's accessibility bus (AT-SPI over
// D-Bus, which GTK serves by itself): the texts a message box shows and its buttons, for tests
// that start the real program. Needs the session bus the program runs on. Header-only.
#pragma once

#include <gio/gio.h>

#include <optional>
#include <string>
#include <vector>

namespace qx::test {

// Holds one connection to the accessibility bus and asks it afresh on each call, so nothing is
// cached between calls. All calls block. Without a connection Dialogs returns an empty list and
// Press returns false, so check IsConnected to tell that from a screen without dialogs.
class AccessibilityTree {
public:
    // A bus name and an object path together address one object. Both are copies, so a node
    // outlives the reply it came from, though not necessarily the widget it points to.
    struct Node {
        std::string bus;
        std::string path;
    };
    // A window of the program with the texts inside it and its buttons.
    struct Box {
        // The names of all nodes that are not buttons, in tree order, beginning with the window's
        // own name if it has one.
        std::vector<std::string> texts;
        std::vector<std::pair<std::string, Node>> buttons; // name, node
    };

    AccessibilityTree() { Connect(); }
    ~AccessibilityTree()
    {
        if (m_bus)
            g_object_unref(m_bus);
    }
    // A copy would release the same connection a second time.
    AccessibilityTree(const AccessibilityTree&) = delete;
    AccessibilityTree& operator=(const AccessibilityTree&) = delete;

    bool IsConnected() const { return m_bus != nullptr; }

    // The dialogs and message boxes shown now by every program on the bus.
    std::vector<Box> Dialogs()
    {
        std::vector<Box> boxes;
        // The registry's children are the running programs, and their children are the top-level
        // windows; dialogs nested deeper are not looked for.
        for (const Node& app : Children({"org.a11y.atspi.Registry", kRoot}))
            for (const Node& window : Children(app)) {
                const uint32_t role = Role(window);
                if (role != kRoleAlert && role != kRoleDialog)
                    continue;
                Box box;
                Collect(window, box, 0);
                boxes.push_back(std::move(box));
            }
        return boxes;
    }

    bool Press(const Node& button)
    {
        // Action 0 is the first one the button offers. True is returned only if the call went
        // through and the program reported success.
        GVariant* result = Call(button, "org.a11y.atspi.Action", "DoAction",
                                g_variant_new("(i)", 0), G_VARIANT_TYPE("(b)"));
        if (!result)
            return false;
        gboolean done = FALSE;
        g_variant_get(result, "(b)", &done);
        g_variant_unref(result);
        return done;
    }

private:
    static constexpr const char* kRoot = "/org/a11y/atspi/accessible/root";
    // Role numbers of the AT-SPI standard, as GetRole returns them.
    static constexpr uint32_t kRoleAlert = 2, kRoleDialog = 16, kRolePushButton = 43;

    void Connect()
    {
        GDBusConnection* session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (!session)
            return;
        // The accessibility bus is separate from the session bus, which only tells its address. A
        // failure at any step leaves m_bus null.
        GVariant* reply = g_dbus_connection_call_sync(
            session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", nullptr,
            G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
        g_object_unref(session);
        if (!reply)
            return;
        const gchar* address = nullptr;
        g_variant_get(reply, "(&s)", &address);
        // The address points into the reply, so the reply may be released only after this call.
        m_bus = g_dbus_connection_new_for_address_sync(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        g_variant_unref(reply);
    }

    // The caller owns the returned reply and must unref it. Null stands for every failure: no
    // connection, an error, a reply of another type or no answer within five seconds.
    GVariant* Call(const Node& node, const char* interface, const char* method, GVariant* arguments,
                   const GVariantType* type)
    {
        if (!m_bus) {
            // The D-Bus call would take over the floating arguments; as it is not made here, they
            // are sunk and released by hand.
            if (arguments)
                g_variant_unref(g_variant_ref_sink(arguments));
            return nullptr;
        }
        return g_dbus_connection_call_sync(m_bus, node.bus.c_str(), node.path.c_str(), interface,
                                           method, arguments, type, G_DBUS_CALL_FLAGS_NONE, 5000,
                                           nullptr, nullptr);
    }

    std::vector<Node> Children(const Node& node)
    {
        std::vector<Node> children;
        GVariant* reply = Call(node, "org.a11y.atspi.Accessible", "GetChildren", nullptr,
                               G_VARIANT_TYPE("(a(so))"));
        if (!reply)
            return children;
        GVariantIter* iter = nullptr;
        g_variant_get(reply, "(a(so))", &iter);
        const gchar* bus = nullptr;
        const gchar* path = nullptr;
        // The "&" formats lend pointers into the reply, which push_back copies before the reply is
        // released.
        while (g_variant_iter_next(iter, "(&s&o)", &bus, &path))
            children.push_back({bus, path});
        g_variant_iter_free(iter);
        g_variant_unref(reply);
        return children;
    }

    uint32_t Role(const Node& node)
    {
        GVariant* reply =
            Call(node, "org.a11y.atspi.Accessible", "GetRole", nullptr, G_VARIANT_TYPE("(u)"));
        // A failed call leaves 0, which matches none of the roles looked for.
        uint32_t role = 0;
        if (reply) {
            g_variant_get(reply, "(u)", &role);
            g_variant_unref(reply);
        }
        return role;
    }

    std::string Name(const Node& node)
    {
        GVariant* reply =
            Call(node, "org.freedesktop.DBus.Properties", "Get",
                 g_variant_new("(ss)", "org.a11y.atspi.Accessible", "Name"), G_VARIANT_TYPE("(v)"));
        std::string name;
        if (reply) {
            GVariant* value = nullptr;
            // Get wraps the property in a variant; the inner value is a reference of its own and
            // is released separately.
            g_variant_get(reply, "(v)", &value);
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING))
                name = g_variant_get_string(value, nullptr);
            g_variant_unref(value);
            g_variant_unref(reply);
        }
        return name;
    }

    // Walks depth first. A button's children are visited too, so a named label inside a button
    // also lands in the texts.
    void Collect(const Node& node, Box& box, int depth)
    {
        const std::string name = Name(node);
        if (Role(node) == kRolePushButton)
            box.buttons.push_back({name, node});
        else if (!name.empty())
            box.texts.push_back(name);
        // Stops below depth 10, which also ends the walk if the tree should refer back to itself.
        if (depth < 10)
            for (const Node& child : Children(node))
                Collect(child, box, depth + 1);
    }

    GDBusConnection* m_bus = nullptr;
};

} // namespace qx::test
