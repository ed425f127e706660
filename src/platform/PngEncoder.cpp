#include "platform/PngEncoder.h"

#include <png.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Everything touched after setjmp lives outside the frame that calls it.
struct PngWrite {
    const Surface* surface = nullptr;
    bool withAlpha = false;
    FILE* file = nullptr;
    std::vector<uint8_t> row;
    std::string message;
};

void onError(png_structp png, png_const_charp message) {
    static_cast<PngWrite*>(png_get_error_ptr(png))->message = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// A new file of a name of its own in the target's folder, so that a rename can put it in
// the target's place; the usual permissions (as the umask leaves them), like any new file.
int createBeside(const std::string& path, std::string& temporary) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + "." + std::to_string(getpid()) + "." + std::to_string(counter++) + ".part";
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeRows(PngWrite& w) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, onError, onWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, w.file);
    const int width = w.surface->width(), height = w.surface->height();
    const int channels = w.withAlpha ? 4 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 w.withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    w.row.resize(static_cast<size_t>(width) * static_cast<size_t>(channels));
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = w.surface->row(y);
        uint8_t* out = w.row.data();
        for (int x = 0; x < width; ++x, out += channels) {
            out[0] = static_cast<uint8_t>(p[x] >> 16);
            out[1] = static_cast<uint8_t>(p[x] >> 8);
            out[2] = static_cast<uint8_t>(p[x]);
            if (w.withAlpha) out[3] = static_cast<uint8_t>(p[x] >> 24);
        }
        png_write_row(png, w.row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// The picture goes to a new file beside the target, which takes the target's name only
// once it is whole: a failed write leaves what was there as it was. Only a regular file
// is replaced; a device or a symbolic link is refused, and should one take the name
// meanwhile, the rename replaces that entry, never writes into what it leads to.
bool PngEncoder::write(const Surface& surface, const std::string& path, bool withAlpha, std::string& error) {
    struct stat target {};
    if (lstat(path.c_str(), &target) == 0) {
        if (!S_ISREG(target.st_mode)) {
            error = "will not write " + path + ": it is " + kindOf(target.st_mode) + ", not a regular file";
            return false;
        }
    } else if (errno != ENOENT) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string temporary;
    const int fd = createBeside(path, temporary);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    PngWrite w;
    w.surface = &surface;
    w.withAlpha = withAlpha;
    w.file = fdopen(fd, "wb");
    if (!w.file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = writeRows(w);
    if (ok && (std::fflush(w.file) != 0 || fsync(fileno(w.file)) != 0)) {
        ok = false;
        w.message = std::strerror(errno);
    }
    if (std::fclose(w.file) != 0 && ok) {
        ok = false;
        w.message = std::strerror(errno);
    }
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        w.message = std::strerror(errno);
    }
    if (!ok) {
        error = "cannot write " + path + ": " + (w.message.empty() ? "out of memory" : w.message);
        unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace platform
