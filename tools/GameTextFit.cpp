/*
 * Measures texts in the game's fonts and returns one message for each that is too large. Both
 * entry points begin by making an Overflows, which switches the code page the whole process reads
 * 8-bit text in, and only then make fonts and measure, so widths and messages follow the language.
 * Measurements are compared with room worked out from the layout or from ConfirmPanel's constants,
 * and the excess in pixels goes to report. The list is copied out as the return value before the
 * Overflows is destroyed and the earlier page comes back.
 */
#include "GameTextFit.h"

#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "platform/CodePage.h"
#include "screens/ConfirmPanel.h"

#include <algorithm>


namespace {

// A text sprite's box: the text's width and two pixels either side.
int boxWidth(Font& font, const std::string& text) { return font.getFontMetrics()->stringWidth(text.c_str()) + 4; }

lang::Ref<Font> gameFont(int style, int size) { return lang::make<Font>(Font::defaultFace(), style, size, 0, 0, 0); }

} // namespace

// A report of texts that do not fit, made while the game's fonts read 8-bit text in
// the language's code page, which is put back afterwards.
class Overflows {
public:
    // before_ is initialised ahead of the body, so it holds the caller's page and not the new one.
    Overflows(int codePage, std::string language) : before_(platform::CodePage::current()), language_(std::move(language))
    {
        platform::CodePage::set(codePage);
    }
    // Being a destructor, this also runs when a check ends in an exception, such as the one Layout
    // throws for a number the data file lacks.
    ~Overflows() { platform::CodePage::set(before_); }
    // A copy would put the page back a second time when it was destroyed, perhaps in the middle of
    // another measurement.
    Overflows(const Overflows&) = delete;
    Overflows& operator=(const Overflows&) = delete;

    // The text is still 8-bit here and toUtf8 is given no page, so this must be called while the
    // language's page is set. The excess is expected to be positive; callers test for that first.
    void report(const std::string& text, int pixels, const std::string& where)
    {
        found_.push_back(language_ + ": \"" + platform::CodePage::toUtf8(text) + "\" is " + std::to_string(pixels) +
                         " px too large for " + where);
    }
    // The reference lasts only as long as this object, which is why the callers return the list by
    // value.
    const std::vector<std::string>& found() const { return found_; }

private:
    int before_;
    std::string language_;
    std::vector<std::string> found_;
};

std::vector<std::string> GameTextFit::check(const Layout& layout, const std::vector<std::string>& texts, int codePage,
                                            const std::string& language)
{
    Overflows overflows(codePage, language);
    auto report = [&](const std::string& text, int pixels, const std::string& where) {
        overflows.report(text, pixels, where);
    };
    const int panelWidth = layout.size(layout.highScoresSize()).width;
    const lang::Ref<Font> heading = gameFont(Font::BOLD | Font::UNDERLINE, 14);
    const lang::Ref<Font> prompt = gameFont(0, 14);
    // The columns are as wide as eleven capital X's in the heading font, centred in the
    // panel; a heading may be wider than its column as long as it keeps clear of its
    // neighbours' and of the panel's edges.
    const int column = boxWidth(*heading, "XXXXXXXXXXX");
    // With a panel of 400 and columns of 120 the margin is (400 - 360) / 2 = 20, so the centres
    // fall at 80, 200 and 320.
    const int firstCentre = (panelWidth - 3 * column) / 2 + column / 2;
    constexpr int kGap = 8;
    struct Heading {
        int left = 0, right = 0, over = 0;
        bool leaves = false;
    };
    std::vector<Heading> headings;
    // A text list that ends early gives fewer headings; the loops below go by headings.size() and
    // not by three.
    for (int i = 0; i < 3 && static_cast<std::size_t>(PlayLayout::kNameHeadingText + i) < texts.size(); ++i) {
        const int w = boxWidth(*heading, texts[static_cast<std::size_t>(PlayLayout::kNameHeadingText + i)]);
        const int left = firstCentre + i * column - w / 2;
        headings.push_back({left, left + w});
    }
    for (std::size_t i = 0; i < headings.size(); ++i) {
        Heading& h = headings[i];
        // Only the side that sticks out further counts: edges at -3 and 398 in a panel of 400 give
        // 3. A heading inside the panel gives zero or less.
        if (const int out = std::max(-h.left, h.right - panelWidth); out > 0) {
            h.over = out;
            h.leaves = true;
        }
        // Two headings that meet: the wider one is too large.
        if (i + 1 < headings.size())
            if (Heading& next = headings[i + 1]; h.right + kGap > next.left) {
                // Of two equally wide headings the left one is blamed.
                Heading& wider = h.right - h.left >= next.right - next.left ? h : next;
                // A right edge at 150 and a next left edge at 155 are 5 pixels apart, so the
                // excess is 150 + 8 - 155 = 3.
                wider.over = std::max(wider.over, h.right + kGap - next.left);
            }
    }
    // Reporting waits until the neighbours have been compared, since a comparison can mark the
    // heading on its right, and so gives a heading one message at most.
    for (std::size_t i = 0; i < headings.size(); ++i)
        if (headings[i].over > 0)
            report(texts[PlayLayout::kNameHeadingText + i], headings[i].over,
                   headings[i].leaves ? "its column of the high-score table (it leaves the panel)"
                                      : "its column of the high-score table (it meets a heading beside it)");
    // The two prompt lines are judged separately, each against the panel less a gap on both sides:
    // 384 pixels in a panel of 400.
    for (int slot : {PlayLayout::kPromptText, PlayLayout::kPromptSecondText})
        if (static_cast<std::size_t>(slot) < texts.size())
            if (const int w = boxWidth(*prompt, texts[static_cast<std::size_t>(slot)]); w > panelWidth - 2 * kGap)
                report(texts[static_cast<std::size_t>(slot)], w - (panelWidth - 2 * kGap),
                       "the high-score panel's name prompt");
    return overflows.found();
}

std::vector<std::string> GameTextFit::question(int panelWidth, int panelHeight, int buttonHeight,
                                               const std::string& title, const std::string& question, int codePage,
                                               const std::string& language)
{
    Overflows overflows(codePage, language);
    const int room = panelWidth - 2 * ConfirmPanel::kTextMargin;
    const lang::Ref<Font> titleFont = gameFont(Font::BOLD, ConfirmPanel::kTitleSize);
    if (const int w = boxWidth(*titleFont, title); w > room)
        overflows.report(title, w - room, "the title of the question's panel");
    const lang::Ref<Font> questionFont = gameFont(Font::BOLD, ConfirmPanel::kQuestionSize);
    const lang::Ref<FontMetrics> metrics = questionFont->getFontMetrics();
    const std::vector<lang::String> lines = metrics->wrap(question.c_str(), room);
    // Wrapped lines are held to the same limit wrap was given, by their bare width without the
    // four pixels boxWidth adds to the title.
    for (const lang::String& line : lines)
        if (const int w = metrics->stringWidth(line); w > room)
            overflows.report(line.c_str(), w - room, "a line of the question's panel");
    // Each line's box reaches two pixels below its y, and stays clear of the buttons.
    const int lastBottom = ConfirmPanel::kFirstLineBottom +
                           (static_cast<int>(lines.size()) - 1) * (metrics->getHeight() + ConfirmPanel::kLineGap) + 2;
    const int buttonsTop = panelHeight - ConfirmPanel::kButtonBottomMargin - buttonHeight;
    // With a first bottom of 30, a line height of 16 and a gap of 4, three lines end at 30 + 2 *
    // 20 + 2 = 72. With no lines the formula would count one step backwards, so an empty question
    // is left out.
    if (!lines.empty() && lastBottom > buttonsTop)
        overflows.report(question, lastBottom - buttonsTop, "the question's panel (too many lines above its buttons)");
    return overflows.found();
}
