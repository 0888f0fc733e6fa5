// Thread-safety attributes: which lock guards a member, which a function needs held. Clang
// checks them with -Wthread-safety (a CTest runs that check over the files using them); other
// compilers see nothing.
//
//   Mutex m_mutex;
//   int m_count GUARDED_BY(m_mutex);        // read or written only with m_mutex held
//   Item* m_items PT_GUARDED_BY(m_mutex);   // the pointer is free, what it points to is not
//   void Grow() REQUIRES(m_mutex);          // called with m_mutex held
//   void Poll() EXCLUDES(m_mutex);          // takes m_mutex itself: never called holding it
#pragma once

#if defined(__clang__)
#define QX_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define QX_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) QX_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY QX_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) QX_THREAD_ATTRIBUTE(guarded_by(x))
#define PT_GUARDED_BY(x) QX_THREAD_ATTRIBUTE(pt_guarded_by(x))
#define REQUIRES(...) QX_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define EXCLUDES(...) QX_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define ACQUIRE(...) QX_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) QX_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
