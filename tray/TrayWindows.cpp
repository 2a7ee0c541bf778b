#include "TrayWindows.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "CalendarTables.h"
#include "DateCn.h"
#include "LunarToSolar.h"
#include "TextAndColours.h"
#include "TrayTexts.h"

namespace {

QDate ToQDate(TDateTime day)
{
    const DateParts parts = SplitDate(day);
    return QDate(parts.Year, parts.Month, parts.Day);
}

TDateTime FromQDate(QDate date)
{
    return MakeDate(static_cast<std::uint16_t>(date.year()), static_cast<std::uint16_t>(date.month()),
                    static_cast<std::uint16_t>(date.day()));
}

QString EntryText(const StoredAnniversary& entry)
{
    return QString::fromStdString(entry.Name + "=" + AnniversaryDayText(entry));  // "閏M-D", "*-D"
}

// The month list's last item: the day of every lunar month.
constexpr int EveryMonthIndex = 12;

}  // namespace

// ---- the lunar date picker ----------------------------------------------------

LunarDatePicker::LunarDatePicker(QWidget* parent) : QWidget(parent)
{
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("combo_Month"));
    month_->setAccessibleName(QStringLiteral("農曆月"));
    for (int m = 1; m <= 12; ++m) month_->addItem(ToQString(MonthWordsOf(m)), m);
    month_->addItem(QStringLiteral("每月"), EveryLunarMonth);  // 初一, 十五 ... of every month, leap months too
    leap_ = new QCheckBox(QStringLiteral("閏月"), this);
    leap_->setObjectName(QStringLiteral("check_Leap"));
    day_ = new QComboBox(this);
    day_->setObjectName(QStringLiteral("combo_Day"));
    day_->setAccessibleName(QStringLiteral("農曆日"));
    for (int d = 1; d <= 30; ++d) day_->addItem(ToQString(LunarDayNames.at(static_cast<std::size_t>(d))), d);
    gregorian_ = new QDateEdit(this);
    gregorian_->setObjectName(QStringLiteral("edit_Gregorian"));
    gregorian_->setAccessibleName(QStringLiteral("國曆日期"));
    gregorian_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    gregorian_->setDateRange(QDate(1901, 1, 1), QDate(2050, 12, 31));
    gregorian_->setCalendarPopup(true);
    gregorian_->setDate(ToQDate(CurrentDate()));
    auto* fromGregorian = new QPushButton(QStringLiteral("換算成農曆"), this);
    fromGregorian->setObjectName(QStringLiteral("btn_FromGregorian"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lunarRow = new QHBoxLayout;
    lunarRow->addWidget(new QLabel(QStringLiteral("農曆"), this));
    lunarRow->addWidget(leap_);
    lunarRow->addWidget(month_);
    lunarRow->addWidget(day_);
    lunarRow->addStretch();
    auto* gregorianRow = new QHBoxLayout;
    gregorianRow->addWidget(new QLabel(QStringLiteral("或從國曆"), this));
    gregorianRow->addWidget(gregorian_);
    gregorianRow->addWidget(fromGregorian);
    gregorianRow->addStretch();
    layout->addLayout(lunarRow);
    layout->addLayout(gregorianRow);

    connect(month_, &QComboBox::currentIndexChanged, this, [this](int index) {
        leap_->setEnabled(index != EveryMonthIndex);  // every month holds the leap months already
        emit Changed();
    });
    connect(day_, &QComboBox::currentIndexChanged, this, &LunarDatePicker::Changed);
    connect(leap_, &QCheckBox::toggled, this, &LunarDatePicker::Changed);
    connect(fromGregorian, &QPushButton::clicked, this, [this] { SetFromGregorian(FromQDate(gregorian_->date())); });
}

LunarDate LunarDatePicker::Date() const
{
    LunarDate date;
    date.Month = month_->currentData().toInt();
    date.Leap = leap_->isChecked() && date.Month != EveryLunarMonth;
    date.Day = day_->currentData().toInt();
    return date;
}

void LunarDatePicker::SetDate(const LunarDate& date)
{
    month_->setCurrentIndex(date.Month == EveryLunarMonth ? EveryMonthIndex : std::clamp(date.Month, 1, 12) - 1);
    leap_->setChecked(date.Leap && date.Month != EveryLunarMonth);
    day_->setCurrentIndex(std::clamp(date.Day, 1, 30) - 1);
}

bool LunarDatePicker::SetFromGregorian(TDateTime day)
{
    const std::optional<LunarDate> lunar = LunarDateOf(day);
    if (!lunar) return false;
    SetDate(*lunar);
    return true;
}

QString LunarDatePicker::Explain(TDateTime today) const
{
    const LunarDate date = Date();
    StoredAnniversary probe;
    probe.Day = date;
    QString text;
    if (const auto next = NextAnniversaryDate(probe, today)) {
        text = QStringLiteral("下一次：%1").arg(ToQString(FormatDatePattern(u"yyyy-mm-dd", FormatSettings, *next)));
        if (*next == today) text += QStringLiteral("（今天）");
        else text += QStringLiteral("（還有 %1 天）").arg(static_cast<int>(*next - today));
    } else {
        text = QStringLiteral("2050 年以後的日子不在農曆表內");
    }
    if (date.Month == EveryLunarMonth)
        text += date.Day == 30 ? QStringLiteral("\n每個農曆月，閏月也算；只有廿九天的月份在廿九")
                               : QStringLiteral("\n每個農曆月，閏月也算");
    if (date.Leap) {
        const std::optional<LunarDate> now = LunarDateOf(today);
        int year = now ? now->Year : 1901;
        while (year <= 2050 && LeapMonthOfLunarYear(year) != date.Month) ++year;
        const QString month = ToQString(MonthWordsOf(date.Month));
        if (year <= 2050)
            text += QStringLiteral("\n下一個閏%1在農曆 %2 年；沒有閏%1的年份以%1代替").arg(month).arg(year);
        else
            text += QStringLiteral("\n2050 年前不再有閏%1；每年以%1代替").arg(month);
    }
    return text;
}

// ---- the anniversaries window ------------------------------------------------

AnniversaryWindow::AnniversaryWindow(std::filesystem::path file, QWidget* parent)
    : QWidget(parent, Qt::Window), file_(std::move(file))
{
    setObjectName(QStringLiteral("AnniversaryWindow"));
    setWindowTitle(QStringLiteral("農曆紀念日"));
    list_Anniversaries = new QListWidget(this);
    list_Anniversaries->setObjectName(QStringLiteral("list_Anniversaries"));
    list_Anniversaries->setAccessibleName(QStringLiteral("紀念日"));
    edit_Name = new QLineEdit(this);
    edit_Name->setObjectName(QStringLiteral("edit_Name"));
    edit_Name->setAccessibleName(QStringLiteral("名稱"));
    edit_Name->setPlaceholderText(QStringLiteral("例如：媽媽生日"));
    edit_Name->setMaxLength(100);
    picker = new LunarDatePicker(this);
    lbl_Explain = new QLabel(this);
    lbl_Explain->setObjectName(QStringLiteral("lbl_Explain"));
    btn_Add = new QPushButton(QStringLiteral("新增"), this);
    btn_Add->setObjectName(QStringLiteral("btn_Add"));
    btn_Remove = new QPushButton(QStringLiteral("移除選取的紀念日"), this);
    btn_Remove->setObjectName(QStringLiteral("btn_Remove"));
    spin_RemindDays = new QSpinBox(this);
    spin_RemindDays->setObjectName(QStringLiteral("spin_RemindDays"));
    spin_RemindDays->setAccessibleName(QStringLiteral("提前提醒天數"));
    spin_RemindDays->setRange(0, 30);
    spin_RemindDays->setSuffix(QStringLiteral(" 天"));
    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    lbl_Status->setWordWrap(true);
    lbl_Status->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("名稱"), edit_Name);
    form->addRow(QStringLiteral("日期"), picker);
    form->addRow(QString(), lbl_Explain);
    form->addRow(QString(), btn_Add);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_Anniversaries);
    layout->addWidget(btn_Remove);
    layout->addLayout(form);
    auto* remindRow = new QHBoxLayout;
    remindRow->addWidget(new QLabel(QStringLiteral("提前提醒"), this));
    remindRow->addWidget(spin_RemindDays);
    remindRow->addStretch();
    layout->addLayout(remindRow);
    layout->addWidget(lbl_Status);
    resize(460, 480);

    connect(picker, &LunarDatePicker::Changed, this, [this] { lbl_Explain->setText(picker->Explain(CurrentDate())); });
    connect(btn_Add, &QPushButton::clicked, this, &AnniversaryWindow::Add);
    connect(edit_Name, &QLineEdit::returnPressed, this, &AnniversaryWindow::Add);
    connect(btn_Remove, &QPushButton::clicked, this, &AnniversaryWindow::Remove);
    connect(spin_RemindDays, &QSpinBox::editingFinished, this, &AnniversaryWindow::SetRemindDays);
    picker->SetFromGregorian(CurrentDate());
    lbl_Explain->setText(picker->Explain(CurrentDate()));
    Reload();
}

void AnniversaryWindow::Reload()
{
    content_ = ReadAnniversaryFile(file_);
    const TDateTime today = CurrentDate();
    list_Anniversaries->clear();
    for (const auto& entry : content_.Anniversaries) {
        QString text = QString::fromStdString(entry.Name) + QStringLiteral("　農曆") + ToQString(LunarDateWords(entry.Day));
        if (const auto next = NextAnniversaryDate(entry, today)) text += QStringLiteral("　") + ToQString(WhenText(*next, today));
        auto* item = new QListWidgetItem(text, list_Anniversaries);
        item->setData(Qt::UserRole, QString::fromStdString(entry.Name));
    }
    const QSignalBlocker block(spin_RemindDays);
    spin_RemindDays->setValue(content_.RemindDays);
    QStringList problems;
    if (!content_.Error.empty()) problems << QStringLiteral("無法讀取紀念日檔案：") + QString::fromStdString(content_.Error);
    for (const auto& line : content_.Unreadable)
        problems << QStringLiteral("第 %1 行無法讀取（保留不動）：%2").arg(line.LineNumber).arg(QString::fromStdString(line.Reason));
    if (!problems.isEmpty()) lbl_Status->setText(problems.join(u'\n'));
}

void AnniversaryWindow::Report(StoreResult result, const std::string& reason, const QString& done)
{
    const QString why = QString::fromStdString(reason);
    switch (result) {
    case StoreResult::Done:
        lbl_Status->setText(done);
        break;
    case StoreResult::DuplicateName:
        lbl_Status->setText(QStringLiteral("已有同名的紀念日。") + why);
        break;
    case StoreResult::NoSuchName:
        lbl_Status->setText(QStringLiteral("沒有這個紀念日。") + why);
        break;
    case StoreResult::BadEntry:
        lbl_Status->setText(QStringLiteral("無法儲存：") + why);
        break;
    case StoreResult::IoError:
        lbl_Status->setText(QStringLiteral("無法寫入紀念日檔案：") + why);
        break;
    }
    Reload();
    if (result == StoreResult::Done) emit Changed();
}

void AnniversaryWindow::Add()
{
    const QString name = edit_Name->text().trimmed();
    if (name.isEmpty()) {
        lbl_Status->setText(QStringLiteral("請輸入名稱。"));
        return;
    }
    // Through the file's own syntax, so that the name is checked as a hand-written line would be.
    std::string reason;
    StoredAnniversary picked;
    picked.Name = name.toStdString();
    picked.Day = picker->Date();
    const std::optional<StoredAnniversary> entry = ParseAnniversaryEntry(EntryText(picked).toStdString(), reason);
    if (!entry) {
        Report(StoreResult::BadEntry, reason, {});
        return;
    }
    const StoreResult result = AddAnniversary(file_, *entry, reason);
    if (result == StoreResult::Done) edit_Name->clear();
    Report(result, reason, QStringLiteral("已新增 %1").arg(name));
}

void AnniversaryWindow::Remove()
{
    const QListWidgetItem* item = list_Anniversaries->currentItem();
    if (!item) {
        lbl_Status->setText(QStringLiteral("請先選取要移除的紀念日。"));
        return;
    }
    const QString name = item->data(Qt::UserRole).toString();
    std::string reason;
    Report(RemoveAnniversary(file_, name.toStdString(), reason), reason, QStringLiteral("已移除 %1").arg(name));
}

void AnniversaryWindow::SetRemindDays()
{
    if (spin_RemindDays->value() == content_.RemindDays) return;
    std::string reason;
    Report(::SetRemindDays(file_, spin_RemindDays->value(), reason), reason,
           QStringLiteral("提前 %1 天提醒").arg(spin_RemindDays->value()));
}

// ---- the iCalendar export -----------------------------------------------------

QString LunarcalProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/lunarcal");
    if (QFileInfo(beside).isExecutable()) return beside;
    return QStandardPaths::findExecutable(QStringLiteral("lunarcal"));
}

IcsExportWindow::IcsExportWindow(QString lunarcal, QWidget* parent) : QDialog(parent), lunarcal_(std::move(lunarcal))
{
    setObjectName(QStringLiteral("IcsExportWindow"));
    setWindowTitle(QStringLiteral("匯出 iCalendar"));
    const int year = SplitDate(CurrentDate()).Year;
    spin_From = new QSpinBox(this);
    spin_From->setObjectName(QStringLiteral("spin_From"));
    spin_From->setAccessibleName(QStringLiteral("起始年"));
    spin_From->setRange(1901, 2050);
    spin_From->setValue(std::clamp(year, 1901, 2050));
    spin_To = new QSpinBox(this);
    spin_To->setObjectName(QStringLiteral("spin_To"));
    spin_To->setAccessibleName(QStringLiteral("結束年"));
    spin_To->setRange(1901, 2050);
    spin_To->setValue(std::clamp(year + 1, 1901, 2050));
    edit_File = new QLineEdit(QDir::homePath() + QStringLiteral("/lunar-calendar.ics"), this);
    edit_File->setObjectName(QStringLiteral("edit_File"));
    edit_File->setAccessibleName(QStringLiteral("檔案"));
    auto* choose = new QPushButton(QStringLiteral("選擇…"), this);
    choose->setObjectName(QStringLiteral("btn_Choose"));
    btn_Export = new QPushButton(QStringLiteral("匯出"), this);
    btn_Export->setObjectName(QStringLiteral("btn_Export"));
    btn_Export->setDefault(true);
    lbl_Status = new QLabel(this);
    lbl_Status->setObjectName(QStringLiteral("lbl_Status"));
    lbl_Status->setWordWrap(true);
    lbl_Status->setTextFormat(Qt::PlainText);

    auto* years = new QHBoxLayout;
    years->addWidget(spin_From);
    years->addWidget(new QLabel(QStringLiteral("年至"), this));
    years->addWidget(spin_To);
    years->addWidget(new QLabel(QStringLiteral("年"), this));
    years->addStretch();
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edit_File);
    fileRow->addWidget(choose);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("國曆年份"), years);
    form->addRow(QStringLiteral("檔案"), fileRow);
    form->addRow(QString(), btn_Export);
    form->addRow(lbl_Status);

    resize(480, sizeHint().height());

    connect(choose, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, windowTitle(), edit_File->text(),
                                                          QStringLiteral("iCalendar (*.ics)"));
        if (!file.isEmpty()) edit_File->setText(file);
    });
    connect(btn_Export, &QPushButton::clicked, this, &IcsExportWindow::Export);
}

void IcsExportWindow::Export()
{
    if (process_) return;
    if (lunarcal_.isEmpty()) {
        lbl_Status->setText(QStringLiteral("找不到 lunarcal 程式。"));
        emit Finished(false);
        return;
    }
    const QString file = edit_File->text().trimmed();
    if (file.isEmpty()) {
        lbl_Status->setText(QStringLiteral("請選擇檔案。"));
        return;
    }
    if (spin_To->value() < spin_From->value()) spin_To->setValue(spin_From->value());
    // The program and its arguments one by one: no shell sees the years or the file name.
    // The calendar reminds as far ahead as the status icon does (remind-days).
    const int remindDays = std::clamp(ReadAnniversaryFile(AnniversaryFilePath()).RemindDays, 0, 365);
    const QStringList arguments{QStringLiteral("--ics"),
                                QStringLiteral("%1..%2").arg(spin_From->value()).arg(spin_To->value()),
                                QStringLiteral("--remind"), QString::number(remindDays)};
    process_ = new QProcess(this);
    process_->setProgram(lunarcal_);
    process_->setArguments(arguments);
    connect(process_, &QProcess::finished, this, &IcsExportWindow::Done);
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) return;
        lbl_Status->setText(QStringLiteral("無法執行 %1：%2").arg(lunarcal_, process_->errorString()));
        process_->deleteLater();
        process_ = nullptr;
        btn_Export->setEnabled(true);
        emit Finished(false);
    });
    btn_Export->setEnabled(false);
    lbl_Status->setText(QStringLiteral("匯出中…"));
    process_->start(QIODevice::ReadOnly);
}

void IcsExportWindow::Done(int exitCode, QProcess::ExitStatus status)
{
    const QByteArray calendar = process_->readAllStandardOutput();
    const QString problem = QString::fromUtf8(process_->readAllStandardError()).trimmed();
    process_->deleteLater();
    process_ = nullptr;
    btn_Export->setEnabled(true);
    if (status != QProcess::NormalExit || exitCode != 0) {
        lbl_Status->setText(QStringLiteral("lunarcal 失敗（%1）：%2").arg(exitCode).arg(problem));
        emit Finished(false);
        return;
    }
    QSaveFile out(edit_File->text().trimmed());
    if (!out.open(QIODevice::WriteOnly) || out.write(calendar) != calendar.size() || !out.commit()) {
        lbl_Status->setText(QStringLiteral("無法寫入 %1：%2").arg(out.fileName(), out.errorString()));
        emit Finished(false);
        return;
    }
    lbl_Status->setText(QStringLiteral("已匯出到 %1").arg(out.fileName()));
    emit Finished(true);
}
