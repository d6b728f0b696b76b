#include "engine/services/files.h"

#include "base/path.h"
#include "engine/services/log.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <utility>

namespace ferrovane::engine {

namespace fs = std::filesystem;

/// A file that is open one way. The operations of the other way do nothing.
class OpenFile : public HostFile {
public:
    virtual ~OpenFile() = default;

    /// Answers what went wrong, if anything.
    virtual std::optional<std::string> finish() { return std::nullopt; }
    /// Whether it is one of the player's own files that is being written.
    virtual bool savesPlayersFile() const { return false; }
    /// Where it is being written.
    virtual std::string_view path() const { return {}; }

    bool eof() const override { return false; }
    std::size_t read(std::span<std::byte> /*buffer*/) override { return 0; }
    void write(std::span<const std::byte> /*bytes*/) override {}
    bool readLineWide(std::span<char16_t> /*buffer*/) override { return false; }
    bool readLine(std::span<char> /*buffer*/) override { return false; }
    bool writeLineWide(std::u16string_view /*line*/) override { return false; }
    void writeLine(std::string_view /*line*/) override {}
};

namespace {

constexpr std::uintmax_t kLargestFile = 256 << 20;

std::string cannotWrite(std::string_view path, int error)
{
    return fmt::format("cannot write '{}': {}", path, std::strerror(error));
}

std::string folderName(const fs::path& folder)
{
    return (fs::absolute(folder).lexically_normal() / "").string();
}

bool isReadable(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && std::ifstream(path, std::ios::binary).is_open();
}

/// The permissions that a file made from another one is to have: its mode and its group. Where this account
/// cannot give the new file that group, the group loses its rights instead, so that the new file is never
/// readable by more accounts than the old one.
struct Permissions {
    mode_t mode;
    gid_t group;
};

bool givePermissions(int descriptor, const Permissions& kept) noexcept
{
    struct stat made {};
    mode_t mode = kept.mode;
    if (::fstat(descriptor, &made) != 0)
        return false;
    if (made.st_gid != kept.group && ::fchown(descriptor, static_cast<uid_t>(-1), kept.group) != 0)
        mode &= ~S_IRWXG;
    return ::fchmod(descriptor, mode) == 0;
}

/// A new file at that path, opened for writing. A file or a link that is already there, such as a draft that
/// a killed run left behind, is removed first and never written through. The file is made with the
/// permissions that it is to keep, and until then readable by its owner alone.
std::FILE* makeAnew(const std::string& path, std::optional<Permissions> kept)
{
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return nullptr;
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                  kept ? S_IRUSR | S_IWUSR : 0666);
    if (descriptor < 0)
        return nullptr;
    std::FILE* file = kept && !givePermissions(descriptor, *kept) ? nullptr : ::fdopen(descriptor, "wb");
    if (!file) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
}

/// Each game makes its drafts under names of its own, so that two games that end at once on one folder never
/// take each other's half-written draft for a whole file.
constexpr std::string_view kDraftEnd = ".new";

std::string draftName(const std::string& path)
{
    return fmt::format("{}.{}{}", path, ::getpid(), kDraftEnd);
}

/// Whether a name in the file's folder is a draft of that file that no running game is writing: one of a
/// game that was killed, or of an older game, which named its drafts NAME.new.
bool isDeadDraft(std::string_view entry, std::string_view file) noexcept
{
    if (!entry.starts_with(file) || !entry.ends_with(kDraftEnd) ||
        entry.size() < file.size() + kDraftEnd.size())
        return false;
    std::string_view middle = entry.substr(file.size(), entry.size() - file.size() - kDraftEnd.size());
    if (middle.empty())
        return true;
    if (!middle.starts_with('.'))
        return false;
    middle.remove_prefix(1);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(middle.data(), middle.data() + middle.size(), pid);
    if (error != std::errc() || end != middle.data() + middle.size() || pid <= 0)
        return false;
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

/// So that drafts of killed games do not pile up beside a file. Nothing here allocates: it runs after the
/// file was saved, when memory may have run out.
void removeDeadDrafts(const std::string& folder, std::string_view file) noexcept
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries))
        if (isDeadDraft(entry->d_name, file))
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    ::closedir(entries);
}

bool syncFolder(const std::string& folder) noexcept
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return synced;
}

/// Whether an account other than this one, and other than the system's, may change what is in the folder.
bool othersMayWrite(const fs::path& folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0)
        return true;
    const bool ownedByOthers = status.st_uid != ::geteuid() && status.st_uid != 0;
    const bool othersInGroup = (status.st_mode & S_IWGRP) != 0 && status.st_gid != ::getegid();
    return ownedByOthers || othersInGroup || (status.st_mode & S_IWOTH) != 0;
}

/// Where a save of that file must go, or why it may not be made.
struct SaveTarget {
    std::string path;
    std::string refusal;
};

/// A player's file that is a link stays one, and the file that it leads to is replaced whole. A link into a
/// folder that another account can write is not followed: that account could read or swap what this game
/// puts there.
SaveTarget saveTarget(const std::string& path, bool isPlayersFile)
{
    struct stat status {};
    if (!isPlayersFile || ::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return {.path = path};
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return {.refusal = cannotWrite(path, errno)};
    const fs::path target(resolved.get());
    if (othersMayWrite(target.parent_path()))
        return {.refusal =
                    fmt::format("cannot write '{}': it links to '{}', in a folder that another account "
                                "can write; it stays as it is",
                                path, target.string())};
    return {.path = target.string()};
}

/// Why a file that is there cannot be read, in the system's words where it has them.
std::string whyUnreadable(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::strerror(errno); // a link to nowhere, say
    if (S_ISDIR(status.st_mode))
        return std::strerror(EISDIR);
    if (!S_ISREG(status.st_mode))
        return "it is no plain file";
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::strerror(errno);
    ::close(descriptor);
    return std::strerror(EIO);
}

/// Copies a file's bytes into another, a block at a time, so that a file of any size costs one block.
bool copyBytes(int from, int to)
{
    std::array<char, 1 << 16> block;
    for (;;) {
        const ssize_t size = ::read(from, block.data(), block.size());
        if (size == 0)
            return true;
        if (size < 0 && errno == EINTR)
            continue;
        if (size < 0)
            return false;
        for (ssize_t written = 0; written < size;) {
            const ssize_t part =
                ::write(to, block.data() + written, static_cast<std::size_t>(size - written));
            if (part < 0 && errno == EINTR)
                continue;
            if (part <= 0)
                return false;
            written += part;
        }
    }
}

/// Writes a byte into a new file in the folder and takes it away again: a folder that is read-only or full
/// shows itself here.
std::error_code tryWriting(const std::string& folder)
{
    std::string probe = folder + ".ferrovane-XXXXXX";
    const int descriptor = ::mkstemp(probe.data());
    if (descriptor < 0)
        return {errno, std::generic_category()};
    const char byte = 0;
    const int error = ::write(descriptor, &byte, 1) == 1 && ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    ::unlink(probe.c_str());
    return {error, std::generic_category()};
}

/// Reads from the disk as it is asked, so that a file of any size costs no more memory than its reader's
/// buffer.
class Reader final : public OpenFile {
public:
    Reader(std::ifstream file, std::uintmax_t size) : file_(std::move(file)), size_(size) {}

    bool eof() const override { return position_ >= size_ || file_.eof(); }

    std::size_t read(std::span<std::byte> buffer) override
    {
        file_.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        const auto count = static_cast<std::size_t>(file_.gcount());
        position_ += count;
        return count;
    }

    bool readLineWide(std::span<char16_t> buffer) override { return readAnyLine(buffer); }
    bool readLine(std::span<char> buffer) override { return readAnyLine(buffer); }

private:
    template <typename Char>
    bool readAnyLine(std::span<Char> buffer)
    {
        if (buffer.empty())
            return false;
        bool hasLine = false;
        std::size_t length = 0;
        for (Char c{}; read(std::as_writable_bytes(std::span(&c, 1))) == sizeof c;) {
            hasLine = true;
            if (c == '\n')
                break;
            if (length + 1 < buffer.size())
                buffer[length++] = c;
        }
        if (length > 0 && buffer[length - 1] == '\r')
            --length;
        buffer[length] = 0;
        return hasLine;
    }

    std::ifstream file_;
    std::uintmax_t size_;
    std::uintmax_t position_ = 0;
};

/// Writes beside the file and takes its place only when all is safely on the disk. It keeps the old file's
/// mode. Destroyed without finish, it takes its draft away and leaves the old file as it was.
class Writer final : public OpenFile {
public:
    Writer(const std::string& path, bool isPlayersFile)
        : path_(path), draftPath_(draftName(path)), folder_(fs::path(path).parent_path().string()),
          name_(fs::path(path).filename().string()), isPlayersFile_(isPlayersFile)
    {
        struct stat old {};
        std::optional<Permissions> kept;
        if (::stat(path_.c_str(), &old) == 0)
            kept = Permissions{.mode = old.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO), .group = old.st_gid};
        draft_ = makeAnew(draftPath_, kept);
    }

    ~Writer() override
    {
        if (draft_) {
            std::fclose(draft_);
            std::remove(draftPath_.c_str());
        }
    }

    bool isOpen() const { return draft_ != nullptr; }
    bool savesPlayersFile() const override { return isPlayersFile_; }
    std::string_view path() const override { return path_; }

    void write(std::span<const std::byte> bytes) override
    {
        check(bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, draft_) == 1);
    }

    bool writeLineWide(std::u16string_view line) override
    {
        write(std::as_bytes(std::span(line)));
        write(std::as_bytes(std::span(u"\r\n", 2)));
        return error_ == 0;
    }

    void writeLine(std::string_view line) override
    {
        write(std::as_bytes(std::span(line)));
        write(std::as_bytes(std::span("\n", 1)));
    }

    std::optional<std::string> finish() override
    {
        check(std::fflush(draft_) == 0 && ::fsync(::fileno(draft_)) == 0);
        check(std::fclose(std::exchange(draft_, nullptr)) == 0);
        if (error_ == 0)
            check(std::rename(draftPath_.c_str(), path_.c_str()) == 0);
        if (error_ == 0) {
            check(syncFolder(folder_)); // the new name too must be on the disk
            removeDeadDrafts(folder_, name_);
        } else {
            std::remove(draftPath_.c_str());
        }
        if (error_ == 0)
            return std::nullopt;
        return cannotWrite(path_, error_);
    }

private:
    void check(bool succeeded)
    {
        if (!succeeded && error_ == 0)
            error_ = errno != 0 ? errno : EIO;
    }

    std::string path_;
    std::string draftPath_;
    std::string folder_;
    std::string name_;
    std::FILE* draft_ = nullptr;
    bool isPlayersFile_;
    int error_ = 0; ///< the first
};

} // namespace

Files::Files(const fs::path& dataRoot, const fs::path& userFolder, Log& log)
    : dataRoot_(folderName(dataRoot)), userFolder_(folderName(userFolder)), log_(log)
{
}

Files::~Files() = default;

HostFile* Files::open(std::string_view path, FileMode mode)
{
    if (mode == FileMode::Read) {
        const std::optional<std::string> place = locate(path);
        std::error_code error;
        const std::uintmax_t size = place ? fs::file_size(*place, error) : 0;
        std::ifstream file;
        if (place && !error)
            file.open(*place, std::ios::binary);
        if (!file.is_open()) {
            reportIfUnreadable(path);
            return nullptr;
        }
        return openFiles_.emplace_back(std::make_unique<Reader>(std::move(file), size)).get();
    }

    const std::optional<std::string> target = resolve(path);
    if (!target) {
        log_.write(fmt::format("cannot write '{}': it leads out of the game's folders", path));
        return nullptr;
    }
    const bool savesPlayersFile = isPlayers(path);
    if (!savesPlayersFile && !path.starts_with(dataRoot_)) {
        log_.write(fmt::format("cannot write '{}': it is none of the player's own files", path));
        return nullptr;
    }
    if (savesPlayersFile && exists(path) && !isReadable(*target)) {
        log_.fail(fmt::format("cannot write '{}': it is there but cannot be read, so it stays", *target));
        return nullptr;
    }
    const SaveTarget saved = saveTarget(*target, savesPlayersFile);
    if (!saved.refusal.empty()) {
        report(saved.refusal, savesPlayersFile);
        return nullptr;
    }
    // Only when it is missing: a folder is made with allocations that may not fail.
    if (const fs::path folder = fs::path(saved.path).parent_path(); ::access(folder.c_str(), F_OK) != 0) {
        std::error_code seenOnOpening;
        fs::create_directories(folder, seenOnOpening);
    }
    auto writer = std::make_unique<Writer>(saved.path, savesPlayersFile);
    if (!writer->isOpen()) {
        report(cannotWrite(saved.path, errno), savesPlayersFile);
        return nullptr;
    }
    openFiles_.reserve(openFiles_.size() + 1);
    return openFiles_.emplace_back(std::move(writer)).get();
}

void Files::close(HostFile* file)
{
    std::unique_ptr<OpenFile> open = takeOpenFile(file);
    if (!open)
        return;
    try {
        if (const auto fault = open->finish())
            report(*fault, open->savesPlayersFile());
    } catch (const std::exception& fault) {
        log_.failSaving(open->path(), fault.what());
    }
}

void Files::discard(HostFile* file)
{
    takeOpenFile(file); // a draft goes with its writer
}

std::unique_ptr<OpenFile> Files::takeOpenFile(HostFile* file) noexcept
{
    const auto found =
        std::ranges::find_if(openFiles_, [file](const auto& open) { return open.get() == file; });
    if (found == openFiles_.end())
        return nullptr;
    std::unique_ptr<OpenFile> open = std::move(*found);
    openFiles_.erase(found);
    return open;
}

bool Files::exists(std::string_view path) const
{
    if (!isPlayers(path))
        return locate(path).has_value();
    std::error_code error;
    const std::optional<std::string> place = resolve(path);
    return place && fs::symlink_status(*place, error).type() != fs::file_type::not_found;
}

std::optional<std::string> Files::setAside(std::string_view path)
{
    // Enough for a damaged file in every run of years of play; past that the file stays unreplaced.
    constexpr int kMostCopies = 9999;
    const std::optional<std::string> place = resolve(path);
    if (!isPlayers(path) || !place)
        return std::nullopt;
    const int source = ::open(place->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); // a pipe must not hang it
    struct stat status {};
    if (source < 0 || ::fstat(source, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (source >= 0)
            ::close(source);
        return std::nullopt;
    }

    // Made anew under a free name, never through a link, and readable by no one who cannot read the file:
    // the file may be a link to a private one.
    const mode_t mode = status.st_mode & (S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    std::optional<std::string> name;
    std::string copyPlace;
    int copy = -1;
    for (int number = 1; copy < 0 && number <= kMostCopies; ++number) {
        name = setAsideName(path, number);
        copyPlace = resolve(*name).value_or("");
        copy = ::open(copyPlace.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
        if (copy < 0 && errno != EEXIST)
            break;
    }
    bool copied = copy >= 0 && givePermissions(copy, {.mode = mode, .group = status.st_gid}) &&
                  copyBytes(source, copy) && ::fsync(copy) == 0;
    ::close(source);
    if (copy >= 0) {
        copied = ::close(copy) == 0 && copied;
        if (!copied)
            ::unlink(copyPlace.c_str());
    }
    return copied ? name : std::nullopt;
}

void Files::checkUserFolder()
{
    std::error_code error;
    fs::create_directories(userFolder_, error);
    // What stands in the folder's place is a file.
    if (error == std::errc::file_exists)
        error = std::make_error_code(std::errc::not_a_directory);
    if (!error)
        error = tryWriting(userFolder_);
    if (error)
        log_.fail(
            fmt::format("the user folder '{}' cannot be written ({}), so nothing of this run can be saved",
                        userFolder_, error.message()));
}

std::optional<std::string> Files::locate(std::string_view path) const
{
    std::error_code error;
    if (auto place = resolve(path); place && fs::is_regular_file(*place, error))
        return place;
    return std::nullopt;
}

std::optional<std::string> Files::read(std::string_view path) const
{
    const std::optional<std::string> place = locate(path);
    std::optional<std::string> bytes = place ? readWholeFile(*place) : std::nullopt;
    if (!bytes)
        reportIfUnreadable(path);
    return bytes;
}

std::optional<std::string> Files::resolve(std::string_view path) const
{
    const bool isInDataRoot = path.starts_with(dataRoot_);
    std::string name(path.substr(isInDataRoot ? dataRoot_.size() : 0));
    if (!staysInsideFolder(name))
        return std::nullopt;
    std::ranges::replace(name, '\\', '/');
    return (isPlayers(path) ? userFolder_ : dataRoot_) + name;
}

bool Files::isPlayers(std::string_view path) const
{
    return !path.starts_with(dataRoot_) && isPlayersFile(path);
}

void Files::reportIfUnreadable(std::string_view path) const
{
    if (!isPlayers(path) || !exists(path))
        return;
    const std::string place = resolve(path).value_or(std::string(path));
    log_.fail(fmt::format("cannot read '{}': {}; it stays as it is, and this run will not save it", place,
                          whyUnreadable(place)));
}

void Files::report(const std::string& fault, bool losesPlayersFile) const
{
    if (losesPlayersFile)
        log_.fail(fault);
    else
        log_.write(fault);
}

std::optional<std::string> readWholeFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::string bytes;
    std::array<char, 1 << 16> block;
    while (bytes.size() <= kLargestFile && file.read(block.data(), block.size()).gcount() > 0)
        bytes.append(block.data(), file.gcount());
    if (!file.eof() || file.bad())
        return std::nullopt;
    return bytes;
}

} // namespace ferrovane::engine
