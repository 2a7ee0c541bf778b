#include "DateWin.h"

int main(int argc, char** argv) { return RunDateDialog(argc, argv); }
