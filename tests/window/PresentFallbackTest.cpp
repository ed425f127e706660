#include "platform/PresentFallback.h"

#include <gtest/gtest.h>

#include <string>

using platform::PresentFallback;
using platform::PresentPath;

TEST(PresentFallbackTest, AWindowWithoutItsSurfaceTakesTheRendererAndSaysSoOnce)
{
    struct Case {
        PresentPath chosen;
        bool surface;  // the window surface can be had
        bool renderer; // a renderer can be set up
        bool verbose;
        PresentPath path;
        bool rendererTried;
        // What the first window says ("" for nothing); a second one says nothing.
        const char* said;
    };
    const char* const fellBack = "sprongle: display output: no window surface here (no surface for you); the "
                                 "renderer instead, whole picture\n";
    const char* const failed =
        "sprongle: cannot show the picture: no window surface (no surface for you) and no renderer (no GL)\n";
    const Case cases[] = {
        {PresentPath::Surface, true, true, true, PresentPath::Surface, false, ""},
        {PresentPath::Surface, true, false, true, PresentPath::Surface, false, ""},
        {PresentPath::Surface, false, true, true, PresentPath::Renderer, true, fellBack},
        {PresentPath::Surface, false, true, false, PresentPath::Renderer, true, ""},
        // Nothing shows the picture: said whether asked to or not, and the
        // window keeps trying its surface.
        {PresentPath::Surface, false, false, true, PresentPath::Surface, true, failed},
        {PresentPath::Surface, false, false, false, PresentPath::Surface, true, failed},
        // The renderer chosen is set up by the window itself; its surface is never asked for.
        {PresentPath::Renderer, false, false, true, PresentPath::Renderer, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "surface " << c.surface << ", renderer " << c.renderer << ", verbose "
                                        << c.verbose << ", chosen " << int(c.chosen));
        PresentFallback fallback(c.verbose);
        int surfaceAsked = 0, rendererTried = 0;
        auto surface = [&] {
            ++surfaceAsked;
            return std::string(c.surface ? "" : "no surface for you");
        };
        auto renderer = [&] {
            ++rendererTried;
            return std::string(c.renderer ? "" : "no GL");
        };
        for (int window = 0; window < 2; ++window) {
            std::string said = "left over";
            EXPECT_EQ(fallback.decide(c.chosen, surface, renderer, said), c.path) << "window " << window;
            EXPECT_EQ(said, window == 0 ? c.said : "") << "window " << window;
        }
        EXPECT_EQ(rendererTried, c.rendererTried ? 2 : 0);
        EXPECT_EQ(surfaceAsked, c.chosen == PresentPath::Surface ? 2 : 0);
    }
}
