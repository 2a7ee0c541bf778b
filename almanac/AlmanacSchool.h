// Everything an almanac school chooses, in one table: its spirits (神煞) and
// where each stands in each month, the activities it prints with the spirits
// that make a day suit or forbid them, how the spirits weigh against each
// other month by month (its rankings) and how one activity's note follows
// another's (its ties), its 胎神 rule and its lucky mansions. A second school
// is a second School value; nothing outside this table knows which school it
// reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <span>
#include <string_view>

namespace almanac {

// A text kept in place (no pointer): the school's tables need no relocation
// when a program starts, and their pages are read only when the almanac is.
template <std::size_t N>
struct FixedText {
    char16_t Chars[N]{};
    std::size_t Size = 0;

    constexpr FixedText() = default;
    template <std::size_t M>
    consteval FixedText(const char16_t (&text)[M]) : FixedText(std::u16string_view(text, M - 1))
    {
    }
    consteval FixedText(std::u16string_view text) : Size(text.size())
    {
        if (text.size() > N) throw "a school's text longer than its room";
        for (std::size_t i = 0; i < text.size(); ++i) Chars[i] = text[i];
    }
    constexpr operator std::u16string_view() const { return {Chars, Size}; }
    constexpr std::u16string_view View() const { return {Chars, Size}; }
    constexpr bool empty() const { return Size == 0; }
    constexpr const char16_t* begin() const { return Chars; }
    constexpr const char16_t* end() const { return Chars + Size; }
};

// How a spirit weighs when no rule of the school's 宜忌等第 (Ranking below)
// speaks for the day: 協紀辨方書 卷十 gives each unlucky spirit its 常例 (the
// common case: it forbids its activities, 「與德合併猶忌」 unless a ranking
// lifts it) and then the months and companions that change it.
enum class Weight {
    Lucky,       // a lucky spirit, or a mark other rules read: no weight of its own
    Persists,    // forbids its activities unless one of its rankings says otherwise
    Quiet,       // 歲薄 逐陣: its activities are not noted suitable, nor forbidden by it
    Everything,  // 諸事皆忌: every activity forbidden, whatever the virtues
    Clears,      // 諸事不忌: no activity forbidden, whatever else stands
};

enum class Shown { No, Lucky, Unlucky };  // listed among the day's 吉神 / 凶煞

enum class Rule {
    Positions,   // Where: the day stems, branches or pillars of each month
    LunarDays,   // Where: days of the lunar month, comma separated ("12,15")
    EarthKing,   // 土王用事: from the day the Sun reaches 27° 117° 207° 297° to the 立 after it
    GoingAway,   // 氣往亡: the n-th day after the month's 節 (Where: n for 寅 .. 丑)
    NotGeneral,  // 陰陽不將: stems before the month's 月厭 on branches after it (卷四)
    EveOfTerms,  // the day before one of the solar terms in Where ("6,12,18,24": 四離)
    YearStems,   // Where: ten pillars, the day's for a year of stem 甲 .. 癸 (上朔)
    LunarMonthDays,  // Where: twelve fields of lunar days, for 正月 .. 十二月 (長星)
    LastLunarDay,    // 晦日: the lunar month's last day
};

struct Spirit {
    FixedText<4> Name;
    Shown List;
    Weight Weighs;
    // Rule::Positions: twelve fields separated by spaces, for the months 寅 卯 ..
    // 丑 (one field alone: every month); a field's items separated by commas,
    // each a stem (天干 of the day), a branch or a whole pillar.
    FixedText<80> Where;
    Rule Kind = Rule::Positions;
    // Positions that replace Where on the days of 土王用事 (母倉: 土王後巳午).
    FixedText<4> InEarthKing = {};
    // Weight::Quiet: the spirit weighs on the activities that this spirit forbids.
    FixedText<4> Like = {};
};

struct Activity {
    FixedText<4> Name;       // as Taiwan's almanacs print it
    FixedText<64> Suits;     // spirit names, separated by spaces
    FixedText<80> Forbids;   // spirit names, separated by spaces
    // The season in which Suits counts at all, from the day of one solar term
    // to the day before another (1 小寒 .. 24 冬至; 伐木 立冬後立春前 is
    // {21, 3}); {0, 0}: all the year.
    struct Season {
        std::uint8_t From = 0, To = 0;
    } Within = {};
    bool QuietOnSolsticeEquinox = false;  // 二分二至 不注 (not printed as suitable)
    bool QuietOnBlessing = false;  // 德合赦願月恩四相時德等日不注忌 (unless the spirit persists)
    // Spirits on whose day the activity is not printed as suitable, though not
    // forbidden either (天狗寅日忌祭祀，不注宜求福祈嗣).
    FixedText<8> Quiet = {};
};

// One rule of 卷十's 宜忌等第 for an unlucky spirit: in the months named, when
// the companions stand too, the spirit's weight that day is IfVirtue if one of
// the virtues stands (or if none is named), else Otherwise. The rules of a
// spirit are read in their order; the first that gives a verdict other than
// Pass decides, and a spirit no rule decides keeps its Weight.
enum class Verdict {
    Pass,         // this rule says nothing: read the next
    Common,       // 如常例: the spirit's own weight
    NotForbid,    // 不忌: its activities are not forbidden (and may be suitable)
    OnlyForbids,  // 止忌 Names, 餘皆不忌: only the activities named stay forbidden
    AlsoForbids,  // 仍忌 Names: its activities and the activities named are forbidden
    Balanced,     // 凡所忌者則不註宜，所宜者亦不註忌: its activities neither suit nor are forbidden
    Everything,   // 諸事皆忌: every activity is forbidden
    EverythingBut,  // 止不忌 Names，餘事皆忌: every activity but those named is forbidden
    QuietBut,     // 止註 Names，餘事不註: no activity but those named is noted suitable
    JudgedAs,     // 從 Names 論: judged as the spirit named (which stands that day)
};

// One of the 鋪註條例's ties (卷十): 「凡吉凶相抵不註忌 If 亦不註忌 Then」: on a day
// on which If is neither suitable nor forbidden because good and bad weigh
// even (or, WhenSuitable, on a day of such a balance on which If is
// suitable: 「有宜安葬不註忌啟攢」), the activities Then are not forbidden for want
// of a virtue either; a spirit that forbids whatever the virtues (德猶忌)
// still forbids them.
struct Tie {
    FixedText<4> If;
    FixedText<40> Then;
    bool WhenSuitable = false;
    FixedText<12> Unless = {};  // 「如遇專忌之日則仍註忌」: spirits that still forbid Then
    // If's own 專忌 that leave the tie standing: 「遇亥日厭對八專四忌四窮而仍註忌嫁娶者，
    // 止註所忌之事，其不忌者仍不註忌」 (If is judged as if they did not stand).
    FixedText<16> Beside = {};
};

struct Ranking {
    FixedText<4> Spirit;
    FixedText<6> Months;      // month branches ("寅申巳亥"); empty: every month
    FixedText<8> With;        // spirit names that must stand too; empty: none
    FixedText<28> Virtues;    // spirit names; empty: IfVirtue always
    Verdict IfVirtue;
    Verdict Otherwise = Verdict::Pass;
    FixedText<40> Names = {};  // activities (OnlyForbids, AlsoForbids) or a spirit (JudgedAs)
};

// At most this many spirits in a school (the masks' width).
inline constexpr std::size_t MaxSpirits = 192;
// At most this many activities (an activity mask's width).
inline constexpr std::size_t MaxActivities = 64;

struct FetusRun {
    int Days;
    FixedText<3> Where;  // "外東南"
};

struct School {
    std::u16string_view Name;
    std::u16string_view Note;  // one line on what the school follows and leaves out (AlmanacDay::SchoolNote)
    std::span<const Spirit> Spirits;
    std::span<const Activity> Activities;
    std::span<const Ranking> Rankings;
    std::span<const Tie> Ties;
    std::u16string_view Blessings;  // for Activity::QuietOnBlessing
    // 六甲胎神: the place by stem and by branch, and the direction in runs of days from 甲子.
    std::u16string_view FetusSchool;
    std::array<FixedText<2>, 10> FetusStemPlace;
    std::array<FixedText<1>, 12> FetusBranchPlace;
    std::span<const FetusRun> FetusRuns;
    std::array<bool, 28> MansionLucky;
};

// 協紀辨方書 (乾隆四年, 1739): the spirits of its 義例, the activities of its
// 用事 (卷十一) by the names Taiwan's almanacs use, and its 宜忌 (卷十) with
// the month-by-month rules of its 宜忌等第.
const School& XieJiSchool();

}  // namespace almanac
