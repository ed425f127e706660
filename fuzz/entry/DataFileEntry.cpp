#include "FuzzEntries.h"
#include "Support.h"

#include "resources/ByteArrayInputStream.h"
#include "resources/DataFile.h"
#include "resources/StreamTokenizer.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/Ref.h"
#include "runtime/StringArray.h"
#include "window/DataCheck.h"

#include <climits>
#include <cstdio>

namespace fuzzentry {

namespace {

// The same settings as the data-file reader, but with line ends reported and the
// token's text asked for, so that every path of the tokenizer sees the bytes.
void tokenize(const uint8_t* data, size_t size)
{
    const lang::Ref<InputStream> stream =
        lang::adopt<InputStream>(new ByteArrayInputStream(data, static_cast<int>(size)));
    const lang::Ref<StreamTokenizer> tokenizer = lang::make<StreamTokenizer>(stream.get());
    tokenizer->eolIsSignificant(true);
    tokenizer->commentChar(';');
    tokenizer->quoteChar('"');
    tokenizer->parseNumbers();
    try {
        // Each token consumes at least one byte, so a bound of one per byte (and the
        // final end) catches a tokenizer that stops making progress.
        for (size_t n = 0; n <= size + 1; ++n) {
            const int type = tokenizer->nextToken();
            (void)tokenizer->toString().length();
            if (n % 7 == 3) {
                tokenizer->pushBack();
                if (tokenizer->nextToken() != type)
                    __builtin_trap();
            }
            if (type == StreamTokenizer::TT_EOF)
                return;
        }
    } catch (lang::Exception* e) {
        e->release();
        return;
    }
    // The tokenizer never reached the end.
    __builtin_trap();
}

}  // namespace

void dataFile(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return;
    const std::string folder = scratchFolder("data");
    if (!writeFile(folder + "/" + DataFile::kDefaultName, data, size))
        return;

    lang::StringArray imageNames, soundNames, texts;
    lang::IntArray gameParams;
    try {
        DataFile::read(lang::String(folder.c_str()), lang::String(""), imageNames, soundNames, gameParams, texts);
    } catch (lang::Exception* e) {
        (void)e->getMessage().length();
        e->release();
    }
    for (int i = 0; i < gameParams.length(); ++i)
        (void)gameParams.get(i);
    releaseAll(imageNames);
    releaseAll(soundNames);
    releaseAll(texts);

    // --check-data prints every list back as JSON, escaping whatever bytes the texts hold.
    static std::FILE* const sink = std::fopen("/dev/null", "w");
    if (sink != nullptr)
        (void)DataCheck::run(folder + "/" + DataFile::kDefaultName, sink, sink);

    tokenize(data, size);
}

}  // namespace fuzzentry
