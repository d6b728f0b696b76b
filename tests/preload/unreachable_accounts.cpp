// Preloaded into a program, this answers questions about an account as a directory service that is down
// does: with an error, and no answer. Built with FLAKY, it fails only the first question and every other one
// after it, as a service that comes and goes. It stands in for the lookups of the C library alone.

#include <dlfcn.h>
#include <pwd.h>

#include <cerrno>

namespace {

bool failsThisQuestion()
{
#ifdef FLAKY
    static int asked = 0;
    return asked++ % 2 == 0;
#else
    return true;
#endif
}

/// The C library's own, past this library.
template <typename Function>
Function* systemLookup(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

[[gnu::visibility("default")]] int getpwuid_r(uid_t uid, passwd* entry, char* buffer, std::size_t size,
                                              passwd** result)
{
    if (!failsThisQuestion())
        return systemLookup<int(uid_t, passwd*, char*, std::size_t, passwd**)>("getpwuid_r")(
            uid, entry, buffer, size, result);
    *result = nullptr;
    return EIO;
}

[[gnu::visibility("default")]] passwd* getpwuid(uid_t uid)
{
    if (!failsThisQuestion())
        return systemLookup<passwd*(uid_t)>("getpwuid")(uid);
    errno = EIO;
    return nullptr;
}

} // extern "C"
