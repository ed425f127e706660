/*
 * Shows a yes/no question over a veil and a picture, and turns clicks and keys into an answer. The
 * constructor lays out the lasting sprites and leaves the panel hidden; ask() then rebuilds the
 * children with fresh texts, stores the two answer keys and shows it. The mouse methods and
 * answerForKey() only report an answer: none of them hides the panel, so that is left to the
 * caller. Child positions are relative to the panel.
 */
#include "screens/ConfirmPanel.h"

#include "engine/ButtonSprite.h"
#include "engine/TextSprite.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "graphics/Image.h"
#include "runtime/Synchronized.h"
#include "window/Event.h"

namespace {

// The house colours: gold headings, cream text.
const Color kTitleColour(0xFFF2B940u);
const Color kTextColour(0xFFF6F0DEu);

// The letters of every page the game writes in have their small form 0x20 above the
// capital: the plain ones, and from 0xC0 the accented, Cyrillic and Greek capitals.
int smallLetter(int key) {
    // Y (0x59) becomes 0x79 and 0xC4 becomes 0xE4; a code outside both ranges comes back
    // unchanged.
    const bool capital = (key >= 'A' && key <= 'Z') || (key >= 0xC0 && key <= 0xDF);
    return capital ? key + 0x20 : key;
}

}  // namespace

ConfirmPanel::ConfirmPanel(int width, int height, Image* veilImage, Image* pictureImage, Image* yes, Image* no)
    : FancyContainer(width, height),
      titleFont(lang::make<Font>(Font::defaultFace(), Font::BOLD, kTitleSize, 0, 0, 0)),
      questionFont(lang::make<Font>(Font::defaultFace(), Font::BOLD, kQuestionSize, 0, 0, 0)),
      keyFont(lang::make<Font>(Font::defaultFace(), Font::BOLD, kKeySize, 0, 0, 0)) {
    veil = lang::make<Sprite>();
    veil->setImage(veilImage);
    add(veil.get());
    picture = lang::make<Sprite>();
    picture->setImage(pictureImage);
    const int pw = pictureImage ? pictureImage->getWidth() : 0, ph = pictureImage ? pictureImage->getHeight() : 0;
    // Centred in the panel: a picture 300 wide in a width of 640 starts at x = 170. The buttons
    // are placed from this position, so it has to be set first.
    picture->setLocation((width - pw) / 2, (height - ph) / 2);
    add(picture.get());
    yesButton = lang::make<ButtonSprite>(yes, 1, 2);
    noButton = lang::make<ButtonSprite>(no, 1, 2);
    const int buttonY = picture->getY() + ph - kButtonBottomMargin - yesButton->getHeight();
    yesButton->setLocation(picture->getX() + kButtonSideMargin, buttonY);
    noButton->setLocation(picture->getX() + pw - kButtonSideMargin - noButton->getWidth(), buttonY);
    for (ButtonSprite* button : {yesButton.get(), noButton.get()}) {
        button->setState(ButtonSprite::kNormal);
        add(button);
    }
    setVisible(false);
}

ConfirmPanel::~ConfirmPanel() = default;

bool ConfirmPanel::instanceOf(const char* className) const {
    return isClassName(className, "ConfirmPanel") || FancyContainer::instanceOf(className);
}

void ConfirmPanel::ask(const lang::String& title, const lang::String& question, const lang::String& answerKeys) {
    // The mouse methods take the same monitor, so they cannot run halfway through the rebuild.
    lang::Synchronized guard(this, true);
    // Built again each time: the texts may differ from one question to the next.
    removeAll();
    // The members' own references keep these sprites alive through removeAll(); they go back in
    // the constructor's order, ahead of the texts.
    for (Sprite* child : {veil.get(), picture.get()}) add(child);
    for (ButtonSprite* button : {yesButton.get(), noButton.get()}) add(button);
    const int centre = picture->getX() + picture->getWidth() / 2;
    auto put = [&](Font* font, const Color& colour, const lang::String& text, int x, int bottom) {
        lang::Ref<TextSprite> sprite = lang::make<TextSprite>(font, colour);
        sprite->align = TextSprite::kAlignCenter;
        sprite->setText(text);
        sprite->setLocation(x, bottom);
        add(sprite.get());
    };
    put(titleFont.get(), kTitleColour, title, centre, picture->getY() + kTitleBottom);
    const int lineHeight = questionFont->getFontMetrics()->getHeight() + kLineGap;
    int bottom = picture->getY() + kFirstLineBottom;
    // Wrapped to the picture's width less a margin on both sides. Each further line sits one
    // lineHeight lower, so the third is at kFirstLineBottom + 2 * lineHeight within the picture.
    for (const lang::String& line : questionFont->getFontMetrics()->wrap(question, picture->getWidth() - 2 * kTextMargin)) {
        put(questionFont.get(), kTextColour, line, centre, bottom);
        bottom += lineHeight;
    }
    // A language without letters of its own answers with Y and N alone.
    const bool ownKeys = answerKeys.length() == 2;
    // Read as unsigned, since a plain char may be signed: byte 0xC4 would then be -60 and miss the
    // accented range in smallLetter().
    yesKey = ownKeys ? static_cast<unsigned char>(answerKeys.c_str()[0]) : 'Y';
    noKey = ownKeys ? static_cast<unsigned char>(answerKeys.c_str()[1]) : 'N';
    // Each answer's key under its button, in the margin below it.
    const int keyBottom = yesButton->getY() + yesButton->getHeight() + kKeyBelow;
    for (const auto& [button, key] : {std::pair{yesButton.get(), yesKey}, std::pair{noButton.get(), noKey}}) {
        lang::String label("(");
        label += static_cast<char>(key);
        label += ')';
        put(keyFont.get(), kTextColour, label, button->getX() + button->getWidth() / 2, keyBottom);
    }
    // The safe answer is the one a stray Enter gives.
    yesButton->setState(ButtonSprite::kNormal);
    noButton->setState(ButtonSprite::kHighlighted);
    markAllDirty();
    setVisible(true);
}

int ConfirmPanel::mouseDown(Event* e) {
    lang::Synchronized guard(this, true);
    // The event's position is made relative to the panel, as the buttons' positions are: x = 400
    // with the panel at 100 gives 300.
    const int x = e->x - getX(), y = e->y - getY();
    if (yesButton->isUnder(x, y)) return kYes;
    if (noButton->isUnder(x, y)) return kNo;
    return kNoAnswer;
}

bool ConfirmPanel::mouseMove(Event* e) {
    lang::Synchronized guard(this, true);
    const int x = e->x - getX(), y = e->y - getY();
    bool over = false;
    // Both buttons are updated even after a hit, so the one the pointer left goes back to normal.
    // A move over neither also clears the highlight ask() gave the no button.
    for (ButtonSprite* button : {yesButton.get(), noButton.get()}) {
        const bool here = button->isUnder(x, y);
        button->setState(here ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
        over = over || here;
    }
    return over;
}

int ConfirmPanel::answerForKey(int key) const {
    const int small = smallLetter(key);
    // Both sides are made small, so either case of a letter matches. Plain y and n work beside the
    // language's own keys, and a key matching both answers counts as yes because that test comes
    // first.
    if (small == 'y' || small == smallLetter(yesKey)) return kYes;
    if (small == 'n' || small == smallLetter(noKey) || key == Event::KEY_ESCAPE || key == Event::KEY_BACKSPACE)
        return kNo;
    return kNoAnswer;
}
