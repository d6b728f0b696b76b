#include "engine/services/files.h"

#include "base/file_draft.h"
#include "base/path.h"
#include "base/player_files.h"
#include "engine/services/log.h"
#include "engine/services/unsaved_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <new>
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
    /// The folder of the file that it writes; empty for a file that is read.
    virtual const std::string& folder() const
    {
        static const std::string none;
        return none;
    }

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

/// The start of the name of a probe that tryWriting makes where a file must have a name.
constexpr std::string_view kProbePrefix = ".ferrovane-";
constexpr std::string_view kProbeTemplate = "XXXXXX";

/// A run killed while it tried the folder left its probe there: a file of a byte at most under such a name.
void removeLeftProbes(const std::string& folder)
{
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        struct stat status {};
        if (name.starts_with(kProbePrefix) && name.size() == kProbePrefix.size() + kProbeTemplate.size() &&
            ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_size <= 1)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

/// Writes a byte into a new file in the folder and takes it away again: a folder that is read-only or full
/// shows itself here. The file has no name where the file system allows that, so that a kill on the way
/// leaves nothing in the folder.
std::error_code tryWriting(const std::string& folder)
{
    removeLeftProbes(folder);
    std::string probe;
    int descriptor = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        probe = folder + std::string(kProbePrefix) + std::string(kProbeTemplate);
        descriptor = ::mkstemp(probe.data());
    }
    if (descriptor < 0)
        return {errno, std::generic_category()};
    const char byte = 0;
    const int error = ::write(descriptor, &byte, 1) == 1 && ::fsync(descriptor) == 0 ? 0 : errno;
    ::close(descriptor);
    if (!probe.empty())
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

/// Writes beside the file and takes its place only when all is safely on the disk.
class Writer final : public OpenFile {
public:
    Writer(const std::string& path, bool isPlayersFile) : draft_(path), isPlayersFile_(isPlayersFile) {}

    bool isOpen() const { return draft_.isOpen(); }
    int fault() const { return draft_.fault(); }
    bool savesPlayersFile() const override { return isPlayersFile_; }
    std::string_view path() const override { return draft_.path(); }

    void write(std::span<const std::byte> bytes) override { draft_.write(bytes); }

    bool writeLineWide(std::u16string_view line) override
    {
        write(std::as_bytes(std::span(line)));
        write(std::as_bytes(std::span(u"\r\n", 2)));
        return draft_.fault() == 0;
    }

    void writeLine(std::string_view line) override
    {
        write(std::as_bytes(std::span(line)));
        write(std::as_bytes(std::span("\n", 1)));
    }

    std::optional<std::string> finish() override
    {
        if (const int fault = draft_.replace())
            return cannotWrite(draft_.path(), fault);
        return std::nullopt;
    }

    const std::string& folder() const override { return draft_.folder(); }

private:
    FileDraft draft_;
    bool isPlayersFile_;
};

} // namespace

Files::Files(const fs::path& dataRoot, const fs::path& userFolder, Log& log)
    : dataRoot_(folderName(dataRoot)), userFolder_(folderName(userFolder)), log_(log)
{
}

Files::~Files()
{
    for (const std::string& folder : unsyncedFolders_)
        syncFolder(folder);
}

HostFile* Files::open(std::string_view path, FileMode mode)
{
    if (mode == FileMode::Read) {
        if (isPlayers(path))
            unsavedFiles().reading(path);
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
    if (savesPlayersFile && keepsPlayersFiles_) {
        log_.fail(fmt::format("cannot write '{}': this run keeps the player's files as they are", *target));
        return nullptr;
    }
    if (!savesPlayersFile && !path.starts_with(dataRoot_)) {
        log_.write(fmt::format("cannot write '{}': it is none of the player's own files", path));
        return nullptr;
    }
    if (savesPlayersFile && exists(path) && !isReadable(*target)) {
        log_.fail(fmt::format("cannot write '{}': it is there but cannot be read, so it stays", *target));
        return nullptr;
    }
    const SavePlace saved = savesPlayersFile ? savePlace(*target) : SavePlace{.path = *target};
    if (!saved.refusal.empty()) {
        report(fmt::format("cannot write '{}': {}", *target, saved.refusal), savesPlayersFile);
        return nullptr;
    }
    // Only when it is missing: a folder is made with allocations that may not fail.
    if (const fs::path folder = fs::path(saved.path).parent_path(); ::access(folder.c_str(), F_OK) != 0) {
        std::error_code seenOnOpening;
        fs::create_directories(folder, seenOnOpening);
    }
    auto writer = std::make_unique<Writer>(saved.path, savesPlayersFile);
    if (!writer->isOpen()) {
        report(cannotWrite(saved.path, writer->fault()), savesPlayersFile);
        return nullptr;
    }
    openFiles_.reserve(openFiles_.size() + 1);
    unsyncedFolders_.reserve(unsyncedFolders_.size() + 1); // so that nothing is allocated once it is saved
    unsavedFiles().drafting(writer.get(), path);
    return openFiles_.emplace_back(std::move(writer)).get();
}

void Files::close(HostFile* file)
{
    std::unique_ptr<OpenFile> open = takeOpenFile(file);
    if (!open)
        return;
    try {
        if (const auto fault = open->finish()) {
            report(*fault, open->savesPlayersFile());
            return;
        }
        unsavedFiles().saved(open.get());
    } catch (const std::exception& fault) {
        log_.failSaving(open->path(), fault.what());
        return;
    }
    // The file is in its place, and its new name goes to the disk with the folder's next sync; at once, when
    // memory has run out for the folder's name.
    const std::string& folder = open->folder();
    if (folder.empty())
        return; // it was read
    try {
        if (std::ranges::find(unsyncedFolders_, folder) == unsyncedFolders_.end())
            unsyncedFolders_.push_back(folder);
    } catch (const std::bad_alloc&) {
        if (!syncFolder(folder))
            log_.write("a folder of saved files cannot be synced to the disk");
    }
}

void Files::syncSavedFolders() noexcept
{
    for (const std::string& folder : unsyncedFolders_) {
        if (syncFolder(folder))
            continue;
        const int error = errno;
        try {
            log_.write(
                fmt::format("the folder '{}/' cannot be synced to the disk ({}): the files saved in it "
                            "are in place, but may yet be lost if the machine stops soon",
                            folder, std::strerror(error)));
        } catch (const std::exception&) {
            log_.write("a folder of saved files cannot be synced to the disk");
        }
    }
    unsyncedFolders_.clear();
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
    if (!isPlayers(path) || !place || keepsPlayersFiles_)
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
    const std::optional<std::string> place = resolve(path);
    std::error_code error;
    if (!place || fs::symlink_status(*place, error).type() == fs::file_type::not_found)
        return;
    if (!isPlayers(path)) {
        // What the game does without it is its own to say.
        log_.write(fmt::format("cannot read '{}': {}", *place, whyUnreadable(*place)));
        return;
    }
    log_.fail(fmt::format("cannot read '{}': {}; it stays as it is, and this run will not save it", *place,
                          whyUnreadable(*place)));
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
