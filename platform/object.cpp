/*
 * Keeps the class records through which objects are created by name and tested for their kind.
 * Constructing a record with a factory enters it in a name map that FromName searches, while
 * IsKindOf starts from the object's virtual GetRuntimeClass and follows the base pointers.
 */
#include "platform/object.h"

#include <map>

namespace qx {

namespace {

// Function-local so registration from other translation units' static objects is safe.
std::map<std::string, const CRuntimeClass*>& Registry()
{
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}

} // namespace

CRuntimeClass::CRuntimeClass(const char* className, const CRuntimeClass* baseClass, unsigned schema,
                             Factory factory)
    : m_lpszClassName(className), m_pBaseClass(baseClass), m_wSchema(schema),
      m_pfnCreateObject(factory)
{
    // The map holds one record for each name, so a later registration under the same name replaces
    // the earlier one.
    if (factory != nullptr)
        Registry()[className] = this;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, which therefore counts as derived from itself.
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_pBaseClass) {
        if (cls == base)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const std::string& className)
{
    auto& registry = Registry();
    auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

const CRuntimeClass CObject::classCObject("CObject", nullptr, 0xFFFF, nullptr);

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

} // namespace qx
