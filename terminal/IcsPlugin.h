// lunarcal's iCalendar export lives in a plug-in of its own, lunarcal-ics.so,
// which links libical (and through it ICU's libraries). lunarcal opens it with
// dlopen only when --ics asks for it, so the month page, the year view and
// every other output start without loading those libraries.
//
// Between the two runs one C function: the program and the plug-in may carry
// different copies of the C++ library, so only C types cross.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LunarcalOptions.h"
#include "OfficialDayOutput.h"

extern "C" {

struct LunarcalIcsAnniversary {
    const char* Name;  // UTF-8
    std::size_t NameSize;
    int Month;         // 1..12
    int Leap;          // 1: the leap month
    int Day;           // 1..30
};

struct LunarcalIcsOfficialDay {
    double Date;          // TDateTime
    int DayOff;           // 1: 放假, 0: 補行上班
    const char* Summary;  // UTF-8
    std::size_t SummarySize;
};

struct LunarcalIcsRequest {
    int FromYear;
    int ToYear;
    int Variant;  // PageVariant
    const LunarcalIcsAnniversary* Anniversaries;
    std::size_t AnniversaryCount;
    std::int64_t StampUnixSeconds;
    int RemindDays;  // a reminder this many days before each anniversary; -1: none
    const LunarcalIcsOfficialDay* OfficialDays;  // the office calendar's named days, in date order
    std::size_t OfficialDayCount;
    const char* const* OnlyCategories;  // UTF-8, NUL-terminated; none: every category
    std::size_t OnlyCategoryCount;
    int Almanac;  // 1: every day's almanac entry (--almanac)
};

// The plug-in's entry: the calendar's text into a buffer from malloc, which
// the caller frees; 0, or -1 when it could not be made.
typedef int (*LunarcalIcsTextFunction)(const LunarcalIcsRequest* request, char** text, std::size_t* size);
}

// The folder of the running program, without the final slash; empty when
// the system does not tell it. Its helpers lie in IcsPluginFolder beside it
// (the build folder) or beside its bin/ (installed).
std::string ProgramFolder();

// The entry's name; a new number with every change of the request.
inline constexpr char IcsPluginEntry[] = "lunarcal_ics_text_4";
inline constexpr char IcsPluginFile[] = "lunarcal-ics.so";
// Where the plug-in lies: in PREFIX/libexec/lunar-calendar for the program
// PREFIX/bin/lunarcal, as installed (beside the windows' programs); or in
// libexec/lunar-calendar beside the program, as in the build folder.
inline constexpr char IcsPluginFolder[] = "libexec/lunar-calendar";

// The iCalendar text of IcsCalendarText (IcsExport.h), made by the plug-in,
// which is loaded on first use; false with a one-line reason when the
// plug-in cannot be found or loaded, or fails.
bool IcsCalendarTextFromPlugin(int fromYear, int toYear, PageVariant variant,
                               const std::vector<NamedAnniversary>& anniversaries, std::int64_t stampUnixSeconds,
                               std::optional<int> remindDays, std::string& text, std::string& error,
                               const IcsExtras& extras = {});

// A program that links the export itself (IcsExport.cpp) may hand it over,
// and lunarcal's --ics then uses it instead of the plug-in: the fuzz targets
// run in process, where no plug-in lies beside them.
using LinkedIcsExport = std::string (*)(int fromYear, int toYear, PageVariant variant,
                                        const std::vector<NamedAnniversary>& anniversaries,
                                        std::int64_t stampUnixSeconds, std::optional<int> remindDays,
                                        const IcsExtras& extras);
void UseLinkedIcsExport(LinkedIcsExport linked);
