/*
 * Writes a map of named byte blocks to a zip file through libzip, and reads such a file back into
 * a map. Writing pins what could vary between runs: the order comes from the sorted map, and time,
 * zone, compression level and attributes are fixed. libzip failures that stop the work become a
 * BuildError naming the path.
 */
#include "Archive.h"

#include <zip.h>

#include <cstdio>

#include <cstdlib>
#include <ctime>

namespace {

// 2026-01-01 00:00:00; read back through localtime by libzip, so the zone is pinned too.
constexpr std::time_t kFixedTime = 1767225600;

// A null handle has no error text to ask for, so it gets a fixed one.
std::string zipError(zip_t* zip)
{
    return zip ? zip_strerror(zip) : "cannot open";
}

} // namespace

void Archive::write(const std::string& path, const std::map<std::string, Bytes>& entries)
{
    // This changes the zone of the whole process, and tzset makes the C library take it up before
    // libzip converts the time stamp.
    setenv("TZ", "UTC0", 1);
    tzset();
    std::remove(path.c_str());
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw BuildError("cannot create " + path);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the bytes with the caller. libzip reads them only in
        // zip_close, so the map must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        // A successful add passes the source to the archive; after a failed one it is still ours
        // to free.
        const zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source)
                zip_source_free(source);
            // The text is copied first because it belongs to the handle that zip_discard frees.
            const std::string why = zipError(zip);
            zip_discard(zip);
            throw BuildError("cannot add " + name + " to " + path + ": " + why);
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // Unix attributes hold the file mode in their upper 16 bits: 0100644 is a regular file,
        // writable by its owner and readable by others.
        if (zip_set_file_compression(zip, i, ZIP_CM_DEFLATE, 9) < 0 || zip_file_set_mtime(zip, i, kFixedTime, 0) < 0 ||
            zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, 0100644u << 16) < 0) {
            const std::string why = zipError(zip);
            zip_discard(zip);
            throw BuildError("cannot set up " + name + " in " + path + ": " + why);
        }
    }
    // Compression and writing happen here, so a full disk shows up now. A failed close leaves the
    // handle open, and it still has to be discarded.
    if (zip_close(zip) < 0) {
        const std::string why = zipError(zip);
        zip_discard(zip);
        throw BuildError("cannot write " + path + ": " + why);
    }
}

std::map<std::string, Bytes> Archive::read(const std::string& path)
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        throw BuildError("cannot open " + path);
    std::map<std::string, Bytes> entries;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) < 0)
            continue;
        Bytes bytes(stat.size);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t got = file ? zip_fread(file, bytes.data(), bytes.size()) : -1;
        if (file)
            zip_fclose(file);
        // A failed open gives -1, which differs from the size just as a short read does, so both
        // end here.
        if (got != static_cast<zip_int64_t>(stat.size)) {
            zip_discard(zip);
            throw BuildError(std::string("cannot read ") + stat.name + " from " + path);
        }
        entries.emplace(stat.name, std::move(bytes));
    }
    // Nothing was changed, so the handle is dropped without the writing step of zip_close.
    zip_discard(zip);
    return entries;
}
