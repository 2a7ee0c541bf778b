// lunarcal and Taiwan's office calendar: the official day in a day's words, the
// 休 and 班 marks of the month grid (the JSON fields "day_off" and "official":
// JsonView.cpp), the export's events of the official days and --only (--import-official-days:
// ImportOfficialDaysMode.cpp).
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "OfficialDayStore.h"

// An event of the export for a day the office calendar names: SUMMARY the
// data's name, CATEGORIES 放假 (DayOff) or 補行上班.
struct OfficialDayEvent {
    TDateTime Date = 0;
    bool DayOff = false;
    std::string Summary;  // UTF-8
};

// What the export adds to the engine's events, and which categories it keeps.
struct IcsExtras {
    std::vector<OfficialDayEvent> OfficialDays;
    std::vector<std::string> OnlyCategories;  // empty: every category
    // --almanac: every day's almanac entry (農民曆), one all-day event a day.
    bool Almanac = false;
};

// "休" or "班" beside a day's number (OfficialMarkOf), or "".
std::string OfficialMarkOn(OfficialCalendar* official, TDateTime date);

// The events of the official days of the years: every day off with a name or
// on a weekday, and every make-up workday, in date order.
std::vector<OfficialDayEvent> OfficialDayEvents(OfficialCalendar& official, int fromYear, int toYear);

// Where a year comes from, in a few words: "shipped, issued 2025-10-20",
// "匯入 2026-12-18 from 114年.csv".
std::string YearSourceText(const YearSource& source);
// A day an import changes: "2025-09-29 (一) 放假：補假（孔子誕辰紀念日） → 上班".
std::string DayChangeText(const DayChange& change);
// --official-days's line of a year: "2025  匯入 2026-12-18 from a.csv (in use);
// not used: shipped, issued 2025-10-20".
std::string KnownYearText(const KnownYear& year);

// The years of FROM..TO without data that are still to come: from the first
// year the folders hold to five after the last they hold and this one.
std::vector<int> YearsAwaitingData(OfficialCalendar* official, int fromYear, int toYear);

// The note of a text view for the years of `years` without data, one line:
// "2028 年尚無行政機關辦公日曆；政府約每年 6 月公布，可用 lunarcal
// --import-official-days 匯入"; empty when every year has data (or for no
// office calendar).
std::string MissingYearsNote(OfficialCalendar* official, int fromYear, int toYear);

// --only CATEGORY[,CATEGORY...]: the categories (each as the export writes
// it, once), or nothing and the reason.
std::optional<std::vector<std::string>> ParseOnlyCategories(std::string_view value, std::string& error);
