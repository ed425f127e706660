#pragma once

#include "runtime/Object.h"

#include <cstdint>

namespace lang {

// 8-bit text, zero-terminated, used by value far more often than through a pointer.
// A String that never had text has no buffer and reads as "".
// Not internally synchronised: one thread changes a given String at a time.
class String : public Object {
public:
    // Fetches entry id of the resource archive's string table; installed at start-up by the
    // resources layer, which reads the archive.
    using ResourceStringLoader = String (*)(int id);

    String() noexcept;
    // capacity asks for at least that many bytes, the terminating zero included.
    String(const char* text, int capacity = -1);
    String(const String& other);
    String(const String& other, int capacity);
    String(String&& other) noexcept;
    // The end - begin bytes of base from base + begin. Throws Exception when begin is
    // negative or end is below begin.
    String(const char* base, int begin, int end);
    explicit String(char c, int capacity = -1);
    explicit String(int n);
    // At most 9 significant digits.
    explicit String(double d);
    ~String() override;

    const char* c_str() const { return buffer ? buffer : ""; }
    int length() const { return textLength; }
    // Bytes in the buffer, the terminating zero included; 0 without a buffer.
    int capacity() const { return bufferCapacity; }

    int32_t hashCode() const override;
    // True only for another String with the same text.
    bool equals(const Object* other) const override;
    bool equals(const String& other) const;
    bool equals(const char* text) const;
    bool equalsIgnoreCase(const char* text) const;
    bool startsWith(const char* prefix) const;
    bool endsWith(const char* suffix) const;
    // The highest index holding c, or -1.
    int lastIndexOf(char c) const;
    // From min(begin, length) to the end. Throws Exception when begin is negative.
    String substring(int begin) const;
    // Characters begin .. end - 1. Throws Exception unless 0 <= begin <= end <= length.
    String substring(int begin, int end) const;
    String toString() const override;
    bool instanceOf(const char* className) const override;

    // Replacing keeps the buffer when it is large enough, else reallocates it to fit exactly.
    String& operator=(const String& other);
    String& operator=(String&& other) noexcept;
    String& operator=(const char* text);
    String& operator=(char c);

    // Appending grows the buffer to fit exactly, with no reserve.
    String& operator+=(const String& text) { return append(text); }
    String& operator+=(const char* text) { return append(text); }
    String& operator+=(int n) { return append(n); }
    String& operator+=(char c) { return append(c); }
    String& append(const String& text);
    String& append(const char* text);
    String& append(int n);
    String& append(char c);

    // Reallocates the buffer to n bytes, keeping the text (never below what the text needs).
    void ensureCapacity(int n);
    void setNumber(int n);
    // Digits in groups of three, separated by the user's thousands separator (a comma when
    // the locale has none); a negative number gets a leading "-".
    void setGroupedNumber(int n);
    // The separator setGroupedNumber uses: the one the player's language chose, else the
    // locale's.
    static char thousandsSeparator();
    // The language's own separator, an 8-bit character; 0 goes back to the locale's.
    static void setThousandsSeparator(char separator);

    // Entry id of the resource archive's string table; empty when it cannot be had.
    static String loadResourceString(int id);
    static void setResourceStringLoader(ResourceStringLoader loader);

private:
    void assign(const char* text, int length);
    void appendText(const char* text, int length);
    void allocate(int capacity);
    void reallocate(int capacity);

    char* buffer;
    int32_t bufferCapacity;
    int32_t textLength;
};

} // namespace lang
