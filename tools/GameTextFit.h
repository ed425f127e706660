#pragma once

#include "Layout.h"

#include <string>
#include <vector>

// The texts the game lays out itself at run time, in its own fonts: from a language's
// data file the high-score panel's three column headings, side by side, and the two
// lines that ask for a name; from its string table the question before the table is
// cleared, with its title, in the question's panel. They are measured as the game will measure them (its
// fonts, the language's code page), so a translation too long for the panel shows at
// build time rather than on the player's screen.
class GameTextFit {
public:
    // One line a text that does not fit, worded as the art's own overflows are, for
    // `language` ("en" for English). `texts` is the data file's text list, 8-bit in
    // `codePage`.
    static std::vector<std::string> check(const Layout& layout, const std::vector<std::string>& texts, int codePage,
                                          const std::string& language);
    // The question's panel is `panelWidth` x `panelHeight` with buttons `buttonHeight`
    // high at its foot; the title must fit within the text's margins, and the question,
    // broken into lines as the game breaks it, must end above the buttons.
    static std::vector<std::string> question(int panelWidth, int panelHeight, int buttonHeight,
                                             const std::string& title, const std::string& question, int codePage,
                                             const std::string& language);
};
