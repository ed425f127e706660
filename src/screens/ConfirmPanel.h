#pragma once

#include "engine/FancyContainer.h"
#include "runtime/Ref.h"
#include "runtime/String.h"


class ButtonSprite;
class Event;
class Font;
class Image;

// A yes-or-no question inside the game's own screen: a veil over everything, and on it
// a panel with a title, the question and the two answers. While it is up the game
// hands it every press and key, so nothing else can be used until it is answered; the
// frames go on underneath.
class ConfirmPanel : public FancyContainer {
public:
    enum Answer { kNoAnswer, kYes, kNo };

    // The panel's own places, from the panel picture's top left: the title's baseline,
    // the first line of the question, the gap between lines, the text's margin either
    // side, and the buttons' distance from the panel's bottom and sides; and the sizes
    // of the title's and the question's bold type. The content builder measures the
    // languages' questions by them.
    static constexpr int kTitleBottom = 44;
    static constexpr int kFirstLineBottom = 92;
    static constexpr int kLineGap = 6;
    static constexpr int kTextMargin = 28;
    static constexpr int kButtonBottomMargin = 26;
    static constexpr int kButtonSideMargin = 56;
    static constexpr int kTitleSize = 20;
    static constexpr int kQuestionSize = 15;
    // The answers' keys, small under their buttons: the type's size, and the baseline's
    // distance below the buttons.
    static constexpr int kKeySize = 11;
    static constexpr int kKeyBelow = 12;

    // A panel as large as the screen; veil covers it, picture is the panel centred on it,
    // yes and no are button strips of two frames (normal, highlighted).
    ConfirmPanel(int width, int height, Image* veil, Image* picture, Image* yes, Image* no);
    ~ConfirmPanel() override;

    bool instanceOf(const char* className) const override;

    // Shows the question, its focus on No; a long one is broken into lines that fit the
    // panel. `answerKeys` holds the language's letters for yes and for no (in the page
    // of its texts), answering as well as Y and N and drawn under their buttons.
    void ask(const lang::String& title, const lang::String& question, const lang::String& answerKeys);
    bool isAsking() { return isVisible(); }
    // Positions are canvas coordinates. The answer under a press, kNoAnswer elsewhere.
    int mouseDown(Event* e);
    // Highlights the answer under the pointer; true when there is one.
    bool mouseMove(Event* e);
    // Y, N and the language's letters answer, in either case; Escape and Backspace mean
    // No. kNoAnswer for any other key.
    int answerForKey(int key) const;

    ButtonSprite* getYesButton() { return yesButton.get(); }
    ButtonSprite* getNoButton() { return noButton.get(); }

private:
    lang::Ref<Sprite> veil;
    lang::Ref<Sprite> picture;
    lang::Ref<ButtonSprite> yesButton;
    lang::Ref<ButtonSprite> noButton;
    lang::Ref<Font> titleFont;
    lang::Ref<Font> questionFont;
    lang::Ref<Font> keyFont;
    unsigned char yesKey = 'Y';
    unsigned char noKey = 'N';
};
