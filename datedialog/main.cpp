#include "DateWin.h"

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"日期選擇"_qs);
    InstallFontSubstitutes();
    TFRM_Date form;
    FRM_Date = &form;
    form.show();
    return QApplication::exec();
}
