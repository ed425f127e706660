/*
 * Reads a regular file through a C stdio handle. Each constructor ends in open(), which either
 * sets the handle or throws, so a constructed stream starts out with one. close() nulls it, and
 * the reading and seeking methods test for that null before using it.
 */
#include "resources/FileInputStream.h"

#include "runtime/Exception.h"

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

lang::String FileInputStream::joinPath(const lang::String& name, const lang::String& directory)
{
    if (directory.length() == 0)
        return name;
    lang::String path(directory);
    if (!directory.endsWith("/"))
        path += "/";
    path += name;
    return path;
}

FileInputStream::FileInputStream(const char* path)
{
    open(path);
}

FileInputStream::FileInputStream(const lang::String& path)
{
    open(path.c_str());
}

FileInputStream::FileInputStream(const lang::String& name, const lang::String& directory)
{
    open(joinPath(name, directory).c_str());
}

FileInputStream::~FileInputStream()
{
    close();
}

void FileInputStream::open(const char* path)
{
    // Only regular files: a folder opens on Linux but cannot be read, and opening or
    // reading a FIFO, a terminal or a device (/dev/stdin, /dev/zero) may never end.
    // Opened without waiting, so that not even the opening of a FIFO blocks.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    // fstat asks about the descriptor already open, not the path again, so the check and the later
    // reads concern the same file. F_SETFL with 0 clears O_NONBLOCK before stdio takes over.
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
        file = fdopen(fd, "rb");
    if (file == nullptr) {
        // Until fdopen succeeds nothing else owns the descriptor, so it is closed here before the
        // throw.
        if (fd >= 0)
            ::close(fd);
        lang::String message("Error Opening ");
        message += path;
        throw new lang::Exception(message);
    }
}

int FileInputStream::read(unsigned char* buffer, int offset, int length)
{
    // A negative length must stop here, as the cast to size_t below would make it huge.
    if (file == nullptr || length <= 0 || offset < 0)
        return 0;
    return static_cast<int>(std::fread(buffer + offset, 1, static_cast<std::size_t>(length), file));
}

int FileInputStream::read()
{
    if (file == nullptr)
        return -1;
    const int c = std::fgetc(file);
    // fgetc gives EOF both at the end and on failure; ferror tells them apart.
    if (c == EOF && std::ferror(file))
        throw new lang::Exception("File error");
    return c == EOF ? -1 : c;
}

void FileInputStream::close()
{
    if (file != nullptr) {
        std::fclose(file);
        file = nullptr;
    }
}

void FileInputStream::reset()
{
    // rewind also clears the end-of-file and error flags, so reading can start over.
    if (file != nullptr)
        std::rewind(file);
}

int FileInputStream::skip(int n)
{
    if (file == nullptr)
        return 0;
    const off_t before = ftello(file);
    fseeko(file, n, SEEK_CUR);
    const off_t moved = ftello(file) - before;
    return moved > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(moved);
}

bool FileInputStream::instanceOf(const char* className) const
{
    return isClassName(className, "FileInputStream") || InputStream::instanceOf(className);
}
