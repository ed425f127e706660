#pragma once

#include "resources/PlayLayout.h"

class Image;
class ImageArray;

namespace lang {
class IntArray;
}

// A panel's share of the data file's image list and number list while it builds
// itself: its pictures and entries are read by the play screen's names, counted from
// the panel's first of each, and take() then moves both indexes past what the panel
// used. An entry past the end of its list reads as no image or 0, so a data file that
// is too short gives a panel with pictures missing instead of stopping the game.
class PanelLayout {
public:
    PanelLayout(ImageArray* images, int* imageIndex, lang::IntArray* numbers, int* numberIndex);

    // The image at index, or null past the end.
    static Image* imageAt(ImageArray* images, int index);
    static int widthAt(ImageArray* images, int index);
    static int heightAt(ImageArray* images, int index);

    // The panel's picture `slot` and its entry `entry`, counted from its first.
    Image* image(int slot) const;
    int number(int entry) const;
    PlayLayout::Place place(int entry) const;
    // How many pictures the list holds from the panel's slot `slot` on.
    int imagesFrom(int slot) const;
    // The panel has used this many pictures and entries.
    void take(int imageCount, int numberCount);

private:
    ImageArray* images;
    int* imageIndex;
    PlayLayout numbers;
    int* numberIndex;
};
