/*
 * Turns a panel's own slot and entry numbers into places in two shared lists by adding running
 * indexes that the caller owns. Picture lookups are bounds-checked here, and only take() moves the
 * indexes, so a panel must finish its lookups first. With *imageIndex at 5, image(2) reads picture
 * 7; after take(3, 0) the same call reads picture 10.
 */
#include "screens/PanelLayout.h"

#include "graphics/ImageArray.h"
#include "runtime/IntArray.h"

#include <vector>

PanelLayout::PanelLayout(ImageArray* images, int* imageIndex, lang::IntArray* list, int* numberIndex)
    : images(images), imageIndex(imageIndex), numbers(list ? PlayLayout(*list) : PlayLayout(std::vector<int>())),
      numberIndex(numberIndex) {}

Image* PanelLayout::imageAt(ImageArray* images, int index) {
    if (images == nullptr || index < 0 || index >= images->length()) return nullptr;
    return images->get(index);
}

int PanelLayout::widthAt(ImageArray* images, int index) {
    Image* image = imageAt(images, index);
    return image ? image->getWidth() : 0;
}

int PanelLayout::heightAt(ImageArray* images, int index) {
    Image* image = imageAt(images, index);
    return image ? image->getHeight() : 0;
}

Image* PanelLayout::image(int slot) const {
    return imageAt(images, *imageIndex + slot);
}

int PanelLayout::number(int entry) const {
    return numbers.value(*numberIndex + entry);
}

PlayLayout::Place PanelLayout::place(int entry) const {
    return numbers.place(*numberIndex + entry);
}

int PanelLayout::imagesFrom(int slot) const {
    const int length = images ? images->length() : 0;
    const int first = *imageIndex + slot;
    // With 12 pictures and a first of 10 this gives 2; a first past the end gives 0, not a
    // negative count.
    return first < length ? length - first : 0;
}

void PanelLayout::take(int imageCount, int numberCount) {
    *imageIndex += imageCount;
    *numberIndex += numberCount;
}
