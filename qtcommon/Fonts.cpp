#include "Fonts.h"

#include <QFontMetrics>
#include <QStringList>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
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

// Whether fontconfig lists a font of `family`. Qt's font database is filled
// from the same list, so a font asked for by this name resolves to it; asking
// fontconfig alone spares setting up a font engine before the window needs one.
bool FamilyInstalled(const QString& family)
{
    const QByteArray name = family.toUtf8();
    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, name.constData(), nullptr), &FcPatternDestroy);
    const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                              &FcObjectSetDestroy);
    if (!pattern || !objects) return false;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(FcFontList(nullptr, pattern.get(), objects.get()),
                                                                        &FcFontSetDestroy);
    return fonts && fonts->nfont > 0;
}

// Whether a stand-in for design name `index` is installed. Asked once for
// each name.
bool StandInInstalled(std::size_t index)
{
    static std::vector<std::optional<bool>> known(FontSubstitutes().size());
    if (!known[index]) {
        const QStringList& families = FontSubstitutes()[index].families;
        known[index] = std::any_of(families.begin(), families.end(), FamilyInstalled);
    }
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
        if (StandInInstalled(i)) return font;
        font.setStyleStrategy(QFont::PreferDefault);
        CheckChineseGlyphs(font);
        return font;
    }
    return font;
}
