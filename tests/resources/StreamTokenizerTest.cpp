/*
 * Checks how the tokenizer splits text into numbers, words, line ends and the end of input. Most
 * tests wrap their text in a helper that sets the character classes used for data files, then
 * compare a list of tokens written as short strings. The classes can still be changed after that,
 * as long as it happens before the tokens concerned are read. One test leaves out the helper to
 * see the default classes, and another reads from a file whose reads fail.
 */
#include "TempDir.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/FileInputStream.h"
#include "resources/StreamTokenizer.h"
#include "runtime/Exception.h"
#include "runtime/Ref.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using T = StreamTokenizer;

// A tokenizer set up as the data-file reader sets it, over its own copy of the text.
class Tokenized {
public:
    explicit Tokenized(std::string input) : text(std::move(input))
    {
        // The stream is given a pointer into the member, since the argument has been moved from;
        // that text has to stay in place while tokens are read.
        const auto stream = lang::make<ByteArrayInputStream>(reinterpret_cast<const unsigned char*>(text.data()),
                                                             static_cast<int>(text.size()));
        tokenizer = lang::make<StreamTokenizer>(stream.get());
        tokenizer->eolIsSignificant(false);
        tokenizer->commentChar(';');
        tokenizer->quoteChar('"');
        tokenizer->parseNumbers();
    }
    // Const on the wrapper does not reach the tokenizer, so tests can keep a const Tokenized and
    // still advance it.
    StreamTokenizer* operator->() const { return tokenizer.get(); }
    StreamTokenizer& operator*() const { return *tokenizer; }

private:
    std::string text;
    lang::Ref<StreamTokenizer> tokenizer;
};

// Tokens written as "n:12.5", "w:text", "EOF", "EOL".
std::vector<std::string> tokens(StreamTokenizer& tokenizer, int count)
{
    std::vector<std::string> out;
    // Runs for the count asked for and does not stop at the end of input, so a test can check that
    // the end is reported again and again.
    for (int i = 0; i < count; ++i) {
        switch (tokenizer.nextToken()) {
        case T::TT_NUMBER: {
            char number[32];
            // %g drops trailing zeros, so -2.50 is written as n:-2.5.
            std::snprintf(number, sizeof number, "n:%g", tokenizer.nval);
            out.push_back(number);
            break;
        }
        case T::TT_WORD:
            out.push_back(std::string("w:") + tokenizer.sval.c_str());
            break;
        case T::TT_EOL:
            out.push_back("EOL");
            break;
        // Any kind not named above is written as EOF too.
        default:
            out.push_back("EOF");
        }
    }
    return out;
}

// The length of expected also sets how many tokens are read: a row without a closing EOF says
// nothing about what follows its last token.
struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> expected;
};

TEST(StreamTokenizer, DataFileConfiguration)
{
    // Digits, point and minus are number characters and end a word. In 1.2.3 only the last point
    // counts, so the digits 123 with one decimal give 12.3. In balls.gif the point alone becomes
    // the number 0 between two words.
    const Case cases[] = {
        {"number, quoted text with a space, comment", "12 \"two words\"\r\n; note\r", {"n:12", "w:two words", "EOF"}},
        {"negative decimal", "-2.50", {"n:-2.5", "EOF"}},
        {"the last point counts", "1.2.3", {"n:12.3", "EOF"}},
        {"a minus anywhere", "5-", {"n:-5", "EOF"}},
        {"decimals are kept", "12.7 -3.9", {"n:12.7", "n:-3.9", "EOF"}},
        {"a lone point", ".", {"n:0", "EOF"}},
        {"line feed ends a comment", "; note 1\n7\n; note 2\n8", {"n:7", "n:8", "EOF"}},
        {"carriage return ends a comment", "; note\r7\r8", {"n:7", "n:8", "EOF"}},
        {"CR LF ends a comment", "; note\r\n7 ; more\r\n8", {"n:7", "n:8", "EOF"}},
        {"comment right after an item", "4;x\r5", {"n:4", "n:5"}},
        {"comma is a word character", "abc,def", {"w:abc,def", "EOF"}},
        {"a point ends a word", "balls.gif", {"w:balls", "n:0", "w:gif"}},
        {"a word stops at a number character", "ab-1", {"w:ab", "n:-1"}},
        {"unclosed quote runs to the end", "\"open", {"w:open", "EOF"}},
        {"quote ends a word", "a\"b c\"d", {"w:a", "w:b c", "w:d"}},
        {"byte 255 is a letter, as Cyrillic ya is in Windows-1251", "1 \xff 2 \"\xC8\xEC\xFF\"",
         {"n:1", "w:\xff", "n:2", "w:\xC8\xEC\xFF", "EOF", "EOF"}},
        {"whitespace only", " \t\r\n ", {"EOF", "EOF"}},
        {"empty", "", {"EOF", "EOF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tokenized tokenizer(c.input);
        EXPECT_EQ(tokens(*tokenizer, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST(StreamTokenizer, LoneMinusIsNegativeZero)
{
    const Tokenized tokenizer("-");
    ASSERT_EQ(tokenizer->nextToken(), T::TT_NUMBER);
    EXPECT_EQ(tokenizer->nval, 0.0);
    // Negative zero equals 0.0, so only the sign bit tells the two apart.
    EXPECT_TRUE(std::signbit(tokenizer->nval));
}

TEST(StreamTokenizer, TextForms)
{
    const Tokenized tokenizer("word 2.5");
    tokenizer->nextToken();
    EXPECT_STREQ(tokenizer->toString().c_str(), "word");
    tokenizer->nextToken();
    // Compared with the runtime's own text for 2.5, so the test does not fix a number format.
    EXPECT_STREQ(tokenizer->toString().c_str(), lang::String(2.5).c_str());
    tokenizer->nextToken();
    EXPECT_STREQ(tokenizer->toString().c_str(), "EOF");
    EXPECT_TRUE(tokenizer->instanceOf("streamtokenizer"));
}

TEST(StreamTokenizer, SignificantLineEndsAreCountedAndConsumed)
{
    const Tokenized tokenizer("a\r\rb");
    tokenizer->eolIsSignificant(true);
    // Each carriage return is a line end of its own, so two of them give two EOL tokens and raise
    // the line number from 1 to 3.
    EXPECT_EQ(tokens(*tokenizer, 5), (std::vector<std::string>{"w:a", "EOL", "EOL", "w:b", "EOF"}));
    EXPECT_EQ(tokenizer->lineno(), 3);
    EXPECT_STREQ(tokenizer->toString().c_str(), "EOF");
}

TEST(StreamTokenizer, PushBackGivesTheTokenAgain)
{
    const Tokenized tokenizer("x 9");
    tokenizer->nextToken();
    // The next call gives x once more before the input moves on to 9.
    tokenizer->pushBack();
    EXPECT_EQ(tokens(*tokenizer, 3), (std::vector<std::string>{"w:x", "n:9", "EOF"}));
}

TEST(StreamTokenizer, DefaultClassesWithoutNumbersOrComments)
{
    const std::string text = "12 ;x \"q\"";
    const auto stream = lang::make<ByteArrayInputStream>(reinterpret_cast<const unsigned char*>(text.data()),
                                                         static_cast<int>(text.size()));
    const auto tokenizer = lang::make<StreamTokenizer>(stream.get());
    // Without parseNumbers, 12 is a word, and without quoteChar the quotation marks are ordinary
    // letters of one. The semicolon is made to separate like a space.
    tokenizer->whitespaceChars(';', ';');
    EXPECT_EQ(tokens(*tokenizer, 4), (std::vector<std::string>{"w:12", "w:x", "w:\"q\"", "EOF"}));
}

TEST(StreamTokenizer, AnyQuoteCharacterClosesAQuote)
{
    const Tokenized tokenizer("'it\"s");
    // Both quote characters are now set: the apostrophe opens the text, the double quote closes
    // it, and s is left as a word.
    tokenizer->quoteChar('\'');
    EXPECT_EQ(tokens(*tokenizer, 3), (std::vector<std::string>{"w:it", "w:s", "EOF"}));
}

TEST(StreamTokenizer, StreamErrorsComeThrough)
{
    // On Linux this file opens, but reading at address 0 fails, so the error comes from the read
    // and not from the opening.
    const auto stream = lang::make<FileInputStream>("/proc/self/mem");
    const auto tokenizer = lang::make<StreamTokenizer>(stream.get());
    // Stays empty if nothing is thrown, and the comparison at the end then fails.
    std::string message;
    try {
        tokenizer->nextToken();
    } catch (lang::Exception* e) {
        message = e->getMessage().c_str();
        // Exceptions are thrown as counted pointers, so whoever catches one has to release it.
        e->release();
    }
    EXPECT_EQ(message, "File error");
}

}  // namespace
