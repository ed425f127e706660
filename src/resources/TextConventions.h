#pragma once

// How the chosen language writes, from its string table: the thousands separator of
// large numbers (text 901, one 8-bit character) and the code page of its own texts and
// the data file's (text 902: 1250 to 1254). English's table has neither, and the
// locale's separator and Windows-1252 stay.
class TextConventions {
public:
    static constexpr int kSeparatorText = 901;
    static constexpr int kCodePageText = 902;

    // Reads both from the archive and sets them for the whole process; called at
    // start-up, once the languages are chosen and before anything is drawn. A value
    // the game cannot use is named on standard error and left out.
    static void apply();
};
