#pragma once

#include <cstdio>
#include <string>

// --check-data: reads a data file as the game does, prints its four lists as
// one line of JSON, says with the game's own words whatever would keep the game
// from starting (a file that does not read, lists it cannot be built from) and
// names every image and sound it refers to that is not there: "+" names in the
// resource archive, others beside the file (or, for the archive's own data file,
// beside the program).
class DataCheck {
public:
    // The exit code: 0 when the game can start from the file and nothing is missing,
    // 1 otherwise.
    static int run(const std::string& file, std::FILE* out, std::FILE* err);

    // Text as a JSON string; the game's 8-bit texts are taken as Latin-1.
    static std::string quote(const char* text);

    // How the game and the check name a picture that was there but gave nothing:
    // 'image 10 "+balls.png" is left empty: it is damaged PNG data (...)', with the
    // entry (counted from 1) of an image pack. `why` is the image's own reason.
    static std::string emptyPicture(int index, const std::string& name, int packEntry, const std::string& why);
};
