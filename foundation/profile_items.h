// Settings items: one user option each, kept in the application's profile (platform/profile.h).
//
// An item knows its section, its value name and its default. It reads the profile the
// first time it is asked and holds that value for the rest of the run (a later change by
// another process is not seen); it writes the profile only when its value changes. A
// missing value gives the default and is not written back. Items are process-wide static
// objects used from the main thread.
//
// Structured options are binary values holding an archived object (`CProfileObject`):
// the bytes are the object's Serialize form, as WriteProfileObject stores them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/stop_word_list.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/profile.h"

namespace qx {

// Base of every item: all items are listed, so a settings reset or a test can make them
// read the profile again.
class ProfileItem {
public:
    ProfileItem(const char* section, const char* entry);
    virtual ~ProfileItem();
    ProfileItem(const ProfileItem&) = delete;
    ProfileItem& operator=(const ProfileItem&) = delete;

    const char* Section() const { return m_section; }
    const char* Entry() const { return m_entry; }
    // Drops the held value; the next Get reads the profile again.
    virtual void Forget() {}

    // Every item alive, in no particular order.
    static std::vector<ProfileItem*> All();
    static void ForgetAll();

private:
    const char* m_section;
    const char* m_entry;
    ProfileItem* m_next = nullptr;
    ProfileItem* m_previous = nullptr;
};

// An integer option (a DWORD value).
class CProfileInt : public ProfileItem {
public:
    CProfileInt(const char* section, const char* entry, int defaultValue)
        : ProfileItem(section, entry), m_default(defaultValue)
    {
    }
    int Get() const;
    // Writes when the value differs from the held one, and always on an item not read yet,
    // so the value persists even when it equals the default.
    void Set(int value);
    int Default() const { return m_default; }
    void Forget() override { m_read = false; }

private:
    int m_default;
    mutable bool m_read = false;
    mutable int m_value = 0;
};

// A text option (a string value); texts compare with regard to case.
class CProfileString : public ProfileItem {
public:
    CProfileString(const char* section, const char* entry, const char* defaultText)
        : ProfileItem(section, entry), m_default(defaultText ? defaultText : "")
    {
    }
    // A default found at first use (such as the desktop's serif face).
    using DefaultSource = std::string (*)();
    CProfileString(const char* section, const char* entry, DefaultSource source)
        : ProfileItem(section, entry), m_source(source)
    {
    }
    const std::string& Get() const;
    void Set(const std::string& text);
    const std::string& Default() const;
    void Forget() override { m_read = false; }

private:
    mutable std::string m_default;
    mutable DefaultSource m_source = nullptr;
    mutable bool m_read = false;
    mutable std::string m_value;
};

// The object's archive form, as WriteProfileObject stores it.
template <class T> std::vector<std::uint8_t> ArchiveToBytes(T& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

// Loads `object` from bytes; on any failure answers false and leaves `object` as it was
// (it is loaded into a fresh value first, never half-read).
template <class T> bool LoadFromBytes(const std::vector<std::uint8_t>& bytes, T& object)
{
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load, 4096);
        T loaded{};
        loaded.Serialize(ar);
        ar.Close();
        object = std::move(loaded);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Loads an object from the binary value; false (object unchanged) when it is absent or
// cannot be loaded.
template <class T>
bool ReadProfileObject(const std::string& section, const std::string& entry, T& object)
{
    const auto bytes = GetProfileBinary(section, entry);
    return bytes && LoadFromBytes(*bytes, object);
}

// Stores the object's archive form as the binary value.
template <class T>
bool WriteProfileObject(const std::string& section, const std::string& entry, T& object)
{
    return WriteProfileBinary(section, entry, ArchiveToBytes(object));
}

// A structured option: an archived T in a binary value. Get reads the profile each time:
// an absent value gives the default; a value that cannot be loaded gives an empty T
// (not the default, and never a half-read one), without a message.
template <class T> class CProfileObject : public ProfileItem {
public:
    CProfileObject(const char* section, const char* entry, std::function<T()> makeDefault)
        : ProfileItem(section, entry), m_makeDefault(std::move(makeDefault))
    {
    }
    T Get() const
    {
        T value{};
        const auto bytes = GetProfileBinary(Section(), Entry());
        if (!bytes)
            return m_makeDefault();
        LoadFromBytes(*bytes, value);
        return value;
    }
    void Set(T value) { WriteProfileObject(Section(), Entry(), value); }
    T Default() const { return m_makeDefault(); }

private:
    std::function<T()> m_makeDefault;
};

// A stop list; the default is a text of one word per line (none for a null text).
class CProfileStopWordList : public CProfileObject<StopWordList> {
public:
    CProfileStopWordList(const char* section, const char* entry, const char* defaultText)
        : CProfileObject(section, entry, [defaultText] { return StopWordList(defaultText); })
    {
    }
};

// Reads string values of another program's settings: with a company name, from the key
// Software\<company>\<application>\<section> of the settings store (nothing is created by
// reading); without one, `application` is the path of an .ini file.
class RegistryProfileReader {
public:
    RegistryProfileReader(std::string company, std::string application)
        : m_company(std::move(company)), m_application(std::move(application))
    {
    }
    // The value's text, or `defaultText` when it is absent (or the file cannot be read).
    std::string GetString(const std::string& section, const std::string& entry,
                          const char* defaultText) const;

private:
    std::string m_company;
    std::string m_application;
};

} // namespace qx
