// lunarcal: one month page of the calendar in a terminal, or as JSON.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "MonthPage.h"

enum class ColourMode { Auto, Always, Never };

struct LunarcalOptions {
    PageVariant Variant = PageVariant::Dialog;
    bool Json = false;
    ColourMode Colour = ColourMode::Auto;
    std::optional<TDateTime> Date;  // nothing: today
    bool Help = false;
    bool Version = false;
};

// The options, or the one-line reason (without the "lunarcal: " prefix) why
// the arguments cannot be used.
struct ParsedArguments {
    std::optional<LunarcalOptions> Options;
    std::string Error;
};

ParsedArguments ParseLunarcalArguments(const std::vector<std::string>& args);

// YYYY-MM-DD or YYYY-MM (day 1): a year of 1 to 4 digits, month and day of 1
// or 2. Nothing, with the reason in `error`, for any other text or a date
// that does not exist.
std::optional<TDateTime> ParseDateArgument(std::string_view text, std::string& error);

// Number of terminal columns the UTF-8 text takes (CJK characters take two).
std::size_t DisplayWidth(std::string_view utf8);

std::string RenderPageText(const MonthPage& page, PageVariant variant, bool colour);
std::string RenderPageJson(const MonthPage& page, PageVariant variant);

// The whole program: writes the page or the help to `out`, one line of error
// to `err`, and returns the exit status (0, or 2 for bad input).
// `outIsTerminal` and `noColour` (NO_COLOR set and not empty) decide --color auto.
int RunLunarcal(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool outIsTerminal,
                bool noColour);
