// Every way the two programs' pages differ, in one table a variant: colours
// (as plain red, green, blue and alpha, with the encoder to each variant's own
// colour value), sizes, tags and box offsets, the holiday lists a variant
// shows and how, and the star-sign spelling. The page, the day's description,
// lunarcal's terminal view and JSON, and the iCalendar export all read it, so
// that they cannot drift apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "MonthPage.h"

struct Rgba {
    std::uint8_t Red = 0, Green = 0, Blue = 0, Alpha = 0xFF;

    bool operator==(const Rgba&) const = default;
};

// A variant's own colour value: Dialog 0x00BBGGRR (no alpha), Frame 0xAARRGGBB.
constexpr CellColour EncodeColour(PageVariant variant, Rgba c)
{
    if (variant == PageVariant::Dialog) return CellColour{c.Red} | CellColour{c.Green} << 8 | CellColour{c.Blue} << 16;
    return CellColour{c.Alpha} << 24 | CellColour{c.Red} << 16 | CellColour{c.Green} << 8 | CellColour{c.Blue};
}

// The colour a variant's value stands for; the Dialog's are opaque.
constexpr Rgba DecodeColour(PageVariant variant, CellColour c)
{
    const auto byte = [c](int shift) { return static_cast<std::uint8_t>(c >> shift & 0xFF); };
    if (variant == PageVariant::Dialog) return {byte(0), byte(8), byte(16), 0xFF};
    return {byte(16), byte(8), byte(0), byte(24)};
}

// The colours the page gives its cells.
struct PageColours {
    Rgba DayNumber;        // a day number on a weekday
    Rgba Weekend;          // both labels in the Saturday and Sunday columns
    Rgba LunarMonthStart;  // the lunar month name on the first day of a lunar month
    Rgba SolarTerm;
    Rgba Festival;  // a lunar festival
};

// One Gregorian holiday list of the engine, as a variant uses it.
struct HolidayList {
    std::u16string (*Name)(bool longNames, std::int32_t day, TDateTime date);
    std::string_view (*Key)(std::int32_t day, TDateTime date);
    // Whether the list's holiday of that key is a national holiday (the
    // export's "holiday") rather than an observance.
    bool (*National)(std::string_view key);
    Rgba CaptionColour;
    // The caption rule fires for a short name of at least this many UTF-16 units.
    std::size_t CaptionFrom;
    // Whether the list's long name stands in the festival line.
    bool InFestivalLine;
};

struct BoxOffset {
    int X = 0, Y = 0;
};

struct VariantRules {
    PageVariant Variant;
    std::string_view Name;     // "dialog", "frame": lunarcal's --variant and its JSON
    std::string_view Program;  // the program in words, UTF-8: "日期選擇", "觸控月曆"
    PageColours Colours;
    PageTemplate Template;  // the template labels as the window sets them up
    // The Gregorian lists, in the order a day's description names them; the
    // caption rules take them last to first, so the first wins a shared day.
    std::span<const HolidayList> Holidays;
    // Sizes: the day number's at every reset (none: the template's); whether
    // the captions carry a size (the template's, or LongCaptionSize for a
    // holiday name longer than three units); whether the reset paints the
    // labels' background in the template's colour.
    std::optional<int> ResetDaySize;
    bool SizesCaptions;
    int LongCaptionSize;
    bool PaintsBackground;
    // A placed cell's tags: its day of the month, or else its cell index.
    bool TagIsDay;
    // The box against the day label, and against a pressed caption label; a
    // box that stays on the day label whichever label is pressed.
    BoxOffset DayBox;
    BoxOffset CaptionBox;
    bool BoxFollowsPress;
    // Pisces spelled "雙鱼座" (true) or "雙魚座".
    bool SimplifiedFish;
    // What a new page shows before its first composition (the window's design).
    std::u16string_view DesignYear, DesignBackMonth, DesignFestivalLine, DesignStarSignLine;
};

const VariantRules& RulesOf(PageVariant variant);
