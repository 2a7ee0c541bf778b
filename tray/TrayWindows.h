// The status icon's own windows: the stored anniversaries (with a lunar date
// picker that knows leap months, and the days of warning), and the
// iCalendar export.
#pragma once

#include <filesystem>

#include <QDialog>
#include <QProcess>
#include <QSpinBox>
#include <QWidget>

#include "AnniversaryStore.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class StatusAnnouncer;

// A box that steps through names ("正月" ... "十二月", "每月"; "初一" ... "三十"):
// value 1 is the first name. A spin box, so that screen readers speak its
// name (accessibleName) and its value, and each change of the value.
class NameSpinBox : public QSpinBox {
    Q_OBJECT
public:
    NameSpinBox(QStringList names, QWidget* parent);
    QString Name(int value) const { return names_.value(value - 1); }

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    QStringList names_;
};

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

    // The parts in the order they stand on the screen, for the window's Tab order.
    QList<QWidget*> TabOrder() const;

signals:
    void Changed();

private:
    NameSpinBox* month_;
    QCheckBox* leap_;
    NameSpinBox* day_;
    QDateEdit* gregorian_;
    QPushButton* fromGregorian_;
};

// The stored anniversaries: a list, a new one's name and lunar day, removal
// (which can be undone), and the days of warning. A dialog for screen
// readers; each result and error is shown on the status line and spoken;
// Escape closes it. Nothing is written but what the user changes.
class AnniversaryWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnniversaryWindow(std::filesystem::path file, QWidget* parent = nullptr);
    ~AnniversaryWindow() override;
    // Reads the file again and shows it.
    void Reload();

    QListWidget* list_Anniversaries;
    QLineEdit* edit_Name;
    LunarDatePicker* picker;
    QLabel* lbl_Explain;
    QPushButton* btn_Add;
    QPushButton* btn_Remove;
    QPushButton* btn_Undo;  // adds back the anniversary removed last
    QSpinBox* spin_RemindDays;
    QLabel* lbl_Status;
    StatusAnnouncer* status;

signals:
    // The file was changed from this window.
    void Changed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The application's focus changes, watched while the window stands.
    QMetaObject::Connection focusWatch_;
    void Add();
    void Remove();
    void Undo();
    void SetRemindDays();
    // Shows and speaks the result of a change: `done` when done, else why not.
    void Report(StoreResult result, std::string_view name, const FileProblem& problem, const QString& done);
    void ShowStatus(const QString& text);

    std::filesystem::path file_;
    AnniversaryFile content_;
    std::optional<StoredAnniversary> removed_;  // what Undo adds back
    bool remindEdited_ = false;                 // the user changed the days of warning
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
    StatusAnnouncer* status;

    // Starts the export to edit_File's path.
    void Export();

signals:
    void Finished(bool written);

private:
    void Done(int exitCode, QProcess::ExitStatus exitStatus);
    // The status line's text, spoken; `detail` (lunarcal's own English words) is its tooltip.
    void ShowStatus(const QString& text, const QString& detail = {});

    QString lunarcal_;
    QProcess* process_ = nullptr;
};

// Why a file could not be written at `path`, in words, as near as the file
// system tells: the folder missing, no permission, read-only, no space, a
// folder in the file's place; empty when none of these.
QString WriteProblemWords(const QString& path);

// The lunarcal that belongs with this program: the one beside it, else the one on PATH.
QString LunarcalProgram();
