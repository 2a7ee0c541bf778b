// The baseline of the status icon's memory: a bare Qt program that shows one
// QSystemTrayIcon (a plain 22 x 22 icon) with a tooltip, and waits.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkRed);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("tooltip"));
    icon.show();
    return QApplication::exec();
}
