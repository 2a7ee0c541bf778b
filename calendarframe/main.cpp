#include "Unit1.h"

int main(int argc, char** argv) { return RunTouchCalendar(argc, argv); }
