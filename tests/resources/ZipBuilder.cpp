/*
 * Collects entries in memory and writes them to a zip file in one go; libzip reads their bytes
 * only when the archive is closed.
 */
#include "ZipBuilder.h"

#include <stdexcept>
#include <zip.h>

ZipBuilder& ZipBuilder::add(const std::string& name, const std::string& bytes, bool stored)
{
    entries_.push_back({name, bytes, stored});
    return *this;
}

void ZipBuilder::write(const std::string& path) const
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const Entry& entry : entries_) {
        // The 0 leaves ownership here: the bytes are not copied, so entries_ has to stay unchanged
        // until zip_close.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            // A successful add hands the source to the archive; after a failed one it still has to
            // be freed here.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name + " to " + path);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) {
        // Copied first, because discarding the archive frees the message.
        const std::string why = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
}
