/*
 * Feeds mouse, key and window input in at the platform end and compares the events that reach the
 * components. Input is only queued when it is fed; pump delivers it, and the handlers' record in
 * log is what the tests read. The fixture supplies a frame with a child inside it, and the name at
 * the end of each record tells which of the two received the event.
 */
#include "WindowFixture.h"

#include "platform/SdlInput.h"

#include <SDL.h>

using platform::SdlInput;

namespace {

constexpr int R = Event::RIGHT_BUTTON_MASK;

// A position counts from the child's top left corner, so negative values lie to the left of it or
// above it. The right flag has no effect on a Move.
struct MouseStep {
    enum Kind { Down, Up, Move } kind;
    int x, y;
    bool right;
};

void feed(platform::WindowId w, const MouseStep& s)
{
    if (s.kind == MouseStep::Move)
        SdlInput::move(w, s.x, s.y);
    else
        SdlInput::button(w, s.x, s.y, s.right, s.kind == MouseStep::Down);
}

} // namespace

using EventMappingTest = WindowFixture;

TEST_F(EventMappingTest, MouseMessagesBecomeEventsInClientCoordinates)
{
    struct Case {
        const char* what;
        std::vector<MouseStep> steps;
        std::vector<Seen> expected;
    };
    // The child's corner is at (100, 50) in the frame, so a move to (-50, -20) reaches the frame
    // as (50, 30). With a button held the same kind of move stays with the child and keeps its
    // negative coordinates; x = -150 would be -50 in the frame, outside the window. A move names
    // no button: the right-button bit on a drag comes from the press before it.
    const Case cases[] = {
        {"left press, drag and release",
         {{MouseStep::Down, 10, 20, false}, {MouseStep::Move, 15, 25, false}, {MouseStep::Up, 15, 25, false}},
         {{Event::MOUSE_DOWN, 10, 20, 0, 0, 0, "child"},
          {Event::MOUSE_DRAG, 15, 25, 0, 0, 0, "child"},
          {Event::MOUSE_UP, 15, 25, 0, 0, 0, "child"}}},
        {"right press, drag and release carry the right-button bit",
         {{MouseStep::Down, 7, 8, true}, {MouseStep::Move, 9, 9, false}, {MouseStep::Up, 9, 9, true}},
         {{Event::MOUSE_DOWN, 7, 8, R, 0, 0, "child"},
          {Event::MOUSE_DRAG, 9, 9, R, 0, 0, "child"},
          {Event::MOUSE_UP, 9, 9, R, 0, 0, "child"}}},
        {"moving with no button held; the frame around the child gets its own",
         {{MouseStep::Move, 5, 5, false}, {MouseStep::Move, -50, -20, false}},
         {{Event::MOUSE_MOVE, 5, 5, 0, 0, 0, "child"}, {Event::MOUSE_MOVE, 50, 30, 0, 0, 0, "frame"}}},
        {"the capture keeps a press's moves and release with the child, outside it and outside the window",
         {{MouseStep::Down, 10, 10, false},
          {MouseStep::Move, -30, 10, false},
          {MouseStep::Move, -150, 10, false},
          {MouseStep::Up, -150, 10, false}},
         {{Event::MOUSE_DOWN, 10, 10, 0, 0, 0, "child"},
          {Event::MOUSE_DRAG, -30, 10, 0, 0, 0, "child"},
          {Event::MOUSE_DRAG, -150, 10, 0, 0, 0, "child"},
          {Event::MOUSE_UP, -150, 10, 0, 0, 0, "child"}}},
    };
    for (const Case& c : cases) {
        // Clears what the case before recorded, since the whole log is compared.
        log.clear();
        for (const MouseStep& s : c.steps)
            feed(child->getWindow(), s);
        pump();
        EXPECT_EQ(log, c.expected) << c.what;
    }
    EXPECT_EQ(platform::WindowSystem::capture(), 0u) << "a release gives the capture back";
}

TEST_F(EventMappingTest, LeftThenQuickRightPressIsADoubleClick)
{
    SdlInput::button(child->getWindow(), 10, 10, false, true);
    SdlInput::button(child->getWindow(), 10, 10, false, false);
    // The run of clicks is counted across both buttons, so a right press soon after a left one
    // gets count 2 while its modifiers still tell which button it was.
    SdlInput::button(child->getWindow(), 10, 10, true, true);
    SdlInput::button(child->getWindow(), 10, 10, true, false);
    pump();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].clickCount, 1);
    EXPECT_EQ(log[2].clickCount, 2);
    EXPECT_EQ(log[2].modifiers, R);
    EXPECT_EQ(log[1].clickCount, 0) << "releases carry no count";
}

TEST_F(EventMappingTest, LostCaptureDuringAPressGivesExactlyOneRelease)
{
    SdlInput::button(child->getWindow(), 10, 10, false, true);
    SdlInput::move(child->getWindow(), 12, 14);
    pump();
    // Drops the press and the drag, so that the one entry expected next can only be the release
    // made up for the lost focus.
    log.clear();
    pushWindowEvent(frame->getWindow(), SDL_WINDOWEVENT_FOCUS_LOST);
    pump();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], (Seen{Event::MOUSE_UP, 12, 14, 0, 0, 0, "child"})) << "at the pointer's last position";
    // The real release still arrives, and is delivered again with dragging already clear.
    SdlInput::button(child->getWindow(), 12, 14, false, false);
    pump();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].id, Event::MOUSE_UP);
}

TEST_F(EventMappingTest, KeysCarryLayoutCharactersOnPressAndKeyNumbersOnRelease)
{
    struct Case {
        const char* key;
        int press;
        int release;
    };
    // The two numbers differ where the layout matters: the a key gives the character 'a' (97) when
    // pressed but the key number 'A' (65) when released. Function keys have their own event code
    // on the press and the plain key number, 112 for F1, on the release.
    const Case cases[] = {
        {"a", 'a', 'A'},   {"A", 'A', 'A'},     {"7", '7', '7'},     {"Space", ' ', ' '},
        {"Enter", 13, 13}, {"Backspace", 8, 8}, {"Left", 37, 37},    {"Up", 38, 38},
        {"Right", 39, 39}, {"Down", 40, 40},    {"F1", Event::KEY_F1, 112}, {"F3", Event::KEY_F3, 114},
    };
    // Keys are fed to the frame's window below; it is this focus that sends them on to the child.
    child->requestFocus();
    for (const Case& c : cases) {
        log.clear();
        ASSERT_TRUE(SdlInput::key(frame->getWindow(), c.key)) << c.key;
        pump();
        // The child does not take keys, so each press also goes up to the frame.
        std::vector<Seen> expected = {{Event::KEY_PRESS, 0, 0, 0, c.press, 0, "child"},
                                      {Event::KEY_PRESS, 0, 0, 0, c.press, 0, "frame"},
                                      {Event::KEY_RELEASE, 0, 0, 0, c.release, 0, "child"}};
        EXPECT_EQ(log, expected) << c.key;
    }
}

TEST_F(EventMappingTest, KeysGoToTheFrameWithoutAFocusWindow)
{
    // One call makes both the press and the release. No component has asked for the focus here, so
    // the child sees neither of them.
    SdlInput::key(frame->getWindow(), "Escape");
    pump();
    std::vector<Seen> expected = {{Event::KEY_PRESS, 0, 0, 0, 27, 0, "frame"},
                                  {Event::KEY_RELEASE, 0, 0, 0, 27, 0, "frame"}};
    EXPECT_EQ(log, expected);
}
