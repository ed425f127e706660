/*
 * Fixes the behaviour of String as a text buffer, as a key with equality and a hash, and as a
 * formatter of numbers. The capacity checks follow one rule throughout: capacity includes the
 * terminating zero, and a buffer that must grow becomes exactly as large as its new text needs.
 * Most tests use Strings of their own, but the thousands separator and the resource string loader
 * are static and shared by the whole process, so the tests that set them put them back.
 */
#include "ThrownMessage.h"

#include "runtime/Exception.h"
#include "runtime/String.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <functional>
#include <string>

using namespace lang;

TEST(StringTest, DefaultStringReadsAsTheEmptyText)
{
    const String none;
    EXPECT_STREQ(none.c_str(), "");
    EXPECT_EQ(none.length(), 0);
    // No capacity at all, yet c_str() still gives a readable empty text and never null.
    EXPECT_EQ(none.capacity(), 0);
    EXPECT_EQ(none.hashCode(), 0);
    EXPECT_TRUE(none.equals(String("")));
    EXPECT_TRUE(String("").equals(&none));
    EXPECT_EQ(none.lastIndexOf('x'), -1);
    EXPECT_STREQ(none.substring(0).c_str(), "");
}

TEST(StringTest, ReplacingKeepsABufferThatFitsAndOtherwiseFitsExactly)
{
    String text("abc", 20);
    const char* buffer = text.c_str();
    text = "12345";
    // The same address shows that the shorter text was written into the old buffer.
    EXPECT_EQ(text.c_str(), buffer);
    EXPECT_EQ(text.capacity(), 20);
    text = "123456789012345678901234567890";
    // 30 characters and the terminating zero. The single character assigned next keeps this
    // capacity, as replacing never shrinks the buffer.
    EXPECT_EQ(text.capacity(), 31);
    EXPECT_STREQ(text.c_str(), "123456789012345678901234567890");
    text = 'z';
    EXPECT_STREQ(text.c_str(), "z");
    EXPECT_EQ(text.capacity(), 31);
}

TEST(StringTest, AppendingGrowsExactly)
{
    // Three characters and the zero fill the 4 exactly, so appending three more must grow it to 7.
    String text("abc", 4);
    text += "def";
    EXPECT_STREQ(text.c_str(), "abcdef");
    EXPECT_EQ(text.capacity(), 7);
    // Adds three characters for the number and one for the mark: 6 + 3 + 1, and the zero, make 11.
    // The empty pieces add nothing.
    text.append(-12).append('!').append(String("")).append("");
    EXPECT_STREQ(text.c_str(), "abcdef-12!");
    EXPECT_EQ(text.capacity(), 11);

    String none;
    none += 'q';
    EXPECT_STREQ(none.c_str(), "q");
}

// The text given may be the String's own, which the growth frees.
TEST(StringTest, AppendingOrAssigningItsOwnTextIsSafe)
{
    String text("abc");
    text += text;
    EXPECT_STREQ(text.c_str(), "abcabc");
    // Points at the "bc" inside the String's own buffer, which must be copied before that buffer
    // is given up.
    text += text.c_str() + 4;
    EXPECT_STREQ(text.c_str(), "abcabcbc");
    // Source and target overlap here: the text moves three places down within the same String.
    text = text.c_str() + 3;
    EXPECT_STREQ(text.c_str(), "abcbc");
    const String& itself = text;
    text = itself;
    EXPECT_STREQ(text.c_str(), "abcbc");
}

TEST(StringTest, EnsureCapacityKeepsTheText)
{
    String text("hello");
    text.ensureCapacity(64);
    EXPECT_EQ(text.capacity(), 64);
    EXPECT_STREQ(text.c_str(), "hello");
    // Asking for less gives memory back: the capacity falls from 64 to 6, five characters and the
    // zero.
    text.ensureCapacity(2); // never below what the text needs
    EXPECT_STREQ(text.c_str(), "hello");
    EXPECT_EQ(text.capacity(), 6);
    String none;
    none.ensureCapacity(8);
    EXPECT_STREQ(none.c_str(), "");
}

TEST(StringTest, DecimalForm)
{
    struct Case {
        int n;
        const char* text;
    };
    // INT_MIN is listed because its positive value does not fit in an int, so simply negating it
    // would overflow.
    for (const Case c : {Case{0, "0"}, Case{-42, "-42"}, Case{7, "7"}, Case{1000000, "1000000"},
                         Case{INT_MAX, "2147483647"}, Case{INT_MIN, "-2147483648"}}) {
        EXPECT_STREQ(String(c.n).c_str(), c.text);
        // Starts with a text longer than any of the numbers, so leftovers of it would show.
        String reused("previous text");
        reused.setNumber(c.n);
        EXPECT_STREQ(reused.c_str(), c.text);
    }
}

TEST(StringTest, GroupedFormSeparatesThreeDigitGroups)
{
    String probe;
    probe.setGroupedNumber(1000);
    ASSERT_EQ(probe.length(), 5);
    // The separator depends on the locale, so it is taken from a real result, the second of the
    // five characters of a grouped 1000. The length is asserted first to keep this index within
    // the text.
    const char separator = probe.c_str()[1];
    EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(separator)));
    EXPECT_NE(separator, '\0');

    const std::string s(1, separator);
    struct Case {
        int n;
        std::string text;
    };
    // Groups are counted from the right and the sign belongs to none: 100000 must not begin with a
    // separator, nor may one follow the minus of -1234.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1" + s + "000"},
        {1234567, "1" + s + "234" + s + "567"},
        {100000, "100" + s + "000"},
        {-1234, "-1" + s + "234"},
        {INT_MIN, "-2" + s + "147" + s + "483" + s + "648"},
    };
    for (const Case& c : cases) {
        String text;
        text.setGroupedNumber(c.n);
        EXPECT_EQ(text.c_str(), c.text) << c.n;
    }
}

TEST(StringTest, TheLanguagesSeparatorStandsInForTheLocalesUntilItIsTakenBack)
{
    String probe;
    probe.setGroupedNumber(1000);
    const std::string locale = probe.c_str();
    // The second one is a byte above 127, negative where char is signed, and must come through
    // unchanged.
    for (char separator : {'.', '\xA0'}) {
        String::setThousandsSeparator(separator);
        String text;
        text.setGroupedNumber(1234567);
        EXPECT_EQ(text.c_str(), "1" + std::string(1, separator) + "234" + std::string(1, separator) + "567");
        EXPECT_EQ(String::thousandsSeparator(), separator);
    }
    // The zero character brings the locale's separator back; without this the last one set would
    // reach later tests.
    String::setThousandsSeparator('\0');
    probe.setGroupedNumber(1000);
    EXPECT_EQ(probe.c_str(), locale);
}

TEST(StringTest, Comparisons)
{
    const String mod("music\\Theme.MOD");
    EXPECT_FALSE(mod.endsWith(".mod"));
    EXPECT_TRUE(mod.endsWith(".MOD"));
    EXPECT_TRUE(mod.endsWith(""));
    // The text is shorter than the ending asked for, so the comparison must not start before its
    // first character.
    EXPECT_FALSE(String("D").endsWith(".MOD"));
    EXPECT_TRUE(mod.startsWith("music"));
    EXPECT_TRUE(mod.startsWith(""));
    EXPECT_FALSE(mod.startsWith("Music"));
    EXPECT_FALSE(String("mu").startsWith("music"));
    EXPECT_TRUE(mod.equalsIgnoreCase("MUSIC\\theme.mod"));
    EXPECT_FALSE(mod.equalsIgnoreCase("MUSIC\\theme.mo"));
    EXPECT_TRUE(mod.equals("music\\Theme.MOD"));
    EXPECT_FALSE(mod.equals("music\\theme.mod"));
}

TEST(StringTest, EqualityWithObjectsNeedsAString)
{
    // An object whose text form is the same text is still not equal.
    class Named : public Object {
    public:
        String toString() const override { return String("abc"); }
    };
    const Named named;
    const String abc("abc");
    const String same("abc");
    // Both texts are "abc", so only the class of the other object can make them differ.
    EXPECT_FALSE(abc.equals(&named));
    EXPECT_FALSE(abc.equals(static_cast<const Object*>(nullptr)));
    EXPECT_TRUE(abc.equals(&same));
    EXPECT_FALSE(abc.equals(String("abd")));
    EXPECT_FALSE(abc.equals(String("ab")));
}

TEST(StringTest, LastIndexOf)
{
    // Without the escapes the text is a\b\c, with backslashes at 1 and 3, counted from 0.
    EXPECT_EQ(String("a\\b\\c").lastIndexOf('\\'), 3);
    EXPECT_EQ(String("abc").lastIndexOf('\\'), -1);
    EXPECT_EQ(String("\\abc").lastIndexOf('\\'), 0);
}

// The end is exclusive. A begin beyond the text gives an empty String in the form without an end,
// whereas an end beyond the text throws, as BadRangesThrow shows.
TEST(StringTest, Substrings)
{
    const String text("abc");
    struct Case {
        int begin;
        int end; // -1: to the end
        const char* expected;
    };
    for (const Case c : {Case{0, -1, "abc"}, Case{1, -1, "bc"}, Case{3, -1, ""}, Case{10, -1, ""},
                         Case{0, 3, "abc"}, Case{1, 2, "b"}, Case{2, 2, ""}}) {
        // The -1 belongs to this table alone and only picks the form to call; it is never passed
        // on as an end.
        const String part = c.end < 0 ? text.substring(c.begin) : text.substring(c.begin, c.end);
        EXPECT_STREQ(part.c_str(), c.expected) << c.begin << ".." << c.end;
        EXPECT_EQ(part.length(), static_cast<int>(std::strlen(c.expected)));
    }
    EXPECT_STREQ(String("xxhello", 2, 7).c_str(), "hello");
}

// Only the fact that something is thrown is checked, not its message.
TEST(StringTest, BadRangesThrow)
{
    const String text("abc");
    EXPECT_NE(thrownMessage([&] { text.substring(-1); }), "(nothing thrown)");
    EXPECT_NE(thrownMessage([&] { text.substring(-1, 2); }), "(nothing thrown)");
    EXPECT_NE(thrownMessage([&] { text.substring(2, 1); }), "(nothing thrown)");
    EXPECT_NE(thrownMessage([&] { text.substring(0, 4); }), "(nothing thrown)");
    EXPECT_NE(thrownMessage([] { String("abc", 2, 1); }), "(nothing thrown)");
}

// Each byte is or-ed in eight bits higher than the one before, and the fifth starts again at the
// bottom. "ab" is 97 + 98 * 256 = 25185; in "abcde" the e joins the a, and 0x61 | 0x65 makes the
// lowest byte 0x65. Bytes count as signed, so 0x80 in second place also sets all the bits above
// it.
TEST(StringTest, HashSetsBitsByteByByteInRotation)
{
    struct Case {
        const char* text;
        int32_t hash;
    };
    for (const Case c : {Case{"", 0}, Case{"a", 97}, Case{"ab", 25185}, Case{"abcde", 1684234853},
                         Case{"\x80", -128}, Case{"a\x80", static_cast<int32_t>(0xFFFF8061u)}})
        EXPECT_EQ(String(c.text).hashCode(), c.hash) << c.text;
}

TEST(StringTest, OtherConstructions)
{
    EXPECT_STREQ(String('x').c_str(), "x");
    EXPECT_EQ(String('x').capacity(), 2);
    EXPECT_EQ(String('x', 8).capacity(), 8);
    // A capacity too small for the text is raised to what it needs, here 3.
    EXPECT_EQ(String("ab", 1).capacity(), 3);
    const String source("copy me");
    const String copy(source, 40);
    EXPECT_STREQ(copy.c_str(), "copy me");
    EXPECT_EQ(copy.capacity(), 40);
    EXPECT_NE(copy.c_str(), source.c_str());
    EXPECT_TRUE(copy.instanceOf("string"));
    EXPECT_STREQ(copy.toString().c_str(), "copy me");

    struct Case {
        double d;
        const char* text;
    };
    // Nine significant digits are kept, with no trailing zeros: a third ends after nine threes,
    // and 123456789 just fits without an exponent.
    for (const Case c : {Case{0, "0"}, Case{123, "123"}, Case{-2.5, "-2.5"}, Case{1.0 / 3, "0.333333333"},
                         Case{123456789, "123456789"}})
        EXPECT_STREQ(String(c.d).c_str(), c.text) << c.d;
}

TEST(StringTest, ResourceStringsComeFromTheInstalledLoader)
{
    // With no loader installed every id gives the empty text, and removing the loader below
    // returns to that.
    EXPECT_STREQ(String::loadResourceString(101).c_str(), "");
    String::setResourceStringLoader([](int id) {
        String text("entry ");
        text += id;
        return text;
    });
    EXPECT_STREQ(String::loadResourceString(102).c_str(), "entry 102");
    String::setResourceStringLoader(nullptr);
    EXPECT_STREQ(String::loadResourceString(102).c_str(), "");
}
