// The baseline of the status icon's memory: a bare Qt program that shows one
// QSystemTrayIcon with a tooltip and waits. Like the status icon, it writes a
// day on its icon: "15" and "十五", drawn with QPainter at the status icon's
// seven sizes, in the fonts Qt picks for them by itself.
#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QIcon picture;
    for (int size : {16, 22, 24, 32, 44, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        QFont font = p.font();
        font.setPixelSize(size >= 32 ? size / 3 : size * 2 / 3);
        p.setFont(font);
        p.setPen(Qt::darkRed);
        p.drawText(pixmap.rect(), Qt::AlignCenter, size >= 32 ? QStringLiteral("十五") : QStringLiteral("15"));
        p.end();
        picture.addPixmap(pixmap);
    }
    QSystemTrayIcon icon{picture};
    icon.setToolTip(QStringLiteral("tooltip"));
    icon.show();
    return QApplication::exec();
}
