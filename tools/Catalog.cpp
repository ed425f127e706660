/*
 * Turns a compiled gettext catalog into a map from English text to its translated forms, and
 * answers lookups from it. MoReader checks the header, settles the byte order and hands out
 * bounds-checked strings; Catalog::read splits them into forms and takes the plural rule from the
 * header entry. Lookups fall back to the English they were given when a translation is absent or
 * empty.
 */
#include "Catalog.h"

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

// The MO layout: a header of 32-bit words, two tables of (length, offset) pairs for the
// originals and the translations, and the strings, each ending in a zero byte.
class MoReader {
public:
    // The size check comes first because little() reads without one. The magic number is read as
    // little-endian: if it comes out reversed, as 0xde120495, the file is big-endian and word()
    // swaps what it reads. Only a reference to the bytes is kept, so they must outlive the reader.
    MoReader(const Bytes& bytes, const std::string& language) : b_(bytes), language_(language)
    {
        if (b_.size() < 28)
            fail("shorter than a catalog's header");
        const std::uint32_t magic = little(0);
        if (magic == kMagic)
            bigEndian_ = false;
        else if (swap(magic) == kMagic)
            bigEndian_ = true;
        else
            fail("not a compiled catalog (no MO magic number)");
    }

    // The header words used are the count at byte 8 and the starts of the two tables at 12 and 16.
    std::uint32_t count() const { return word(8); }
    std::string original(std::uint32_t i) const { return string(word(12), i); }
    std::string translation(std::uint32_t i) const { return string(word(16), i); }

private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw BuildError("the catalog of \"" + language_ + "\" is damaged: " + why);
    }
    static std::uint32_t swap(std::uint32_t v)
    {
        return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    }
    // No bounds check here: callers must know that four bytes follow `at`.
    std::uint32_t little(std::size_t at) const
    {
        return b_[at] | b_[at + 1] << 8 | b_[at + 2] << 16 | static_cast<std::uint32_t>(b_[at + 3]) << 24;
    }
    // The position is 64 bits wide so that adding 4 to a damaged offset near the 32-bit limit
    // cannot wrap and pass the check.
    std::uint32_t word(std::uint64_t at) const
    {
        if (at + 4 > b_.size())
            fail("a table runs past the end of the file");
        const std::uint32_t v = little(static_cast<std::size_t>(at));
        return bigEndian_ ? swap(v) : v;
    }
    std::string string(std::uint32_t table, std::uint32_t i) const
    {
        const std::uint64_t entry = table + 8ull * i;
        const std::uint64_t length = word(entry), offset = word(entry + 4);
        // The length leaves out the closing zero, so offset + length is the zero's own position
        // and must lie inside the file, hence >= rather than >.
        if (offset + length >= b_.size() + 0ull || b_[static_cast<std::size_t>(offset + length)] != 0)
            fail("string " + std::to_string(i) + " runs past the end of the file");
        return std::string(b_.begin() + static_cast<long>(offset), b_.begin() + static_cast<long>(offset + length));
    }

    const Bytes& b_;
    std::string language_;
    bool bigEndian_ = false;
};

// The result has at least one part, even for an empty string, so callers may use front()
// unchecked. "day\0days" gives "day" and "days".
std::vector<std::string> split(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t zero; (zero = s.find('\0', start)) != std::string::npos; start = zero + 1)
        parts.push_back(s.substr(start, zero - start));
    parts.push_back(s.substr(start));
    return parts;
}

// Joins the two as msgfmt stores them, with the byte 4 between; without a context the key is the
// bare text.
std::string key(const std::string& context, const std::string& english)
{
    return context.empty() ? english : context + '\x04' + english;
}

// The expression after "plural=" in the header's Plural-Forms line.
std::string pluralExpression(const std::string& header)
{
    const std::size_t line = header.find("Plural-Forms:");
    if (line == std::string::npos)
        return "";
    const std::size_t start = header.find("plural=", line);
    const std::size_t end = header.find_first_of(";\n", start);
    // The 7 is the length of "plural=". From "nplurals=2; plural=(n != 1);" this returns "(n !=
    // 1)"; "nplurals=" does not match because of its s.
    return start == std::string::npos ? "" : header.substr(start + 7, end == std::string::npos ? end : end - start - 7);
}

} // namespace

Catalog::Catalog() = default;

Catalog Catalog::read(const Bytes& mo, const std::string& language)
{
    Catalog catalog;
    catalog.language_ = language;
    const MoReader reader(mo, language);
    for (std::uint32_t i = 0; i < reader.count(); ++i) {
        // A plural entry's original is "singular\0plural"; the singular is its key.
        const std::string original = split(reader.original(i)).front();
        std::vector<std::string> forms = split(reader.translation(i));
        // The entry with an empty original is the catalog's header, not a text. Without a rule in
        // it, the default PluralRule stays.
        if (original.empty()) {
            if (const std::string rule = pluralExpression(forms.front()); !rule.empty()) {
                try {
                    catalog.rule_ = PluralRule(rule);
                } catch (const BuildError& e) {
                    throw BuildError(language + ": " + e.what());
                }
            }
            continue;
        }
        catalog.translations_[original] = std::move(forms);
    }
    return catalog;
}

std::string Catalog::text(const std::string& english, const std::string& context) const
{
    const auto found = translations_.find(key(context, english));
    return found == translations_.end() || found->second.front().empty() ? english : found->second.front();
}

// Looks up by the singular without a context. A form number beyond the stored forms falls back to
// English, where only 1 takes the singular.
std::string Catalog::plural(const std::string& singular, const std::string& pluralForm, unsigned long n) const
{
    const auto found = translations_.find(singular);
    const unsigned long form = rule_.form(n);
    if (found == translations_.end() || form >= found->second.size() || found->second[form].empty())
        return n == 1 ? singular : pluralForm;
    return found->second[form];
}

std::string Catalog::thousandsSeparator() const { return text(",", kSeparatorContext); }

std::string Catalog::number(long n) const
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out = n < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever a multiple of three digits remains. For 1234567 that is
        // before the 2 and the 5, giving 1,234,567 with a comma; i != 0 keeps 123456 from starting
        // with one.
        if (i != 0 && (digits.size() - i) % 3 == 0)
            out += thousandsSeparator();
        out += digits[i];
    }
    return out;
}
