/*
 * Runs one-line commands that create, call and release automation objects through an
 * AutomationClient. ScriptWords splits a line into words and Run acts on such a list, so the two
 * can be used apart. Run keeps a table from script names to object paths, which later commands use
 * in place of a path. A call is typed by the object itself: FindMethod reads its introspection
 * data, ScriptArgument converts each word to the declared type, and the reply is printed, written
 * to a file or stored under a name. Bad input and unusable replies raise ScriptError.
 */
#include "app/automation/automation_script.h"

#include <gio/gio.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "app/automation/automation_client.h"

namespace qx {

namespace {

// Holds the error a GLib call fills in and frees it on scope exit. Text() copies the message, so
// it can go into an exception thrown while this object is being destroyed.
struct GErrorText {
    GError* error = nullptr;
    ~GErrorText()
    {
        if (error)
            g_error_free(error);
    }
    std::string Text() const { return error ? error->message : "unknown error"; }
};

// Owns the one reference it is given and drops it on exit; null is accepted. Copying is deleted
// because two holders would drop the same reference twice.
struct VariantRef {
    explicit VariantRef(GVariant* value) : value(value) {}
    ~VariantRef()
    {
        if (value)
            g_variant_unref(value);
    }
    VariantRef(const VariantRef&) = delete;
    VariantRef& operator=(const VariantRef&) = delete;
    GVariant* value;
};

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError(path + " cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Converts by declared type, trying GVariant text syntax first. For type "i" the word 7 becomes
// the number 7. For type "s" the word 42 does not parse as a string, so it is taken literally as
// "42", while a word that still carries its own quotes loses them.
GVariant* ScriptArgument(const std::string& type, const std::string& text)
{
    // Must come first: the G_VARIANT_TYPE cast below requires a valid type string.
    if (!g_variant_type_string_is_valid(type.c_str()))
        throw ScriptError("\"" + type + "\" is not a D-Bus type");
    // "@FILE" sends the file's bytes. This comes before parsing, so for "ay" even the GVariant
    // annotation "@ay []" is read as a file name; other types still reach the parser with their
    // "@".
    if (type == "ay" && text.starts_with("@")) {
        const std::vector<uint8_t> bytes = ReadBytes(text.substr(1));
        return g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(), 1);
    }
    GErrorText failure;
    if (GVariant* value = g_variant_parse(G_VARIANT_TYPE(type.c_str()), text.c_str(), nullptr,
                                          nullptr, &failure.error))
        return value;
    if (type == "s") {
        // D-Bus carries UTF-8 text without NULs.
        if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            throw ScriptError("\"" + text + "\" is not UTF-8 text");
        return g_variant_new_string(text.c_str());
    }
    throw ScriptError("\"" + text + "\" is not a value of type " + type + ": " + failure.Text());
}

std::vector<std::string> ScriptWords(const std::string& line)
{
    // Blank and comment lines give no words. They are caught here because g_shell_parse_argv
    // reports an empty line as an error.
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#')
        return {};
    int count = 0;
    gchar** argv = nullptr;
    GErrorText failure;
    if (!g_shell_parse_argv(line.c_str(), &count, &argv, &failure.error))
        throw ScriptError(failure.Text());
    std::vector<std::string> words(argv, argv + count);
    g_strfreev(argv);
    return words;
}

AutomationScript::AutomationScript(AutomationClient& client, std::ostream& out)
    : m_client(client), m_out(out)
{
}

// Answers false for an empty list or an unknown command, and throws when a known command is
// malformed. "doc = create P" must arrive as four words; the first two are removed, leaving
// "create P" with "doc" as the result name.
bool AutomationScript::Run(const std::vector<std::string>& words)
{
    std::vector<std::string> rest = words;
    std::string result;
    if (rest.size() >= 2 && rest[1] == "=") {
        result = rest[0];
        // ObjectPath takes a leading "/" as a literal path, so such a name could never be looked
        // up.
        if (result.empty() || result[0] == '/')
            throw ScriptError("a name may not begin with \"/\"");
        rest.erase(rest.begin(), rest.begin() + 2);
        if (rest.empty() || (rest[0] != "create" && rest[0] != "call"))
            throw ScriptError("\"NAME =\" is followed by create or call");
    }
    if (rest.empty())
        return false;
    if (rest[0] == "create") {
        if (rest.size() != 2 || result.empty())
            throw ScriptError("usage: NAME = create PROGID");
        const std::string path = m_client.Create(rest[1]);
        // Reusing a name only redirects it; the earlier object is not released.
        m_names[result] = path;
        m_out << path << "\n";
        return true;
    }
    if (rest[0] == "call") {
        Call(result, rest);
        return true;
    }
    if (rest[0] == "release") {
        if (rest.size() != 2)
            throw ScriptError("usage: release OBJECT");
        // The interface is looked up before the release, while the object can still describe
        // itself. The cached description is dropped only after Release succeeds; the name stays in
        // the table.
        const std::string path = ObjectPath(rest[1]);
        m_client.Release(path, InterfaceOf(path).c_str());
        m_introspected.erase(path);
        return true;
    }
    return false;
}

std::string AutomationScript::ObjectPath(const std::string& word) const
{
    if (word.starts_with("/"))
        return word;
    const auto found = m_names.find(word);
    if (found == m_names.end())
        throw ScriptError("no object is named " + word);
    return found->second;
}

std::string AutomationScript::InterfaceOf(const std::string& path)
{
    return FindMethod(path, "Release").interface;
}

// Finds the method by plain name or with its interface in front: "A.B.Get" splits at the last dot
// into interface "A.B" and method "Get". Without an interface, the first match in the object's
// order wins, and the standard org.freedesktop.DBus interfaces are skipped; they must be named in
// full.
AutomationScript::Method AutomationScript::FindMethod(const std::string& path,
                                                      const std::string& name)
{
    auto known = m_introspected.find(path);
    if (known == m_introspected.end())
        known = m_introspected.emplace(path, m_client.Introspect(path)).first;
    GErrorText failure;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(known->second.c_str(), &failure.error);
    if (!node)
        throw ScriptError(path + " describes itself unreadably: " + failure.Text());
    const std::unique_ptr<GDBusNodeInfo, void (*)(GDBusNodeInfo*)> owned(node,
                                                                         g_dbus_node_info_unref);
    const auto dot = name.rfind('.');
    const std::string wantedInterface = dot == std::string::npos ? "" : name.substr(0, dot);
    const std::string wantedMethod = dot == std::string::npos ? name : name.substr(dot + 1);
    // Tells a missing object from a missing method: a path that shows only standard interfaces, or
    // none, is reported as no object.
    bool any = false;
    for (GDBusInterfaceInfo** i = node->interfaces; i && *i; ++i) {
        const std::string interface = (*i)->name;
        any = any || !interface.starts_with("org.freedesktop.DBus.");
        if (wantedInterface.empty() ? interface.starts_with("org.freedesktop.DBus.")
                                    : interface != wantedInterface)
            continue;
        GDBusMethodInfo* method = g_dbus_interface_info_lookup_method(*i, wantedMethod.c_str());
        if (!method)
            continue;
        // Copies the names and signatures, since the parsed node is freed on return.
        Method found{interface, {}};
        for (GDBusArgInfo** arg = method->in_args; arg && *arg; ++arg)
            found.argumentTypes.emplace_back((*arg)->signature);
        return found;
    }
    if (!any)
        throw ScriptError("there is no object " + path + " (released, or never made)");
    throw ScriptError(path + " has no method " + name);
}

void AutomationScript::Call(const std::string& result, const std::vector<std::string>& words)
{
    std::vector<std::string> args(words.begin() + 1, words.end());
    std::string outputFile;
    // The ">" must be a separate word, second from the end; both it and the file name are removed
    // before arguments are counted.
    if (args.size() >= 2 && args[args.size() - 2] == ">") {
        outputFile = args.back();
        args.resize(args.size() - 2);
    }
    if (args.size() < 2)
        throw ScriptError("usage: [NAME =] call OBJECT METHOD [ARG...] [> FILE]");
    const std::string path = ObjectPath(args[0]);
    const Method method = FindMethod(path, args[1]);
    const std::vector<std::string> values(args.begin() + 2, args.end());
    if (values.size() != method.argumentTypes.size())
        throw ScriptError(args[1] + " takes " + std::to_string(method.argumentTypes.size()) +
                          " argument(s)");
    // Every word is converted before anything is sent, so a bad argument means no call is made.
    std::vector<GVariant*> children;
    try {
        for (std::size_t i = 0; i < values.size(); ++i)
            children.push_back(
                g_variant_ref_sink(ScriptArgument(method.argumentTypes[i], values[i])));
    } catch (...) {
        for (GVariant* child : children)
            g_variant_unref(child);
        throw;
    }
    GVariant* tuple = g_variant_new_tuple(children.data(), children.size());
    for (GVariant* child : children)
        g_variant_unref(child);
    // With no dot, rfind gives npos and adding 1 wraps to 0, which keeps the whole name.
    const std::string bare = args[1].substr(args[1].rfind('.') + 1);
    const VariantRef reply(m_client.CallMethod(path, method.interface, bare, tuple));

    // A method without results replies with an empty tuple, leaving this null; both uses below
    // test for that.
    const VariantRef first(g_variant_n_children(reply.value) > 0
                               ? g_variant_get_child_value(reply.value, 0)
                               : nullptr);
    // The method has already run when its reply is checked, so an error here does not undo the
    // call.
    if (!result.empty()) {
        if (!first.value || !g_variant_is_of_type(first.value, G_VARIANT_TYPE_OBJECT_PATH))
            throw ScriptError(bare + " answers no object for " + result);
        m_names[result] = g_variant_get_string(first.value, nullptr);
    }
    if (!outputFile.empty()) {
        if (!first.value || !g_variant_is_of_type(first.value, G_VARIANT_TYPE_BYTESTRING))
            throw ScriptError(bare + " answers no byte array for " + outputFile);
        gsize size = 0;
        const auto* data =
            static_cast<const char*>(g_variant_get_fixed_array(first.value, &size, 1));
        std::ofstream out(outputFile, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so the test below catches late write errors as well as a
        // failed open.
        out.close();
        if (!out)
            throw ScriptError(outputFile + " cannot be written");
        return;
    }
    // TRUE adds type annotations where the text alone would be ambiguous: a single int16 of 7
    // prints as (int16 7,).
    gchar* text = g_variant_print(reply.value, TRUE);
    m_out << text << "\n";
    g_free(text);
}

} // namespace qx
