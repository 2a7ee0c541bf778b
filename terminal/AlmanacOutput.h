// lunarcal and the almanac day (農民曆): --almanac [DATE|FROM..TO] as tear-off
// pages or JSON, the "almanac" object of --day --json, --good-days ACTIVITY
// with its --not-clashing animals (the page's text: AlmanacText.h).
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "AlmanacText.h"
#include "DatePlatform.h"
#include "GoodDays.h"

// The days of --almanac: one DATE (From == To) or FROM..TO.
struct AlmanacDays {
    TDateTime From = 0;
    TDateTime To = 0;
};

// DATE or FROM..TO (each YYYY-MM-DD or YYYY-MM), within 1901..2100 and in
// order; nothing and a one-line reason otherwise.
std::optional<AlmanacDays> ParseAlmanacDays(std::string_view text, std::string& error);
// A date the almanac covers (1901-01-01..2100-12-31), else a one-line reason.
std::optional<TDateTime> AlmanacDateArgument(std::string_view text, std::string& error);
// An activity the school prints as suitable on some days; for any other name
// the reason lists them all.
std::optional<std::size_t> ParseActivityArgument(std::string_view text, std::string& error);
// ANIMAL[,ANIMAL...] as the twelve animals' names: their branches as bits.
std::optional<unsigned> ParseAnimalsArgument(std::string_view text, std::string& error);
// --count N: 1..1000.
std::optional<std::size_t> ParseCountArgument(std::string_view text, std::string& error);

// The day's entry as JSON text on one line, with exactly the keys of --day
// --json's "almanac", written directly (a year of --almanac --json is mostly
// this); null outside 1901..2100.
std::string AlmanacJsonText(TDateTime date);

// The same entry as an object (that text read back).
nlohmann::ordered_json AlmanacObject(TDateTime date);

// --almanac: each day's page, a blank line between; --json an array of
// {"date", "almanac"}, one day a line.
void PrintAlmanacDays(const AlmanacDays& days, bool json, std::ostream& out);

// --good-days: the days found, one a line (date, weekday, pillar, 沖 and the
// day's 宜), or the array of {"date", "almanac"}; 0, with a note on `err` when
// none is found.
int PrintGoodDays(const almanac::GoodDayQuery& query, bool json, std::ostream& out, std::ostream& err);
