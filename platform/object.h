// Base object and run-time classes of the framework stand-in.
//
// A CRuntimeClass names a class, its base and its schema number, and for serialisable classes
// holds a factory, so an archive can create an object from the class name it stored. Every
// CRuntimeClass with a factory registers itself by name when it is constructed (static
// initialisation); CRuntimeClass::FromName finds it again.
//
// Declaring a class:
//   class CThing : public CObject {
//       QX_DECLARE_SERIAL(CThing)
//   public:
//       void Serialize(CArchive& ar) override;
//   };
//   QX_IMPLEMENT_SERIAL(CThing, CObject, 1)          // in the .cpp
// QX_DECLARE_DYNAMIC / QX_IMPLEMENT_DYNAMIC give the class record without a factory.
// Registration lives in the .cpp of the class: a program that never references the class
// may drop it from a static library, in which case FromName does not find it.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

class CArchive;
class CObject;

// High bit of a schema number: the class reads every stored schema itself
// (CArchive::GetObjectSchema tells it which); without it a different stored schema is refused.
inline constexpr unsigned kVersionableSchema = 0x80000000u;

struct CRuntimeClass {
    using Factory = CObject* (*)();

    // Registers the class by name when factory is not null.
    CRuntimeClass(const char* className, const CRuntimeClass* baseClass, unsigned schema,
                  Factory factory);

    // A new object of this class; nullptr when the class has no factory.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;
    // The registered class of that name, nullptr when none.
    static const CRuntimeClass* FromName(const std::string& className);

    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    unsigned m_wSchema; // 0xFFFF for classes that are not serialisable
    Factory m_pfnCreateObject;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Stores or loads the object's own data; the base does nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const;

    static const CRuntimeClass classCObject;
};

#define QX_RUNTIME_CLASS(cls) (&cls::class##cls)

#define QX_DECLARE_DYNAMIC(cls)                                                                    \
public:                                                                                            \
    static const ::qx::CRuntimeClass class##cls;                                                   \
    const ::qx::CRuntimeClass* GetRuntimeClass() const override;                                   \
                                                                                                   \
private:

#define QX_DECLARE_SERIAL(cls)                                                                     \
public:                                                                                            \
    static const ::qx::CRuntimeClass class##cls;                                                   \
    const ::qx::CRuntimeClass* GetRuntimeClass() const override;                                   \
    static ::qx::CObject* CreateObject();                                                          \
                                                                                                   \
private:

#define QX_IMPLEMENT_DYNAMIC(cls, base)                                                            \
    const ::qx::CRuntimeClass cls::class##cls(#cls, QX_RUNTIME_CLASS(base), 0xFFFF, nullptr);      \
    const ::qx::CRuntimeClass* cls::GetRuntimeClass() const                                        \
    {                                                                                              \
        return &class##cls;                                                                        \
    }

#define QX_IMPLEMENT_SERIAL(cls, base, schema)                                                     \
    ::qx::CObject* cls::CreateObject()                                                             \
    {                                                                                              \
        return new cls;                                                                            \
    }                                                                                              \
    const ::qx::CRuntimeClass cls::class##cls(#cls, QX_RUNTIME_CLASS(base), schema,                \
                                              &cls::CreateObject);                                 \
    const ::qx::CRuntimeClass* cls::GetRuntimeClass() const                                        \
    {                                                                                              \
        return &class##cls;                                                                        \
    }

} // namespace qx
