#include "Fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>

#include <optional>
#include <vector>

namespace {

// The design's font names and the free fonts from Debian that stand in for them.
struct FontSubstitute {
    const char16_t* design;
    QStringList families;
};

const std::vector<FontSubstitute>& FontSubstitutes()
{
    static const std::vector<FontSubstitute> table{
        {u"細明體", {u"AR PL UMing TW"_qs, u"AR PL UMing CN"_qs, u"Noto Sans CJK TC"_qs, u"AR PL UKai TW"_qs}},
        {u"宋体", {u"AR PL UMing CN"_qs, u"AR PL UMing TW"_qs, u"Noto Sans CJK SC"_qs, u"AR PL UKai CN"_qs}},
        {u"微軟正黑體", {u"WenQuanYi Micro Hei"_qs, u"Noto Sans CJK TC"_qs, u"AR PL UMing TW"_qs, u"AR PL UKai TW"_qs}},
        {u"Verdana", {u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
        {u"Arial", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
        // The touch calendar's own families, with the same stand-ins.
        {u"WenQuanYi Micro Hei", {u"WenQuanYi Micro Hei"_qs, u"Noto Sans CJK TC"_qs, u"AR PL UMing TW"_qs, u"AR PL UKai TW"_qs}},
        {u"DejaVu Sans", {u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
    };
    return table;
}

// Whether the stand-ins for design name `index` are installed: the font
// resolves to one of them. Asked once for each name, with the first font
// asked for, which the window sets up anyway.
bool StandInInstalled(std::size_t index, const QFont& font)
{
    static std::vector<std::optional<bool>> known(FontSubstitutes().size());
    if (!known[index]) known[index] = FontSubstitutes()[index].families.contains(QFontInfo(font).family(), Qt::CaseInsensitive);
    return *known[index];
}

// Says once on stderr when no installed font has the calendar's Chinese
// characters: the windows would show boxes.
void CheckChineseGlyphs(const QFont& font)
{
    static bool checked = false;
    if (checked) return;
    checked = true;
    const QFontMetrics metrics(font);
    for (char16_t c : std::u16string_view(u"農曆日期選擇今天星期年月初十廿"))
        if (!metrics.inFont(QChar(c))) {
            qWarning("no installed font has the calendar's Chinese characters (such as %s); they show as boxes. "
                     "Install a Chinese font, for example Debian's fonts-arphic-uming.",
                     qPrintable(QString(QChar(c))));
            return;
        }
}

}  // namespace

void InstallFontSubstitutes()
{
    for (const FontSubstitute& s : FontSubstitutes())
        if (s.families.first() != QString::fromUtf16(s.design))
            QFont::insertSubstitutions(QString::fromUtf16(s.design), s.families);
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold, bool italic)
{
    QFont font(family);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    // Naming the stand-ins directly spares the font lookup a search for a
    // family that is not installed. Every text a window shows in a design
    // font lies within that font, so no search for fallback fonts is needed
    // while the stand-ins are there. Without them, Qt takes each character
    // from any installed font that has it.
    const auto& table = FontSubstitutes();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (family != QString::fromUtf16(table[i].design)) continue;
        font.setFamilies(table[i].families);
        font.setStyleStrategy(QFont::NoFontMerging);
        if (StandInInstalled(i, font)) return font;
        font.setStyleStrategy(QFont::PreferDefault);
        CheckChineseGlyphs(font);
        return font;
    }
    return font;
}
