// Loading the game's pictures, as the loader does it, against reading the same
// archive entries with libzip and decoding them with plain libpng, libjpeg and
// giflib calls. Both sides run in this process, in turns, several times; the
// fastest pass of each is compared, since other work on the machine only ever
// slows a pass down.
//
//   bench_load [DIR]   DIR holds SprongleRes.zip and difficulty.bin (default: the build folder)

#include <cstdio>  // before jpeglib.h, which uses FILE

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zip.h>

#include <algorithm>
#include <chrono>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/Image.h"
#include "resources/DataFile.h"
#include "resources/ImageOpener.h"
#include "resources/PackScramble.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/StringArray.h"
#include "window/LoaderFrame.h"

namespace {

// The most the game's loader may take as a multiple of the plain time: 130 ms against 100 ms still
// meets it.
constexpr double kGoal = 1.3;
constexpr int kPasses = 7;

double millisSince(std::chrono::steady_clock::time_point begin)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
}

// What one side decoded, to check that both did the same work.
struct Tally {
    int images = 0;
    int64_t pixels = 0;
    void add(int w, int h)
    {
        // A picture without a size counts as not loaded, so a failure on one side shows up as a
        // difference in the totals.
        if (w > 0 && h > 0) {
            images++;
            pixels += int64_t(w) * h;
        }
    }
};

// ---- the game's way: the loader's image pass ---------------------------------------

void loadAsTheGameDoes(const std::vector<std::string>& names, const std::string& dir, Tally& tally)
{
    ResourceLibrary library;  // held for the pass, as the loader holds it
    for (const std::string& raw : names) {
        // A leading '*' is not part of the name: "*+a.png" is loaded as "+a.png". loadPlainly
        // strips it the same way, so both sides go through the same list.
        std::string name = raw[0] == '*' ? raw.substr(1) : raw;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
            std::vector<lang::Ref<Image>> images;
            // Stays false for the whole call, so nothing here asks readPack to break off early.
            std::atomic<bool> stop{false};
            LoaderFrame::readPack(lang::String((dir + "/" + name).c_str()), images, stop);
            for (auto& image : images)
                if (image)
                    tally.add(image->getWidth(), image->getHeight());
            continue;
        }
        // A replaceable picture: with nothing stored, the archive's own.
        if (name[0] == '@')
            name = "+" + name.substr(1);
        auto image = lang::make<Image>(lang::String(name.c_str()));
        tally.add(image->getWidth(), image->getHeight());
    }
}

// ---- the plain way -----------------------------------------------------------------

struct Pixels {
    // One decoded picture: width * height values of the form 0xAARRGGBB, row after row from the
    // top with no padding between rows.
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// A read position in bytes that belong to the caller, which must stay alive until decoding ends.
struct PngSource {
    const uint8_t* data;
    size_t length, at;
};

void pngRead(png_structp png, png_bytep out, png_size_t count)
{
    auto* s = static_cast<PngSource*>(png_get_io_ptr(png));
    // png_error does not return: it jumps back to the setjmp in decodePng, so the copy below never
    // runs past the end of the data.
    if (s->at + count > s->length)
        png_error(png, "truncated");
    std::memcpy(out, s->data + s->at, count);
    s->at += count;
}

bool decodePng(const uint8_t* data, size_t length, Pixels& out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    PngSource source{data, length, 0};
    // setjmp answers 0 when first called; an error inside libpng comes back here with another
    // value, and the picture is given up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    // These settings bring the different PNG kinds to four bytes a pixel: 16-bit samples are cut
    // to 8, palettes, small greys and transparency chunks expanded, grey made RGB. Pictures
    // without alpha get 0xFF as the fourth byte. The order blue, green, red, alpha reads as
    // 0xAARRGGBB on a little-endian machine. They must all come before png_read_update_info, which
    // works out the row layout from them.
    png_set_strip_16(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.argb.resize(size_t(out.width) * out.height);
    // The row pointers lead straight into out.argb, so libpng writes the pixels in place and no
    // second copy is timed.
    std::vector<png_bytep> rows(out.height);
    for (int y = 0; y < out.height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.argb.data() + size_t(y) * out.width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The manager must stay the first member: the error handler gets a pointer to it and casts that
// back to the whole JpegError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

bool decodeJpeg(const uint8_t* data, size_t length, Pixels& out)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    // libjpeg's standard error_exit ends the process; this one jumps back to the setjmp below, so
    // a bad picture only makes decodeJpeg answer false.
    error.manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(length));
    jpeg_read_header(&info, TRUE);
#ifdef JCS_EXTENSIONS
    info.out_color_space = JCS_EXT_BGRA;  // straight into 0xAARRGGBB, as fast as the library goes
#else
    info.out_color_space = JCS_RGB;
#endif
    jpeg_start_decompress(&info);
    out.width = int(info.output_width);
    out.height = int(info.output_height);
    out.argb.resize(size_t(out.width) * out.height);
    std::vector<uint8_t> row(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        // Worked out before the read, because jpeg_read_scanlines moves output_scanline on, which
        // is also what ends the loop.
        uint32_t* target = out.argb.data() + size_t(info.output_scanline) * out.width;
#ifdef JCS_EXTENSIONS
        JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(target)};
        jpeg_read_scanlines(&info, rows, 1);
#else
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        // Three bytes become one opaque pixel: 0x11, 0x22, 0x33 give 0xFF112233.
        for (int x = 0; x < out.width; ++x)
            target[x] = 0xFF000000u | uint32_t(row[3 * x]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x + 2];
#endif
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

struct GifSource {
    const uint8_t* data;
    size_t length, at;
};

int gifRead(GifFileType* gif, GifByteType* out, int count)
{
    auto* s = static_cast<GifSource*>(gif->UserData);
    // At the end of the data fewer bytes than asked for are handed over, down to 0; giflib takes
    // the short count as a read error.
    size_t n = std::min(size_t(count), s->length - s->at);
    std::memcpy(out, s->data + s->at, n);
    s->at += n;
    return int(n);
}

bool decodeGif(const uint8_t* data, size_t length, Pixels& out)
{
    GifSource source{data, length, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif)
        return false;
    // Slurping decodes every frame of the file, though only the first one is turned into pixels
    // below.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        DGifCloseFile(gif, &error);
        return false;
    }
    const SavedImage& first = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the one for the whole file; if both are
    // missing, map is null and the pixels stay transparent.
    const ColorMapObject* map = first.ImageDesc.ColorMap ? first.ImageDesc.ColorMap : gif->SColorMap;
    GraphicsControlBlock control;
    // Raster indices run from 0 to 255, so -1 matches none of them and a picture without a control
    // block has no transparent index.
    int transparent = -1;
    if (DGifSavedExtensionToGCB(gif, 0, &control) == GIF_OK)
        transparent = control.TransparentColor;
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    // The frame may cover only part of the screen, so the rest starts, and stays, fully
    // transparent.
    out.argb.assign(size_t(out.width) * out.height, 0);
    const GifImageDesc& d = first.ImageDesc;
    for (int y = 0; y < d.Height && d.Top + y < out.height; ++y)
        for (int x = 0; x < d.Width && d.Left + x < out.width; ++x) {
            int index = first.RasterBits[size_t(y) * d.Width + x];
            if (index == transparent || !map || index >= map->ColorCount)
                continue;
            const GifColorType& c = map->Colors[index];
            // The frame's offset is added to reach the screen position: with a screen 10 wide,
            // Left 2 and Top 1, frame pixel (3, 0) lands at 1 * 10 + 2 + 3 = 15.
            out.argb[size_t(d.Top + y) * out.width + d.Left + x] =
                0xFF000000u | uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue;
        }
    DGifCloseFile(gif, &error);
    return true;
}

void decodePlain(const std::vector<uint8_t>& bytes, Tally& tally)
{
    Pixels p;
    // Too short to be a picture, and the signature checks below need up to four bytes to look at.
    if (bytes.size() < 7)
        return;
    bool ok;
    // The format is told from the first bytes, not from the name, since pictures out of a pack
    // have no name. Whatever is neither GIF nor PNG goes to the JPEG decoder, which fails on
    // anything else.
    if (std::memcmp(bytes.data(), "GIF8", 4) == 0)
        ok = decodeGif(bytes.data(), bytes.size(), p);
    else if (bytes[0] == 0x89 && bytes[1] == 'P')
        ok = decodePng(bytes.data(), bytes.size(), p);
    else
        ok = decodeJpeg(bytes.data(), bytes.size(), p);
    if (ok)
        tally.add(p.width, p.height);
}

uint32_t bigEndian(const uint8_t* b)
{
    // The bytes are widened before the shift, as a top byte of 0x80 or more would not fit a signed
    // int. 00 00 01 02 gives 258.
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

void loadPlainly(const std::vector<std::string>& names, const std::string& dir, Tally& tally)
{
    int error = 0;
    zip_t* archive = zip_open((dir + "/" + ResourceLibrary::kFileName).c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return;
    // One buffer serves all the entries, so its memory is reused from picture to picture.
    std::vector<uint8_t> bytes;
    for (const std::string& raw : names) {
        std::string name = raw[0] == '*' ? raw.substr(1) : raw;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bin") == 0) {
            std::ifstream in(dir + "/" + name, std::ios::binary);
            std::vector<uint8_t> pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (pack.size() < 8)
                continue;
            // A pack starts with the picture count; bytes 4 to 7 are passed over and the records
            // begin at 8, each a four-byte length and then its data. With a first length of 100
            // the picture takes bytes 12 to 111 and the next length stands at 112.
            uint32_t count = bigEndian(pack.data());
            size_t at = 8;
            for (uint32_t i = 0; i < count && at + 4 <= pack.size(); ++i) {
                uint32_t length = bigEndian(pack.data() + at);
                at += 4;
                // The length is checked against what is left, not added to at, so a huge value
                // cannot wrap around. A record that is cut short ends the pack, but the pictures
                // before it still count.
                if (length > pack.size() - at)
                    break;
                bytes.assign(pack.begin() + at, pack.begin() + at + length);
                at += length;
                // Undone on the copy in bytes, byte by byte, before the format can be recognised.
                for (uint8_t& b : bytes)
                    b ^= kPackScramble;
                decodePlain(bytes, tally);
            }
            continue;
        }
        // The first character is a prefix, not part of the entry's name: "+balls.png" is looked up
        // as "balls.png", in any mix of upper and lower case.
        zip_int64_t index = zip_name_locate(archive, name.c_str() + 1, ZIP_FL_NOCASE);
        if (index < 0)
            continue;
        zip_stat_t st;
        zip_stat_index(archive, zip_uint64_t(index), 0, &st);
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(index), 0);
        if (!f)
            continue;
        bytes.resize(st.size);
        zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        decodePlain(bytes, tally);
    }
    zip_close(archive);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir = argc > 1 ? argv[1] : SPRONGLE_CONTENT_DIR;
    // The directory has to be known before the first ResourceLibrary is made in the passes below.
    ResourceLibrary::setDataDirectory(dir);
    ImageOpener::install();

    lang::StringArray imageNames, soundNames, texts;
    lang::IntArray params;
    try {
        DataFile::read(lang::String(dir.c_str()), lang::String("+datfile"), imageNames, soundNames, params, texts);
    } catch (lang::Exception* e) {
        std::fprintf(stderr, "bench_load: cannot read the data file in %s: %s\n", dir.c_str(), e->toString().c_str());
        // The exception arrives as a counted pointer, so the handler gives up its reference once
        // the message is printed.
        e->release();
        return 1;
    }
    std::vector<std::string> names;
    for (int i = 0; i < imageNames.length(); ++i)
        if (lang::String* n = imageNames.get(i); n && n->length() > 0)
            names.emplace_back(n->c_str());
    // The names are the data file's; the lists hand their strings to the caller.
    for (lang::StringArray* list : {&imageNames, &soundNames, &texts})
        for (int i = 0; i < list->length(); ++i)
            if (lang::String* s = list->get(i))
                s->release();

    // Larger than any real time, so the first pass always replaces it. Taking the minimum also
    // leaves out the cost of a first pass with cold file caches.
    double ours = 1e300, plain = 1e300;
    Tally oursTally, plainTally;
    for (int pass = 0; pass < kPasses; ++pass) {
        Tally a, b;
        auto begin = std::chrono::steady_clock::now();
        loadAsTheGameDoes(names, dir, a);
        ours = std::min(ours, millisSince(begin));
        begin = std::chrono::steady_clock::now();
        loadPlainly(names, dir, b);
        plain = std::min(plain, millisSince(begin));
        // Kept from the last pass alone: the totals printed are those of one pass, not the sum of
        // all of them.
        oursTally = a;
        plainTally = b;
    }
    std::printf("loading %zu names: the game's loader %d images, %lld pixels; plain libraries %d images, %lld pixels\n",
                names.size(), oursTally.images, static_cast<long long>(oursTally.pixels), plainTally.images,
                static_cast<long long>(plainTally.pixels));
    // Only the pixel totals are compared; a difference is reported but does not stop the ratio
    // from being printed.
    if (oursTally.pixels != plainTally.pixels)
        std::printf("warning: the two sides decoded different pictures\n");
    // Above 1 the game's loader is the slower side: 120 ms against 100 ms gives 1.20. A missed
    // goal shows only in the text, as the exit status is 0 either way.
    double ratio = ours / plain;
    std::printf("load ours_ms=%.2f plain_ms=%.2f ratio=%.2f goal<=%.1f %s\n", ours, plain, ratio, kGoal,
                ratio <= kGoal ? "met" : "missed");
    return 0;
}
