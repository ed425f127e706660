#pragma once

#include "Bytes.h"

#include "resources/PlayLayout.h"

#include <string>
#include <vector>

// The data file's numbers as the builder reads them: by the play screen's names, the
// same the game reads them by. Pictures are drawn to fit the places the numbers give,
// so the art can never drift from the layout; a number the file lacks stops the build
// instead of reading as 0, as a picture drawn for a place that is not there would be
// silently wrong. These readers hide the game's lenient ones of the same names.
class Layout : public PlayLayout {
public:
    explicit Layout(const std::vector<int>& params) : PlayLayout(params) {}

    int operator[](int entry) const
    {
        if (!holds(entry))
            throw BuildError("the data file has no number " + std::to_string(entry));
        return value(entry);
    }
    Place place(int entry) const { return {(*this)[entry], (*this)[entry + 1]}; }
    Size size(int entry) const { return {(*this)[entry], (*this)[entry + 1]}; }
    int pages() const { return (*this)[kPages]; }
};
