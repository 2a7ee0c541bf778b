// The touch calendar started as the program starts it, ending after its first frame.
#include "FirstFrame.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    return RunTouchCalendar(argc, argv, [](QWidget& window) { new FirstFrameProbe(window); });
}
