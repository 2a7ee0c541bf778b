#include "Fonts.h"

#include <QStringList>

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
        {u"細明體", {u"AR PL UMing TW"_qs, u"AR PL UMing CN"_qs, u"Noto Sans CJK TC"_qs}},
        {u"宋体", {u"AR PL UMing CN"_qs, u"AR PL UMing TW"_qs, u"Noto Sans CJK SC"_qs}},
        {u"微軟正黑體", {u"WenQuanYi Micro Hei"_qs, u"Noto Sans CJK TC"_qs, u"AR PL UMing TW"_qs}},
        {u"Verdana", {u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
        {u"Arial", {u"Liberation Sans"_qs, u"DejaVu Sans"_qs, u"Noto Sans CJK TC"_qs}},
    };
    return table;
}

}  // namespace

void InstallFontSubstitutes()
{
    for (const FontSubstitute& s : FontSubstitutes()) QFont::insertSubstitutions(QString::fromUtf16(s.design), s.families);
}

QFont DesignFont(const QString& family, int pixelHeight, bool bold, bool italic)
{
    QFont font(family);
    // Naming the stand-ins directly spares the font lookup a search for a
    // family that is not installed. Every text a window shows in a design
    // font lies within that font, so no search for fallback fonts is needed.
    for (const FontSubstitute& s : FontSubstitutes())
        if (family == QString::fromUtf16(s.design)) font.setFamilies(s.families);
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
