#include "GameTextFit.h"

#include "graphics/Font.h"
#include "graphics/FontMetrics.h"
#include "platform/CodePage.h"

#include <algorithm>


namespace {

// A text sprite's box: the text's width and two pixels either side.
int boxWidth(Font& font, const std::string& text) { return font.getFontMetrics()->stringWidth(text.c_str()) + 4; }

lang::Ref<Font> gameFont(int style, int size) { return lang::make<Font>(Font::defaultFace(), style, size, 0, 0, 0); }

} // namespace

std::vector<std::string> GameTextFit::check(const Layout& layout, const std::vector<std::string>& texts, int codePage,
                                            const std::string& language)
{
    // The game's fonts read 8-bit text in the process's code page.
    const int before = platform::CodePage::current();
    platform::CodePage::set(codePage);
    std::vector<std::string> overflows;
    auto report = [&](const std::string& text, int pixels, const std::string& where) {
        overflows.push_back(language + ": \"" + platform::CodePage::toUtf8(text) + "\" is " + std::to_string(pixels) +
                            " px too large for " + where);
    };
    const int panelWidth = layout.size(layout.highScoresSize()).width;
    const lang::Ref<Font> heading = gameFont(Font::BOLD | Font::UNDERLINE, 14);
    const lang::Ref<Font> prompt = gameFont(0, 14);
    // The columns are as wide as eleven capital X's in the heading font, centred in the
    // panel; a heading may be wider than its column as long as it keeps clear of its
    // neighbours' and of the panel's edges.
    const int column = boxWidth(*heading, "XXXXXXXXXXX");
    const int firstCentre = (panelWidth - 3 * column) / 2 + column / 2;
    constexpr int kGap = 8;
    struct Heading {
        int left = 0, right = 0, over = 0;
        bool leaves = false;
    };
    std::vector<Heading> headings;
    for (int i = 0; i < 3 && static_cast<std::size_t>(PlayLayout::kNameHeadingText + i) < texts.size(); ++i) {
        const int w = boxWidth(*heading, texts[static_cast<std::size_t>(PlayLayout::kNameHeadingText + i)]);
        const int left = firstCentre + i * column - w / 2;
        headings.push_back({left, left + w});
    }
    for (std::size_t i = 0; i < headings.size(); ++i) {
        Heading& h = headings[i];
        if (const int out = std::max(-h.left, h.right - panelWidth); out > 0) {
            h.over = out;
            h.leaves = true;
        }
        // Two headings that meet: the wider one is too large.
        if (i + 1 < headings.size())
            if (Heading& next = headings[i + 1]; h.right + kGap > next.left) {
                Heading& wider = h.right - h.left >= next.right - next.left ? h : next;
                wider.over = std::max(wider.over, h.right + kGap - next.left);
            }
    }
    for (std::size_t i = 0; i < headings.size(); ++i)
        if (headings[i].over > 0)
            report(texts[PlayLayout::kNameHeadingText + i], headings[i].over,
                   headings[i].leaves ? "its column of the high-score table (it leaves the panel)"
                                      : "its column of the high-score table (it meets a heading beside it)");
    for (int slot : {PlayLayout::kPromptText, PlayLayout::kPromptSecondText})
        if (static_cast<std::size_t>(slot) < texts.size())
            if (const int w = boxWidth(*prompt, texts[static_cast<std::size_t>(slot)]); w > panelWidth - 2 * kGap)
                report(texts[static_cast<std::size_t>(slot)], w - (panelWidth - 2 * kGap),
                       "the high-score panel's name prompt");
    platform::CodePage::set(before);
    return overflows;
}
