/*
 * Holds one constant table of rules for each variant and hands out a reference to the one asked
 * for. Colours are written once as plain components; the template colours are encoded here for the
 * variant, and compile-time checks pin both encodings. Each table refers to a holiday array of
 * static lifetime, so the span in it stays valid as long as the table does.
 */
#include "VariantRules.h"

namespace {

// With no alpha given, Rgba's default of 0xFF applies: black is 0xFF000000 in the frame, but 0 in
// the dialog, whose encoding has no alpha.
constexpr Rgba Black{0, 0, 0};
constexpr Rgba Red{255, 0, 0};
constexpr Rgba Orange{255, 128, 0};
constexpr Rgba DialogTermBlue{83, 83, 255};
constexpr Rgba DodgerBlue{30, 144, 255};
constexpr Rgba Firebrick{178, 34, 34};
constexpr Rgba DarkGreen{0, 64, 0};  // the dialog's caption template, Cnday
constexpr Rgba Salmon{250, 128, 114};  // the touch calendar's caption template, Choose_CNday1
constexpr Rgba White{255, 255, 255};

// Each colour as the design gives it, in the variant's own encoding.
static_assert(EncodeColour(PageVariant::Dialog, Red) == 255 && EncodeColour(PageVariant::Dialog, Orange) == 33023 &&
              EncodeColour(PageVariant::Dialog, DialogTermBlue) == 16733011 &&
              EncodeColour(PageVariant::Dialog, DarkGreen) == 16384);
static_assert(EncodeColour(PageVariant::Frame, Red) == 0xFFFF0000 &&
              EncodeColour(PageVariant::Frame, DodgerBlue) == 0xFF1E90FF &&
              EncodeColour(PageVariant::Frame, Firebrick) == 0xFFB22222 &&
              EncodeColour(PageVariant::Frame, Salmon) == 0xFFFA8072);
// A half-transparent value shows that the frame's alpha is read from the top byte and not assumed
// to be 0xFF.
static_assert(DecodeColour(PageVariant::Frame, 0x80112233) == Rgba{0x11, 0x22, 0x33, 0x80});
// 16733011 is 0xFF5353: blue 255 in the high byte, then green 83 and red 83.
static_assert(DecodeColour(PageVariant::Dialog, 16733011) == DialogTermBlue);

// The date dialog's one combined list: its names have no long and short forms.
constexpr HolidayList DialogHolidays[]{
    {[](bool, std::int32_t day, TDateTime date) { return HolidayName(day, date); }, HolidayKey, IsNationalHolidayKey,
     Orange, 4, true},
};

// The touch calendar's two lists; the festival line names the observances only.
constexpr HolidayList FrameHolidays[]{
    {NationalHoliday, NationalHolidayKey, [](std::string_view) { return true; }, Red, 1, false},
    {Observance, ObservanceKey, [](std::string_view) { return false; }, Firebrick, 1, true},
};

// TagIsDay must stay true here, because ClickDay and PressDay copy the dialog's tag straight into
// the cursor's day. The holiday list's threshold of 4 lets 228紀念日 replace a caption but not 雙十節,
// which has three units. The initialisers must follow the order of the struct's fields.
const VariantRules Dialog{
    .Variant = PageVariant::Dialog,
    .Name = "dialog",
    .Program = "日期選擇",
    .Colours = {.DayNumber = Black, .Weekend = Red, .LunarMonthStart = Red, .SolarTerm = DialogTermBlue,
                .Festival = Orange},
    // day1: black; Cnday: #004000; the dialog: white.
    .Template = {0, 0, EncodeColour(PageVariant::Dialog, Black), EncodeColour(PageVariant::Dialog, DarkGreen),
                 EncodeColour(PageVariant::Dialog, White)},
    .Holidays = DialogHolidays,
    .ResetDaySize = 11,
    .SizesCaptions = false,
    .LongCaptionSize = 0,
    .PaintsBackground = true,
    .TagIsDay = true,
    .DayBox = {-2, -3},
    .CaptionBox = {-2, -17},
    .BoxFollowsPress = true,
    .SimplifiedFish = true,
    .DesignYear = u"2002",
    .DesignBackMonth = u"6",
    .DesignFestivalLine = u"國定假日",
    .DesignStarSignLine = u"星座",
};

// TagIsDay must stay false here, because the tag is later used to find the cell. National holidays
// come first in the list so that they win a day shared with an observance. The caption 228日 has
// four units and gets size 10, while 元旦 keeps the template's 12.
const VariantRules Frame{
    .Variant = PageVariant::Frame,
    .Name = "frame",
    .Program = "觸控月曆",
    .Colours = {.DayNumber = Black, .Weekend = Red, .LunarMonthStart = DodgerBlue, .SolarTerm = DodgerBlue,
                .Festival = Firebrick},
    // Choose_Day1: size 16, black; Choose_CNday1: size 12, #FFFA8072.
    .Template = {16, 12, EncodeColour(PageVariant::Frame, Black), EncodeColour(PageVariant::Frame, Salmon),
                 std::nullopt},
    .Holidays = FrameHolidays,
    .ResetDaySize = std::nullopt,
    .SizesCaptions = true,
    .LongCaptionSize = 10,
    .PaintsBackground = false,
    .TagIsDay = false,
    .DayBox = {0, 0},
    .CaptionBox = {0, 0},
    .BoxFollowsPress = false,
    .SimplifiedFish = false,
    .DesignYear = u"2016",
    .DesignBackMonth = u"10",
    .DesignFestivalLine = u"lbl_Vaction",
    .DesignStarSignLine = u"lbl_Star",
};

}  // namespace

// Any value other than Dialog gets the frame's table, so a further variant would need its own
// branch.
const VariantRules& RulesOf(PageVariant variant) { return variant == PageVariant::Dialog ? Dialog : Frame; }
