/*
 * Builds one of two views into the same container, starting from no children each time: the score
 * table, or the entry of a name for a score that beats one of its rows. newHighScore() picks the
 * view and keeps the level and score. keyTyped() edits the name until Enter, or hiding the panel,
 * passes all three to the store through saveEntry(), which goes back to the table. The nameEntry
 * flag tells which view is up and decides what keys and clicks do. Sprites given to the setters
 * are kept in members and join a view when it is next built.
 */
#include "screens/HighScoreSprite.h"

#include <algorithm>
#include <string>

#include "engine/ButtonSprite.h"
#include "engine/NumberSprite.h"
#include "engine/TextSprite.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "platform/CodePage.h"
#include "platform/KeyCode.h"
#include "resources/PlayLayout.h"
#include "runtime/StringArray.h"
#include "runtime/Synchronized.h"
#include "store/User.h"
#include "window/Event.h"

namespace {

// The house colours: the panels' slate, gold headings and highlights, cream text.
constexpr uint32_t kBackground = 0xFF222C40;
const Color kHeadingColour(0xFFF2B940u);
const Color kTextColour(0xFFF6F0DEu);
const Color kHighlightColour(0xFFFFD36Bu);
// Taken from the store, so that the rows drawn and the rows searched for a beaten score are the
// ones the store has.
constexpr int kRows = User::kTableSize;
// The close button sits on the panel's top right corner, clear of the logo under it.
constexpr int kCloseMargin = 4;
constexpr int kBackspace = 8;
constexpr int kEnter = 13;

lang::Ref<Font> makeFont(int style, int size) {
    return lang::make<Font>(Font::defaultFace(), style, size, 0, 0, 0);
}

// Besides the plain letters, digits and marks, the letters of the player's own language:
// those of the code page its texts are drawn in (Zoé, Jürgen, Łukasz).
bool allowedInName(int key) {
    // The upper range is checked before the cast to a byte, since a larger key code would wrap
    // round to another letter: 0x141 would be tested as 0x41, which is 'A'.
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') || key == ' ' ||
           key == '-' || key == '.' || key == '_' ||
           (key >= 0x80 && key <= 0xFF && platform::CodePage::isLetter(static_cast<unsigned char>(key)));
}

// A key that types a character (rather than moving or switching something); the name
// refuses such a key out loud when it cannot take it.
bool typesCharacter(int key) {
    // 127 is Delete, which types nothing. kNotInPage counts as typing although it gives the name
    // no character, so that keyTyped() refuses it instead of ignoring it.
    return (key >= ' ' && key <= 0xFF && key != 127) || key == platform::KeyCode::kNotInPage;
}

lang::String grouped(int n) {
    lang::String s;
    s.setGroupedNumber(n);
    return s;
}

}  // namespace

// Sets up the store and the fonts but no children; a view exists once showTable(), newHighScore()
// or setVisible(true) has run.
HighScoreSprite::HighScoreSprite(User* store, int width, int height, lang::StringArray* texts, Component*)
    : FancyContainer(width, height),
      // Without a store the panel still works: an unopened one reads empty and keeps nothing.
      store(store ? lang::Ref<User>(store) : lang::make<User>()),
      texts(texts),
      headingFont(makeFont(Font::BOLD | Font::UNDERLINE, 14)),
      rowFont(makeFont(0, 12)),
      highlightFont(makeFont(Font::BOLD, 12)),
      promptFont(makeFont(0, 14)),
      nameFont(makeFont(Font::BOLD, 36)) {
    setBackground(Color(kBackground));
}

HighScoreSprite::~HighScoreSprite() = default;

bool HighScoreSprite::instanceOf(const char* className) const {
    return isClassName(className, "HighScoreSprite") || FancyContainer::instanceOf(className);
}

// As with the setters below, the sprite is only kept here. One that is set while the panel is up
// does not appear until a view is built again.
void HighScoreSprite::setScoreSprite(NumberSprite* sprite) {
    lang::Synchronized guard(this, true);
    scoreSprite = sprite;
}

void HighScoreSprite::setLogo(Sprite* newLogo) {
    lang::Synchronized guard(this, true);
    logo = newLogo;
}

void HighScoreSprite::setClearButton(ButtonSprite* button) {
    lang::Synchronized guard(this, true);
    clearButton = button;
}

void HighScoreSprite::setCloseButton(ButtonSprite* button) {
    lang::Synchronized guard(this, true);
    closeButton = button;
}

void HighScoreSprite::setPicture(Sprite* newPicture) {
    lang::Synchronized guard(this, true);
    picture = newPicture;
}

// Both views begin here. The picture is added before anything else because the rest has to lie
// over it.
void HighScoreSprite::startView() {
    removeAll();
    if (picture) put(picture.get(), 0, 0);
}

// A list that is absent or too short gives blank headings and prompts rather than a read past its
// end.
lang::String HighScoreSprite::text(int index) const {
    if (texts == nullptr || index < 0 || index >= texts->length() || texts->get(index) == nullptr)
        return lang::String();
    return *texts->get(index);
}

// The x given to put() for such a text is its centre, not its left edge. showTable() passes the
// result on as a temporary, so the container must hold its own reference once add() returns.
lang::Ref<TextSprite> HighScoreSprite::makeText(Font* font, const Color& color, const lang::String& content) {
    lang::Ref<TextSprite> sprite = lang::make<TextSprite>(font, color);
    sprite->align = TextSprite::kAlignCenter;
    sprite->setText(content);
    return sprite;
}

void HighScoreSprite::put(Sprite* sprite, int x, int y) {
    sprite->setLocation(x, y);
    add(sprite);
}

// Changes y only when there is a logo; otherwise the caller's starting value stands. The logo's
// top is at 10, so the space left under it is the gap less 10: a logo 60 high with a gap of 40
// gives y = 100, which is 30 below its bottom edge.
void HighScoreSprite::placeLogo(int gap, int& y) {
    if (!logo) return;
    logo->setLocation((getWidth() - logo->getWidth()) / 2, 10);
    add(logo.get());
    y = logo->getHeight() + gap;
}

void HighScoreSprite::showTable() {
    lang::Synchronized guard(this, true);
    startView();
    int top = 50;
    placeLogo(40, top);

    // The columns are as wide as eleven capitals of the heading font.
    lang::Ref<TextSprite> nameHeading = makeText(headingFont.get(), kHeadingColour, "XXXXXXXXXXX");
    const int columnWidth = nameHeading->getWidth();
    const int lineHeight = rowFont->getFontMetrics()->getHeight();
    // These are the columns' centres, the three columns together being centred on the panel. With
    // a panel 400 wide and columns of 120, x0 is 20 + 60 = 80, x1 is 200 and x2 is 320.
    const int x0 = (getWidth() - 3 * columnWidth) / 2 + columnWidth / 2;
    const int x1 = x0 + columnWidth;
    const int x2 = x1 + columnWidth;
    nameHeading->setText(text(PlayLayout::kNameHeadingText));
    put(nameHeading.get(), x0, top);
    const int firstRow = top + nameHeading->getHeight();
    put(makeText(headingFont.get(), kHeadingColour, text(PlayLayout::kLevelHeadingText)).get(), x1, top);
    put(makeText(headingFont.get(), kHeadingColour, text(PlayLayout::kScoreHeadingText)).get(), x2, top);

    // Every name row is shown, filled or not; levels and scores only while entries exist.
    for (int i = 0; i < kRows; i++) {
        // Set by newHighScore() and left alone when the entry ends, which is how the table shown
        // after saving marks the new row. It is -1, matching no row, until a score has entered.
        const bool highlighted = i == highlightRow;
        Font* font = highlighted ? highlightFont.get() : rowFont.get();
        const Color& colour = highlighted ? kHighlightColour : kTextColour;
        const int y = firstRow + i * lineHeight;
        put(makeText(font, colour, store->getScoreName(i)).get(), x0, y);
        // An empty row is known by a level below 1 and by a negative score, so the two numbers are
        // tested separately and a score of 0 would still be drawn.
        if (store->getScoreLevel(i) >= 1) put(makeText(font, colour, grouped(store->getScoreLevel(i))).get(), x1, y);
        if (store->getScore(i) >= 0) put(makeText(font, colour, grouped(store->getScore(i))).get(), x2, y);
    }

    if (clearButton) {
        // newHighScore() disables both buttons, so the table has to make them usable again.
        clearButton->setState(ButtonSprite::kNormal);
        put(clearButton.get(), (getWidth() - clearButton->getWidth()) / 2,
            getHeight() - 10 - clearButton->getHeight());
    }
    // As on the other panels; a name being typed is finished with Enter instead.
    if (closeButton) {
        closeButton->setState(ButtonSprite::kNormal);
        put(closeButton.get(), getWidth() - kCloseMargin - closeButton->getWidth(), kCloseMargin);
    }
    nameEntry = false;
}

void HighScoreSprite::newHighScore(int level, int score) {
    lang::Synchronized guard(this, true);
    nameEntry = false;
    int row = -1;
    // The first row beaten ends the search, which relies on the store's falling order. With 90 and
    // 40 above an empty row, 95 gives row 0 and 40 gives row 2, since a tie goes below the older
    // score; 0 never enters. The store must rank ties the same way, or the highlight lands on
    // another row.
    for (int i = 0; score != 0 && i < kRows && row < 0; i++) {
        if (score > store->getScore(i)) row = i;
    }
    if (row < 0) {
        showTable();
        return;
    }
    highlightRow = row;
    nameEntry = true;
    entryLevel = level;
    entryScore = score;

    startView();
    const int centre = getWidth() / 2;
    int y = 50;
    placeLogo(20, y);
    if (scoreSprite) {
        scoreSprite->align = NumberSprite::kAlignCenter;
        scoreSprite->setValue(score);
        scoreSprite->setVisible(true);
        put(scoreSprite.get(), centre, y);
        y += scoreSprite->getHeight() + 10;
    }
    lang::Ref<TextSprite> prompt = makeText(promptFont.get(), kTextColour, text(PlayLayout::kPromptText));
    y += 2 * prompt->getHeight();
    put(prompt.get(), centre, y);
    prompt = makeText(promptFont.get(), kTextColour, text(PlayLayout::kPromptSecondText));
    y += 2 * prompt->getHeight();
    put(prompt.get(), centre, y);
    y += prompt->getHeight();
    // As long as the widest name that may be typed: seven of the widest character allowed.
    lang::Ref<FontMetrics> metrics = nameFont->getFontMetrics();
    int widest = 0;
    for (int key = ' '; key <= 0xFF; key++) {
        const char one[2] = {static_cast<char>(key), 0};
        if (allowedInName(key)) widest = std::max(widest, metrics->stringWidth(one));
    }
    // Kept at 1 or more because the next line divides by it.
    const int dashWidth = std::max(1, metrics->stringWidth("_"));
    // Rounded up to whole dashes, so the line is at least as long as the name: if the widest
    // character takes 30 and a dash 20, seven characters need 210, and (210 + 19) / 20 gives 11
    // dashes, 220 wide.
    const std::string dashes(static_cast<size_t>((kMaxNameLength * widest + dashWidth - 1) / dashWidth), '_');
    lang::Ref<TextSprite> underline = makeText(nameFont.get(), kHeadingColour, dashes.c_str());
    y += underline->getHeight();
    put(underline.get(), centre, y + 10);

    // Made once: the next entry starts with the name typed this time.
    if (!nameField) {
        nameField = lang::make<TextSprite>(nameFont.get(), kTextColour);
        nameField->align = TextSprite::kAlignCenter;
        nameField->setCaretVisible(true);
        nameField->setText("");
    }
    put(nameField.get(), centre, y);
    // Neither button is in this view, but the mouse methods look at the members and not at the
    // children; the disabled state keeps mouseMoved() from highlighting them.
    if (clearButton) clearButton->setState(ButtonSprite::kDisabled);
    if (closeButton) closeButton->setState(ButtonSprite::kDisabled);
}

bool HighScoreSprite::isEnteringName() {
    lang::Synchronized guard(this, true);
    // The flag alone is not enough, as newHighScore() can start an entry while the panel is still
    // hidden.
    return isVisible() && nameEntry;
}

bool HighScoreSprite::keyTyped(Event* e) {
    lang::Synchronized guard(this, true);
    // Outside name entry no key counts as refused.
    if (!nameEntry || !nameField) return true;
    lang::String name = nameField->getText();
    if (e->key == kBackspace) {
        if (name.length() == 0) return true;
        name = name.substring(0, name.length() - 1);
    } else if (e->key == kEnter) {
        saveEntry();
        return true;
    } else if (name.length() < kMaxNameLength && allowedInName(e->key)) {
        name += static_cast<char>(e->key);
    } else {
        // A full name ends up here as well as a forbidden character: an eighth letter gives false,
        // while a key that types nothing gives true.
        return !typesCharacter(e->key);
    }
    nameField->setText(name);
    return true;
}

// Falls back in steps: the typed text, the name saved last, the default text, then a question
// mark. Whatever is chosen becomes lastName, so a player who empties the field gets the previous
// name again and not the default.
lang::String HighScoreSprite::nameToSave() {
    lang::String name = nameField ? nameField->getText() : lang::String();
    if (name.length() == 0) name = lastName;
    if (name.length() == 0) name = lang::String::loadResourceString(kDefaultNameText);
    // Without a string table the row still has a name.
    if (name.length() == 0) name = "?";
    lastName = name;
    return name;
}

// Callers hold the panel's lock. The score must go in before showTable() reads the store, and
// showTable() also clears nameEntry, so one entry is not saved twice.
void HighScoreSprite::saveEntry() {
    // A row without a name looks broken.
    store->addScore(nameToSave(), entryLevel, entryScore, 0);
    showTable();
}

bool HighScoreSprite::mouseMoved(Event* e) {
    lang::Synchronized guard(this, true);
    bool over = false;
    for (ButtonSprite* button : {clearButton.get(), closeButton.get()}) {
        // A disabled button is passed over because setting either state below would enable it
        // again.
        if (!button || button->getState() == ButtonSprite::kDisabled) continue;
        const bool here = button->isUnder(e->x - getX(), e->y - getY());
        button->setState(here ? ButtonSprite::kHighlighted : ButtonSprite::kNormal);
        over = over || here;
    }
    return over;
}

int HighScoreSprite::mouseClicked(Event* e) {
    lang::Synchronized guard(this, true);
    if (nameEntry) return kMissed;
    const int x = e->x - getX(), y = e->y - getY();
    if (clearButton && clearButton->getState() != ButtonSprite::kDisabled && clearButton->hit(x, y)) return kClear;
    if (closeButton && closeButton->getState() != ButtonSprite::kDisabled && closeButton->hit(x, y)) return kClose;
    return kMissed;
}

// showTable() takes the same lock once more, so the monitor has to let in the thread that already
// holds it.
void HighScoreSprite::clearTable() {
    lang::Synchronized guard(this, true);
    store->clearAllScores();
    showTable();
}

void HighScoreSprite::setVisible(bool visible) {
    lang::Synchronized guard(this, true);
    if (visible) {
        markAllDirty();
        if (logo) logo->reloadImage();
        if (picture) picture->reloadImage();
        // An entry begun while the panel was hidden must survive its being shown, so the table is
        // built only outside name entry.
        if (!nameEntry) showTable();
    }
    Sprite::setVisible(visible);
    if (!visible && nameEntry) saveEntry();
}

lang::String HighScoreSprite::getName() {
    lang::Synchronized guard(this, true);
    return nameField ? nameField->getText() : lang::String();
}

lang::String HighScoreSprite::shownName(int row) {
    lang::Synchronized guard(this, true);
    return store->getScoreName(row);
}
