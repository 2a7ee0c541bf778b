// The designs' fonts on Linux: free fonts from Debian stand in for them.
#pragma once

#include <QFont>
#include <QString>

// Maps the font names of the designs to free fonts from Debian, keeping sizes
// and styles: 細明體 and 宋体 to AR PL UMing, 微軟正黑體 to WenQuanYi Micro Hei,
// Verdana to DejaVu Sans, Arial to Liberation Sans (Noto Sans CJK, then AR PL
// UKai, where one is missing and they are installed). Without any of them a
// text takes its characters from any installed font that has them.
void InstallFontSubstitutes();

// A font by design name, pixel height, weight and slant.
QFont DesignFont(const QString& family, int pixelHeight, bool bold = false, bool italic = false);
