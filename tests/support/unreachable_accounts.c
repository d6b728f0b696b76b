// Preloaded into a program, this answers every question about an account as a directory service that is
// down does: with an error, and no answer. It stands in for the lookups of the C library alone.

#include <errno.h>
#include <pwd.h>
#include <stddef.h>

int getpwuid_r(uid_t uid, struct passwd* entry, char* buffer, size_t size, struct passwd** result)
{
    (void)uid;
    (void)entry;
    (void)buffer;
    (void)size;
    *result = NULL;
    return EIO;
}

struct passwd* getpwuid(uid_t uid)
{
    (void)uid;
    errno = EIO;
    return NULL;
}
