#include "screens/PanelLayout.h"

#include "graphics/ImageArray.h"
#include "runtime/IntArray.h"

PanelLayout::PanelLayout(ImageArray* images, int* imageIndex, lang::IntArray* numbers, int* numberIndex)
    : images(images), imageIndex(imageIndex), numbers(numbers), numberIndex(numberIndex) {}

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

Image* PanelLayout::nextImage() {
    return imageAt(images, (*imageIndex)++);
}

int PanelLayout::nextNumber() {
    const int index = (*numberIndex)++;
    if (numbers == nullptr || index < 0 || index >= numbers->length()) return 0;
    return numbers->get(index);
}

int PanelLayout::imagesLeft() const {
    const int length = images ? images->length() : 0;
    return *imageIndex < length ? length - *imageIndex : 0;
}
