#include "Unit1.h"

int main(int argc, char** argv)
{
    CalendarApplication app(argc, argv);
    QApplication::setApplicationDisplayName(u"Form1"_qs);
    InstallFontSubstitutes();
    TForm1 form;
    Form1 = &form;
    form.show();
    return QApplication::exec();
}
