/*
 * Installs the image opener and builds Images from names with a plus, which lead to the archive,
 * and from plain file paths, checking that both load and that missing ones do not.
 */
#include "TempDir.h"
#include "ZipBuilder.h"

#include "graphics/Image.h"
#include "resources/ImageOpener.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// A 1 x 1 white GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                       "\x21\xf9\x04\x01\x00\x00\x00\x00\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3b",
                       43);

TEST(ImageOpener, ImagesLoadFromTheArchiveAndFromFiles)
{
    TempDir dir;
    ZipBuilder().add("Pic", kGif).write(dir.file(ResourceLibrary::kFileName));
    // Written from a std::string of explicit length, so all 43 bytes go out, including the zeros
    // that would end a C string.
    std::ofstream(dir.file("pic.gif"), std::ios::binary) << kGif;
    ResourceLibrary::setDataDirectory(dir.path());
    ImageOpener::install();

    const struct {
        std::string name;
        bool loaded;
    } cases[] = {
        {"+pic", true},
        {"+PIC", true},
        {"+missing", false},
        {dir.file("pic.gif"), true},
        {dir.file("missing.gif"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Constructing the Image loads it. A missing picture does not throw: the object exists,
        // reports that it is not loaded and has width 0.
        const auto image = lang::make<Image>(lang::String(c.name.c_str()));
        EXPECT_EQ(image->isLoaded(), c.loaded);
        EXPECT_EQ(image->getWidth(), c.loaded ? 1 : 0);
    }
    // The opener and the data directory are static and would otherwise stay in force for later
    // tests.
    Image::setOpener(nullptr);
    ResourceLibrary::setDataDirectory("");
}

}  // namespace
