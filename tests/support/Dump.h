#pragma once

// One line of what a scripted run of the game prints for a "dump": a JSON object of
// the frame's state. A field that is not there, or not of the kind asked for, is a test
// failure (and reads as 0, false or empty), so that a renamed field cannot pass unseen.

#include <string>
#include <vector>

namespace support {

// A button of the dump's "buttons": where it is and its state (0 hidden, 1 shown...).
struct Rect {
    int x = 0, y = 0, width = 0, height = 0, state = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

struct Dump {
    std::string json;

    // The dumps in a run's standard output, in order: its lines that are JSON objects.
    static std::vector<Dump> allIn(const std::string& output);
    // The start of every dump of that frame, to look for in the output as it comes.
    static std::string frameMarker(int frame);
    // The dump of that frame in a run's standard output; an empty one when there is none.
    static Dump ofFrame(const std::string& output, int frame);

    // A name may stand in more than one place ("sound" is a button and a flag): the
    // first place where it has a value of the kind asked for counts.
    int number(const char* name) const;
    bool flag(const char* name) const;
    // A field's value as it stands in the dump: a number, a list, null...
    std::string value(const char* name) const;
    // A text field's value (no escapes: the game's names have none); "null" for null.
    std::string text(const char* name) const;
    std::vector<int> list(const char* name) const;
    Rect button(const char* name) const;
    // The script command that clicks the middle of that button.
    std::string clickCentreOf(const char* name) const;
};

}  // namespace support
