#include "platform/SdlText.h"

#include <gtest/gtest.h>

TEST(SdlTextTest, EightBitTextBecomesUtf8AndUtf8StaysAsItIs)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Sprongle", "Sprongle"},
        {"caf\xE9", "caf\xC3\xA9"},                      // Windows-1252
        {"\x84Gut\x93 \x80", "\xE2\x80\x9EGut\xE2\x80\x9C \xE2\x82\xAC"}, // its quotes and euro sign
        {"caf\xC3\xA9", "caf\xC3\xA9"},                  // already UTF-8
        {"/home/jos\xC3\xA9/x \xE2\x82\xAC", "/home/jos\xC3\xA9/x \xE2\x82\xAC"},
        {"\xC3", "\xC3\x83"},                            // a lead byte with nothing after it is 8-bit
        {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},            // a cut-short sequence too
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                // an over-long form is not UTF-8
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SdlText::toUtf8(c.in), c.out) << c.in;
}
