// What the programs' command lines share: a DATE argument and the way a
// message repeats what the user typed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DatePlatform.h"
#include "LunarToSolar.h"

// An argument as a message shows it: control characters and bytes that are
// not UTF-8 escaped as \xHH, and cut with "…" after 40 characters.
std::string ShownArgument(std::string_view text);

// YYYY-MM-DD or YYYY-MM (day 1): a year of 1 to 4 digits, month and day of 1
// or 2. Nothing, with the reason in `error`, for any other text or a date
// that does not exist.
std::optional<TDateTime> ParseDateArgument(std::string_view text, std::string& error);

// A lunar date "Y-M-D" (withYear) or "M-D": M is 1..12, for a leap month
// preceded by "閏", "L" or "l"; Y has 1 to 4 digits, M and D 1 or 2. Checks the
// shape and the ranges of month (1..12) and day (1..30) only. Without a year,
// M may be "*": that day of every lunar month, leap months included (Month
// EveryLunarMonth).
std::optional<LunarDate> ParseLunarArgument(std::string_view text, bool withYear, std::string& error);

// Helpers of argument parsers.
bool AllDigits(std::string_view s);                 // one digit or more, nothing else
int Number(std::string_view digits);                 // the value of AllDigits text (of a few digits)
std::vector<std::string_view> SplitAt(std::string_view text, char separator);
std::string Quoted(std::string_view text);           // ShownArgument in single quotes
