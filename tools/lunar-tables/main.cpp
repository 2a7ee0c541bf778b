// Writes engine/ComputedTables.h: the lunar months and solar terms of 2051 to
// 2100 from the sky.   build/tools/lunar-tables/lunar_tables > engine/ComputedTables.h
#include <iostream>

#include "LunarSky.h"

int main()
{
    std::cout << ComputedTablesHeader(2051, 2100);
    return std::cout.flush() ? 0 : 1;
}
