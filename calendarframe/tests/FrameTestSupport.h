// What the touch calendar's tests and the tests of both windows share: the
// host opened on a day, the frame's header and grid, strokes by mouse and
// touch, and a long-tap timer the test runs out itself.
#pragma once

#include <QtTest>

#include <memory>

#include "Unit1.h"
#include "WindowChecks.h"
#include "../../qtcommon/tests/WindowTestSupport.h"

inline std::unique_ptr<TForm1> OpenHost(TDateTime today) { return OpenWindowOn(today, Form1); }

inline QString Header(const Tfram_Calendar& f) { return HeaderOf(f); }

// A point of a control in the host window's coordinates.
inline QPoint At(const TForm1& host, const QWidget* w, QPoint local) { return w->mapTo(&host, local); }

enum class Input { Mouse, Touch };

// One finger's stroke (or a primary-button drag) from `from` to `to`, in
// window coordinates, moving in a few steps.
inline void StrokeWith(Input input, TForm1& host, QPoint from, QPoint to)
{
    QWindow* window = host.windowHandle();
    static QPointingDevice* touch = QTest::createTouchDevice();
    const int steps = 4;
    if (input == Input::Mouse) {
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int s = 1; s <= steps; ++s) QTest::mouseMove(window, from + (to - from) * s / steps);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    } else {
        QTest::touchEvent(window, touch).press(0, from, window);
        for (int s = 1; s <= steps; ++s) QTest::touchEvent(window, touch).move(0, from + (to - from) * s / steps, window);
        QTest::touchEvent(window, touch).release(0, to, window);
    }
    QCoreApplication::processEvents();
}

// The frame's long-tap timer, run out by the test: its time passes only when
// the test says so, however slow the machine.
class TestLongTapTimer : public LongTapTimer {
public:
    void Start(int ms) override
    {
        left_ = ms;
        running_ = true;
    }
    void Stop() override { running_ = false; }
    // `ms` pass: the timer runs out if it was running for no more than that.
    void Pass(int ms)
    {
        if (!running_) return;
        left_ -= ms;
        if (left_ > 0) return;
        running_ = false;
        RunOut();
    }
    bool Running() const { return running_; }

private:
    int left_ = 0;
    bool running_ = false;
};

// Gives the frame a test timer for its long taps.
inline TestLongTapTimer& UseTestTimer(Tfram_Calendar& frame)
{
    auto timer = std::make_unique<TestLongTapTimer>();
    TestLongTapTimer& kept = *timer;
    frame.SetLongTapTimer(std::move(timer));
    return kept;
}

// A press held `ms` by the frame's test timer.
inline void HoldWith(Input input, TForm1& host, QPoint at, TestLongTapTimer& timer, int ms)
{
    QWindow* window = host.windowHandle();
    static QPointingDevice* touch = QTest::createTouchDevice();
    if (input == Input::Mouse) QTest::mousePress(window, Qt::LeftButton, {}, at);
    else QTest::touchEvent(window, touch).press(0, at, window);
    timer.Pass(ms);
    if (input == Input::Mouse) QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    else QTest::touchEvent(window, touch).release(0, at, window);
    QCoreApplication::processEvents();
}

// The frame's grid: cell i's day label at (10 + 50c, 6 + 40r), its caption
// 18 lower, both 43 x 20; the box always on the day label. Captions in 12
// units, a holiday's long name in 10.
inline WindowView ViewOf(const Tfram_Calendar& f)
{
    return {PageVariant::Frame, f.lbl_ChooseMonth, f.lbl_ChooseYear, f.lbl_BackYear, f.lbl_BackMonth,
            f.lbl_ChnDateShow, f.lbl_Vaction, f.lbl_Star, &f.DayLabels, &f.LunarLabels, f.Choose_Box, &f.Cursor,
            GridLayout{{10, 6}, {10, 24}, 50, 40, {43, 20}, {43, 20}, {0, 0}, std::nullopt, 16, {12, 10}}};
}

// A primary-button drag that takes `ms` by the events' clock, in five equal steps.
inline void TimedStroke(TForm1& host, QPoint from, QPoint to, int ms)
{
    QWindow* window = host.windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int s = 1; s <= 4; ++s) QTest::mouseMove(window, from + (to - from) * s / 4, ms / 5);
    QTest::mouseRelease(window, Qt::LeftButton, {}, to, ms / 5);
}

Q_DECLARE_METATYPE(Input)
