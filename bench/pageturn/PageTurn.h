// For the page-turn benchmark: once a window has painted its first frame, it
// turns its page again and again by input events, as a user would, and prints
// the time of each turn in nanoseconds ("page_turn_ns N"), then ends the
// program.
//
// A turn is one gesture: a primary-button press at the first point of a path
// (window coordinates), moves through the points between, and the release at
// the last point. Each event goes to the widget under its point (the pressed
// one while the button is down, as Qt's implicit grab does), through the
// application's notify and the widgets' event filters, and the event loop
// settles after it, as between real input events. The time runs from the
// release, the event that turns the page, to the end of the repaint that
// follows: the posted update requests are sent, the changed widgets painted
// and the backing store flushed. Every window is timed by this same code.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

class PageTurnProbe : public QObject {
public:
    // `path` in coordinates of `window`; `pageKey` names the page shown (it
    // must change with every turn).
    PageTurnProbe(QWidget& window, std::function<std::vector<QPoint>()> path, std::function<QString()> pageKey,
                  int turns)
        : QObject(&window), window_(window), path_(std::move(path)), pageKey_(std::move(pageKey)), turns_(turns)
    {
        qApp->installEventFilter(this);
    }

    // The number of turns from the first program argument, else 60.
    static int TurnsFromArguments(int argc, char** argv) { return argc > 1 ? std::max(1, std::atoi(argv[1])) : 60; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == &window_) {
                ++paints_;
                if (!started_) {
                    started_ = true;
                    QTimer::singleShot(0, this, [this] { Run(); });
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static long long NowNs()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* target = grab_;
        if (!target) target = window_.childAt(at);
        if (!target) target = &window_;
        QMouseEvent event(type, target->mapFrom(&window_, QPointF(at)), QPointF(at), window_.mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier,
                          QPointingDevice::primaryPointingDevice());
        if (type == QEvent::MouseButtonPress) grab_ = target;
        if (type == QEvent::MouseButtonRelease) grab_ = nullptr;
        QApplication::sendEvent(target, &event);
    }

    // One turn; its time in nanoseconds, or -1 when the page did not turn or nothing was painted.
    long long Turn()
    {
        const std::vector<QPoint> path = path_();
        const QString before = pageKey_();
        Send(QEvent::MouseButtonPress, path.front(), Qt::LeftButton);
        Settle();
        for (std::size_t i = 1; i + 1 < path.size(); ++i) {
            Send(QEvent::MouseMove, path[i], Qt::LeftButton);
            Settle();
        }
        paints_ = 0;
        const long long start = NowNs();
        Send(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
        Settle();
        const long long end = NowNs();
        return paints_ > 0 && pageKey_() != before ? end - start : -1;
    }

    void Run()
    {
        constexpr int warmUp = 10;
        for (int i = -warmUp; i < turns_; ++i) {
            const long long ns = Turn();
            if (ns < 0) {
                std::fprintf(stderr, "page turn %d: the page did not turn and repaint\n", i);
                QApplication::exit(1);
                return;
            }
            if (i >= 0) std::printf("page_turn_ns %lld\n", ns);
        }
        std::fflush(stdout);
        QApplication::exit(0);
    }

    QWidget& window_;
    std::function<std::vector<QPoint>()> path_;
    std::function<QString()> pageKey_;
    int turns_;
    bool started_ = false;
    int paints_ = 0;
    QPointer<QWidget> grab_;
};

// The centre of `control` in coordinates of its window.
inline QPoint CentreInWindow(const QWidget& control)
{
    return control.mapTo(control.window(), control.rect().center());
}

// The page a calendar window shows, by its header labels lbl_ChooseYear and lbl_ChooseMonth.
inline std::function<QString()> HeaderOf(const QWidget& window)
{
    const auto* year = window.findChild<QLabel*>(u"lbl_ChooseYear"_qs);
    const auto* month = window.findChild<QLabel*>(u"lbl_ChooseMonth"_qs);
    return [year, month] { return year->text() + month->text(); };
}
