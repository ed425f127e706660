#include "runtime/String.h"

#include "runtime/Exception.h"
#include "runtime/Globals.h"
#include "runtime/Synchronized.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

namespace lang {

namespace {

std::atomic<String::ResourceStringLoader> resourceStringLoader{nullptr};

int textLengthOf(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    if (length > INT_MAX - 1)
        throw new Exception("String: text too long");
    return static_cast<int>(length);
}

std::atomic<char> chosenSeparator{'\0'};

// The user's thousands separator as one 8-bit character. Read through a locale object of
// our own, so that the program's C locale (and with it number parsing) stays untouched.
char localeSeparator()
{
    static const locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    const char* separator = userLocale ? nl_langinfo_l(THOUSEP, userLocale) : localeconv()->thousands_sep;
    if (separator == nullptr || separator[0] == '\0')
        return ',';
    // A separator beyond ASCII is a multi-byte sequence (a no-break space in every locale
    // that has one); its first byte alone would be garbage in 8-bit text.
    if (static_cast<unsigned char>(separator[0]) >= 0x80)
        return ' ';
    return separator[0];
}

// The decimal form of n, a leading "-" for negatives; with a separator, one goes between
// groups of three digits. Returns the length written (at most 15 bytes with the zero).
int formatDecimal(int n, char separator, char* out)
{
    char reversed[12];
    int digits = 0;
    unsigned long long magnitude = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    int length = 0;
    if (n < 0)
        out[length++] = '-';
    for (int i = digits - 1; i >= 0; --i) {
        out[length++] = reversed[i];
        if (separator != '\0' && i != 0 && i % 3 == 0)
            out[length++] = separator;
    }
    out[length] = '\0';
    return length;
}

} // namespace

String::String() noexcept : buffer(nullptr), bufferCapacity(0), textLength(0) {}

String::String(const char* text, int capacity) : String()
{
    const int length = textLengthOf(text);
    allocate(capacity > length + 1 ? capacity : length + 1);
    std::memcpy(buffer, text ? text : "", length + 1);
    textLength = length;
}

String::String(const String& other) : String(other.c_str()) {}

String::String(const String& other, int capacity) : String(other.c_str(), capacity) {}

String::String(String&& other) noexcept
    : buffer(other.buffer), bufferCapacity(other.bufferCapacity), textLength(other.textLength)
{
    other.buffer = nullptr;
    other.bufferCapacity = 0;
    other.textLength = 0;
}

String::String(const char* base, int begin, int end) : String()
{
    if (begin < 0 || end < begin || (base == nullptr && end > begin))
        throw new Exception("String: range out of bounds");
    const int length = end - begin;
    allocate(length + 1);
    std::memcpy(buffer, base + begin, length);
    buffer[length] = '\0';
    textLength = length;
}

String::String(char c, int capacity) : String()
{
    allocate(capacity > 2 ? capacity : 2);
    buffer[0] = c;
    buffer[1] = '\0';
    textLength = c == '\0' ? 0 : 1;
}

String::String(int n) : String()
{
    setNumber(n);
}

String::String(double d) : String()
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", d);
    assign(text, textLengthOf(text));
}

String::~String()
{
    delete[] buffer;
}

int32_t String::hashCode() const
{
    uint32_t hash = 0;
    int shift = 0;
    for (int i = 0; i < textLength; ++i) {
        // Widened with its sign: a byte of 128 or more sets every bit above its own byte.
        const int32_t c = static_cast<signed char>(buffer[i]);
        hash |= static_cast<uint32_t>(c) << shift;
        shift += 8;
        if (shift > 24)
            shift = 0;
    }
    return static_cast<int32_t>(hash);
}

bool String::equals(const Object* other) const
{
    if (other == nullptr || !other->instanceOf("String"))
        return false;
    return equals(*static_cast<const String*>(other));
}

bool String::equals(const String& other) const
{
    return textLength == other.textLength && std::memcmp(c_str(), other.c_str(), textLength) == 0;
}

bool String::equals(const char* text) const
{
    return std::strcmp(c_str(), text ? text : "") == 0;
}

bool String::equalsIgnoreCase(const char* text) const
{
    return strcasecmp(c_str(), text ? text : "") == 0;
}

bool String::startsWith(const char* prefix) const
{
    const int length = textLengthOf(prefix);
    return length <= textLength && std::memcmp(c_str(), prefix, length) == 0;
}

bool String::endsWith(const char* suffix) const
{
    const int length = textLengthOf(suffix);
    return length <= textLength && std::memcmp(c_str() + textLength - length, suffix, length) == 0;
}

int String::lastIndexOf(char c) const
{
    for (int i = textLength - 1; i >= 0; --i)
        if (buffer[i] == c)
            return i;
    return -1;
}

String String::substring(int begin) const
{
    if (begin < 0)
        throw new Exception("String: substring begins before the text");
    return begin >= textLength ? String("") : String(c_str(), begin, textLength);
}

String String::substring(int begin, int end) const
{
    if (begin < 0 || end < begin || end > textLength)
        throw new Exception("String: substring range out of bounds");
    return String(c_str(), begin, end);
}

String String::toString() const
{
    return *this;
}

bool String::instanceOf(const char* className) const
{
    return isClassName(className, "String") || Object::instanceOf(className);
}

String& String::operator=(const String& other)
{
    assign(other.c_str(), other.textLength);
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (this != &other) {
        delete[] buffer;
        buffer = other.buffer;
        bufferCapacity = other.bufferCapacity;
        textLength = other.textLength;
        other.buffer = nullptr;
        other.bufferCapacity = 0;
        other.textLength = 0;
    }
    return *this;
}

String& String::operator=(const char* text)
{
    assign(text ? text : "", textLengthOf(text));
    return *this;
}

String& String::operator=(char c)
{
    const char text[2] = {c, '\0'};
    assign(text, c == '\0' ? 0 : 1);
    return *this;
}

String& String::append(const String& text)
{
    appendText(text.c_str(), text.textLength);
    return *this;
}

String& String::append(const char* text)
{
    appendText(text, textLengthOf(text));
    return *this;
}

String& String::append(int n)
{
    const String number(n);
    appendText(number.c_str(), number.textLength);
    return *this;
}

String& String::append(char c)
{
    const char text[2] = {c, '\0'};
    appendText(text, c == '\0' ? 0 : 1);
    return *this;
}

void String::ensureCapacity(int n)
{
    if (n < textLength + 1)
        n = textLength + 1;
    char* old = buffer;
    char* fresh;
    {
        Synchronized guard(allocationLock());
        fresh = new char[n];
        std::memcpy(fresh, c_str(), textLength + 1);
        delete[] old;
    }
    buffer = fresh;
    bufferCapacity = n;
}

void String::setNumber(int n)
{
    char text[16];
    assign(text, formatDecimal(n, '\0', text));
}

char String::thousandsSeparator()
{
    const char chosen = chosenSeparator;
    return chosen != '\0' ? chosen : localeSeparator();
}

void String::setThousandsSeparator(char separator) { chosenSeparator = separator; }

void String::setGroupedNumber(int n)
{
    char text[16];
    assign(text, formatDecimal(n, thousandsSeparator(), text));
}

String String::loadResourceString(int id)
{
    const ResourceStringLoader loader = resourceStringLoader.load();
    return loader ? loader(id) : String("");
}

void String::setResourceStringLoader(ResourceStringLoader loader)
{
    resourceStringLoader.store(loader);
}

// The text may lie inside this very buffer (s = s, or a tail of s); it then fits, so the
// buffer is kept and the text moved within it.
void String::assign(const char* text, int length)
{
    if (buffer == nullptr || bufferCapacity < length + 1) {
        reallocate(length + 1);
        std::memcpy(buffer, text, length);
    } else {
        std::memmove(buffer, text, length);
    }
    buffer[length] = '\0';
    textLength = length;
}

void String::appendText(const char* text, int length)
{
    if (length == 0)
        return;
    if (length > INT_MAX - 1 - textLength)
        throw new Exception("String: text too long");
    const int newLength = textLength + length;
    if (bufferCapacity <= newLength) {
        // The appended text may be this String's own (s += s): follow it into the new buffer.
        const std::less<const char*> before;
        const bool own = buffer != nullptr && !before(text, buffer) && before(text, buffer + bufferCapacity);
        const ptrdiff_t offset = own ? text - buffer : 0;
        ensureCapacity(newLength + 1);
        if (own)
            text = buffer + offset;
    }
    std::memmove(buffer + textLength, text, length);
    buffer[newLength] = '\0';
    textLength = newLength;
}

// Constructors give a String its first buffer; only replacements take the allocation lock.
void String::allocate(int capacity)
{
    buffer = new char[capacity];
    bufferCapacity = capacity;
}

// Replaces the buffer by an uninitialised one of the given size.
void String::reallocate(int capacity)
{
    {
        Synchronized guard(allocationLock());
        delete[] buffer;
        // Should the allocation fail, the String is left empty, not pointing at freed bytes.
        buffer = nullptr;
        bufferCapacity = 0;
        textLength = 0;
        buffer = new char[capacity];
    }
    bufferCapacity = capacity;
}

} // namespace lang
