#pragma once

class Image;
class ImageArray;

namespace lang {
class IntArray;
}

// Walks the data file's image list and number list while a panel builds itself:
// each control takes the next entries and both indexes move past them. An entry
// past the end of its list reads as no image or 0, so a data file that is too
// short gives a panel with pictures missing instead of stopping the game.
class PanelLayout {
public:
    PanelLayout(ImageArray* images, int* imageIndex, lang::IntArray* numbers, int* numberIndex);

    // The image at index, or null past the end.
    static Image* imageAt(ImageArray* images, int index);
    static int widthAt(ImageArray* images, int index);
    static int heightAt(ImageArray* images, int index);

    Image* nextImage();
    int nextNumber();
    int imagesLeft() const;

private:
    ImageArray* images;
    int* imageIndex;
    lang::IntArray* numbers;
    int* numberIndex;
};
