#include "Music.h"

#include <gtest/gtest.h>

namespace {

const char* kHead = "song \"t\"\nspeed 6\nbpm 120\nchannels 4\n"
                    "instrument lead lead 64 128\ninstrument kick kick 64 128\ndrum k kick C4 20\n";

// A stand-in for the synthesised instruments: the score's handling does not depend on them.
XmInstrument instrument(const std::string& preset)
{
    XmInstrument in;
    in.name = preset;
    in.sample.data = {0, 1000, 0, -1000};
    return in;
}

XmSong parse(const std::string& body) { return Music::parse(std::string(kHead) + body, "test.txt", instrument); }

const XmCell& cell(const XmSong& s, int pattern, int row, int channel)
{
    const XmPattern& p = s.patterns[static_cast<std::size_t>(pattern)];
    return p.cells[static_cast<std::size_t>(row * s.channels + channel - 1)];
}

TEST(Music, NotesChordsArpeggiosAndDrumsLandOnTheirRows)
{
    const XmSong s = parse("pattern a\n"
                           " 1 lead 4 : C4 . A4:32 ^\n"
                           " 2-4 lead 16 : Am G7\n"
                           "end\n"
                           "pattern b\n"
                           " 1 lead 8 arp 2 : C\n"
                           " 2 drums 4 : k\n"
                           "end\n"
                           "order a b\n");
    // C-4 is module note 49; A-4 with volume 32 is 58 with volume byte 0x10 + 32.
    EXPECT_EQ(cell(s, 0, 0, 1).note, 49);
    EXPECT_EQ(cell(s, 0, 0, 1).instrument, 1);
    EXPECT_EQ(cell(s, 0, 8, 1).note, 58);
    EXPECT_EQ(cell(s, 0, 8, 1).volume, 0x10 + 32);
    EXPECT_EQ(cell(s, 0, 12, 1).note, XmWriter::kNoteOff);
    EXPECT_EQ(cell(s, 0, 4, 1).note, 0);
    // A minor spread over three channels from A-3 (roots above G drop an octave): A C E.
    EXPECT_EQ(cell(s, 0, 0, 2).note, 46);
    EXPECT_EQ(cell(s, 0, 0, 3).note, 49);
    EXPECT_EQ(cell(s, 0, 0, 4).note, 53);
    // G7 has four notes; three channels take the first three: G B D.
    EXPECT_EQ(cell(s, 0, 16, 2).note, 56);
    EXPECT_EQ(cell(s, 0, 16, 4).note, 63);
    // The arpeggio climbs C E G C and turns back down.
    const int arp[4] = {49, 53, 56, 61};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cell(s, 1, 2 * i, 1).note, arp[i]);
    EXPECT_EQ(cell(s, 1, 0, 2).instrument, 2);
    EXPECT_EQ(cell(s, 1, 0, 2).volume, 0x10 + 20);
}

TEST(Music, OnlyTheLastPlayOfTheOrderJumpsBackToTheStart)
{
    const XmSong s = parse("pattern a\n 1 lead 16 : C4\nend\norder a a a\n");
    ASSERT_EQ(s.order.size(), 3u);
    EXPECT_EQ(s.order[0], s.order[1]);
    EXPECT_NE(s.order[2], s.order[0]);
    const int last = s.order[2];
    const XmCell& jump = cell(s, last, 63, s.channels);
    EXPECT_EQ(jump.effect, 0x0B);
    EXPECT_EQ(jump.param, 0);
    EXPECT_EQ(cell(s, s.order[0], 63, s.channels).effect, 0);
}

TEST(Music, MistakesInAScoreNameTheirLine)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"pattern a\n 1 flute 4 : C4\nend\norder a\n", "test.txt:9: unknown instrument flute"},
        {"pattern a\n 1 lead 4 : H4\nend\norder a\n", "test.txt:9: neither a note nor a chord: H4"},
        {"pattern a\n 5 lead 4 : C4\nend\norder a\n", "test.txt:9: no such channel"},
        {"pattern a\n 1 lead 32 : C4 C4 C4\nend\norder a\n", "test.txt:9: 3 tokens of 32 rows"},
        {"pattern a\n 1 lead 4 : C4\n", "no \"end\""},
        {"pattern a\n 1 lead 4 : C4\norder a\n", "test.txt:10: a pattern line is"},
        {"pattern a\nend\norder b\n", "unknown pattern b"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.body);
            ADD_FAILURE() << c.body;
        } catch (const BuildError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(XmWriter, WritesAHeaderTheModulePlayersRecognise)
{
    const Bytes b = XmWriter::write(parse("pattern a\n 1 lead 4 : C4\nend\norder a a\n"));
    ASSERT_GT(b.size(), 336u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 17), "Extended Module: ");
    EXPECT_EQ(b[37], 0x1A);
    EXPECT_EQ(b[58] | b[59] << 8, 0x0104);
    EXPECT_EQ(b[64] | b[65] << 8, 2);  // orders
    EXPECT_EQ(b[68] | b[69] << 8, 4);  // channels
    EXPECT_EQ(b[70] | b[71] << 8, 2);  // patterns: the one written and its copy with the jump
    EXPECT_EQ(b[72] | b[73] << 8, 2);  // instruments
    EXPECT_EQ(b[74] & 1, 1);           // linear frequencies
}

} // namespace
