/*
 * Looks up and unpacks single entries of a zip file through libzip. open() makes the object only
 * once libzip has accepted the file, so the other methods use the handle without testing it.
 * read() turns the name into an index, checks the recorded size before it allocates, unpacks the
 * entry whole and then confirms its length and checksum. The caller's bytes are left filled only
 * when the answer is Ok.
 */
#include "platform/ZipArchive.h"

#include <zip.h>

namespace platform {

namespace {

// Closes an opened entry on every way out of read().
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, std::string& error)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr) {
        // With no archive to ask, the reason is just a code; a temporary error object turns it
        // into text, which is copied before the object is finished.
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive, path));
}

ZipArchive::ZipArchive(zip* archive, std::string path) : archive_(archive), path_(std::move(path)) {}

ZipArchive::~ZipArchive()
{
    // Read-only: there is nothing to write back, so discard rather than close.
    zip_discard(archive_);
}

std::int64_t ZipArchive::locate(const std::string& name) const
{
    // c_str() ends at the first NUL, so a name such as "logo" followed by NUL and "x" would
    // otherwise find the entry "logo".
    if (name.find('\0') != std::string::npos)
        return -1;
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
}

bool ZipArchive::contains(const std::string& name) const
{
    return locate(name) >= 0;
}

ZipArchive::ReadResult ZipArchive::read(const std::string& name, std::vector<unsigned char>& bytes,
                                        std::string& error) const
{
    bytes.clear();
    const std::int64_t index = locate(name);
    if (index < 0)
        return ReadResult::Missing;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        error = std::string("no size recorded: ") + zip_strerror(archive_);
        return ReadResult::Damaged;
    }
    if (stat.size > kMaxEntrySize) {
        error = "entry of " + std::to_string(stat.size) + " bytes is larger than the limit of " +
                std::to_string(kMaxEntrySize);
        return ReadResult::Damaged;
    }

    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file) {
        error = zip_strerror(archive_);
        return ReadResult::Damaged;
    }
    bytes.resize(stat.size);
    zip_uint64_t filled = 0;
    // One zip_fread may give fewer bytes than asked for. An answer of 0 is an early end, which the
    // length check below reports.
    while (filled < stat.size) {
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + filled, stat.size - filled);
        if (got < 0) {
            error = zip_file_strerror(file.get());
            bytes.clear();
            return ReadResult::Damaged;
        }
        if (got == 0)
            break;
        filled += static_cast<zip_uint64_t>(got);
    }
    // One more read past the recorded size makes libzip check the entry's CRC.
    unsigned char probe;
    const zip_int64_t extra = zip_fread(file.get(), &probe, 1);
    // extra is 0 at a proper end, 1 when the entry runs past its recorded size, and negative when
    // libzip finds a fault. An entry recorded as 100 bytes that stops at 90 fails on filled.
    if (filled != stat.size || extra != 0) {
        error = extra < 0 ? std::string(zip_file_strerror(file.get()))
                          : "entry does not hold the " + std::to_string(stat.size) + " bytes its header records";
        bytes.clear();
        return ReadResult::Damaged;
    }
    return ReadResult::Ok;
}

}  // namespace platform
