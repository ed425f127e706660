/*
 * Checks the pack format from both sides: the exact bytes written, a round trip that includes an
 * empty entry, and the refusal of packs whose count or sizes do not fit.
 */
#include "PackWriter.h"

#include "resources/PackScramble.h"

#include <gtest/gtest.h>

namespace {

TEST(PackWriter, WritesCountSizeAndScrambledEntriesBigEndian)
{
    const Bytes pack = PackWriter::write({Bytes{0x89, 'P', 'N', 'G'}, Bytes{}});
    // The second number is the size of the whole pack: 4 + 4 for the head, 4 + 4 for the first
    // entry, 4 + 0 for the empty one, 20 in all. Only entry bytes are scrambled, not lengths.
    const Bytes expected = {0, 0, 0, 2,  0, 0, 0, 20, 0, 0, 0, 4, 0x89 ^ kPackScramble, 'P' ^ kPackScramble,
                            'N' ^ kPackScramble, 'G' ^ kPackScramble, 0, 0, 0, 0};
    EXPECT_EQ(pack, expected);
}

TEST(PackWriter, ReadsBackWhatItWrote)
{
    const std::vector<Bytes> entries = {Bytes(300, 7), Bytes{}, Bytes{1, 2, 3}};
    EXPECT_EQ(PackWriter::read(PackWriter::write(entries)), entries);
}

TEST(PackWriter, RejectsDamagedPacks)
{
    const Bytes good = PackWriter::write({Bytes{1, 2, 3}});
    Bytes longEntry = good;
    longEntry[11] = 200; // the entry claims more bytes than the pack holds
    Bytes wrongSize = good;
    wrongSize[7] += 1;
    Bytes noEntries = good;
    noEntries[3] = 0;
    for (const Bytes& bad : {longEntry, wrongSize, noEntries, Bytes{0, 0, 0}})
        EXPECT_THROW(PackWriter::read(bad), BuildError);
}

} // namespace
