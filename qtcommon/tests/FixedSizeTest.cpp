// The date dialog keeps its one size when a window decoration maximizes it
// or makes it full screen, as Qt's own Wayland decorations offer to: run on
// the offscreen platform, and on Wayland under weston, which grants the
// maximize and ends a program whose window does not then take the size given.
#include <QtTest>

#include "DateWin.h"
#include "WindowTestSupport.h"

class FixedSizeTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { CleanUpAfterTest(); }

    void aDecorationCannotResizeTheDialog()
    {
        SetCurrentDateOverride(MakeDate(2017, 7, 23));
        TFRM_Date dialog;
        FRM_Date = &dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize size(394, 429);
        QCOMPARE(dialog.size(), size);
        QCOMPARE(dialog.minimumSize(), size);
        QCOMPARE(dialog.maximumSize(), size);
        const auto large = Qt::WindowMaximized | Qt::WindowFullScreen;
        for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen, Qt::WindowMaximized}) {
            // What the decoration's button does.
            dialog.windowHandle()->setWindowStates(state);
            QTRY_VERIFY(!(dialog.windowHandle()->windowStates() & large) && dialog.size() == size &&
                        dialog.maximumSize() == size);
            QCOMPARE(dialog.minimumSize(), size);
            QVERIFY(dialog.isVisible());
        }
        // Still drawn and answering.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        FRM_Date = nullptr;
    }
};

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    InstallFontSubstitutes();
    FixedSizeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FixedSizeTest.moc"
