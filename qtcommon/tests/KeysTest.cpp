// The key table: every line handled, helped and spoken, in English and in
// Chinese, and the README's table of keys the same as the table.
#include <QFile>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QtTest>

#include <set>

#include "Keys.h"
#include "TextAndColours.h"

namespace {

QKeyEvent Press(QKeyCombination chord, Qt::KeyboardModifiers extra = {})
{
    return QKeyEvent(QEvent::KeyPress, chord.key(), chord.keyboardModifiers() | extra);
}

bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The README's table under its keys heading, a line a row, without its header.
QStringList ReadmeKeyTable()
{
    QFile readme(QStringLiteral(README_FILE));
    if (!readme.open(QIODevice::ReadOnly)) return {u"<README.md cannot be read>"_qs};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    const qsizetype heading = lines.indexOf(u"### Keys, tooltips and screen readers (both windows)"_qs);
    if (heading < 0) return {u"<no keys heading>"_qs};
    QStringList table;
    qsizetype i = heading + 1;
    while (i < lines.size() && !lines[i].startsWith(u'|')) ++i;
    for (; i < lines.size() && lines[i].startsWith(u'|'); ++i) table << lines[i];
    return table.mid(2);  // "| key | does |" and "|---|---|"
}

// The man page's KEYS section, an entry a row: its keys as the table writes
// them, then its words (roff's escapes and fonts undone).
QList<QPair<QString, QString>> ManKeyEntries()
{
    QFile man(QStringLiteral(MAN_FILE));
    if (!man.open(QIODevice::ReadOnly)) return {{u"<the man page cannot be read>"_qs, {}}};
    QString text = QString::fromUtf8(man.readAll());
    text.replace(u"\\-"_qs, u"-"_qs).replace(u"\\(lq"_qs, u"\""_qs).replace(u"\\(rq"_qs, u"\""_qs);
    const QStringList lines = text.split(u'\n');
    qsizetype i = lines.indexOf(u".SH KEYS"_qs);
    if (i < 0) return {{u"<no KEYS section>"_qs, {}}};
    QList<QPair<QString, QString>> entries;
    for (++i; i < lines.size() && !lines[i].startsWith(u".SH"_qs); ++i) {
        if (lines[i] == u".TP"_qs && i + 1 < lines.size()) {
            QString keys = lines[++i];
            keys.remove(QRegularExpression(u"^\\.BR? "_qs)).replace(QRegularExpression(u" *\", \" *"_qs), u", "_qs);
            entries.append({keys, {}});
        } else if (!entries.isEmpty()) {
            QString& words = entries.last().second;
            words += (words.isEmpty() ? u""_qs : u" "_qs) + lines[i];
        }
    }
    return entries;
}

}  // namespace

class KeysTest : public QObject {
    Q_OBJECT

private slots:
    // Each line names its keys and what they do in English (help) and in
    // Chinese (screen readers): a key without its spoken words fails here.
    void everyLineInBothLanguages()
    {
        const QString help = CalendarKeysHelp();
        const QString spoken = CalendarKeysForScreenReaders();
        for (const CalendarKeyRow& row : CalendarKeyTable()) {
            const QString keys = ToQString(row.Keys);
            QVERIFY2(!keys.isEmpty() && !row.Does.empty(), qPrintable(keys));
            QVERIFY2(!row.SpokenKeys.empty(), qPrintable(keys + u": no spoken keys"_qs));
            QVERIFY2(HasChinese(ToQString(row.Spoken)), qPrintable(keys + u": no spoken words"_qs));
            QVERIFY2(help.contains(u"  "_qs + keys) && help.contains(ToQString(row.Does) + u'\n'), qPrintable(keys));
            QVERIFY2(spoken.contains(ToQString(row.SpokenKeys)) && spoken.contains(ToQString(row.Spoken)),
                     qPrintable(keys));
        }
        QVERIFY(help.endsWith(ToQString(WheelDoes) + u'\n'));
        // Lines that share their spoken keys are said as one.
        QVERIFY(spoken.startsWith(u"方向鍵：前一天、後一天、前一週、後一週；"_qs));
        QVERIFY(spoken.endsWith(u"；F1：按鍵說明"_qs));
    }

    // Each key runs its line's action, the keypad's keys too, and moves the
    // day or not as its line says; every action has a key; no key is bound twice.
    void everyKeyDoesItsLinesAction()
    {
        std::set<int> chords;
        std::set<CalendarKey> actions;
        for (const CalendarKeyRow& row : CalendarKeyTable())
            for (const KeyBinding& binding : row.Bindings) {
                if (binding.Action == CalendarKey::None) continue;
                const QString name = QKeySequence(binding.Chord).toString();
                QVERIFY2(!chords.count(binding.Chord.toCombined()), qPrintable(name + u" twice"_qs));
                chords.insert(binding.Chord.toCombined());
                actions.insert(binding.Action);
                QVERIFY2(CalendarKeyOf(Press(binding.Chord)) == binding.Action, qPrintable(name));
                QVERIFY2(CalendarKeyOf(Press(binding.Chord, Qt::KeypadModifier)) == binding.Action, qPrintable(name));
                QVERIFY2(MovesTheDay(binding.Action) == row.MovesTheDay, qPrintable(name));
            }
        for (int a = static_cast<int>(CalendarKey::PriorMonth); a <= static_cast<int>(CalendarKey::SayKeys); ++a)
            QVERIFY2(actions.count(static_cast<CalendarKey>(a)), qPrintable(QString::number(a)));
        QVERIFY(!MovesTheDay(CalendarKey::None));
    }

    // Keys near the calendar's that are none of them.
    void otherKeysAreNone_data()
    {
        QTest::addColumn<QString>("keys");
        for (const char* keys : {"Ctrl+Shift+PgUp", "Alt+PgDown", "Ctrl+Home", "Shift+Left", "Ctrl+Down", "C",
                                 "Ctrl+M", "Alt+Y", "Shift+F1", "F2", "Return", "Tab"})
            QTest::newRow(keys) << QString::fromLatin1(keys);
    }
    void otherKeysAreNone()
    {
        QFETCH(QString, keys);
        const QKeySequence sequence = QKeySequence::fromString(keys);
        QCOMPARE(sequence.count(), 1);
        QCOMPARE(CalendarKeyOf(Press(sequence[0])), CalendarKey::None);
    }

    // The README's table of keys is the key table's lines, then the wheel.
    void readmeTableIsTheTable()
    {
        QStringList table;
        for (const CalendarKeyRow& row : CalendarKeyTable())
            table << u"| "_qs + ToQString(row.Keys) + u" | "_qs + ToQString(row.Does) + u" |"_qs;
        table << u"| "_qs + ToQString(WheelKeys) + u" | "_qs + ToQString(WheelDoes) + u" |"_qs;
        QCOMPARE(ReadmeKeyTable(), table);
    }

    // The man page's keys are the table's lines in its order, each entry
    // beginning with the line's words (it may say more after them).
    void manPageKeysAreTheTable()
    {
        QStringList keys, words;
        for (const CalendarKeyRow& row : CalendarKeyTable()) {
            keys << ToQString(row.Keys);
            words << ToQString(row.Does);
        }
        keys << ToQString(WheelKeys);
        words << ToQString(WheelDoes);
        const auto entries = ManKeyEntries();
        QStringList manKeys;
        for (const auto& entry : entries) manKeys << entry.first;
        QCOMPARE(manKeys, keys);
        for (qsizetype i = 0; i < entries.size(); ++i)
            QVERIFY2(entries[i].second.startsWith(words[i]), qPrintable(entries[i].second + u" / "_qs + words[i]));
    }
};

QTEST_GUILESS_MAIN(KeysTest)
#include "KeysTest.moc"
