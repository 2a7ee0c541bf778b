// The touch calendar's own stroke recogniser: whether one finger's stroke (or
// a mouse drag with the primary button) is a swipe, and which way. Qt's
// built-in swipe gesture wants three fingers, so the frame judges strokes here.
#pragma once

enum class SwipeDirection { None, Left, Right, Up, Down };

struct Stroke {
    double dx = 0;            // end minus start, in device-independent units
    double dy = 0;            // positive downwards
    double durationMs = 0;    // from press to release
    bool heldFirst = false;   // a long tap fired before the stroke moved
};

// A stroke counts as a swipe when it is deliberate:
inline constexpr double MinSwipeDistance = 40;     // at least this far along its main axis,
inline constexpr double AxisDominance = 2;         // at least twice as far along it as across (within ~27°),
inline constexpr double MaxSwipeDurationMs = 1200; // made within this time,
// and not the continuation of a press-and-hold. A tap, a short wobble or a
// slow drag is no swipe.

// A long tap: held this long without moving more than the tolerance.
inline constexpr int LongTapDelayMs = 500;
inline constexpr double LongTapTolerance = 8;

constexpr SwipeDirection ClassifyStroke(const Stroke& s)
{
    if (s.heldFirst || s.durationMs > MaxSwipeDurationMs) return SwipeDirection::None;
    const double ax = s.dx < 0 ? -s.dx : s.dx;
    const double ay = s.dy < 0 ? -s.dy : s.dy;
    if (ax >= ay) {
        if (ax < MinSwipeDistance || ax < AxisDominance * ay) return SwipeDirection::None;
        return s.dx < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    }
    if (ay < MinSwipeDistance || ay < AxisDominance * ax) return SwipeDirection::None;
    return s.dy < 0 ? SwipeDirection::Up : SwipeDirection::Down;
}
