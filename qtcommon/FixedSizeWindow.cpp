#include "FixedSizeWindow.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class FixedSizeKeeper : public QObject {
public:
    FixedSizeKeeper(QWidget& window, QSize size) : QObject(&window), window_(window), size_(size)
    {
        window.setFixedSize(size_);
        window.installEventFilter(this);
        // A compositor that neither grants the state nor refuses it in a
        // configure leaves the window as it was.
        giveUp_.setSingleShot(true);
        giveUp_.setInterval(2000);
        connect(&giveUp_, &QTimer::timeout, this, &FixedSizeKeeper::Restore);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window's native window exists once it is shown.
        if (watched == &window_ && event->type() == QEvent::Show && !handle_ && window_.windowHandle()) {
            handle_ = window_.windowHandle();
            connect(handle_, &QWindow::windowStateChanged, this, &FixedSizeKeeper::StateChanged);
            connect(handle_, &QWindow::widthChanged, this, &FixedSizeKeeper::SizeChanged);
            connect(handle_, &QWindow::heightChanged, this, &FixedSizeKeeper::SizeChanged);
        }
        return false;
    }

private:
    static bool Large(Qt::WindowStates states) { return states & (Qt::WindowMaximized | Qt::WindowFullScreen); }

    // Told as the state is asked for (the decoration's button) and again
    // when the compositor's configure has been applied.
    void StateChanged(Qt::WindowState state)
    {
        if (Large(state) && !lifted_) {
            // The request is on its way; the size the compositor gives with
            // it must be taken.
            lifted_ = true;
            window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            giveUp_.start();
        } else if (!Large(state) && lifted_ && !returning_) {
            Restore();  // refused: the compositor kept the window as it was
        }
    }

    void SizeChanged()
    {
        if (!lifted_) return;
        if (!returning_ && handle_->size() != size_) {
            // The compositor's size has been taken: back to normal, which
            // gives the window its own size again.
            returning_ = true;
            giveUp_.start();
            handle_->setWindowStates(Qt::WindowNoState);
        } else if (returning_ && handle_->size() == size_) {
            Restore();
        }
    }

    void Restore()
    {
        giveUp_.stop();
        lifted_ = returning_ = false;
        if (handle_ && Large(handle_->windowStates())) handle_->setWindowStates(Qt::WindowNoState);
        window_.setFixedSize(size_);
    }

    QWidget& window_;
    const QSize size_;
    QWindow* handle_ = nullptr;
    QTimer giveUp_;
    bool lifted_ = false;     // the largest size lifted for the compositor's
    bool returning_ = false;  // back to normal asked for
};

}  // namespace

void KeepFixedSize(QWidget& window, QSize size) { new FixedSizeKeeper(window, size); }
