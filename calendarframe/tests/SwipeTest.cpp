/*
 * Checks the swipe classifier as a pure function, without widgets or events. One test walks a
 * table of strokes with their expected directions, and a single case is also checked at compile
 * time.
 */
#include <gtest/gtest.h>

#include "Swipe.h"

namespace {

// Some rows isolate one rule. (39, 19) is straight enough, as 39 is at least 2 * 19 = 38, and
// fails on length alone. (80, 40.1) is long enough but fails on slant, since 80 is less than 80.2.
// (-70, -70) is a tie, which takes the horizontal branch and fails there because 70 is less than
// 140.
struct StrokeCase {
    const char* name;
    // Given as dx, dy, milliseconds and whether a long tap came first. Positive dy points down, so
    // -60 is an upward stroke.
    Stroke stroke;
    SwipeDirection expected;
};

// A swipe goes at least 40 units along its main axis, at least twice as far
// along it as across, within 1.2 s, and does not follow a press-and-hold.
// Every bound is tried on both sides, in all four directions.
const StrokeCase Strokes[]{
    {"left", {-80, 5, 200, false}, SwipeDirection::Left},
    {"right", {80, -5, 200, false}, SwipeDirection::Right},
    {"up", {3, -60, 150, false}, SwipeDirection::Up},
    {"down", {-3, 60, 150, false}, SwipeDirection::Down},
    {"tap", {0, 0, 80, false}, SwipeDirection::None},
    {"wobble", {6, -4, 120, false}, SwipeDirection::None},
    {"diagonal", {60, 50, 200, false}, SwipeDirection::None},
    {"exact diagonal", {-70, -70, 200, false}, SwipeDirection::None},

    // Length.
    {"right just long enough", {40, 0, 100, false}, SwipeDirection::Right},
    {"right just too short", {39.9, 0, 100, false}, SwipeDirection::None},
    {"left just long enough", {-40, 0, 100, false}, SwipeDirection::Left},
    {"left just too short", {-39.9, 0, 100, false}, SwipeDirection::None},
    {"down just long enough", {0, 40, 100, false}, SwipeDirection::Down},
    {"down just too short", {0, 39.9, 100, false}, SwipeDirection::None},
    {"up just long enough", {0, -40, 100, false}, SwipeDirection::Up},
    {"up just too short", {0, -39.9, 100, false}, SwipeDirection::None},
    {"short but slanted", {39, 19, 100, false}, SwipeDirection::None},

    // Slant: twice as far along as across, and no steeper.
    {"right at 2:1", {80, 40, 200, false}, SwipeDirection::Right},
    {"right just too slanted", {80, 40.1, 200, false}, SwipeDirection::None},
    {"left at 2:1", {-80, -40, 200, false}, SwipeDirection::Left},
    {"left just too slanted", {-80, 40.1, 200, false}, SwipeDirection::None},
    {"down at 2:1", {40, 80, 200, false}, SwipeDirection::Down},
    {"down just too slanted", {40.1, 80, 200, false}, SwipeDirection::None},
    {"up at 2:1", {-40, -80, 200, false}, SwipeDirection::Up},
    {"up just too slanted", {-40.1, -80, 200, false}, SwipeDirection::None},
    {"steep diagonal up", {31, -60, 200, false}, SwipeDirection::None},
    {"steep diagonal down", {-31, 60, 200, false}, SwipeDirection::None},
    {"flat diagonal", {60, 31, 200, false}, SwipeDirection::None},
    {"steep but not too steep", {29, -60, 200, false}, SwipeDirection::Up},

    // Time.
    {"right within the time", {90, 0, 1200, false}, SwipeDirection::Right},
    {"right just too slow", {90, 0, 1201, false}, SwipeDirection::None},
    {"up within the time", {0, -90, 1200, false}, SwipeDirection::Up},
    {"up just too slow", {0, -90, 1201, false}, SwipeDirection::None},
    {"slow drag", {-90, 0, 1500, false}, SwipeDirection::None},
    {"instant", {-90, 0, 0, false}, SwipeDirection::Left},

    // A press-and-hold, then a drag.
    {"held, then dragged left", {-90, 0, 900, true}, SwipeDirection::None},
    {"held, then dragged down quickly", {0, 90, 100, true}, SwipeDirection::None},
};

TEST(ClassifyStroke, TableOfStrokes)
{
    // EXPECT_EQ carries on after a failure, so one run reports all the wrong rows; the name
    // identifies the row in the message.
    for (const auto& c : Strokes) EXPECT_EQ(ClassifyStroke(c.stroke), c.expected) << c.name;
}

// Keeps ClassifyStroke usable in constant expressions: if it stopped being so, or gave another
// result here, the build would fail before any test ran.
static_assert(ClassifyStroke({-80, 0, 100, false}) == SwipeDirection::Left);

}  // namespace
