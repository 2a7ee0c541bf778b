#include <gtest/gtest.h>

#include "Swipe.h"

namespace {

struct StrokeCase {
    const char* name;
    Stroke stroke;
    SwipeDirection expected;
};

const StrokeCase Strokes[]{
    {"left", {-80, 5, 200, false}, SwipeDirection::Left},
    {"right", {80, -5, 200, false}, SwipeDirection::Right},
    {"up", {3, -60, 150, false}, SwipeDirection::Up},
    {"down", {-3, 60, 150, false}, SwipeDirection::Down},
    {"just long enough", {40, 0, 100, false}, SwipeDirection::Right},
    {"just too short", {39.9, 0, 100, false}, SwipeDirection::None},
    {"tap", {0, 0, 80, false}, SwipeDirection::None},
    {"wobble", {6, -4, 120, false}, SwipeDirection::None},
    {"diagonal", {60, 50, 200, false}, SwipeDirection::None},
    {"mostly across", {80, 40, 200, false}, SwipeDirection::Right},
    {"too slanted", {80, 41, 200, false}, SwipeDirection::None},
    {"press and hold, then drag", {-90, 0, 900, true}, SwipeDirection::None},
    {"slow drag", {-90, 0, 1500, false}, SwipeDirection::None},
};

TEST(ClassifyStroke, TableOfStrokes)
{
    for (const auto& c : Strokes) EXPECT_EQ(ClassifyStroke(c.stroke), c.expected) << c.name;
}

static_assert(ClassifyStroke({-80, 0, 100, false}) == SwipeDirection::Left);

}  // namespace
