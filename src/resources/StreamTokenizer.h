#pragma once

#include "resources/InputStream.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

// Splits a stream's bytes into words, numbers and quoted strings, for the text of
// the game's data file. Character classes are set per byte code; only a carriage
// return is an end-of-line token (a line feed is whitespace), but a ";" comment ends
// at either, so files with CR LF, CR or LF line ends read alike. A byte 255 ends the
// input.
class StreamTokenizer : public lang::Object {
public:
    static constexpr int TT_EOF = -1;
    static constexpr int TT_EOL = -2;
    static constexpr int TT_NUMBER = -3;
    static constexpr int TT_WORD = -4;

    // Retains `stream`. Codes 0 to 32 are whitespace, carriage return ends a line,
    // everything else is a word character.
    explicit StreamTokenizer(InputStream* stream);

    void whitespaceChars(int low, int high);
    void commentChar(int c);
    // A quoted string runs to the next quote character of any kind and is a word.
    void quoteChar(int c);
    // Digits, "-" and "." become number characters: a "-" anywhere makes the number
    // negative and the last "." is the decimal point.
    void parseNumbers();
    void eolIsSignificant(bool flag);
    // The next nextToken() gives the current token again.
    void pushBack();

    // The new ttype. Errors of the stream come through unchanged.
    int nextToken();
    int lineno() const { return lineNumber; }

    // "EOF", "EOL", the number's text or the word.
    lang::String toString() const override;
    bool instanceOf(const char* className) const override;

    lang::String sval;
    double nval = 0;
    int ttype = TT_WORD;

private:
    enum CharClass : unsigned char { Word = 0, Whitespace = 1, Numeric = 2, Comment = 3, EndOfLine = 5, Quote = 6 };
    void advance();
    bool atEnd() const { return ended; }
    CharClass classOf(unsigned char c) const { return static_cast<CharClass>(charClass[c]); }
    void skipComment();
    void readWord();
    void readNumber();
    void readQuoted();

    bool eolSignificant = false;
    int lineNumber = 1;
    bool pushedBack = false;
    unsigned char charClass[256];
    // The end of input is a flag of its own, not a character value: byte 255 is a
    // letter in the code pages the data file's texts are written in (Cyrillic "я" in
    // Windows-1251), and a text holding it would otherwise end the file there.
    unsigned char lookAhead = 0;
    bool started = false;
    bool ended = false;
    lang::Ref<InputStream> stream;
};
