/*
 * Serialises a song into the bytes of an XM module, appending strictly in file order: the song
 * header with its order table, the packed patterns, then each instrument followed by its sample.
 * Nothing is patched afterwards, so the sizes written ahead of each block must match the fields
 * that follow. A song outside the checked limits, or a pattern with the wrong cell count, throws
 * BuildError.
 */
#include "XmWriter.h"

#include <algorithm>

namespace {

// Fills exactly the given width: longer text is cut, shorter text is padded with zeros, and text
// that fills the field has no terminator.
void putText(Bytes& out, const std::string& s, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
}

// Masking keeps the low byte, so a negative value comes out in two's complement: -16 is written as
// 0xF0.
void putByte(Bytes& out, int v) { out.push_back(static_cast<std::uint8_t>(v & 0xFF)); }

Bytes packPattern(const XmPattern& p)
{
    Bytes out;
    for (const XmCell& c : p.cells) {
        // The high bit marks a packed cell, and the low five bits tell which fields follow, in
        // this order. Zero fields are left out: an empty cell is the single byte 0x80, and one
        // with just note 49 and instrument 1 is 0x83, 49, 1.
        std::uint8_t flags = 0x80;
        if (c.note)
            flags |= 1;
        if (c.instrument)
            flags |= 2;
        if (c.volume)
            flags |= 4;
        if (c.effect)
            flags |= 8;
        if (c.param)
            flags |= 16;
        out.push_back(flags);
        if (c.note)
            out.push_back(c.note);
        if (c.instrument)
            out.push_back(c.instrument);
        if (c.volume)
            out.push_back(c.volume);
        if (c.effect)
            out.push_back(c.effect);
        if (c.param)
            out.push_back(c.param);
    }
    return out;
}

} // namespace

Bytes XmWriter::write(const XmSong& song)
{
    if (song.order.empty() || song.order.size() > 256 || song.patterns.empty() || song.instruments.empty() ||
        song.instruments.size() > 128 || song.channels < 1 || song.channels > 32)
        throw BuildError("module \"" + song.name + "\" has no music in it or too much");
    Bytes out;
    putText(out, "Extended Module: ", 17);
    putText(out, song.name, 20);
    putByte(out, 0x1A);
    putText(out, "Sprongle builder", 20);
    putLittle16(out, 0x0104);
    // Header size counted from this field itself: 4 bytes here, eight 16-bit values and the
    // 256-byte order table, 4 + 16 + 256 = 276. The table is therefore always written in full,
    // padded with zeros.
    putLittle32(out, 276);
    putLittle16(out, static_cast<std::uint32_t>(song.order.size()));
    putLittle16(out, static_cast<std::uint32_t>(song.restart));
    putLittle16(out, static_cast<std::uint32_t>(song.channels));
    putLittle16(out, static_cast<std::uint32_t>(song.patterns.size()));
    putLittle16(out, static_cast<std::uint32_t>(song.instruments.size()));
    putLittle16(out, 1); // linear frequency table
    putLittle16(out, static_cast<std::uint32_t>(song.speed));
    putLittle16(out, static_cast<std::uint32_t>(song.bpm));
    for (int i = 0; i < 256; ++i)
        putByte(out, i < static_cast<int>(song.order.size()) ? song.order[i] : 0);

    for (const XmPattern& p : song.patterns) {
        if (static_cast<int>(p.cells.size()) != p.rows * song.channels)
            throw BuildError("a pattern of \"" + song.name + "\" has the wrong number of cells");
        const Bytes packed = packPattern(p);
        // Pattern header length, itself included: 4 + 1 + 2 + 2 = 9. The packed size comes last,
        // which is why the cells are packed before the header is written.
        putLittle32(out, 9);
        putByte(out, 0);
        putLittle16(out, static_cast<std::uint32_t>(p.rows));
        putLittle16(out, static_cast<std::uint32_t>(packed.size()));
        out.insert(out.end(), packed.begin(), packed.end());
    }

    for (const XmInstrument& in : song.instruments) {
        // Covers everything from this field up to the sample header, the 22 zero bytes at the end
        // included; adding or dropping a field changes this number.
        putLittle32(out, 263);
        putText(out, in.name, 22);
        putByte(out, 0);
        putLittle16(out, 1);
        // Size of the sample header below: three 32-bit values, six single bytes and a 22-byte
        // name, 12 + 6 + 22 = 40.
        putLittle32(out, 40);
        for (int i = 0; i < 96; ++i)
            putByte(out, 0); // every note plays sample 0
        // The format has room for 12 points; later ones are dropped and unused slots are zeroed to
        // keep the size fixed.
        const std::size_t points = std::min<std::size_t>(in.envelope.size(), 12);
        for (std::size_t i = 0; i < 12; ++i) {
            putLittle16(out, i < points ? static_cast<std::uint32_t>(in.envelope[i].first) : 0);
            putLittle16(out, i < points ? static_cast<std::uint32_t>(in.envelope[i].second) : 0);
        }
        for (int i = 0; i < 12; ++i)
            putLittle32(out, 0); // no panning envelope
        putByte(out, static_cast<int>(points));
        putByte(out, 0);
        putByte(out, std::max(0, in.sustainPoint));
        putByte(out, 0);
        putByte(out, 0);
        putByte(out, 0);
        putByte(out, 0);
        putByte(out, 0);
        // Bit 0 turns the volume envelope on and bit 1 its sustain: three points with sustainPoint
        // 1 give 3, with -1 they give 1, and no points give 0.
        putByte(out, points ? (1 | (in.sustainPoint >= 0 ? 2 : 0)) : 0);
        putByte(out, 0);
        putByte(out, 0); // sine vibrato
        putByte(out, in.vibratoSweep);
        putByte(out, in.vibratoDepth);
        putByte(out, in.vibratoRate);
        putLittle16(out, static_cast<std::uint32_t>(in.fadeout));
        for (int i = 0; i < 22; ++i)
            putByte(out, 0);

        const XmSample& s = in.sample;
        // Length and loop bounds are stored in bytes, hence two for each 16-bit sample.
        putLittle32(out, static_cast<std::uint32_t>(s.data.size() * 2));
        putLittle32(out, static_cast<std::uint32_t>(s.loopStart * 2));
        putLittle32(out, static_cast<std::uint32_t>(s.loopLength * 2));
        putByte(out, s.volume);
        putByte(out, s.finetune);
        // 0x10 marks 16-bit data; 1 selects a forward loop.
        putByte(out, (s.loopLength > 0 ? 1 : 0) | 0x10);
        putByte(out, s.panning);
        putByte(out, s.relativeNote);
        putByte(out, 0);
        putText(out, in.name, 22);
        // Samples are stored as differences from the one before, starting from 0. A difference too
        // big for 16 bits wraps, and wraps back when summed: 30000 to -30000 is stored as 5536,
        // and 30000 + 5536 wraps to -30000.
        std::int16_t previous = 0;
        for (std::int16_t v : s.data) {
            putLittle16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v - previous)));
            previous = v;
        }
    }
    return out;
}
