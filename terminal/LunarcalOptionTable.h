// The table of lunarcal's options (LunarcalOptions.cpp): one row an option,
// read by ParseLunarcalArguments, --help and the tests.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "LunarcalOptions.h"

enum class OptionValue {
    None,      // a flag: "--json"; "--json=x" refused
    Required,  // "--next 3" or "--next=3"
    Optional,  // "-y [YEAR]": the next argument when it is no option
    EndOfOptions,  // "--": every later argument is the DATE
};

enum class OptionTimes { Once, Many };

// A set of modes, one bit each.
using ModeSet = unsigned;
constexpr ModeSet ModeBit(LunarcalMode mode) { return 1u << static_cast<unsigned>(mode); }
constexpr ModeSet AnyMode = ~0u;

// What an option's reading works on: the options, and what is read only once
// the whole line is known.
struct OptionReading {
    LunarcalOptions Options;
    std::optional<std::string> LunarText;  // --lunar: Y-M-D, or M-D with --next
    std::optional<std::string> AlmanacText;  // --almanac's DATE or FROM..TO: none with --ics
};

struct OptionRow {
    std::array<std::string_view, 2> Names;  // as typed; the second may be empty
    OptionValue Value = OptionValue::None;
    OptionTimes Times = OptionTimes::Once;
    ModeSet GoesWith = AnyMode;  // the modes it may be given in
    // The mode it chooses (Month: none), and its name in "A and B cannot be
    // combined". A mode option given with another mode it goes with joins that
    // mode (--lunar M-D with --next).
    LunarcalMode Starts = LunarcalMode::Month;
    std::string_view ModeName;
    // The refusals, "{}" standing for the name as given: a flag given a value
    // or an option without one; given twice (empty: "{} may be given only
    // once"); given in a mode it does not go with; given with --json (empty:
    // --json may go with it).
    std::string_view NoValue;
    std::string_view Twice;
    std::string_view Misplaced;
    std::string_view WithJson;
    // Reading it: a flag sets its field; any other option's Read takes the
    // value (nothing: an Optional one without) and returns "" or the refusal.
    bool LunarcalOptions::*Flag = nullptr;
    std::string (*Read)(OptionReading& reading, std::string_view name, std::optional<std::string_view> value) = nullptr;
    // --help: the left column (empty: not listed, told in another row's help)
    // and the lines beside it.
    std::string_view Synopsis;
    std::string_view Help;
};

std::span<const OptionRow> LunarcalOptionTable();
