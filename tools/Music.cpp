/*
 * Reads a text score into an XmSong and turns that into module bytes. One pass goes over the
 * lines, and whether a pattern is open decides how each is read: outside one, lines set up the
 * song and name instruments, drums and patterns; inside one, they fill cells of that pattern.
 * Instruments and drums are looked up as soon as a line uses them, so they must be defined above
 * it, while the order is resolved after the last line. The first mistake found ends the reading
 * with a BuildError.
 */
#include "Music.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

// What a drum name stands for: a 1-based instrument number, the module note to play it at, and a
// volume, where -1 means that the score gave none.
struct Drum {
    int instrument;
    int note;
    int volume;
};

class ScoreError {
public:
    // Only builds the error; the caller has to throw it.
    static BuildError at(const std::string& source, int line, const std::string& what)
    {
        return BuildError(source + ":" + std::to_string(line) + ": " + what);
    }
};

int pitchClass(char letter)
{
    // Indexed from 'A' but counted in semitones above C, so A comes first with 9 and C third with
    // 0.
    static const int classes[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (letter < 'A' || letter > 'G')
        return -1;
    return classes[letter - 'A'];
}

// "C#4" -> module note (C-4 = 49); -1 when it is not a note.
int parseNote(const std::string& s)
{
    if (s.size() < 2)
        return -1;
    int pc = pitchClass(s[0]);
    if (pc < 0)
        return -1;
    std::size_t at = 1;
    if (s[at] == '#' || s[at] == 'b') {
        pc += s[at] == '#' ? 1 : -1;
        ++at;
    }
    // Exactly one octave digit must be left and end the text. "Bb" has none after its flat, so it
    // is refused here and can still be read as a chord.
    if (at >= s.size() || s[at] < '0' || s[at] > '8' || at + 1 != s.size())
        return -1;
    const int octave = s[at] - '0';
    // The accidental may cross an octave: B#3 gives 36 + 12 + 1 = 49, the same as C4. Cb0 gives 0
    // and C8 gives 97, both outside 1 to 96 and so refused.
    const int note = octave * 12 + pc + 1;
    return note >= 1 && note <= 96 ? note : -1;
}

// "Am" -> root pitch class and the chord's intervals; false when it is not a chord.
bool parseChord(const std::string& s, int& root, std::vector<int>& intervals)
{
    if (s.empty() || pitchClass(s[0]) < 0)
        return false;
    root = pitchClass(s[0]);
    std::size_t at = 1;
    if (at < s.size() && (s[at] == '#' || s[at] == 'b')) {
        // A flat adds 11 instead of taking 1 away, so the remainder never sees a negative number:
        // Cb is (0 + 11) % 12 = 11.
        root = (root + (s[at] == '#' ? 1 : 11)) % 12;
        ++at;
    }
    // All that follows the root must match a table entry exactly; an empty rest is the major
    // chord.
    const std::string quality = s.substr(at);
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},     {"sus2", {0, 2, 7}},   {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 14}},   {"6", {0, 4, 7, 9}},   {"m6", {0, 3, 7, 9}}};
    const auto q = qualities.find(quality);
    if (q == qualities.end())
        return false;
    intervals = q->second;
    return true;
}

std::vector<std::string> words(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        if (w != "|")
            out.push_back(w);
    return out;
}

std::string quoted(const std::string& line)
{
    // Takes the text from the first quote to the last, so inner quotes are kept. With no quote or
    // just one the result is empty.
    const auto a = line.find('"'), b = line.rfind('"');
    return a != std::string::npos && b > a ? line.substr(a + 1, b - a - 1) : std::string();
}

} // namespace

XmSong Music::parse(const std::string& text, const std::string& source, const InstrumentMaker& makeInstrument)
{
    XmSong song;
    std::map<std::string, int> instruments; // name -> 1-based number
    std::map<std::string, Drum> drums;
    std::map<std::string, int> patternIndex;
    std::vector<std::string> orderNames;
    XmPattern* pattern = nullptr;

    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Comments go before the line is split, so a ';' cuts the line even between quotes.
        if (const auto c = line.find(';'); c != std::string::npos)
            line.erase(c);
        const std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        auto fail = [&](const std::string& what) { return ScoreError::at(source, number, what); };
        auto integer = [&](const std::string& s) {
            try {
                std::size_t used = 0;
                const int v = std::stoi(s, &used);
                // std::stoi stops at the first character it cannot use, so "12x" would pass as 12
                // without this test.
                if (used != s.size())
                    throw fail("not a number: " + s);
                return v;
            } catch (const std::logic_error&) {
                throw fail("not a number: " + s);
            }
        };
        const std::string& key = w[0];
        // Setup keywords count only while no pattern is open. One with the wrong number of words
        // matches no branch and ends in the "cannot read" error.
        if (!pattern && key == "song")
            song.name = quoted(line);
        else if (!pattern && key == "speed" && w.size() == 2)
            song.speed = integer(w[1]);
        else if (!pattern && key == "bpm" && w.size() == 2)
            song.bpm = integer(w[1]);
        else if (!pattern && key == "channels" && w.size() == 2)
            song.channels = integer(w[1]);
        else if (!pattern && key == "instrument" && w.size() == 5) {
            XmInstrument in = makeInstrument(w[2]);
            in.name = w[1];
            // The score's volume scales the preset's own in 64ths: a preset at 48 with 32 in the
            // score gives 48 * 32 / 64 = 24.
            in.sample.volume = std::min(64, in.sample.volume * integer(w[3]) / 64);
            in.sample.panning = integer(w[4]);
            song.instruments.push_back(in);
            // Taken after the push, so the size is the new instrument's 1-based number.
            instruments[w[1]] = static_cast<int>(song.instruments.size());
        } else if (!pattern && key == "drum" && (w.size() == 4 || w.size() == 5)) {
            if (!instruments.count(w[2]))
                throw fail("unknown instrument " + w[2]);
            const int note = parseNote(w[3]);
            if (note < 0)
                throw fail("not a note: " + w[3]);
            drums[w[1]] = {instruments[w[2]], note, w.size() == 5 ? integer(w[4]) : -1};
        } else if (!pattern && key == "pattern" && w.size() == 2) {
            if (patternIndex.count(w[1]))
                throw fail("pattern " + w[1] + " written twice");
            patternIndex[w[1]] = static_cast<int>(song.patterns.size());
            // The grid takes the channel count in force here and cell() indexes with the current
            // one, so "channels" must be settled before the first pattern.
            song.patterns.push_back(XmPattern{64, std::vector<XmCell>(static_cast<std::size_t>(64 * song.channels))});
            // Stays valid while the pattern is open, because another pattern can be added only
            // after "end" has cleared the pointer.
            pattern = &song.patterns.back();
        } else if (pattern && key == "end" && w.size() == 1)
            pattern = nullptr;
        else if (!pattern && key == "order") {
            for (std::size_t i = 1; i < w.size(); ++i)
                orderNames.push_back(w[i]);
        } else if (pattern) {
            // CH INSTRUMENT STEP [oct N] [arp SUB] : TOKENS
            const auto colon = std::find(w.begin(), w.end(), std::string(":"));
            if (colon == w.end() || colon - w.begin() < 3)
                throw fail("a pattern line is CHANNEL INSTRUMENT STEP [oct N] [arp SUB] : TOKENS");
            int first = 0, last = 0;
            if (const auto dash = w[0].find('-'); dash != std::string::npos) {
                first = integer(w[0].substr(0, dash));
                last = integer(w[0].substr(dash + 1));
            } else
                first = last = integer(w[0]);
            if (first < 1 || last < first || last > song.channels)
                throw fail("no such channel: " + w[0]);
            // "drums" is tested before the instrument names, so here it always means the drum
            // table.
            const bool drumLine = w[1] == "drums";
            if (!drumLine && !instruments.count(w[1]))
                throw fail("unknown instrument " + w[1]);
            const int instrument = drumLine ? 0 : instruments[w[1]];
            const int step = integer(w[2]);
            int octave = 4, arp = 0;
            // Each option uses up the word after it, which must come before the colon. The octave
            // matters to chords only, as notes carry their own.
            for (auto it = w.begin() + 3; it < colon; ++it) {
                if (*it == "oct" && it + 1 < colon)
                    octave = integer(*++it);
                else if (*it == "arp" && it + 1 < colon)
                    arp = integer(*++it);
                else
                    throw fail("unknown option " + *it);
            }
            if (step < 1)
                throw fail("a step must be at least one row");
            const std::vector<std::string> tokens(colon + 1, w.end());
            // Fewer rows than the pattern has are fine, and the rest keep what they hold. With the
            // channel check above, this keeps cell() inside the grid, as it tests nothing itself:
            // 16 tokens of 4 rows just fit, 17 would need 68.
            if (static_cast<int>(tokens.size()) * step > pattern->rows)
                throw fail(std::to_string(tokens.size()) + " tokens of " + std::to_string(step) +
                           " rows do not fit in 64 rows");
            auto cell = [&](int row, int channel) -> XmCell& {
                // Cells lie row by row and channels count from 1: row 2, channel 3 of 8 is index 2
                // * 8 + 3 - 1 = 18.
                return pattern->cells[static_cast<std::size_t>(row * song.channels + channel - 1)];
            };
            for (std::size_t t = 0; t < tokens.size(); ++t) {
                std::string token = tokens[t];
                const int row = static_cast<int>(t) * step;
                // The cell is left alone, so an earlier line's note for the same channel survives.
                if (token == ".")
                    continue;
                if (token == "^") {
                    for (int ch = first; ch <= last; ++ch)
                        cell(row, ch).note = XmWriter::kNoteOff;
                    continue;
                }
                int volume = -1;
                if (const auto v = token.find(':'); v != std::string::npos) {
                    volume = integer(token.substr(v + 1));
                    token.erase(v);
                    if (volume < 0 || volume > 64)
                        throw fail("a volume runs from 0 to 64");
                }
                // Writes one cell. A volume of -1 leaves the volume column as it was; others are
                // stored from 0x10 up, so 32 becomes 0x30.
                auto put = [&](int r, int ch, int note, int inst, int vol) {
                    XmCell& c = cell(r, ch);
                    c.note = static_cast<std::uint8_t>(note);
                    c.instrument = static_cast<std::uint8_t>(inst);
                    if (vol >= 0)
                        c.volume = static_cast<std::uint8_t>(0x10 + vol);
                };
                if (drumLine) {
                    const auto d = drums.find(token);
                    if (d == drums.end())
                        throw fail("unknown drum " + token);
                    // A volume on the token wins over the drum's own. Only the first channel of a
                    // range gets the hit.
                    put(row, first, d->second.note, d->second.instrument, volume >= 0 ? volume : d->second.volume);
                    continue;
                }
                // Some texts are both note and chord. On one channel without "arp", "G7" is the
                // note G in octave 7; on a range or with "arp" it is the seventh chord.
                if (const int note = parseNote(token); note >= 0 && first == last && arp == 0) {
                    put(row, first, note, instrument, volume);
                    continue;
                }
                int root = 0;
                std::vector<int> intervals;
                if (!parseChord(token, root, intervals))
                    throw fail("neither a note nor a chord: " + token);
                // Close voicing from the root in the given octave; roots above G drop an
                // octave so that the chords stay in one range.
                int base = 12 * octave + root + 1;
                // Am in octave 4 starts at 48 + 9 + 1 = 58 and drops to 46, giving 46, 49, 53; G
                // stays at 56.
                if (root > 7)
                    base -= 12;
                std::vector<int> notes;
                for (int i : intervals)
                    notes.push_back(base + i);
                if (arp > 0) {
                    notes.push_back(base + 12);
                    std::vector<int> cycle = notes;
                    // Goes back down without repeating the top or bottom note, so the cycle joins
                    // up: Am gives 46, 49, 53, 58, 53, 49, then 46 again. Each token starts the
                    // cycle afresh.
                    for (int i = static_cast<int>(notes.size()) - 2; i > 0; --i)
                        cycle.push_back(notes[static_cast<std::size_t>(i)]);
                    for (int r = 0, k = 0; r < step; r += arp, ++k)
                        put(row + r, first, cycle[static_cast<std::size_t>(k) % cycle.size()], instrument, volume);
                } else {
                    // Channels beyond the chord's size repeat it an octave higher: Am on four
                    // channels gets 46, 49, 53 and 58. With fewer channels than notes, the highest
                    // notes are left out.
                    while (static_cast<int>(notes.size()) < last - first + 1)
                        notes.push_back(notes[notes.size() - intervals.size()] + 12);
                    for (int ch = first; ch <= last; ++ch)
                        put(row, ch, notes[static_cast<std::size_t>(ch - first)], instrument, volume);
                }
            }
        } else
            throw fail("cannot read: " + line);
    }
    if (pattern)
        throw BuildError(source + ": the last pattern has no \"end\"");
    // Resolved only now, so an "order" line may stand above the patterns it names.
    for (const std::string& name : orderNames) {
        const auto p = patternIndex.find(name);
        if (p == patternIndex.end())
            throw BuildError(source + ": the order names an unknown pattern " + name);
        song.order.push_back(p->second);
    }
    if (song.order.empty())
        throw BuildError(source + ": no order");
    // The last pattern played gets a jump back to the start on its last row; a copy is
    // made so that the jump does not fire where the same pattern plays earlier.
    XmPattern last = song.patterns[static_cast<std::size_t>(song.order.back())];
    // The last channel of the last row, index 63 * 8 + 7 = 511 with eight channels. Only the
    // effect and its parameter change, so a note there still plays.
    XmCell& jump = last.cells[static_cast<std::size_t>((last.rows - 1) * song.channels + song.channels - 1)];
    jump.effect = 0x0B;
    jump.param = 0;
    song.patterns.push_back(last);
    song.order.back() = static_cast<int>(song.patterns.size()) - 1;
    return song;
}

Bytes Music::build(const std::string& path, const InstrumentMaker& makeInstrument)
{
    // Binary mode passes the text on unchanged; a carriage return at a line's end counts as white
    // space when the words are split.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw BuildError("cannot read the score " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return XmWriter::write(parse(text.str(), path, makeInstrument));
}
