/*
 * Turns a byte stream into tokens, using one byte of look-ahead and a table that gives each byte
 * code one class. nextToken() passes over whitespace and comments, then lets the class of
 * lookAhead pick the reader, which stops on the first byte after its token. The result stays in
 * ttype, sval and nval, so pushBack() needs only a flag.
 */
#include "resources/StreamTokenizer.h"

#include "runtime/Exception.h"

#include <string>

StreamTokenizer::StreamTokenizer(InputStream* stream) : stream(stream)
{
    for (int c = 0; c < 256; ++c)
        charClass[c] = c <= 32 ? Whitespace : Word;
    charClass[static_cast<unsigned char>('\r')] = EndOfLine;
}

// The last call to class a code wins: a range covering 13 makes the carriage return plain
// whitespace, and TT_EOL no longer comes.
void StreamTokenizer::whitespaceChars(int low, int high)
{
    for (int c = low < 0 ? 0 : low; c <= high && c < 256; ++c)
        charClass[c] = Whitespace;
}

void StreamTokenizer::commentChar(int c)
{
    if (c >= 0 && c < 256)
        charClass[c] = Comment;
}

void StreamTokenizer::quoteChar(int c)
{
    if (c >= 0 && c < 256)
        charClass[c] = Quote;
}

void StreamTokenizer::parseNumbers()
{
    for (int c = '0'; c <= '9'; ++c)
        charClass[c] = Numeric;
    charClass[static_cast<unsigned char>('-')] = Numeric;
    charClass[static_cast<unsigned char>('.')] = Numeric;
}

void StreamTokenizer::eolIsSignificant(bool flag)
{
    eolSignificant = flag;
}

void StreamTokenizer::pushBack()
{
    pushedBack = true;
}

void StreamTokenizer::advance()
{
    const int c = stream->read();
    ended = c < 0;
    lookAhead = ended ? 0 : static_cast<unsigned char>(c);
}

void StreamTokenizer::skipComment()
{
    // A line feed ends a comment too: without it a file written with Linux line ends
    // would read as one comment from its first ";" to its end.
    while (!atEnd() && classOf(lookAhead) != EndOfLine && lookAhead != '\n')
        advance();
}

int StreamTokenizer::nextToken()
{
    if (pushedBack) {
        pushedBack = false;
        return ttype;
    }
    // The first byte is read here, not in the constructor, so building a tokenizer takes nothing
    // from the stream.
    if (!started) {
        started = true;
        advance();
    }
    if (atEnd())
        return ttype = TT_EOF;
    if (classOf(lookAhead) == Comment)
        skipComment();
    // Each step may land on another comment, hence the check inside the loop; comment lines in a
    // row are passed in one call while line ends are insignificant.
    while (!atEnd() && (classOf(lookAhead) == Whitespace || (classOf(lookAhead) == EndOfLine && !eolSignificant))) {
        advance();
        if (atEnd())
            return ttype = TT_EOF;
        if (classOf(lookAhead) == Comment)
            skipComment();
    }
    if (atEnd())
        return ttype = TT_EOF;

    switch (classOf(lookAhead)) {
    case Word:
        readWord();
        break;
    case Numeric:
        readNumber();
        break;
    case Quote:
        readQuoted();
        break;
    case EndOfLine:
        ttype = TT_EOL;
        ++lineNumber;
        // Consumed here, or the next call would find the same carriage return again.
        advance();
        break;
    default:
        throw new lang::Exception("Invalid character type");
    }
    return ttype;
}

void StreamTokenizer::readWord()
{
    std::string text(1, static_cast<char>(lookAhead));
    for (advance(); !atEnd() && classOf(lookAhead) == Word; advance())
        text.push_back(static_cast<char>(lookAhead));
    ttype = TT_WORD;
    sval = text.c_str();
}

void StreamTokenizer::readNumber()
{
    double value = 0;
    bool negative = false;
    int digits = 0;
    // The count of digits before the last ".", or -1 without one. "-12.5" builds 125 with point 2
    // and digits 3, so one multiplication by 0.1 gives 12.5, and the sign goes on last.
    int point = -1;
    for (; !atEnd() && classOf(lookAhead) == Numeric; advance()) {
        if (lookAhead == '-')
            negative = true;
        else if (lookAhead == '.')
            point = digits;
        else {
            ++digits;
            value = value * 10 + (lookAhead - '0');
        }
    }
    // Repeated multiplication, not one division, so that a value rounds exactly as
    // the game has always read it.
    if (point >= 0)
        for (int i = point; i < digits; ++i)
            value *= 0.1;
    nval = negative ? -value : value;
    ttype = TT_NUMBER;
}

void StreamTokenizer::readQuoted()
{
    std::string text;
    for (advance(); !atEnd() && classOf(lookAhead) != Quote; advance())
        text.push_back(static_cast<char>(lookAhead));
    // Steps over the closing quote, which would otherwise open a new string. Without one, the text
    // runs to the end of input and still counts as a word.
    if (!atEnd())
        advance();
    ttype = TT_WORD;
    sval = text.c_str();
}

lang::String StreamTokenizer::toString() const
{
    switch (ttype) {
    case TT_EOF:
        return lang::String("EOF");
    case TT_EOL:
        return lang::String("EOL");
    case TT_NUMBER:
        return lang::String(nval);
    default:
        return sval;
    }
}

bool StreamTokenizer::instanceOf(const char* className) const
{
    return isClassName(className, "StreamTokenizer") || Object::instanceOf(className);
}
