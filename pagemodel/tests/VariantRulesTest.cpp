#include "VariantRules.h"

#include <gtest/gtest.h>

namespace {

// Every colour of the page as the two programs give it, each in its own
// encoding, with the colour it stands for.
struct DesignColour {
    const char* use;
    PageVariant variant;
    CellColour value;
    Rgba colour;
};

const DesignColour DesignColours[]{
    {"weekday number", PageVariant::Dialog, 0, {0, 0, 0}},
    {"weekend", PageVariant::Dialog, 255, {255, 0, 0}},
    {"weekday caption (Cnday)", PageVariant::Dialog, 16384, {0, 64, 0}},
    {"lunar month name", PageVariant::Dialog, 255, {255, 0, 0}},
    {"holiday, festival", PageVariant::Dialog, 33023, {255, 128, 0}},
    {"solar term", PageVariant::Dialog, 16733011, {83, 83, 255}},
    {"the dialog's background", PageVariant::Dialog, 0x00FFFFFF, {255, 255, 255}},
    {"weekday number", PageVariant::Frame, 0xFF000000, {0, 0, 0}},
    {"weekend, national holiday", PageVariant::Frame, 0xFFFF0000, {255, 0, 0}},
    {"weekday caption (Choose_CNday1)", PageVariant::Frame, 0xFFFA8072, {250, 128, 114}},
    {"lunar month name, solar term", PageVariant::Frame, 0xFF1E90FF, {30, 144, 255}},
    {"observance, festival", PageVariant::Frame, 0xFFB22222, {178, 34, 34}},
    {"translucent", PageVariant::Frame, 0x80123456, {0x12, 0x34, 0x56, 0x80}},
    {"transparent", PageVariant::Frame, 0x00123456, {0x12, 0x34, 0x56, 0}},
};

TEST(VariantRules, ColoursDecodeAndEncodeInEachVariantsOwnWay)
{
    for (const DesignColour& c : DesignColours) {
        const char* name = c.variant == PageVariant::Dialog ? "Dialog" : "Frame";
        EXPECT_EQ(DecodeColour(c.variant, c.value), c.colour) << name << " " << c.use;
        EXPECT_EQ(EncodeColour(c.variant, c.colour), c.value) << name << " " << c.use;
    }
    // The dialog's value has no alpha: whatever stands above blue is not read, and none is written.
    EXPECT_EQ(DecodeColour(PageVariant::Dialog, 0xAB5353FF), (Rgba{255, 83, 83, 255}));
    EXPECT_EQ(EncodeColour(PageVariant::Dialog, Rgba{1, 2, 3, 0}), 0x030201u);
}

// What the page draws is what the rules hold: its template, its reset
// colours and sizes, and its box offsets, for both variants.
TEST(VariantRules, ThePageTakesItsTemplateFromTheRules)
{
    for (PageVariant v : {PageVariant::Dialog, PageVariant::Frame}) {
        const VariantRules& rules = RulesOf(v);
        EXPECT_EQ(rules.Variant, v);
        EXPECT_EQ(DefaultTemplate(v), rules.Template);
        MonthPage page = NewMonthPage(v);
        EXPECT_EQ(ToUtf8(page.YearText), ToUtf8(std::u16string(rules.DesignYear)));
        ComposePage(page, v, MakeDate(2017, 7, 5));  // a Wednesday, cell 11; cell 1 a Sunday, hidden
        EXPECT_EQ(page.Cell(1).DayColour, EncodeColour(v, rules.Colours.Weekend));
        EXPECT_EQ(page.Cell(11).DayColour, EncodeColour(v, rules.Colours.DayNumber));
        EXPECT_EQ(page.Box.OffsetX, rules.DayBox.X);
        EXPECT_EQ(page.Box.OffsetY, rules.DayBox.Y);
        EXPECT_EQ(page.Cell(11).LunarSize.has_value(), rules.SizesCaptions);
        EXPECT_EQ(page.Cell(11).Background.has_value(), rules.PaintsBackground);
    }
}

}  // namespace
