#include "Menus.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "DatePlatform.h"
#include "ScreenReader.h"
#include "TextAndColours.h"

void SetMonthMenuTexts(const QObject& owner)
{
    TDateTime d = ParseDateText(u"2004/01/01", FormatSettings);
    for (int i = 1; i <= 12; ++i) {
        if (auto* item = owner.findChild<QAction*>(ToQString(u"MenuMonth_" + IntegerText(i))))
            item->setText(ToQString(FormatDatePattern(u"mmmm", FormatSettings, d)));
        d = AddMonths(d, 1);
    }
}

namespace {

// Keys in a decade's submenu: Escape closes the whole year menu, back to the
// day; Left goes back to the decades, and screen readers hear the decade.
class DecadeMenuKeys : public QObject {
public:
    explicit DecadeMenuKeys(QMenu& top) : QObject(&top), top_(top) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            if (auto* sub = qobject_cast<QMenu*>(watched)) sub->hide();
            top_.hide();
            return true;
        }
        if (key == Qt::Key_Left) {
            QTimer::singleShot(0, &top_, [&top = top_] {
                QAction* decade = top.activeAction();
                if (!decade || !top.isVisible() || QApplication::activePopupWidget() != &top) return;
                QAccessibleEvent focus(&top, QAccessible::Focus);
                focus.setChild(static_cast<int>(top.actions().indexOf(decade)));
                QAccessible::updateAccessibility(&focus);
            });
        }
        return false;
    }

private:
    QMenu& top_;
};

// Holds what a year menu's items will run until the menu first opens; a child
// of the menu, found by EnsureYearMenu.
class YearMenuFiller : public QObject {
public:
    YearMenuFiller(QMenu& menu, std::function<void(QAction*)> onYear)
        : QObject(&menu), menu_(menu), onYear_(std::move(onYear))
    {
        setObjectName(u"YearMenuFiller"_qs);
    }

    void Fill()
    {
        if (filled_) return;
        filled_ = true;
        auto* keys = new DecadeMenuKeys(menu_);
        for (int g = 0; g <= 14; ++g) {
            const int decade = 1900 + 10 * g;
            auto* sub = new QMenu(QString::number(decade), &menu_);
            // Screen readers name a decade by the years it holds ("2011–2020").
            NameMenuItemsForScreenReaders(*sub);
            menu_.addMenu(sub);
            sub->installEventFilter(keys);
            sub->setObjectName(u"MenuYear_"_qs + QString::number(decade));
            sub->menuAction()->setObjectName(sub->objectName());
            sub->menuAction()->setProperty("accessibleName",
                                           QString::number(decade + 1) + u"–"_qs + QString::number(decade + 10));
            for (int y = decade + 1; y <= decade + 10; ++y) {
                QAction* item = sub->addAction(QString::number(y));
                item->setObjectName(u"MenuYear_"_qs + QString::number(y));
                item->setData(y);
                QObject::connect(item, &QAction::triggered, &menu_, [onYear = onYear_, item] { onYear(item); });
            }
            // The submenu opens with its checked year highlighted.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub] {
                for (QAction* item : sub->actions())
                    if (item->isChecked()) sub->setActiveAction(item);
            });
        }
    }

private:
    QMenu& menu_;
    std::function<void(QAction*)> onYear_;
    bool filled_ = false;
};

}  // namespace

void FillYearMenu(QMenu& menu, const std::function<void(QAction*)>& onYear)
{
    auto* filler = new YearMenuFiller(menu, onYear);
    // Connected first, so that the items exist for whatever else runs as the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, filler, &YearMenuFiller::Fill);
}

void EnsureYearMenu(QMenu& menu)
{
    auto* filler = dynamic_cast<YearMenuFiller*>(menu.findChild<QObject*>(u"YearMenuFiller"_qs, Qt::FindDirectChildrenOnly));
    if (filler) filler->Fill();
}

namespace {

// Checks the item whose data is `value` among `items`; the others lose their mark.
QAction* CheckItem(const QList<QAction*>& items, int value)
{
    QAction* found = nullptr;
    for (QAction* item : items) {
        if (item->menu()) continue;
        item->setCheckable(true);
        item->setChecked(item->data().toInt() == value);
        if (item->isChecked()) found = item;
    }
    return found;
}

}  // namespace

void MarkShownMonthAndYear(QMenu& monthMenu, QMenu& yearMenu, const MonthPage& page)
{
    // Each menu highlights its item again once it is on screen, so that
    // screen readers hear it; the year menu opens the decade's submenu only
    // then, on top, so that the arrow keys and Return go to the years.
    const auto once = [](QMenu& menu, QAction* item) {
        QTimer::singleShot(0, &menu, [&menu, item = QPointer<QAction>(item)] {
            if (item && menu.isVisible() && !menu.activeAction()) menu.setActiveAction(item);
            else if (item && menu.isVisible() && menu.activeAction() == item && !item->menu()) {
                menu.setActiveAction(nullptr);
                menu.setActiveAction(item);
            }
        });
    };
    QObject::connect(&monthMenu, &QMenu::aboutToShow, &monthMenu, [&monthMenu, &page, once] {
        if (QAction* item = CheckItem(monthMenu.actions(), HeaderNumberOf(page.MonthText).value_or(0))) {
            monthMenu.setActiveAction(item);
            once(monthMenu, item);
        }
    });
    QObject::connect(&yearMenu, &QMenu::aboutToShow, &yearMenu, [&yearMenu, &page, once] {
        const int year = HeaderNumberOf(page.YearText).value_or(0);
        for (QAction* decade : yearMenu.actions()) {
            if (!decade->menu()) continue;
            if (CheckItem(decade->menu()->actions(), year)) once(yearMenu, decade);
        }
    });
}

void OpenMenuBelow(QMenu& menu, QWidget& label) { menu.popup(label.mapToGlobal(QPoint(0, label.height()))); }
