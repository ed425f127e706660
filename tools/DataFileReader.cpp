#include "DataFileReader.h"

#include <cmath>

namespace {

enum CharClass { Word, Space, Numeric, Comment, EndOfLine, Quote };

class Tokenizer {
public:
    explicit Tokenizer(const Bytes& text) : text_(text)
    {
        for (int c = 0; c < 256; ++c)
            classes_[c] = c <= 32 ? Space : Word;
        classes_[13] = EndOfLine;
        classes_[static_cast<unsigned char>(';')] = Comment;
        classes_[static_cast<unsigned char>('"')] = Quote;
        for (int c = '0'; c <= '9'; ++c)
            classes_[c] = Numeric;
        classes_[static_cast<unsigned char>('-')] = Numeric;
        classes_[static_cast<unsigned char>('.')] = Numeric;
    }

    enum Kind { End, Number, Text };
    Kind kind = End;
    double number = 0;
    std::string text;

    void next()
    {
        skipBlanks();
        if (atEnd()) {
            kind = End;
            return;
        }
        const unsigned char c = text_[pos_];
        switch (classes_[c]) {
        case Numeric: readNumber(); break;
        case Quote: readQuoted(); break;
        default: readWord(); break;
        }
    }

private:
    // A byte of 255 is the tokenizer's end marker, so it ends the input like the real end.
    bool atEnd() const { return pos_ >= text_.size() || text_[pos_] == 255; }
    int classAt() const { return classes_[text_[pos_]]; }

    void skipComment()
    {
        while (!atEnd() && classAt() != EndOfLine)
            ++pos_;
    }

    void skipBlanks()
    {
        while (!atEnd()) {
            if (classAt() == Comment)
                skipComment();
            else if (classAt() == Space || classAt() == EndOfLine)
                ++pos_;
            else
                break;
        }
    }

    void readNumber()
    {
        double value = 0;
        bool negative = false;
        int digits = 0, point = -1;
        while (!atEnd() && classAt() == Numeric) {
            const char c = static_cast<char>(text_[pos_++]);
            if (c == '-')
                negative = true;
            else if (c == '.')
                point = digits;
            else {
                ++digits;
                value = value * 10 + (c - '0');
            }
        }
        if (point >= 0)
            for (int i = point; i < digits; ++i)
                value *= 0.1;
        number = negative ? -value : value;
        kind = Number;
    }

    void readQuoted()
    {
        ++pos_;
        text.clear();
        while (!atEnd() && classAt() != Quote)
            text += static_cast<char>(text_[pos_++]);
        if (!atEnd())
            ++pos_;
        kind = Text;
    }

    void readWord()
    {
        text.clear();
        while (!atEnd() && classAt() == Word)
            text += static_cast<char>(text_[pos_++]);
        kind = Text;
    }

    const Bytes& text_;
    std::size_t pos_ = 0;
    int classes_[256];
};

int readInt(Tokenizer& t)
{
    t.next();
    return t.kind == Tokenizer::Number ? static_cast<int>(std::trunc(t.number)) : 0;
}

// Like the game's reader: whatever the token was, the item is the last word's text.
std::string readString(Tokenizer& t)
{
    t.next();
    return t.text;
}

} // namespace

DataFileLists DataFileReader::read(const Bytes& text)
{
    Tokenizer t(text);
    DataFileLists lists;
    auto readNames = [&t](std::vector<std::string>& names) {
        const int count = readInt(t);
        for (int i = 0; i < count; ++i)
            names.push_back(readString(t));
    };
    readNames(lists.imageNames);
    readNames(lists.soundNames);
    const int paramCount = readInt(t);
    for (int i = 0; i < paramCount; ++i)
        lists.params.push_back(readInt(t));
    readNames(lists.texts);
    return lists;
}

Bytes DataFileReader::withCarriageReturns(const Bytes& text)
{
    Bytes out;
    out.reserve(text.size() + text.size() / 20);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}
