#include "persist/atomic_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int (*writeFaultHook)(WriteStep step, const std::string& path) = nullptr;

namespace {

// True when the tests have made this step fail; errno then says how.
bool injectedFault(WriteStep step, const std::string& path)
{
    if (!writeFaultHook)
        return false;
    int error = writeFaultHook(step, path);
    if (error == 0)
        return false;
    errno = error;
    return true;
}

bool writeAll(int fd, const unsigned char* bytes, size_t size)
{
    while (size > 0) {
        ssize_t done = ::write(fd, bytes, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // Nothing taken and no error would otherwise go round for ever.
        if (done == 0) {
            errno = EIO;
            return false;
        }
        bytes += done;
        size -= (size_t)done;
    }
    return true;
}

// The temporary file sits beside the real one, so the rename never crosses a file
// system; its leading dot keeps it out of a viewer's way while it exists.
std::string temporaryPath(const std::string& path, unsigned attempt)
{
    size_t slash = path.rfind('/');
    std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return directory + "." + name + ".tmp" + std::to_string((long)getpid()) + "." +
           std::to_string(attempt);
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, size_t size)
{
    if (path.empty() || path.back() == '/')
        return false;
    if (injectedFault(WriteStep::Open, path))
        return false;
    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; attempt++) {
        temporary = temporaryPath(path, attempt);
        // 0666 so that the umask decides, as it would for a file made with fopen.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    bool ok;
    if (injectedFault(WriteStep::Write, path)) {
        int error = errno;
        writeAll(fd, bytes, size / 2);
        errno = error;
        ok = false;
    } else {
        ok = writeAll(fd, bytes, size);
    }
    // A card pulled after the rename but before the data reached it would leave an empty
    // file in place of the old one; the sync closes that window.
    if (ok && (injectedFault(WriteStep::Sync, path) || ::fsync(fd) != 0))
        ok = false;
    // The descriptor is let go whatever the hook says, as a failing close does.
    bool closeFails = injectedFault(WriteStep::Close, path);
    if (::close(fd) != 0 || closeFails)
        ok = false;
    if (ok && (injectedFault(WriteStep::Rename, path) ||
               std::rename(temporary.c_str(), path.c_str()) != 0))
        ok = false;
    if (!ok) {
        int saved = errno;
        ::unlink(temporary.c_str());
        errno = saved;
        return false;
    }
    return true;
}

FILE* openFileForReading(const std::string& path)
{
    if (path.empty())
        return nullptr;
    // Non-blocking, so that a pipe left where a file belongs cannot stall the game; the
    // flag is dropped again once the file is known to be a plain one.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

bool readLimitedLine(FILE* file, std::string& line, size_t limit)
{
    line.clear();
    int c = std::fgetc(file);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (line.size() >= limit)
            return false;
        line.push_back((char)c);
        c = std::fgetc(file);
    }
    return true;
}
