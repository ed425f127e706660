#pragma once

#include <mutex>
#include <string>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace platform {

// The process's one FreeType library and its fontconfig lookup. Faces are
// opened and closed under its lock because FreeType's library object is not
// safe for that from several threads at once; a face once open belongs to
// the FontFace that opened it.
class FontLibrary {
public:
    static FontLibrary& instance();

    // Opens the file fontconfig picks for family at that weight and slant
    // ("Arial" normally resolves to Liberation Sans). Null when nothing can be
    // found or opened; the reason is written to standard error once per name.
    FT_FaceRec_* openFace(const std::string& family, bool bold, bool italic);
    void closeFace(FT_FaceRec_* face);

    // Whether the desktop asks for anti-aliased text (fontconfig's antialias
    // setting for the default face), read once.
    bool smoothingEnabled();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    ~FontLibrary();

    std::mutex mutex_;
    FT_LibraryRec_* library_ = nullptr;
    bool fontconfigReady_ = false;
    int smoothing_ = -1;  // -1 until read
    std::string reported_;  // names already reported as missing, '\n'-separated
};

}  // namespace platform
