// The status icon's own windows: the stored anniversaries (with a lunar date
// picker that knows leap months, and the days of warning), and the
// iCalendar export.
#pragma once

#include <filesystem>

#include <QDialog>
#include <QProcess>
#include <QWidget>

#include "AnniversaryStore.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// The lunar date picker: month 正月 ... 十二月, 閏 for the leap month, day
// 初一 ... 三十, and a Gregorian date that fills them in.
class LunarDatePicker : public QWidget {
    Q_OBJECT
public:
    explicit LunarDatePicker(QWidget* parent = nullptr);
    LunarDate Date() const;  // Year 0
    void SetDate(const LunarDate& date);
    // Sets the lunar month and day of a Gregorian day of the lunar table; false outside it.
    bool SetFromGregorian(TDateTime day);
    // What the picked date means: its next Gregorian day from `today` and,
    // for a leap month, the next lunar year that has it.
    QString Explain(TDateTime today) const;

signals:
    void Changed();

private:
    QComboBox* month_;
    QCheckBox* leap_;
    QComboBox* day_;
    QDateEdit* gregorian_;
};

class AnniversaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnniversaryWindow(std::filesystem::path file, QWidget* parent = nullptr);
    // Reads the file again and shows it.
    void Reload();

    QListWidget* list_Anniversaries;
    QLineEdit* edit_Name;
    LunarDatePicker* picker;
    QLabel* lbl_Explain;
    QPushButton* btn_Add;
    QPushButton* btn_Remove;
    QSpinBox* spin_RemindDays;
    QLabel* lbl_Status;

signals:
    // The file was changed from this window.
    void Changed();

private:
    void Add();
    void Remove();
    void SetRemindDays();
    void Report(StoreResult result, const std::string& reason, const QString& done);

    std::filesystem::path file_;
    AnniversaryFile content_;
};

// Asks for the years and the file, then runs `lunarcal --ics FROM..TO` and
// writes what it prints into the file (whole or not at all).
class IcsExportWindow : public QDialog {
    Q_OBJECT
public:
    // `lunarcal`: the program's path.
    IcsExportWindow(QString lunarcal, QWidget* parent = nullptr);

    QSpinBox* spin_From;
    QSpinBox* spin_To;
    QLineEdit* edit_File;
    QPushButton* btn_Export;
    QLabel* lbl_Status;

    // Starts the export to edit_File's path.
    void Export();

signals:
    void Finished(bool written);

private:
    void Done(int exitCode, QProcess::ExitStatus status);

    QString lunarcal_;
    QProcess* process_ = nullptr;
};

// The lunarcal that belongs with this program: the one beside it, else the one on PATH.
QString LunarcalProgram();
