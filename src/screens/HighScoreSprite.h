#pragma once

#include "engine/FancyContainer.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

class ButtonSprite;
class Color;
class Component;
class Event;
class Font;
class NumberSprite;
class TextSprite;
class User;

namespace lang {
class StringArray;
}

// The high-score panel: the table of the ten best scores read from the store,
// or, when a game ends with a score that enters it, the new score and a field
// where the player types a name. Its children are built again from scratch each
// time what it shows changes.
//
// Locks: the panel's own monitor guards the name entry; it is taken before any
// sprite lock.
class HighScoreSprite : public FancyContainer {
public:
    static constexpr int kMaxNameLength = 7;
    // The string-table text of the name saved for a player who typed none; it must
    // fit the name field in every language.
    static constexpr int kDefaultNameText = 103;
    // What a press on the panel asks for.
    enum Press { kMissed, kClear, kClose };

    // texts is the data file's text list (1 to 3 the column headings, 4 and 5 the
    // prompt lines); it is borrowed and must outlive the panel. window is not used:
    // the game asks before the table is cleared, inside its own screen.
    HighScoreSprite(User* store, int width, int height, lang::StringArray* texts, Component* window);
    ~HighScoreSprite() override;

    bool instanceOf(const char* className) const override;

    // Shows the score during name entry; centred on its x.
    void setScoreSprite(NumberSprite* sprite);
    void setLogo(Sprite* logo);
    void setClearButton(ButtonSprite* button);
    // The table's close control, in its top right corner, for the mouse.
    void setCloseButton(ButtonSprite* button);
    // The panel's picture, drawn under everything else it shows.
    void setPicture(Sprite* picture);

    void showTable();
    // Starts name entry when the score enters the table, else shows the table.
    void newHighScore(int level, int score);
    bool isEnteringName();
    // Backspace, Enter and the characters a name may hold: the plain letters, digits,
    // space, '-', '.', '_' and the letters of the language's code page. False when a
    // character is refused (one the name may not hold, or one too many), so that the
    // player hears it was not taken; other keys are ignored.
    bool keyTyped(Event* e);
    // Positions are canvas coordinates.
    bool mouseMoved(Event* e);
    // kClear when the press is on the clear button: the table is to be cleared once the
    // player has said yes to it (the owner asks); kClose on the close button.
    int mouseClicked(Event* e);
    void clearTable();
    ButtonSprite* getClearButton() { return clearButton.get(); }
    ButtonSprite* getCloseButton() { return closeButton.get(); }
    // Showing rebuilds the table; hiding during name entry saves the entry.
    void setVisible(bool visible) override;

    // The name typed so far (kept from one entry to the next).
    lang::String getName();
    // The name the table shows in a row ("" for an empty row).
    lang::String shownName(int row);

private:
    static lang::Ref<TextSprite> makeText(Font* font, const Color& color, const lang::String& text);
    void put(Sprite* sprite, int x, int y);
    lang::String text(int index) const;
    void saveEntry();
    void placeLogo(int gap, int& y);
    void startView();
    // The name saved for an entry typed without one.
    lang::String nameToSave();

    lang::Ref<User> store;
    lang::Ref<NumberSprite> scoreSprite;
    lang::Ref<Sprite> logo;
    lang::Ref<TextSprite> nameField;
    lang::Ref<ButtonSprite> clearButton;
    lang::Ref<ButtonSprite> closeButton;
    lang::Ref<Sprite> picture;
    lang::String lastName;
    bool nameEntry = false;
    int highlightRow = -1;
    int entryLevel = 0;
    int entryScore = 0;
    lang::StringArray* texts;

    lang::Ref<Font> headingFont;
    lang::Ref<Font> rowFont;
    lang::Ref<Font> highlightFont;
    lang::Ref<Font> promptFont;
    lang::Ref<Font> nameFont;
};
