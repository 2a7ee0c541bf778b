// The almanac day (農民曆) in a window of the status icon: the day's whole
// entry, one line an item of a list that screen readers read line by line;
// Left and Right (and the buttons) move it a day, Home back to today, Escape
// closes it. Each new day is spoken by the status line.
#pragma once

#include <QWidget>

#include "DatePlatform.h"

class QLabel;
class QListWidget;
class QPushButton;
class StatusAnnouncer;

class AlmanacWindow : public QWidget {
    Q_OBJECT
public:
    // `day`: the day shown first (today when the icon opens it).
    explicit AlmanacWindow(TDateTime day, QWidget* parent = nullptr);

    // Shows the day's entry; days outside 1901..2100 are not shown (false).
    bool ShowDay(TDateTime day);
    TDateTime Day() const { return day_; }

    QLabel* lbl_Date;
    QListWidget* list_Entry;
    QPushButton* btn_Previous;
    QPushButton* btn_Today;
    QPushButton* btn_Next;
    StatusAnnouncer* status;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells screen readers that the current line holds the focus.
    void AnnounceCurrentLine();
    static constexpr int SuitableRow = 1;  // "宜：…"
    TDateTime day_ = 0;
};

// The entry's lines as the window lists them ("宜：…", "忌：…", "沖煞：…" ...).
QStringList AlmanacLines(TDateTime day);
// The day's heading: "2026年12月18日 星期五　農曆十一月初十".
QString AlmanacHeading(TDateTime day);
