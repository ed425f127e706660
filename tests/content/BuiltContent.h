#pragma once

// The built archive as the game reads it: the data file's four lists and the pictures,
// through the game's own reader and decoders.

#include "GameRun.h"

#include "graphics/Image.h"
#include "resources/DataFile.h"
#include "resources/PlayLayout.h"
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
// that follow the fixed ones, by the names the game reads them by.
struct PanelPlaces {
    int pages = 0;
    // Image indexes.
    int helpClose = 0, helpNext = 0, menuPicture = 0, menuReturn = 0, optionsPicture = 0, optionsClose = 0,
        optionsScores = 0;
    // Layout entries (x at the index, y after it).
    int helpCloseAt = 0, helpNextAt = 0, helpPanelAt = 0, menuReturnAt = 0, optionsCloseAt = 0,
        optionsScoresAt = 0, scoresPanelAt = 0, gameButtonsAt = 0;
    // Width and height of the high-score panel (at the index, height after it).
    int scoresSizeAt = 0;
    // From a page button's place back to its count of picture rows.
    static constexpr int kRowsBeforePlace = PlayLayout::kButtonPlace - PlayLayout::kButtonRows;
    int lastImage = 0, lastParam = 0;  // the highest indexes the panels need

    explicit PanelPlaces(const std::vector<int>& params)
    {
        const PlayLayout layout(params);
        pages = layout.pages();
        helpClose = layout.pageButtonImage(PlayLayout::kPageClose);
        helpNext = layout.pageButtonImage(PlayLayout::kPageNext);
        menuPicture = layout.menuImage(PlayLayout::kMenuPictureImage);
        menuReturn = layout.menuImage(PlayLayout::kReturnImage);
        optionsPicture = layout.optionsImage(PlayLayout::kOptionsPictureImage);
        optionsClose = layout.optionsImage(PlayLayout::kOptionsCloseImage);
        optionsScores = layout.optionsImage(PlayLayout::kOptionsScoresImage);
        // The options panel's difficulty buttons may be missing: its knob is the last it needs.
        lastImage = layout.optionsImage(PlayLayout::kOptionsKnobImage);

        helpCloseAt = layout.pageButton(PlayLayout::kPageClose) + PlayLayout::kButtonPlace;
        helpNextAt = layout.pageButton(PlayLayout::kPageNext) + PlayLayout::kButtonPlace;
        helpPanelAt = layout.instructionsPanel();
        menuReturnAt = layout.returnButton();
        optionsCloseAt = layout.optionsPanel() + PlayLayout::kOptionsClose;
        optionsScoresAt = layout.optionsPanel() + PlayLayout::kOptionsScores;
        scoresPanelAt = layout.highScoresPanel();
        scoresSizeAt = layout.highScoresSize();
        gameButtonsAt = PlayLayout::kGameButtons;
        lastParam = layout.optionsPanel() + PlayLayout::kOptionsVersion + 1;  // the version text's y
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
