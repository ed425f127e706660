#pragma once

#include "engine/FancyContainer.h"
#include "runtime/Ref.h"
#include "runtime/Vector.h"

#include <vector>

class AudioClip;
class ButtonSprite;
class Component;
class Event;
class Frame;
class Image;
class ImageArray;
class LoaderFrame;
class TextSprite;
class User;

namespace lang {
class IntArray;
}

// The options panel over the board: close and high-score buttons, the
// full-screen mark, the scale-to-fit mark beside it, the effects and music volume sliders, the version and, when
// the image list has them, the normal and easy buttons. Full screen and
// difficulty are stored at once, and so is scaling, which the window shows at once;
// the volumes when the panel is closed.
class OptionsSprite : public FancyContainer {
public:
    // What a press asks of the game.
    static constexpr int kMissed = 0;
    static constexpr int kHandled = 1;
    static constexpr int kClose = 2;
    static constexpr int kCloseAndShowScores = 3;
    // Knob x inside the panel; with a slider base of 140 this is volume 0..255.
    static constexpr int kKnobMin = 140;
    static constexpr int kKnobMax = 395;

    // Takes, in order, the background, close, high-score, full-screen mark and
    // knob images (the scale-to-fit mark is the full-screen mark's picture, on its
    // row, its box's right edge under the close button's) and, when two more remain, the normal and easy buttons; and the
    // positions (x, y) of the close and high-score buttons and the mark, the two
    // sliders (base and knob y each), the version text and the difficulty buttons.
    // frame is the main window (a Frame; anything else leaves full screen alone).
    OptionsSprite(User* user, ImageArray* images, int* imageIndex, lang::IntArray* layout, int* layoutIndex,
                  Component* frame);
    ~OptionsSprite() override;

    bool instanceOf(const char* className) const override;

    // These clips get the music volume.
    void addMusicClip(AudioClip* clip);
    // Positions are canvas coordinates.
    int mouseDown(Event* e);
    // Ends a knob drag; always kMissed.
    int mouseUp(Event* e);
    // Drags a knob and highlights the buttons; true over a control or while dragging.
    bool mouseMove(Event* e);
    // Keeps the mark in step with the frame, which may leave full screen by itself.
    bool update(int frameCount, Rectangle* changed, Region* dirty) override;
    // Hiding stores and applies the volumes.
    void setVisible(bool visible) override;
    void applyVolumes();

    // The keys' way round the panel: Tab visits every control in reading order (close,
    // full screen, scale to fit, the two sliders, normal, easy, high scores), Enter or Space works the
    // one reached, Left and Right move a slider's knob. focusNext answers false when
    // the panel has no control; pressFocused answers as mouseDown would.
    bool focusNext();
    int pressFocused();
    bool moveFocused(int direction);
    void clearFocus();
    // The control the keys have reached, by name; empty when none has been.
    const char* focusName();

    Sprite* getFxKnob() { return fxKnob.get(); }
    Sprite* getMusicKnob() { return musicKnob.get(); }
    Sprite* getFullScreenMark() { return fullScreenMark.get(); }
    Sprite* getScaleMark() { return scaleMark.get(); }
    ButtonSprite* getCloseButton() { return closeButton.get(); }
    ButtonSprite* getNormalButton() { return normalButton.get(); }
    ButtonSprite* getEasyButton() { return easyButton.get(); }

private:
    bool isFullScreen() const;
    void setFullScreen(bool on);
    void toggleFullScreen();
    // The main frame when it is the game's own, which can change how the picture scales.
    LoaderFrame* loader() const;
    bool fillsWindow() const;
    void toggleScaling();
    void dragTo(int canvasX);
    // The game reads the stored choice when its next game starts.
    void chooseDifficulty(bool easy);
    static bool over(Sprite* sprite, int x, int y);
    struct Control {
        Sprite* sprite;
        const char* name;
    };
    std::vector<Control> controls();
    void showFocus();

    lang::Ref<User> user;
    lang::Ref<ButtonSprite> closeButton;
    lang::Ref<ButtonSprite> scoresButton;
    lang::Ref<Sprite> fxKnob;
    lang::Ref<Sprite> musicKnob;
    lang::Ref<Sprite> background;
    lang::Ref<Sprite> fullScreenMark;
    lang::Ref<Sprite> scaleMark;
    Sprite* dragKnob = nullptr;
    lang::Ref<ButtonSprite> easyButton;
    lang::Ref<ButtonSprite> normalButton;
    lang::Ref<TextSprite> versionText;
    int dragOffset = 0;
    lang::Vector musicClips;
    Frame* frame;
    int fxBase = 0;
    int musicBase = 0;
    // The ring around the control the keys have reached; one picture for each size.
    lang::Ref<Sprite> focusRing;
    lang::Ref<Image> checkRing;
    lang::Ref<Image> knobRing;
    lang::Ref<Image> choiceRing;
    int focusIndex = -1;
};
