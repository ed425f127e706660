#pragma once

// The built archive as the game reads it: the data file's four lists and the pictures,
// through the game's own reader and decoders.

#include "GameRun.h"

#include "graphics/Image.h"
#include "resources/DataFile.h"
#include "resources/ResourceLibrary.h"
#include "runtime/Exception.h"
#include "runtime/IntArray.h"
#include "runtime/Ref.h"
#include "runtime/StringArray.h"

#include <string>
#include <vector>

namespace content {

struct DataLists {
    std::vector<std::string> images, sounds, texts;
    std::vector<int> params;
    std::string error;  // empty when the whole head was read
};

inline std::vector<std::string> takeStrings(lang::StringArray& array)
{
    std::vector<std::string> out;
    for (int i = 0; i < array.length(); ++i) {
        lang::String* s = array.get(i);
        out.push_back(s ? s->c_str() : "");
        if (s)
            s->release();
    }
    return out;
}

// "+datfile" of the archive in the build folder.
inline DataLists readBuiltDataFile()
{
    ResourceLibrary::setDataDirectory(kBuildDir.string());
    lang::StringArray images, sounds, texts;
    lang::IntArray params;
    DataLists lists;
    try {
        DataFile::read(lang::String(kBuildDir.c_str()), lang::String("+datfile"), images, sounds, params, texts);
    } catch (lang::Exception* e) {
        lists.error = e->getMessage().c_str();
        e->release();
    }
    lists.images = takeStrings(images);
    lists.sounds = takeStrings(sounds);
    lists.texts = takeStrings(texts);
    for (int i = 0; i < params.length(); ++i)
        lists.params.push_back(params.get(i));
    return lists;
}

// A picture of the archive decoded by the game's decoders; empty when missing.
// "@" names are archive pictures that a player may replace.
inline lang::Ref<Image> archivePicture(const std::string& name)
{
    ResourceLibrary::setDataDirectory(kBuildDir.string());
    ResourceLibrary library;
    std::vector<unsigned char> bytes;
    const std::string entry = name[0] == '@' ? "+" + name.substr(1) : name;
    if (!library.read(entry, bytes) || bytes.empty())
        return lang::make<Image>(0, 0, false);
    return lang::make<Image>(bytes.data(), int(bytes.size()));
}

// Where the game places the panels and their buttons: the images and layout entries
// that follow the fixed ones, taken in the order the game takes them.
struct PanelPlaces {
    int pages = 0;
    // Image indexes.
    int helpClose = 0, helpNext = 0, menuPicture = 0, menuReturn = 0, optionsPicture = 0, optionsClose = 0,
        optionsScores = 0;
    // Layout entries (x at the index, y after it).
    int helpCloseAt = 0, helpNextAt = 0, helpPanelAt = 0, menuReturnAt = 0, optionsCloseAt = 0,
        optionsScoresAt = 0;
    int lastImage = 0, lastParam = 0;  // the highest indexes the panels need

    explicit PanelPlaces(const std::vector<int>& params)
    {
        pages = params.size() > 61 ? params[61] : 0;
        const bool buttons = pages >= 2;
        int image = 19 + pages;
        helpClose = image;
        helpNext = image + 1;
        image += buttons ? 3 : 0;
        menuPicture = image;
        menuReturn = image + 2;
        optionsPicture = image + 7;  // after quit, return, end game, web link, scores logo and clear
        optionsClose = optionsPicture + 1;
        optionsScores = optionsPicture + 2;
        lastImage = optionsPicture + 4;  // the check mark and the knob follow

        // A help button's seven entries: strip columns and rows, three frames, x, y.
        helpCloseAt = 62 + 5;
        helpNextAt = 62 + 7 + 5;
        int layout = 62 + (buttons ? 21 : 0);
        helpPanelAt = layout;
        menuReturnAt = layout + 6;  // after the instructions panel, the menu picture and quit
        layout += 2 + 2 + 2 + 2 + 2 + 4 + 2;  // ... return, web link, high scores, two unused
        optionsCloseAt = layout;
        optionsScoresAt = layout + 2;
        lastParam = layout + 2 + 2 + 2 + 4 + 2 - 1;  // close, scores, check mark, sliders, version text
    }
};

inline std::string clickAt(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y);
}

// A click on the middle of the button of `rows` frames in one column of picture `image`,
// at (x, y) from the layout entry `at`, plus an offset.
inline std::string clickButton(const DataLists& lists, int image, int rows, int at, int offsetX = 0,
                               int offsetY = 0)
{
    lang::Ref<Image> strip = archivePicture(lists.images.at(image));
    return clickAt(offsetX + lists.params.at(at) + strip->getWidth() / 2,
                   offsetY + lists.params.at(at + 1) + strip->getHeight() / rows / 2);
}

// Where the options panel's top left corner is: centred on the 640 x 480 screen, as the
// data file gives the panel no place.
inline std::pair<int, int> optionsPanelPlace(const DataLists& lists, const PanelPlaces& places)
{
    lang::Ref<Image> picture = archivePicture(lists.images.at(places.optionsPicture));
    return {(640 - picture->getWidth()) / 2, (480 - picture->getHeight()) / 2};
}

}  // namespace content
