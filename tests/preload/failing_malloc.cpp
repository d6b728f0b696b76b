// Loaded into a program ahead of the C library (LD_PRELOAD), this makes one allocation of the whole process
// fail, or every one from then on, in C code and C++ alike, the libraries' own included:
//
//   FAIL_ALLOCATION=N      the Nth allocation, counting from 1, answers null (or throws, for operator new)
//   FAIL_ONWARD=1          and so does every later one
//   FAIL_AFTER_RENAMES=R   the count of FAIL_ALLOCATION starts at the Rth file renamed, as a save ends
//   COUNT_ALLOCATIONS=FILE the number of allocations made is written there at the end
//
// A crash prints its backtrace to standard error before the process ends of the signal, so that a sweep
// can say where each one lies. The frames of the module and its engine read as "file(+offset)".

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<long> made{0};
/// Allocations since the count of the failing one began.
std::atomic<long> counted{0};
std::atomic<long> renamesLeft{0};
long failingAt = -1;
bool failsOnward = false;

/// Whether this allocation, which is counted here, must fail.
bool mustFail()
{
    made.fetch_add(1, std::memory_order_relaxed);
    if (renamesLeft.load(std::memory_order_relaxed) > 0)
        return false;
    const long nth = counted.fetch_add(1, std::memory_order_relaxed) + 1;
    if (failingAt < 0 || nth < failingAt)
        return false;
    if (nth > failingAt && !failsOnward)
        return false;
    errno = ENOMEM;
    return true;
}

void printBacktrace(int signal)
{
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    char line[96];
    const int length = std::snprintf(line, sizeof line, "crash: signal %d at allocation %ld of %ld\n", signal,
                                     failingAt, made.load());
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, static_cast<std::size_t>(length));
    backtrace_symbols_fd(frames.data(), count, STDERR_FILENO);
    ::signal(signal, SIG_DFL);
    raise(signal);
}

__attribute__((constructor)) void readRequest()
{
    if (const char* nth = std::getenv("FAIL_ALLOCATION"))
        failingAt = std::strtol(nth, nullptr, 10);
    if (const char* onward = std::getenv("FAIL_ONWARD"))
        failsOnward = std::strcmp(onward, "1") == 0;
    if (const char* renames = std::getenv("FAIL_AFTER_RENAMES"))
        renamesLeft = std::strtol(renames, nullptr, 10);
    // backtrace loads the unwinder on its first call, which must not happen inside a crash.
    std::array<void*, 1> frame{};
    backtrace(frame.data(), 1);
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::signal(signal, printBacktrace);
}

__attribute__((destructor)) void writeCount()
{
    const char* path = std::getenv("COUNT_ALLOCATIONS");
    if (!path)
        return;
    const int file = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%ld\n", made.load());
    [[maybe_unused]] const ssize_t written = write(file, text, static_cast<std::size_t>(length));
    close(file);
}

} // namespace

extern "C" {

void* malloc(std::size_t size)
{
    return mustFail() ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    return mustFail() ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size)
{
    if (memory && size == 0)
        return __libc_realloc(memory, size); // a free
    return mustFail() ? nullptr : __libc_realloc(memory, size);
}

void* memalign(std::size_t alignment, std::size_t size)
{
    return mustFail() ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int rename(const char* from, const char* to)
{
    using Rename = int (*)(const char*, const char*);
    static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = next(from, to);
    if (result == 0)
        --renamesLeft;
    return result;
}

int posix_memalign(void** memory, std::size_t alignment, std::size_t size)
{
    if (mustFail())
        return ENOMEM;
    *memory = __libc_memalign(alignment, size);
    return *memory ? 0 : ENOMEM;
}

} // extern "C"
