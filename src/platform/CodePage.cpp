/*
 * Converts between 8-bit text in a Windows code page and UTF-8. Bytes below 0x80 stand for
 * themselves in both directions; the others go through tables of 128 code points, read forwards by
 * toUnicode() and searched backwards by byteFor(). The two conversions from UTF-8 share one
 * decoder and differ in what they do with a character the page lacks: fromUtf8() stops and reports
 * it, while fromUtf8Nearest() puts a substitute. The current page is one atomic shared by the
 * whole process.
 */
#include "platform/CodePage.h"

#include <atomic>

namespace platform {

namespace {

// The high halves (0x80..0xFF) of the two pages; bytes a page leaves unassigned read as
// the same code point, as Windows' own tables do.
constexpr char16_t kWesternHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D,
    0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
    0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5,
    0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1,
    0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD,
    0x00FE, 0x00FF};
// Entry n belongs to byte 0x80 + n, so the order is the meaning: byte 0xA3 is entry 35, U+0141.
constexpr char16_t kCentralHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164,
    0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A,
    0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139,
    0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD,
    0x0163, 0x02D9};

// The letters U+00C0..U+017F without their accents ('?' for the two signs among them).
constexpr char kUnaccented[] = "AAAAAAACEEEEIIIIDNOOOOO?OUUUUYTsaaaaaaaceeeeiiiidnooooo?ouuuuytyAaAaAaCcCcCcCcDdDdEe"
                               "EeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTt"
                               "UuUuUuUuUuUuWwYyYZzZzZzs";
// The string is indexed by code point minus 0xC0, so a letter dropped or added would shift all
// those after it; this catches a wrong length.
static_assert(sizeof kUnaccented - 1 == 0x180 - 0xC0);

std::atomic<int> currentPage{CodePage::kWestern};

// Three bytes are the longest form needed, as the tables hold 16-bit code points. U+20AC becomes
// E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 at `i`, advancing `i`; -1 for bytes that are not UTF-8.
long nextUtf8(const std::string& s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    // The lead byte gives the number of bytes that follow. 0xC0 and 0xC1 could only begin overlong
    // forms, and leads above 0xF4 lie beyond Unicode's last code point.
    int follow = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2
                                 : lead >= 0xF0 && lead <= 0xF4 ? 3 : -1;
    // The second test catches a sequence cut off by the end of the text, before the loop below
    // would read past it.
    if (follow < 0 || s.size() - i <= static_cast<std::size_t>(follow)) {
        ++i;
        return -1;
    }
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes.
    long c = follow == 0 ? lead : lead & (0x3F >> follow);
    for (int k = 1; k <= follow; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is skipped, so the byte that broke the sequence is read again as
            // a possible start.
            ++i;
            return -1;
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(follow) + 1;
    return c;
}

// The byte of `page` that stands for the character, or -1.
int byteFor(long c, int page)
{
    // A c of -1 from the decoder fails this test and the loop's condition, and so comes out as -1
    // again.
    if (c >= 0 && c < 0x80)
        return static_cast<int>(c);
    for (int b = 0x80; c >= 0 && b < 0x100; ++b)
        if (CodePage::toUnicode(static_cast<unsigned char>(b), page) == static_cast<char32_t>(c))
            return b;
    return -1;
}

} // namespace

void CodePage::set(int page)
{
    if (isKnown(page))
        currentPage = page;
}

int CodePage::current() { return currentPage; }

char32_t CodePage::toUnicode(unsigned char c, int page)
{
    if (c < 0x80)
        return c;
    return (page == kCentral ? kCentralHigh : kWesternHigh)[c - 0x80];
}

std::string CodePage::toUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size() * 2);
    // Read once, so that a text is converted in a single page even if set() is called meanwhile.
    const int page = current();
    for (char c : text)
        appendUtf8(out, toUnicode(static_cast<unsigned char>(c), page));
    return out;
}

bool CodePage::fromUtf8(const std::string& utf8, int page, std::string& out, std::string& bad)
{
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        // nextUtf8() moves i, so the start is kept to cut the offending bytes out for the caller.
        // On failure out still holds what was converted before them.
        const std::size_t start = i;
        const int byte = byteFor(nextUtf8(utf8, i), page);
        if (byte < 0) {
            bad = utf8.substr(start, i - start);
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

bool CodePage::fromUtf8Nearest(const std::string& utf8, std::string& out)
{
    out.clear();
    const int page = current();
    for (std::size_t i = 0; i < utf8.size();) {
        const long c = nextUtf8(utf8, i);
        if (c < 0) {
            out.clear();
            return false;
        }
        const int byte = byteFor(c, page);
        // Three steps, best first: the page's own byte, the bare letter, then '?'. In the western
        // page U+0141 has no byte, so entry 0x141 - 0xC0 = 129 gives 'L'.
        if (byte >= 0)
            out += static_cast<char>(byte);
        else if (c >= 0xC0 && c < 0x180)
            out += kUnaccented[c - 0xC0];
        else
            out += '?';
    }
    return true;
}

bool CodePage::isLetter(unsigned char c)
{
    if (c < 0x80)
        return false;
    // The code point is tested, not the byte, since one byte can be a letter in one page only:
    // 0xB3 is U+0142, a letter, in the central page, but U+00B3, a superscript three, in the
    // western one.
    const char32_t u = toUnicode(c);
    // Latin with accents (but the multiplication and division signs), Greek and
    // Cyrillic letters (but their punctuation and numeric signs).
    if (u >= 0xC0 && u <= 0x24F)
        return u != 0xD7 && u != 0xF7;
    if (u >= 0x386 && u <= 0x3FF)
        return u != 0x387;
    return u >= 0x400 && u <= 0x52F && (u < 0x482 || u > 0x489);
}

} // namespace platform
