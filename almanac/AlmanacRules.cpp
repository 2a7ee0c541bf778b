#include "AlmanacRules.h"

#include <bit>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string_view>

#include "Astronomy.h"
#include "DateCn.h"

namespace almanac {
namespace {

constexpr LunarExtent Extent = LunarExtent::Computed;

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t by)
{
    std::vector<std::u16string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(by);
        const std::u16string_view part = text.substr(0, at);
        if (!part.empty()) parts.push_back(part);
        if (at == std::u16string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

int IndexIn(std::u16string_view letters, char16_t c)
{
    const std::size_t at = letters.find(c);
    return at == std::u16string_view::npos ? -1 : static_cast<int>(at);
}

constexpr std::u16string_view StemLetters = u"甲乙丙丁戊己庚辛壬癸";
constexpr std::u16string_view BranchLetters = u"子丑寅卯辰巳午未申酉戌亥";

int Number(std::u16string_view text, std::u16string_view spirit)
{
    int n = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') throw std::logic_error("almanac school: not a number for " + ToUtf8(spirit));
        n = n * 10 + (c - u'0');
    }
    return n;
}

// A position item: a stem, a branch or a pillar (-1: any).
struct Position {
    int Stem = -1, Branch = -1;

    bool Holds(Pillar day) const { return (Stem < 0 || day.Stem() == Stem) && (Branch < 0 || day.Branch() == Branch); }
};

Position PositionOf(std::u16string_view item, std::u16string_view spirit)
{
    if (item.size() == 1) {
        if (const int s = IndexIn(StemLetters, item[0]); s >= 0) return {s, -1};
        if (const int b = IndexIn(BranchLetters, item[0]); b >= 0) return {-1, b};
    } else if (item.size() == 2) {
        const int s = IndexIn(StemLetters, item[0]);
        const int b = IndexIn(BranchLetters, item[1]);
        if (s >= 0 && b >= 0 && s % 2 == b % 2) return {s, b};
    }
    throw std::logic_error("almanac school: bad position for " + ToUtf8(spirit));
}

// 陰陽不將 (卷四): 「厭前干配厭後枝者為陰陽不將」. On the 24 points of the
// compass (子 at 0, 丑 at 2 .. 亥 at 22) a stem sits between branches (壬 23,
// 癸 1, 甲 5, 乙 7, 丙 11, 丁 13, 庚 17, 辛 19); 戊 sits with 艮 (3) and 己
// with 坤 (15). The stems before the 月厭 (its moving side, back towards the
// 厭對) are those strictly within the six points behind it; the branches after
// it the five that follow it. (「春冬己不將，秋夏戊不將」 follows: 戊 and 己
// never both fall within.)
bool NotGeneral(int monthFromTiger, Pillar day)
{
    static constexpr int StemPoint[10] = {5, 7, 11, 13, 3, 15, 17, 19, 23, 1};
    const int yan = ((10 - monthFromTiger) % 12 + 12) % 12;  // 月厭: 戌 in 寅, 酉 in 卯 ..
    const int behind = ((2 * yan - StemPoint[day.Stem()]) % 24 + 24) % 24;
    const int after = ((day.Branch() - yan) % 12 + 12) % 12;
    return behind > 0 && behind < 12 && after >= 1 && after <= 5;
}

std::size_t IndexOf(std::u16string_view name, const std::map<std::u16string_view, std::size_t>& index)
{
    const auto it = index.find(name);
    if (it == index.end()) throw std::logic_error("almanac school: no spirit named " + ToUtf8(name));
    return it->second;
}

SpiritMask MaskOf(std::u16string_view names, const std::map<std::u16string_view, std::size_t>& index)
{
    SpiritMask mask;
    for (const std::u16string_view name : Split(names, u' ')) {
        const auto it = index.find(name);
        if (it == index.end()) throw std::logic_error("almanac school: no spirit named " + ToUtf8(name));
        mask.set(it->second);
    }
    return mask;
}

unsigned MonthsOf(std::u16string_view branches, std::u16string_view what)
{
    if (branches.empty()) return 0xFFF;
    unsigned months = 0;
    for (const char16_t b : branches) {
        const int branch = IndexIn(BranchLetters, b);
        if (branch < 0) throw std::logic_error("almanac school: bad month for " + ToUtf8(what));
        months |= 1u << branch;
    }
    return months;
}

// Sets the spirit's bit on the pillars a field of positions names ("-": none).
template <typename Each>
void ForPositions(std::u16string_view field, std::u16string_view spirit, Each each)
{
    for (const std::u16string_view item : Split(field, u',')) {
        if (item == u"-") continue;
        const Position where = PositionOf(item, spirit);
        for (int p = 0; p < 60; ++p)
            if (where.Holds(Pillar{p})) each(p);
    }
}

CompiledSchool Compile(const School& school)
{
    if (school.Spirits.size() > MaxSpirits) throw std::logic_error("almanac school: too many spirits");
    if (school.Activities.size() > MaxActivities) throw std::logic_error("almanac school: too many activities");
    CompiledSchool c;
    std::map<std::u16string_view, std::size_t> index;
    for (std::size_t i = 0; i < school.Spirits.size(); ++i)
        if (!index.emplace(school.Spirits[i].Name, i).second)
            throw std::logic_error("almanac school: two spirits named " + ToUtf8(school.Spirits[i].Name));
    for (std::size_t i = 0; i < school.Spirits.size(); ++i) {
        const Spirit& s = school.Spirits[i];
        if (s.Weighs == Weight::Quiet) c.Quiet.set(i);
        if (s.Weighs == Weight::Everything) c.Everything.set(i);
        if (s.Weighs == Weight::Clears) c.Clears.set(i);
        if (s.List == Shown::Lucky) c.ListedLucky.set(i);
        if (s.List == Shown::Unlucky) c.ListedUnlucky.set(i);
        if (s.Kind == Rule::NotGeneral) {
            for (int month = 0; month < 12; ++month)
                for (int p = 0; p < 60; ++p)
                    if (NotGeneral(month, Pillar{p})) c.Standing[month][p].set(i);
            continue;
        }
        if (s.Kind != Rule::Positions) {
            CompiledSchool::Dynamic d{i, s.Kind, {}};
            switch (s.Kind) {
            case Rule::YearStems:
                for (const std::u16string_view item : Split(s.Where, u' ')) {
                    const Position where = item == u"-" ? Position{} : PositionOf(item, s.Name);
                    d.Numbers.push_back(where.Stem < 0 || where.Branch < 0 ? -1 : PillarOf(where.Stem, where.Branch).Index);
                }
                if (d.Numbers.size() != 10) throw std::logic_error("almanac school: ten year stems for " + ToUtf8(s.Name));
                break;
            case Rule::LunarMonthDays: {
                const std::vector<std::u16string_view> months = Split(s.Where, u' ');
                if (months.size() != 12) throw std::logic_error("almanac school: twelve lunar months for " + ToUtf8(s.Name));
                for (int m = 0; m < 12; ++m)
                    for (const std::u16string_view n : Split(months[m], u','))
                        d.Numbers.push_back((m + 1) * 100 + Number(n, s.Name));
                break;
            }
            default:
                for (const std::u16string_view n :
                     Split(s.Where, s.Kind == Rule::LunarDays || s.Kind == Rule::EveOfTerms ? u',' : u' '))
                    d.Numbers.push_back(Number(n, s.Name));
                break;
            }
            if (s.Kind == Rule::GoingAway && d.Numbers.size() != 12)
                throw std::logic_error("almanac school: twelve day counts for " + ToUtf8(s.Name));
            c.Dynamics.push_back(std::move(d));
            continue;
        }
        const std::vector<std::u16string_view> fields = Split(s.Where, u' ');
        if (fields.size() != 1 && fields.size() != 12)
            throw std::logic_error("almanac school: one or twelve months for " + ToUtf8(s.Name));
        for (int month = 0; month < 12; ++month)
            ForPositions(fields[fields.size() == 1 ? 0 : month], s.Name, [&](int p) { c.Standing[month][p].set(i); });
        if (!s.InEarthKing.empty()) {
            c.EarthKingMoves.set(i);
            ForPositions(s.InEarthKing, s.Name, [&](int p) { c.EarthKingStanding[p].set(i); });
        }
    }
    c.Blessings = MaskOf(school.Blessings, index);
    for (const Activity& a : school.Activities)
        c.Activities.push_back({MaskOf(a.Suits, index), MaskOf(a.Forbids, index), MaskOf(a.Quiet, index)});
    // A quiet spirit weighs on the activities its model forbids.
    for (std::size_t i = 0; i < school.Spirits.size(); ++i) {
        const Spirit& s = school.Spirits[i];
        if (s.Like.empty()) continue;
        const std::size_t like = IndexOf(s.Like, index);
        for (CompiledActivity& a : c.Activities)
            if (a.Forbids.test(like)) a.Forbids.set(i);
    }
    const auto activitiesOf = [&](std::u16string_view names, std::u16string_view what) {
        ActivityMask mask = 0;
        for (const std::u16string_view name : Split(names, u' ')) {
            std::size_t k = 0;
            while (k < school.Activities.size() && school.Activities[k].Name.View() != name) ++k;
            if (k == school.Activities.size())
                throw std::logic_error("almanac school: no activity named " + ToUtf8(name) + " for " + ToUtf8(what));
            mask |= ActivityMask{1} << k;
        }
        return mask;
    };
    for (const Tie& t : school.Ties) {
        const ActivityMask ifMask = activitiesOf(t.If, t.If);
        c.Ties.push_back({static_cast<std::size_t>(std::countr_zero(ifMask)), activitiesOf(t.Then, t.If), t.WhenSuitable,
                          MaskOf(t.Unless, index), MaskOf(t.Beside, index)});
    }
    c.Rankings.resize(school.Spirits.size());
    for (const Ranking& r : school.Rankings) {
        CompiledRanking cr{MonthsOf(r.Months, r.Spirit), MaskOf(r.With, index), MaskOf(r.Virtues, index), r.IfVirtue,
                           r.Otherwise, 0, 0};
        for (const Verdict v : {r.IfVirtue, r.Otherwise}) {
            if (v == Verdict::OnlyForbids || v == Verdict::AlsoForbids || v == Verdict::EverythingBut ||
                v == Verdict::QuietBut)
                cr.Activities = activitiesOf(r.Names, r.Spirit);
            if (v == Verdict::JudgedAs) cr.Other = IndexOf(r.Names, index);
        }
        const std::size_t i = IndexOf(r.Spirit, index);
        if (c.Rankings[i].empty()) c.RankedSpirits.push_back(i);
        c.Rankings[i].push_back(cr);
        c.Ranked.set(i);
    }
    return c;
}

SpiritMask Standing(const CompiledSchool& c, const DayFacts& f)
{
    SpiritMask mask = c.Standing[f.MonthFromTiger][f.Day.Index];
    if (f.EarthKing) mask = (mask & ~c.EarthKingMoves) | c.EarthKingStanding[f.Day.Index];
    for (const CompiledSchool::Dynamic& d : c.Dynamics) {
        bool on = false;
        switch (d.Kind) {
        case Rule::Positions:
        case Rule::NotGeneral: break;
        case Rule::LunarDays:
            for (const int n : d.Numbers) on = on || n == f.LunarDay;
            break;
        case Rule::EarthKing: on = f.EarthKing; break;
        case Rule::GoingAway:
            on = f.DaysAfterJie == d.Numbers[f.MonthFromTiger] ||
                 f.DaysAfterPreviousJie == d.Numbers[f.PreviousMonthFromTiger];
            break;
        case Rule::EveOfTerms:
            for (const int n : d.Numbers) on = on || n == f.TermTomorrow;
            break;
        case Rule::YearStems: on = d.Numbers[f.YearStem] == f.Day.Index; break;
        case Rule::LunarMonthDays:
            for (const int n : d.Numbers) on = on || n == f.LunarMonth * 100 + f.LunarDay;
            break;
        case Rule::LastLunarDay: on = f.LastLunarDay; break;
        }
        if (on) mask.set(d.Spirit);
    }
    return mask;
}

// A spirit's weight on the day, as its rankings decide.
struct Ruling {
    Verdict Kind = Verdict::Common;
    bool Unblessed = false;       // Common for want of a virtue (鋪註條例: not noted on a day of blessings)
    ActivityMask Activities = 0;  // OnlyForbids, AlsoForbids
};

Ruling RulingOf(const CompiledSchool& c, std::size_t spirit, const SpiritMask& standing, int monthBranch, int depth = 0)
{
    for (const CompiledRanking& r : c.Rankings[spirit]) {
        if ((r.Months >> monthBranch & 1u) == 0 || (r.With & ~standing).any()) continue;
        const bool virtue = r.Virtues.none() || (r.Virtues & standing).any();
        const Verdict v = virtue ? r.IfVirtue : r.Otherwise;
        if (v == Verdict::Pass) continue;
        if (v == Verdict::JudgedAs) {
            // 從…論: the other spirit stands the same day (the table places it so).
            if (depth < 4 && standing.test(r.Other)) return RulingOf(c, r.Other, standing, monthBranch, depth + 1);
            return {};
        }
        return {v, v == Verdict::Common && !virtue, r.Activities};
    }
    return {};
}

// What the spirits standing on a day weigh, read once for all the activities.
struct DayWeights {
    SpiritMask Forbid, Unblessed, Balanced;
    ActivityMask Forbidden = 0;  // 諸事皆忌 and 仍忌
    ActivityMask Unnoted = 0;    // 餘事不註
    struct Only {
        std::size_t Spirit;
        ActivityMask Activities;
    };
    // Room for every spirit whose rankings can end in 止忌 (some twenty, aliases
    // and 從…論 included); one more forbids as its 常例 rather than be lost.
    std::array<Only, 32> Onlies{};
    std::size_t OnlyCount = 0;
    bool Blessed = false;
    bool Cleared = false;  // 諸事不忌
};

DayWeights WeightsOf(const CompiledSchool& c, const SpiritMask& standing, const DayFacts& f)
{
    DayWeights w;
    const int monthBranch = (f.MonthFromTiger + 2) % 12;
    // Whatever no ranking decides stands as its weight: forbidding (lucky
    // spirits an activity shuns too, 畋獵 忌天德), quiet, or 諸事皆忌.
    w.Forbid = standing & ~c.Ranked & ~c.Quiet & ~c.Everything;
    w.Balanced = standing & c.Quiet;
    if ((standing & c.Everything).any()) w.Forbidden = ~ActivityMask{0};
    w.Blessed = (standing & c.Blessings).any();
    w.Cleared = (standing & c.Clears).any();
    for (const std::size_t s : c.RankedSpirits) {
        if (!standing.test(s)) continue;
        const Ruling r = RulingOf(c, s, standing, monthBranch);
        switch (r.Kind) {
        case Verdict::Pass:
        case Verdict::JudgedAs:
        case Verdict::Common: (r.Unblessed ? w.Unblessed : w.Forbid).set(s); break;
        case Verdict::NotForbid: break;
        case Verdict::OnlyForbids:
            if (w.OnlyCount < w.Onlies.size())
                w.Onlies[w.OnlyCount++] = {s, r.Activities};
            else
                w.Forbid.set(s);
            break;
        case Verdict::AlsoForbids:
            w.Forbid.set(s);
            w.Forbidden |= r.Activities;
            break;
        case Verdict::Balanced: w.Balanced.set(s); break;
        case Verdict::Everything: w.Forbidden = ~ActivityMask{0}; break;
        case Verdict::EverythingBut: w.Forbidden |= ~r.Activities; break;
        case Verdict::QuietBut: w.Unnoted |= ~r.Activities; break;
        }
    }
    return w;
}

enum class Mark {
    None,
    Suitable,
    Avoid,
    AvoidUnblessed,  // forbidden for want of a virtue only (no 德猶忌)
    Balanced,        // neither, good and bad weighing even (吉凶相抵)
};

Mark Weigh(const CompiledSchool& c, const School& school, const DayFacts& f, const SpiritMask& standing,
           const DayWeights& w, std::size_t index)
{
    const CompiledActivity& a = c.Activities[index];
    const Activity& text = school.Activities[index];
    const auto [from, to] = text.Within;
    const bool inSeason =
        from == 0 || (f.Term != 0 && (from < to ? f.Term >= from && f.Term < to : f.Term >= from || f.Term < to));
    const bool suits = (a.Suits & standing).any() && inSeason && (a.Quiet & standing).none() &&
                       (w.Unnoted >> index & 1u) == 0 &&
                       !(text.QuietOnSolsticeEquinox && f.SolsticeEquinox);
    if (w.Cleared) return suits && (a.Forbids & standing & w.Balanced).none() ? Mark::Suitable : Mark::None;
    if (w.Forbidden >> index & 1u) return Mark::Avoid;
    const SpiritMask forbidding = a.Forbids & standing;
    if (forbidding.none()) return suits ? Mark::Suitable : Mark::None;
    if ((forbidding & w.Forbid).any()) return Mark::Avoid;
    for (std::size_t k = 0; k < w.OnlyCount; ++k)
        if (forbidding.test(w.Onlies[k].Spirit) && (w.Onlies[k].Activities >> index & 1u)) return Mark::Avoid;
    // 凡德合赦願月恩四相時德等日不註忌進人口…: a forbidding for want of a virtue is not noted.
    const bool unblessed = (forbidding & w.Unblessed).any();
    if (unblessed && !(text.QuietOnBlessing && w.Blessed)) return Mark::AvoidUnblessed;
    if (unblessed) return Mark::None;
    if ((forbidding & w.Balanced).any()) return Mark::Balanced;  // 吉凶相抵
    return suits ? Mark::Suitable : Mark::None;
}

}  // namespace

const CompiledSchool& Compiled(const School& school)
{
    // One school today; a map by address when a second one comes.
    // On the heap: a program that never asks (lunarcal's month) keeps no room for it.
    static const CompiledSchool* const compiled = new CompiledSchool(Compile(school));
    return *compiled;
}

DayFacts FactsOf(TDateTime day, const AlmanacMonth& month)
{
    DayFacts f;
    f.Day = DayPillar(day);
    f.MonthFromTiger = (month.Month.Branch() + 10) % 12;
    const std::int32_t lunar = std::abs(LunarDateCode(day, Extent));
    f.LunarDay = lunar % 100;
    f.LunarMonth = lunar / 100;
    f.LastLunarDay = f.LunarDay >= 29 && std::abs(LunarDateCode(day + 1, Extent)) % 100 == 1;
    {
        const DateParts next = SplitDate(day + 1);
        f.TermTomorrow = SolarTermIndex(next.Year, next.Month, next.Day, Extent);
    }
    const DateParts p = SplitDate(day);
    {
        // The year begins at 立春: January's days, and February's before it, belong to the year before.
        const int branch = month.Month.Branch();
        const int year = p.Month <= 2 && (branch == 0 || branch == 1) ? p.Year - 1 : p.Year;
        f.YearStem = ((year - 4) % 10 + 10) % 10;
    }
    const int term = SolarTermIndex(p.Year, p.Month, p.Day, Extent);
    f.SolsticeEquinox = term == 6 || term == 12 || term == 18 || term == 24;
    // The term last begun: this Gregorian month's 中氣 (from its 16th) if its
    // day has come, else its 節 if the almanac month has begun with it, else
    // the last month's 中氣.
    f.Term = month.JieTerm == 2 * p.Month - 1 ? month.JieTerm : p.Month == 1 ? 24 : 2 * p.Month - 2;
    for (int d = 16; d <= p.Day; ++d)
        if ((d == p.Day ? term : SolarTermIndex(p.Year, p.Month, static_cast<std::uint16_t>(d), Extent)) == 2 * p.Month)
            f.Term = 2 * p.Month;
    if (month.JieDay != 0) {
        f.DaysAfterJie = static_cast<int>(day - month.JieDay);
        const AlmanacMonth previous = AlmanacMonthOf(month.JieDay - 1);
        f.PreviousMonthFromTiger = (previous.Month.Branch() + 10) % 12;
        if (previous.JieDay != 0) f.DaysAfterPreviousJie = static_cast<int>(day - previous.JieDay);
    }
    // 土王用事: from the day the Sun reaches 18° short of a 立 to the day before
    // the 立 (立春 立夏 立秋 立冬, in February, May, August, November).
    for (int ahead = 0; ahead <= 1 && !f.EarthKing; ++ahead) {
        int m = p.Month + ahead;
        int y = p.Year;
        if (m > 12) m -= 12, ++y;
        if (m % 3 != 2 || y > LastLunarYear(Extent)) continue;
        for (int d = 1; d <= 15; ++d)
            if (SolarTermIndex(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d),
                               Extent) == 2 * m - 1) {
                const TDateTime li = MakeDate(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                                              static_cast<std::uint16_t>(d));
                f.EarthKing = day < li && day >= EarthKingBegins(y, 2 * m - 1);
                break;
            }
    }
    return f;
}

TDateTime EarthKingBegins(int year, int li) noexcept
{
    // The last year asked, per thread: the four beginnings of a year are read
    // by every day of it.
    struct Year {
        int Number = 0;
        std::array<TDateTime, 4> Begins{};
    };
    thread_local Year cache;
    const int slot = ((li - 3) / 6) & 3;
    if (cache.Number != year) {
        cache.Number = year;
        static constexpr int Lis[4] = {3, 9, 15, 21};
        for (int k = 0; k < 4; ++k) {
            const double liJde = astronomy::SolarTermInstant(year, Lis[k]);
            const double degrees = std::fmod(astronomy::SolarTermLongitude(Lis[k]) + 360.0 - 18.0, 360.0);
            cache.Begins[k] = astronomy::ChinaMinuteOf(astronomy::SolarLongitudeInstant(degrees, liJde - 18.6)).Day;
        }
    }
    return cache.Begins[slot];
}

SchoolVerdict Judge(const CompiledSchool& compiled, const School& school, const DayFacts& facts)
{
    const SpiritMask standing = Standing(compiled, facts);
    const DayWeights weights = WeightsOf(compiled, standing, facts);
    std::array<Mark, MaxActivities> marks{};
    bool balance = false;
    for (std::size_t i = 0; i < school.Activities.size(); ++i) {
        marks[i] = Weigh(compiled, school, facts, standing, weights, i);
        balance = balance || marks[i] == Mark::Balanced;
    }
    // The 鋪註條例's ties: an activity balanced (or suitable on a day of balance)
    // leaves the activities tied to it unforbidden unless a spirit forbids them
    // whatever the virtues.
    if (balance)
        for (const CompiledSchool::CompiledTie& t : compiled.Ties) {
            const Mark ifMark = (standing & t.Beside).none()
                                    ? marks[t.If]
                                    : Weigh(compiled, school, facts, standing & ~t.Beside, weights, t.If);
            if (ifMark == (t.WhenSuitable ? Mark::Suitable : Mark::Balanced))
                for (std::size_t i = 0; i < school.Activities.size(); ++i)
                    if ((t.Then >> i & 1u) && marks[i] == Mark::AvoidUnblessed &&
                        (compiled.Activities[i].Forbids & standing & t.Unless).none())
                        marks[i] = Mark::None;
        }
    SchoolVerdict v;
    for (std::size_t i = 0; i < school.Activities.size(); ++i) {
        if (marks[i] == Mark::Suitable) v.Suitable.emplace_back(school.Activities[i].Name);
        if (marks[i] == Mark::Avoid || marks[i] == Mark::AvoidUnblessed) v.Avoid.emplace_back(school.Activities[i].Name);
    }
    for (std::size_t i = 0; i < school.Spirits.size(); ++i) {
        if (!standing.test(i)) continue;
        if (compiled.ListedLucky.test(i)) v.LuckyGods.emplace_back(school.Spirits[i].Name);
        if (compiled.ListedUnlucky.test(i)) v.UnluckyGods.emplace_back(school.Spirits[i].Name);
    }
    return v;
}

bool Suits(const CompiledSchool& compiled, const School& school, const DayFacts& facts, std::size_t index)
{
    const SpiritMask standing = Standing(compiled, facts);
    return Weigh(compiled, school, facts, standing, WeightsOf(compiled, standing, facts), index) == Mark::Suitable;
}

std::u16string FetusGodOf(const School& school, Pillar day)
{
    // The place: the stem's and the branch's, once each (庚午 占碓磨, 己卯 占大門);
    // 門 before 栖 is 門雞栖; a place of one letter is 占 it (甲子 占門碓).
    const std::u16string_view stem = school.FetusStemPlace[day.Stem()].View();
    const std::u16string_view branch = school.FetusBranchPlace[day.Branch()].View();
    std::u16string place;
    if (stem == branch) {
        place = u"占大" + std::u16string(stem);
    } else if (stem.find(branch) != std::u16string_view::npos) {
        place = u"占" + std::u16string(stem);
    } else if (stem == u"門" && branch == u"栖") {
        place = u"門雞栖";
    } else {
        place = std::u16string(stem) + std::u16string(branch);
        if (place.size() == 2) place = u"占" + place;
    }
    int day60 = day.Index;
    for (const auto& [days, where] : school.FetusRuns) {
        if (day60 < days) return place + std::u16string(where.View());
        day60 -= days;
    }
    return place;
}

}  // namespace almanac
