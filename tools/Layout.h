#pragma once

#include "Bytes.h"

#include <string>
#include <vector>

// The data file's numbers, by the names the art needs. Pictures are drawn to fit the
// places the numbers give, so the art can never drift from the layout.
class Layout {
public:
    explicit Layout(const std::vector<int>& params) : p_(params) {}

    int operator[](int entry) const
    {
        if (entry < 0 || entry >= static_cast<int>(p_.size()))
            throw BuildError("the data file has no number " + std::to_string(entry));
        return p_[entry];
    }
    int size() const { return static_cast<int>(p_.size()); }

    int originX() const { return (*this)[0]; }
    int originY() const { return (*this)[1]; }
    int cell() const { return (*this)[2]; }
    int displayRight() const { return (*this)[3]; }
    int timeLimit() const { return (*this)[6]; }
    int halfRows() const { return (*this)[7]; }
    int columns() const { return (*this)[8]; }
    int panelX() const { return (*this)[21]; }
    int panelY() const { return (*this)[22]; }
    int panelW() const { return (*this)[23]; }
    int panelH() const { return (*this)[24]; }
    int kindLimit() const { return (*this)[26]; }
    int barX() const { return (*this)[31]; }
    int barY() const { return (*this)[32]; }
    int pages() const { return (*this)[61]; }

    // Entries from 62 on move with the number of instructions pages.
    int helpButtons() const { return 62; }
    int after() const { return 62 + (pages() >= 2 ? 21 : 0); }
    int helpPanel() const { return after(); }
    int menuPicture() const { return after() + 2; }
    int menuQuit() const { return after() + 4; }
    int menuReturn() const { return after() + 6; }
    int webLink() const { return after() + 8; }
    int scoresPanel() const { return after() + 10; }
    int options() const { return after() + 16; }

private:
    std::vector<int> p_;
};
