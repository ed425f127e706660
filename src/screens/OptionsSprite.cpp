/*
 * Lets the player change the settings with the mouse or the keys. Marks and difficulty buttons
 * write to the store at once, while the two volume knobs only move: their x positions are the
 * pending volumes, which applyVolumes() stores and applies when the panel is hidden. The mouse
 * methods test each control under the pointer; the key methods use focusIndex, a place in the list
 * that controls() builds, and both ways end in the same toggle and choose methods. Closing and the
 * scores are only reported to the caller, who has to act on them.
 */
#include "screens/OptionsSprite.h"

#include "audio/AudioClip.h"
#include "audio/SoundSystem.h"
#include "engine/ButtonSprite.h"
#include "engine/TextSprite.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "runtime/Synchronized.h"
#include "screens/PanelLayout.h"
#include "store/User.h"
#include "window/Event.h"
#include "window/Frame.h"
#include "window/LoaderFrame.h"

#include <algorithm>

namespace {

constexpr uint32_t kBackground = 0xFF1A0D62;
constexpr const char* kVersion = SPRONGLE_VERSION;
// A knob moved with the keys goes this far each press: 16 presses from quiet to loud.
constexpr int kKnobStep = 16;
// The check mark sits inside a box this much larger all round, drawn on the panel.
constexpr int kCheckBoxBorder = 4;

// Every button of the panel is a strip of two frames, normal then highlighted
// (or selected), with no disabled look.
lang::Ref<ButtonSprite> makeButton(const PanelLayout& layout, int imageSlot, int entry, int state) {
    // One column and two rows, so the two frames lie one above the other.
    lang::Ref<ButtonSprite> button = lang::make<ButtonSprite>(layout.image(imageSlot), 1, 2);
    button->setState(state);
    const PlayLayout::Place at = layout.place(entry);
    button->setLocation(at.x, at.y);
    return button;
}

}  // namespace

// The size comes from the picture at *imageIndex, read before take() moves the index. user and
// frame are set ahead of the body because isFullScreen() and fillsWindow(), called in it, read
// them.
OptionsSprite::OptionsSprite(User* store, ImageArray* images, int* imageIndex, lang::IntArray* layoutNumbers,
                             int* layoutIndex, Component* frameComponent)
    : FancyContainer(PanelLayout::widthAt(images, *imageIndex), PanelLayout::heightAt(images, *imageIndex)),
      // Without a store the panel still works: an unopened one reads defaults and keeps nothing.
      user(store ? lang::Ref<User>(store) : lang::make<User>()),
      musicClips(10),
      frame(frameComponent && frameComponent->instanceOf("Frame") ? static_cast<Frame*>(frameComponent) : nullptr) {
    PanelLayout layout(images, imageIndex, layoutNumbers, layoutIndex);
    background = Sprite::placed(layout.image(PlayLayout::kOptionsPictureImage), 0, 0);
    add(background.get());
    closeButton = makeButton(layout, PlayLayout::kOptionsCloseImage, PlayLayout::kOptionsClose, ButtonSprite::kNormal);
    add(closeButton.get());
    scoresButton =
        makeButton(layout, PlayLayout::kOptionsScoresImage, PlayLayout::kOptionsScores, ButtonSprite::kNormal);
    add(scoresButton.get());

    const PlayLayout::Place markAt = layout.place(PlayLayout::kOptionsFullScreenMark);
    Image* mark = layout.image(PlayLayout::kOptionsMarkImage);
    fullScreenMark = Sprite::placed(mark, markAt.x, markAt.y);
    fullScreenMark->setVisible(isFullScreen());
    add(fullScreenMark.get());
    // No entry of its own in the data file, so that older ones still load: it shares
    // the full-screen row, its box right-aligned with the close button.
    // A pack that gave fewer pictures than it names leaves the mark out: drawn empty.
    const int markWidth = mark ? mark->getWidth() : 0;
    // Works back from the close button's right edge: with the button at 300 and 80 wide, a mark of
    // 16 goes at 380 - 4 - 16 = 360, and its box spans 356 to 380.
    const int scaleX = closeButton->getX() + closeButton->getWidth() - kCheckBoxBorder - markWidth;
    scaleMark = Sprite::placed(mark, scaleX, fullScreenMark->getY());
    scaleMark->setVisible(fillsWindow());
    add(scaleMark.get());

    const PlayLayout::Place fxSlider = layout.place(PlayLayout::kOptionsEffectsSlider);
    const PlayLayout::Place musicSlider = layout.place(PlayLayout::kOptionsMusicSlider);
    fxBase = fxSlider.x;
    musicBase = musicSlider.x;
    Image* knob = layout.image(PlayLayout::kOptionsKnobImage);
    // One pixel along the slider is one step of volume, so with the slider's base at 100 a volume
    // of 64 puts the knob at 164. applyVolumes() subtracts the same base to get the volume back.
    fxKnob = Sprite::placed(knob, fxBase + SoundSystem::storedVolume(user->get(settings::kEffectsVolume)), fxSlider.y);
    add(fxKnob.get());
    musicKnob = Sprite::placed(knob, musicBase + SoundSystem::storedVolume(user->get(settings::kMusicVolume)),
                               musicSlider.y);
    add(musicKnob.get());

    lang::Ref<Font> font = lang::make<Font>("Arial", Font::BOLD, 12, 0, 0, 0);
    versionText = lang::make<TextSprite>(font.get(), Color::white);
    versionText->setText(kVersion);
    const PlayLayout::Place versionAt = layout.place(PlayLayout::kOptionsVersion);
    versionText->setLocation(versionAt.x, versionAt.y);
    add(versionText.get());

    // The two difficulty pictures are optional. When the list is too short for both, neither
    // button is made, and the code below has to cope with both being null.
    const bool hasDifficulty = layout.imagesFrom(PlayLayout::kOptionsNormalImage) >= PlayLayout::kOptionsDifficultyImages;
    if (hasDifficulty) {
        const bool easy = user->get(settings::kEasy) == 1;
        normalButton = makeButton(layout, PlayLayout::kOptionsNormalImage, PlayLayout::kOptionsNormal,
                                  easy ? ButtonSprite::kNormal : ButtonSprite::kHighlighted);
        add(normalButton.get());
        easyButton = makeButton(layout, PlayLayout::kOptionsEasyImage, PlayLayout::kOptionsEasy,
                                easy ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
        add(easyButton.get());
    }
    // Must count the optional pictures and numbers under the same condition as above, or whatever
    // reads the lists next would start at the wrong place.
    layout.take(PlayLayout::kOptionsImages + (hasDifficulty ? PlayLayout::kOptionsDifficultyImages : 0),
                PlayLayout::kOptionsEntries + (hasDifficulty ? PlayLayout::kOptionsDifficultyEntries : 0));
    // Not in the data file's list: without them the keys still work the panel, only the
    // ring that shows where they are is not drawn.
    checkRing = lang::make<Image>(lang::String("+focus-check.png"));
    knobRing = lang::make<Image>(lang::String("+focus-knob.png"));
    choiceRing = lang::make<Image>(lang::String("+focus-choice.png"));
    // Starts without a picture; showFocus() gives it the ring that suits the focused control.
    focusRing = lang::make<Sprite>();
    focusRing->setVisible(false);
    add(focusRing.get());
    setBackground(Color(kBackground));
}

OptionsSprite::~OptionsSprite() = default;

bool OptionsSprite::instanceOf(const char* className) const {
    return isClassName(className, "OptionsSprite") || FancyContainer::instanceOf(className);
}

void OptionsSprite::addMusicClip(AudioClip* clip) {
    musicClips.addElement(clip);
}

bool OptionsSprite::isFullScreen() const {
    return frame && frame->isFullScreen();
}

void OptionsSprite::setFullScreen(bool on) {
    // The frame is asked only when its state would change.
    if (frame && frame->isFullScreen() != on) frame->setFullScreen(on, false);
}

// A null sprite is never under the pointer, which lets callers pass the difficulty buttons without
// knowing whether they exist.
bool OptionsSprite::over(Sprite* sprite, int x, int y) {
    if (sprite == nullptr) return false;
    sprite->getBounds();
    return sprite->contains(x, y);
}

int OptionsSprite::mouseDown(Event* e) {
    lang::Synchronized guard(this, true);
    const int px = e->x - getX();
    const int py = e->y - getY();
    if (over(closeButton.get(), px, py)) return kClose;
    if (over(scoresButton.get(), px, py)) return kCloseAndShowScores;
    if (over(fullScreenMark.get(), px, py)) {
        toggleFullScreen();
        return kHandled;
    }
    if (over(scaleMark.get(), px, py)) {
        toggleScaling();
        return kHandled;
    }
    for (Sprite* knob : {fxKnob.get(), musicKnob.get()}) {
        if (over(knob, px, py)) {
            dragKnob = knob;
            // Remembers where on the knob the press landed, so that the knob does not jump to put
            // its left edge under the pointer.
            dragOffset = px - knob->getX();
            return kHandled;
        }
    }
    if (over(normalButton.get(), px, py)) {
        chooseDifficulty(false);
        return kHandled;
    }
    if (over(easyButton.get(), px, py)) {
        chooseDifficulty(true);
        return kHandled;
    }
    return kMissed;
}

// The mark's visibility is the current value that gets flipped. Without a frame the mark simply
// shows the stored wish.
void OptionsSprite::toggleFullScreen() {
    const bool on = !fullScreenMark->isVisible();
    user->set(settings::kFullScreen, on ? 1 : 0);
    fullScreenMark->setVisible(on);
    setFullScreen(on);
    // The frame may refuse (or switch later): the mark shows what it is now.
    if (frame) fullScreenMark->setVisible(isFullScreen());
}

// Null unless the frame is a LoaderFrame; the scaling methods then work from the stored setting
// alone.
LoaderFrame* OptionsSprite::loader() const {
    return frame && frame->instanceOf("LoaderFrame") ? static_cast<LoaderFrame*>(frame) : nullptr;
}

bool OptionsSprite::fillsWindow() const {
    // The window's own state comes before the stored one, so the mark shows what is really in use.
    if (LoaderFrame* main = loader()) return main->fillsWindow();
    return user->get(settings::kScaleMode) == settings::kScaleFill;
}

void OptionsSprite::toggleScaling() {
    const bool fill = !scaleMark->isVisible();
    scaleMark->setVisible(fill);
    // With a loader frame the change is handed to it and nothing is stored here; otherwise the
    // setting is written directly.
    if (LoaderFrame* main = loader()) main->setFillsWindow(fill);
    else user->set(settings::kScaleMode, fill ? settings::kScaleFill : settings::kScaleSharp);
}

// Exactly one of the two buttons is left highlighted. Both must exist, which holds because the
// callers get here only through one of them.
void OptionsSprite::chooseDifficulty(bool easy) {
    normalButton->setState(easy ? ButtonSprite::kNormal : ButtonSprite::kHighlighted);
    easyButton->setState(easy ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
    user->set(settings::kEasy, easy ? 1 : 0);
}

// Turns a canvas position into the knob's left edge within the panel. With the panel at 50 and a
// grip offset of 8, a pointer at 190 gives 190 - 8 - 50 = 132, which is then held between kKnobMin
// and kKnobMax. Needs dragKnob to be set.
void OptionsSprite::dragTo(int canvasX) {
    const int knobX = std::clamp(canvasX - dragOffset - getX(), kKnobMin, kKnobMax);
    dragKnob->setLocation(knobX, dragKnob->getY());
}

int OptionsSprite::mouseUp(Event* e) {
    lang::Synchronized guard(this, true);
    if (dragKnob) {
        // The release may be further on than the last move, so its position is used before the
        // drag ends.
        dragTo(e->x);
        dragKnob = nullptr;
    }
    return kMissed;
}

bool OptionsSprite::mouseMove(Event* e) {
    lang::Synchronized guard(this, true);
    const int px = e->x - getX();
    const int py = e->y - getY();
    bool active = false;
    // A drag goes on when the pointer leaves the knob, and counts as active wherever the pointer
    // is.
    if (dragKnob) {
        dragTo(e->x);
        active = true;
    }
    // Only these two light up under the pointer. The difficulty buttons are left out, since
    // highlighting them would show a choice nobody made.
    for (ButtonSprite* button : {closeButton.get(), scoresButton.get()}) {
        const bool on = over(button, px, py);
        button->setState(on ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
        active = active || on;
    }
    return active || over(fullScreenMark.get(), px, py) || over(scaleMark.get(), px, py) || over(fxKnob.get(), px, py) ||
           over(musicKnob.get(), px, py) || over(easyButton.get(), px, py) || over(normalButton.get(), px, py);
}

bool OptionsSprite::update(int frameCount, Rectangle* changed, Region* dirty) {
    // Full screen can change without this panel's doing, so the mark is matched to the frame at
    // every update, before the base class handles the children.
    if (frame) fullScreenMark->setVisible(isFullScreen());
    return FancyContainer::update(frameCount, changed, dirty);
}

// The order here is the order in which the keys walk through the controls. Which controls are
// listed is settled in the constructor, so an index stays good from one call to the next although
// the list is built anew each time.
std::vector<OptionsSprite::Control> OptionsSprite::controls() {
    std::vector<Control> all = {{closeButton.get(), "optionsClose"},
                                {fullScreenMark.get(), "optionsFullScreen"},
                                {scaleMark.get(), "optionsScaleToFit"},
                                {fxKnob.get(), "optionsEffects"},
                                {musicKnob.get(), "optionsMusic"}};
    if (normalButton) all.push_back({normalButton.get(), "optionsNormal"});
    if (easyButton) all.push_back({easyButton.get(), "optionsEasy"});
    all.push_back({scoresButton.get(), "optionsScores"});
    return all;
}

bool OptionsSprite::focusNext() {
    lang::Synchronized guard(this, true);
    const int count = static_cast<int>(controls().size());
    // Starting from -1, no focus, the first step gives 0. With all eight controls, 7 wraps round
    // to 0; without the difficulty buttons there are six, and 5 does.
    focusIndex = (focusIndex + 1) % count;
    showFocus();
    return true;
}

void OptionsSprite::clearFocus() {
    lang::Synchronized guard(this, true);
    focusIndex = -1;
    showFocus();
}

const char* OptionsSprite::focusName() {
    lang::Synchronized guard(this, true);
    // The names are string literals, so the pointer stays valid after the temporary list is gone.
    return focusIndex < 0 ? "" : controls()[focusIndex].name;
}

// The two plain buttons show the focus as they show the pointer; the other controls get
// the ring, since the difficulty buttons' highlighted look already means "chosen".
void OptionsSprite::showFocus() {
    for (ButtonSprite* button : {closeButton.get(), scoresButton.get()})
        button->setState(focusIndex >= 0 && controls()[focusIndex].sprite == button ? ButtonSprite::kHighlighted
                                                                                     : ButtonSprite::kNormal);
    Sprite* target = focusIndex >= 0 ? controls()[focusIndex].sprite : nullptr;
    Image* ring = nullptr;
    int left = 0, top = 0, width = 0, height = 0;
    // A mark is smaller than the box drawn round it, so the ring is fitted to the box. This also
    // holds for a mark that is switched off, as its position and size are still used.
    if (target == fullScreenMark.get() || target == scaleMark.get()) {
        ring = checkRing.get();
        left = target->getX() - kCheckBoxBorder;
        top = target->getY() - kCheckBoxBorder;
        width = target->getWidth() + 2 * kCheckBoxBorder;
        height = target->getHeight() + 2 * kCheckBoxBorder;
    } else if (target && target != closeButton.get() && target != scoresButton.get()) {
        ring = target == fxKnob.get() || target == musicKnob.get() ? knobRing.get() : choiceRing.get();
        left = target->getX();
        top = target->getY();
        width = target->getWidth();
        height = target->getHeight();
    }
    const bool shown = ring && ring->isLoaded();
    if (shown) {
        focusRing->setImage(ring);
        // Centres the ring on the control. For a mark of 16 at x = 100 the box starts at 96 and is
        // 24 wide, so a ring of 30 goes at 96 - 3 = 93.
        focusRing->setLocation(left - (ring->getWidth() - width) / 2, top - (ring->getHeight() - height) / 2);
    }
    if (focusRing->isVisible() != shown) focusRing->setVisible(shown);
}

// Does what a mouse press on the focused control would do. A focused knob has nothing to press,
// yet the key still counts as handled.
int OptionsSprite::pressFocused() {
    lang::Synchronized guard(this, true);
    if (focusIndex < 0) return kMissed;
    Sprite* target = controls()[focusIndex].sprite;
    if (target == closeButton.get()) return kClose;
    if (target == scoresButton.get()) return kCloseAndShowScores;
    if (target == normalButton.get() || target == easyButton.get()) {
        chooseDifficulty(target == easyButton.get());
    } else if (target == fullScreenMark.get()) {
        toggleFullScreen();
    } else if (target == scaleMark.get()) {
        toggleScaling();
    }
    return kHandled;
}

// False means that no knob has the focus and nothing moved. A direction of 1 or -1 moves the knob
// one step, and the range cuts the last step short at either end.
bool OptionsSprite::moveFocused(int direction) {
    lang::Synchronized guard(this, true);
    if (focusIndex < 0) return false;
    Sprite* knob = controls()[focusIndex].sprite;
    if (knob != fxKnob.get() && knob != musicKnob.get()) return false;
    knob->setLocation(std::clamp(knob->getX() + direction * kKnobStep, kKnobMin, kKnobMax), knob->getY());
    // The ring is a separate sprite and has to be brought along to the knob's new place.
    showFocus();
    return true;
}

void OptionsSprite::setVisible(bool visible) {
    // Hiding drops the focus, and so does opening; a call to show a panel that is already up
    // leaves the focus where the player put it.
    if (!visible || !isVisible()) {
        focusIndex = -1;
        showFocus();
    }
    if (visible) {
        markAllDirty();
        reloadChildren();
    }
    Sprite::setVisible(visible);
    // This is the only place where moved knobs take effect, so a panel that is never hidden leaves
    // the old volumes in force.
    if (!visible) applyVolumes();
}

void OptionsSprite::applyVolumes() {
    lang::Synchronized guard(this, true);
    const int fx = fxKnob->getX() - fxBase;
    user->set(settings::kEffectsVolume, fx);
    SoundSystem::setEffectsVolume(fx);
    const int music = musicKnob->getX() - musicBase;
    user->set(settings::kMusicVolume, music);
    // The list's own lock is held for the whole loop, so that its size and its elements belong
    // together for every thread that takes the same lock. It is taken after the panel's lock;
    // taking them the other way round elsewhere could deadlock.
    lang::Synchronized clips(&musicClips, true);
    for (int i = 0; i < musicClips.size(); i++) static_cast<AudioClip*>(musicClips.elementAt(i))->setVolume(music);
}
