// The date dialog started as the program starts it, ending after its first frame.
#include "DateWin.h"
#include "FirstFrame.h"

int main(int argc, char** argv)
{
    return RunDateDialog(argc, argv, [](QWidget& window) { new FirstFrameProbe(window); });
}
