/*
 * Turns the name of an archive entry into the finished bytes of that file. make() tries the name
 * against the table of pictures, then the table of sound effects, then the .xm suffix of a tune,
 * and throws BuildError when none of them fits. A picture is drawn into a Raster and then encoded
 * as its suffix asks; a sound is synthesised and written as WAV. The lists of pack, loading-screen
 * and program entries hold names that must also be keys of the picture table, since make() finds
 * them by exact match.
 */
#include "AssetCatalog.h"

#include "Art.h"
#include "BallArt.h"
#include "ImageEncoders.h"
#include "Instruments.h"
#include "Music.h"
#include "SoundEffects.h"
#include "SvgWriter.h"
#include "WavWriter.h"

#include <functional>
#include <iterator>
#include <map>

namespace {

using Draw = std::function<Raster(const Layout&)>;

// Fits a drawing function without arguments to the signature the table stores, by dropping the
// layout. The function is a template argument, so plain<Art::marker> is an ordinary function and
// needs no capture.
template <Raster (*F)()>
Raster plain(const Layout&)
{
    return F();
}

// Two keys may share one drawing, as the two close buttons do. Lambdas supply what the layout does
// not: help-page1.png asks for page 0, and focus-check.png passes 24 + 8 = 32 as the size of the
// control to ring.
const std::map<std::string, Draw>& pictures()
{
    static const std::map<std::string, Draw> table = {
        {"sidebar-logo.png", plain<Art::sidebarLogo>},
        {"background.jpg", Art::background},
        {"banner-gameover.png", plain<Art::gameOverBanner>},
        {"banner-level.png", plain<Art::levelBanner>},
        {"popup-bonus.png", plain<Art::popupBubble>},
        {"banner-nomoves.png", plain<Art::noMovesBanner>},
        {"timebar.png", Art::timeBar},
        {"banner-timeup.png", plain<Art::timeUpBanner>},
        {"timebar-cap.png", plain<Art::timeBarCap>},
        {"marker.png", plain<Art::marker>},
        {"balls.png", [](const Layout& L) { return BallArt::strip(L[Layout::kCellHeight]); }},
        {"digits.png", plain<Art::digits>},
        {"button-automove.png", plain<Art::autoMoveButton>},
        {"digits-popup.png", plain<Art::popupDigits>},
        {"pause.png", Art::pausePicture},
        {"button-game.png", plain<Art::newGamePauseResume>},
        {"button-options.png", plain<Art::optionsButton>},
        {"button-help.png", plain<Art::helpButton>},
        {"button-menu.png", plain<Art::menuButton>},
        {"help-page1.png", [](const Layout& L) { return Art::helpPage(L, 0); }},
        {"help-page2.png", [](const Layout& L) { return Art::helpPage(L, 1); }},
        {"help-page3.png", [](const Layout& L) { return Art::helpPage(L, 2); }},
        {"help-close.png", plain<Art::closeButton>},
        {"help-next.png", plain<Art::nextPageButton>},
        {"help-previous.png", plain<Art::previousPageButton>},
        {"menu.png", plain<Art::menuPicture>},
        {"menu-quit.png", plain<Art::quitButton>},
        {"menu-return.png", plain<Art::returnButton>},
        {"menu-endgame.png", plain<Art::endGameButton>},
        {"button-web.png", plain<Art::webButton>},
        {"scores-logo.png", plain<Art::scoresLogo>},
        {"scores-clear.png", plain<Art::clearScoresButton>},
        {"options.png", Art::optionsPicture},
        {"options-close.png", plain<Art::closeButton>},
        {"options-scores.png", plain<Art::showScoresButton>},
        {"options-check.gif", plain<Art::checkMark>},
        {"options-knob.png", plain<Art::knob>},
        {"difficulty-normal.png", plain<Art::normalButton>},
        {"difficulty-easy.png", plain<Art::easyButton>},
        {"logo", plain<Art::splash>},
        {"loading", plain<Art::loadingWord>},
        {"icon.png", [](const Layout&) { return Art::icon(AssetCatalog::kWindowIconSize); }},
        {"cursor.png", plain<Art::keyCursor>},
        {"scores-panel.png", Art::scoresPanel},
        {"confirm.png", plain<Art::confirmPicture>},
        {"confirm-veil.png", plain<Art::confirmBackdrop>},
        {"confirm-yes.png", plain<Art::confirmYesButton>},
        {"confirm-no.png", plain<Art::confirmNoButton>},
        {"demo-caption.png", plain<Art::demoCaption>},
        {"pause-keys.png", Art::pauseKeys},
        {"sound-switch.png", plain<Art::soundSwitch>},
        {"button-continue.png", plain<Art::continueButton>},
        {"focus-check.png", [](const Layout&) { return Art::focusRing(Art::Size::checkSize + 8, Art::Size::checkSize + 8); }},
        {"focus-knob.png", [](const Layout&) { return Art::focusRing(Art::Size::knobW, Art::Size::knobH); }},
        {"focus-choice.png", [](const Layout&) { return Art::focusRing(Art::Size::difficultyW, Art::Size::difficultyH); }},
    };
    return table;
}

// The names count variants from 1 and the functions from 0, so swap3.wav is swap(2). Building the
// table synthesises nothing; that waits until make() calls the entry it found.
const std::map<std::string, std::function<Sound()>>& effects()
{
    static const std::map<std::string, std::function<Sound()>> table = {
        {"line.wav", SoundEffects::lineFliesOut},
        {"fall1.wav", [] { return SoundEffects::ballsFell(0); }},
        {"fall2.wav", [] { return SoundEffects::ballsFell(1); }},
        {"fall3.wav", [] { return SoundEffects::ballsFell(2); }},
        {"settle.wav", SoundEffects::boardSettled},
        {"warning.wav", SoundEffects::timeWarning},
        {"select.wav", SoundEffects::select},
        {"refuse.wav", SoundEffects::refuse},
        {"cascade.wav", SoundEffects::cascadeBonus},
        {"gameover.wav", SoundEffects::gameOver},
        {"swap1.wav", [] { return SoundEffects::swap(0); }},
        {"swap2.wav", [] { return SoundEffects::swap(1); }},
        {"swap3.wav", [] { return SoundEffects::swap(2); }},
        {"levelbonus.wav", SoundEffects::levelBonus},
        {"bounce1.wav", [] { return SoundEffects::floorBounce(0); }},
        {"bounce2.wav", [] { return SoundEffects::floorBounce(1); }},
        {"bounce3.wav", [] { return SoundEffects::floorBounce(2); }},
        {"timeup.wav", SoundEffects::timeUp},
    };
    return table;
}

bool endsWith(const std::string& s, const std::string& tail)
{
    // The length is tested first because the subtraction is unsigned: for a name shorter than the
    // tail it would wrap to a huge position and compare() would throw.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

Bytes AssetCatalog::make(const std::string& entry, const Layout& layout, const std::string& contentDir)
{
    if (auto p = pictures().find(entry); p != pictures().end()) {
        const Raster raster = p->second(layout);
        // The suffix picks the encoder, and whatever is neither .jpg nor .gif becomes a PNG. That
        // covers "logo" and "loading", which have no suffix at all.
        if (endsWith(entry, ".jpg"))
            return ImageEncoders::jpeg(raster, 92);
        if (endsWith(entry, ".gif"))
            return ImageEncoders::gif(raster, Art::kCheckMatte);
        return ImageEncoders::png(raster);
    }
    if (auto e = effects().find(entry); e != effects().end())
        return WavWriter::write(e->second());
    // A tune is built from a text source of the same name: "a.xm" loses its last three characters
    // and is read from contentDir + "/music/a.txt". Tunes have no table, so a misspelt name gets
    // as far as Music::build.
    if (endsWith(entry, ".xm"))
        return Music::build(contentDir + "/music/" + entry.substr(0, entry.size() - 3) + ".txt", Instruments::make);
    // A pack is not one file to encode: packEntries() names its members and make() builds each of
    // them. This test gives a more useful message than the general one below.
    if (entry == "difficulty.bin")
        throw BuildError("difficulty.bin is a pack: list it without \"+\"");
    throw BuildError("nothing in the builder makes \"" + entry + "\"");
}

std::vector<std::string> AssetCatalog::packEntries(const std::string& pack)
{
    // The order of the names is the order inside the pack, so it must not be sorted or changed on
    // its own.
    if (pack == "difficulty.bin")
        return {"difficulty-normal.png", "difficulty-easy.png"};
    throw BuildError("nothing in the builder makes the pack \"" + pack + "\"");
}

std::vector<std::string> AssetCatalog::loadingScreenEntries() { return {"logo", "loading"}; }

std::vector<std::string> AssetCatalog::programEntries()
{
    // A name changed here must change in pictures() too, or make() throws for it.
    return {"icon.png",         "cursor.png",       "scores-panel.png", "confirm.png",       "confirm-veil.png",
            "confirm-yes.png",  "confirm-no.png",   "demo-caption.png", "sound-switch.png",  "focus-check.png",
            "focus-knob.png",   "focus-choice.png", "pause-keys.png",   "button-continue.png"};
}

Bytes AssetCatalog::icon(int size) { return ImageEncoders::png(Art::icon(size)); }

Bytes AssetCatalog::scalableIcon()
{
    // Art::drawIcon chooses its design by size, so drawing at 256 gives the scalable icon the
    // three balls; a size below 32 would give the single one.
    const int size = kWindowIconSize;
    return SvgWriter::square(size, [size](cairo_t* cr) { Art::drawIcon(cr, size); });
}

Bytes AssetCatalog::symbolicIcon()
{
    // Both 16s must agree: the first sets the side of the document, the second the square that the
    // drawing fills.
    return SvgWriter::square(16, [](cairo_t* cr) { Art::drawSymbolicIcon(cr, 16); });
}
