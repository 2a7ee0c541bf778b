// The school of 協紀辨方書 (欽定, 乾隆四年 1739, the 四庫全書 text). Months run
// 寅 (正月, from 立春) to 丑 (十二月). Positions are those of its 義例 (卷四至卷六)
// and 立成 (卷九), with the book's own corrections of the older 通書 (天願, 守日,
// 八風, 地囊, 鳴吠, 臨日, 天德 of the 仲月, as its 奏議 lists them); the activities
// and their spirits are those of its 宜忌 (卷十) and 用事 (卷十一). Each unlucky
// spirit forbids its activities (its 常例) except as the month-by-month rules
// of 卷十 say (宜忌等第: 「與德合併…止忌…餘皆不忌」, 「凡所忌者則不註宜所宜者亦
// 不註忌」, 「從…論」, 「諸事皆忌」), which XieJiRankings holds, with the 鋪註條例's
// ties (XieJiTies). 上朔 四離 四絕 晦日 月忌 長星 短星 are followed too. Not
// followed: 無祿 (by the book's own word 「月表與萬年書俱不論」, chosen case by
// case), 反支 (its activities are not Taiwan's), 伏社, the 弦 of 朔弦望, and
// 「不從德合所宜」 on the 錯 days. 土王用事 begins when the Sun is 18° short of
// the 立 (27° 117° 207° 297°, the 時憲 reckoning), a rule the chapters read
// (卷四-卷十一, 卷三十五) name but do not spell out. 胎神 and the mansions'
// luck are not in the book: they are the common rules of Taiwan's almanacs
// (六甲胎神; the 二十八宿's 吉凶).
#include "AlmanacSchool.h"

#include <iterator>
#include <utility>

namespace almanac {
namespace {

using W = Weight;
using S = Shown;

constexpr Spirit XieJiSpirits[] = {
    // ---- lucky spirits (卷五 卷六 義例三 四) ----
    // 天德 of the 仲月 is a trigram (二月坤 五月乾 八月艮 十一月巽), a direction and
    // no day, and has no 合 (卷五: 「四仲之月天德居四維故無合也」; the 奏議:
    // 「天德不用地支…通書子月巳月誤載天德」).
    {u"天德", S::Lucky, W::Lucky, u"丁 - 壬 辛 - 甲 癸 - 丙 乙 - 庚"},
    {u"天德合", S::Lucky, W::Lucky, u"壬 - 丁 丙 - 己 戊 - 辛 庚 - 乙"},
    {u"月德", S::Lucky, W::Lucky, u"丙 甲 壬 庚 丙 甲 壬 庚 丙 甲 壬 庚"},
    {u"月德合", S::Lucky, W::Lucky, u"辛 己 丁 乙 辛 己 丁 乙 辛 己 丁 乙"},
    {u"天赦", S::Lucky, W::Lucky, u"戊寅 戊寅 戊寅 甲午 甲午 甲午 戊申 戊申 戊申 甲子 甲子 甲子"},
    // As the book corrects the old 歷例 (卷五: 「起例曰正月乙亥二月甲戌…」).
    {u"天願", S::Lucky, W::Lucky, u"乙亥 甲戌 乙酉 丙申 丁未 戊午 己巳 庚辰 辛卯 壬寅 癸丑 甲子"},
    {u"月恩", S::Lucky, W::Lucky, u"丙 丁 庚 己 戊 辛 壬 癸 庚 乙 甲 辛"},
    {u"四相", S::Lucky, W::Lucky, u"丙,丁 丙,丁 丙,丁 戊,己 戊,己 戊,己 壬,癸 壬,癸 壬,癸 甲,乙 甲,乙 甲,乙"},
    {u"時德", S::Lucky, W::Lucky, u"午 午 午 辰 辰 辰 子 子 子 寅 寅 寅"},
    // 甲子至戊辰、己卯至癸未、己酉至癸丑 (卷五, and 卷九's 立成).
    {u"天恩", S::Lucky, W::Lucky, u"甲子,乙丑,丙寅,丁卯,戊辰,己卯,庚辰,辛巳,壬午,癸未,己酉,庚戌,辛亥,壬子,癸丑"},
    {u"月空", S::Lucky, W::Lucky, u"壬 庚 丙 甲 壬 庚 丙 甲 壬 庚 丙 甲"},
    {u"王日", S::Lucky, W::Lucky, u"寅 寅 寅 巳 巳 巳 申 申 申 亥 亥 亥"},
    {u"官日", S::Lucky, W::Lucky, u"卯 卯 卯 午 午 午 酉 酉 酉 子 子 子"},
    // 春辰夏未秋戌冬丑: the book swaps the old 守日 and 牢日 (卷五: 「易之…今從之」).
    {u"守日", S::Lucky, W::Lucky, u"辰 辰 辰 未 未 未 戌 戌 戌 丑 丑 丑"},
    {u"相日", S::Lucky, W::Lucky, u"巳 巳 巳 申 申 申 亥 亥 亥 寅 寅 寅"},
    {u"民日", S::Lucky, W::Lucky, u"午 午 午 酉 酉 酉 子 子 子 卯 卯 卯"},
    {u"臨日", S::Lucky, W::Lucky, u"午 亥 申 丑 戌 卯 子 巳 寅 未 辰 酉"},  // 卷六
    {u"驛馬", S::Lucky, W::Lucky, u"申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥"},
    {u"天后", S::Lucky, W::Lucky, u"申 巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥"},  // 與驛馬同位 (卷六)
    {u"天馬", S::Lucky, W::Lucky, u"午 申 戌 子 寅 辰 午 申 戌 子 寅 辰"},
    {u"三合", S::Lucky, W::Lucky, u"午,戌 亥,未 申,子 酉,丑 寅,戌 亥,卯 子,辰 巳,丑 寅,午 卯,未 申,辰 巳,酉"},
    {u"六合", S::Lucky, W::Lucky, u"亥 戌 酉 申 未 午 巳 辰 卯 寅 丑 子"},
    {u"五合", S::Lucky, W::Lucky, u"寅,卯"},
    // Spirits that stand on an officer's day (卷四 建除同位異名): 吉期 on 除,
    // 福德 and 天巫 on 滿, 天喜 and 天醫 on 成 (the book takes 天喜 on 成日), 生氣 on 開.
    {u"吉期", S::Lucky, W::Lucky, u"卯 辰 巳 午 未 申 酉 戌 亥 子 丑 寅"},
    {u"福德", S::Lucky, W::Lucky, u"辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯"},
    {u"天巫", S::Lucky, W::Lucky, u"辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯"},
    {u"天喜", S::Lucky, W::Lucky, u"戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉"},
    {u"天醫", S::Lucky, W::Lucky, u"戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉"},
    {u"解神", S::Lucky, W::Lucky, u"申 申 戌 戌 子 子 寅 寅 辰 辰 午 午"},
    {u"除神", S::Lucky, W::Lucky, u"申,酉"},
    {u"生氣", S::Lucky, W::Lucky, u"子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥"},
    // 春亥子夏寅卯秋辰戌丑未冬申酉，土王後巳午 (卷五).
    {u"母倉", S::Lucky, W::Lucky, u"亥,子 亥,子 亥,子 寅,卯 寅,卯 寅,卯 辰,戌,丑,未 辰,戌,丑,未 辰,戌,丑,未 申,酉 申,酉 申,酉",
     Rule::Positions, u"巳,午"},
    {u"五富", S::Lucky, W::Lucky, u"亥 寅 巳 申 亥 寅 巳 申 亥 寅 巳 申"},
    {u"天倉", S::Lucky, W::Lucky, u"寅 丑 子 亥 戌 酉 申 未 午 巳 辰 卯"},
    {u"不將", S::Lucky, W::Lucky, u"", Rule::NotGeneral},
    {u"要安", S::Lucky, W::Lucky, u"寅 申 卯 酉 辰 戌 巳 亥 午 子 未 丑"},
    {u"玉宇", S::Lucky, W::Lucky, u"卯 酉 辰 戌 巳 亥 午 子 未 丑 申 寅"},
    {u"金堂", S::Lucky, W::Lucky, u"辰 戌 巳 亥 午 子 未 丑 申 寅 酉 卯"},
    {u"敬安", S::Lucky, W::Lucky, u"未 丑 申 寅 酉 卯 戌 辰 亥 巳 子 午"},
    {u"普護", S::Lucky, W::Lucky, u"申 寅 酉 卯 戌 辰 亥 巳 子 午 丑 未"},
    {u"福生", S::Lucky, W::Lucky, u"酉 卯 戌 辰 亥 巳 子 午 丑 未 寅 申"},
    {u"聖心", S::Lucky, W::Lucky, u"亥 巳 子 午 丑 未 寅 申 卯 酉 辰 戌"},
    {u"益後", S::Lucky, W::Lucky, u"子 午 丑 未 寅 申 卯 酉 辰 戌 巳 亥"},
    {u"續世", S::Lucky, W::Lucky, u"丑 未 寅 申 卯 酉 辰 戌 巳 亥 午 子"},
    // 卷九 立成 (日神取一定干支者); the older lists differ.
    {u"鳴吠", S::Lucky, W::Lucky, u"甲午,丙午,庚午,壬午,甲申,丙申,庚申,壬申,乙酉,丁酉,己酉,辛酉,癸酉"},
    {u"鳴吠對", S::Lucky, W::Lucky, u"丙子,庚子,壬子,甲寅,丙寅,庚寅,壬寅,乙卯,丁卯,辛卯,癸卯"},
    // The officers (建除) as the activities name them.
    {u"建日", S::No, W::Lucky, u"寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑"},
    {u"除日", S::No, W::Lucky, u"卯 辰 巳 午 未 申 酉 戌 亥 子 丑 寅"},
    {u"滿日", S::No, W::Persists, u"辰 巳 午 未 申 酉 戌 亥 子 丑 寅 卯"},
    {u"平日", S::No, W::Persists, u"巳 午 未 申 酉 戌 亥 子 丑 寅 卯 辰"},
    {u"定日", S::No, W::Lucky, u"午 未 申 酉 戌 亥 子 丑 寅 卯 辰 巳"},
    {u"執日", S::No, W::Lucky, u"未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午"},
    {u"破日", S::No, W::Lucky, u"申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未"},
    {u"危日", S::No, W::Lucky, u"酉 戌 亥 子 丑 寅 卯 辰 巳 午 未 申"},
    {u"成日", S::No, W::Lucky, u"戌 亥 子 丑 寅 卯 辰 巳 午 未 申 酉"},
    {u"收日", S::No, W::Persists, u"亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌"},
    {u"開日", S::No, W::Lucky, u"子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥"},
    {u"閉日", S::No, W::Persists, u"丑 寅 卯 辰 巳 午 未 申 酉 戌 亥 子"},
    // Days of the cycle the activities name (百忌日 and the like).
    {u"亥子日", S::No, W::Lucky, u"亥,子"},
    {u"午申日", S::No, W::Lucky, u"午,申"},
    {u"甲日", S::No, W::Persists, u"甲"},
    {u"乙日", S::No, W::Persists, u"乙"},
    {u"丁日", S::No, W::Persists, u"丁"},
    {u"庚日", S::No, W::Persists, u"庚"},
    {u"辛日", S::No, W::Persists, u"辛"},
    {u"丑日", S::No, W::Persists, u"丑"},
    {u"寅日", S::No, W::Persists, u"寅"},
    {u"卯日", S::No, W::Persists, u"卯"},
    {u"巳日", S::No, W::Persists, u"巳"},
    {u"午日", S::No, W::Persists, u"午"},
    {u"未日", S::No, W::Persists, u"未"},
    {u"申日", S::No, W::Persists, u"申"},
    {u"酉日", S::No, W::Persists, u"酉"},
    {u"亥日", S::No, W::Persists, u"亥"},
    // ---- unlucky spirits (卷四 卷五 卷六); each persists unless a ranking below lifts it ----
    {u"月建", S::Unlucky, W::Persists, u"寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑"},
    {u"土府", S::No, W::Persists, u"寅 卯 辰 巳 午 未 申 酉 戌 亥 子 丑"},
    {u"月破", S::Unlucky, W::Persists, u"申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未"},
    {u"大耗", S::Unlucky, W::Persists, u"申 酉 戌 亥 子 丑 寅 卯 辰 巳 午 未"},
    {u"死神", S::Unlucky, W::Persists, u"巳 午 未 申 酉 戌 亥 子 丑 寅 卯 辰"},
    {u"死氣", S::Unlucky, W::Persists, u"午 未 申 酉 戌 亥 子 丑 寅 卯 辰 巳"},
    {u"劫煞", S::Unlucky, W::Persists, u"亥 申 巳 寅 亥 申 巳 寅 亥 申 巳 寅"},
    {u"災煞", S::Unlucky, W::Persists, u"子 酉 午 卯 子 酉 午 卯 子 酉 午 卯"},
    // The book moves 天火 onto 災煞 (卷六: 「天火亦應逆行四仲」).
    {u"天火", S::Unlucky, W::Persists, u"子 酉 午 卯 子 酉 午 卯 子 酉 午 卯"},
    {u"月煞", S::Unlucky, W::Persists, u"丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰"},
    {u"月虛", S::Unlucky, W::Persists, u"丑 戌 未 辰 丑 戌 未 辰 丑 戌 未 辰"},
    {u"月刑", S::Unlucky, W::Persists, u"巳 子 辰 申 午 丑 寅 酉 未 亥 卯 戌"},
    {u"月害", S::Unlucky, W::Persists, u"巳 辰 卯 寅 丑 子 亥 戌 酉 申 未 午"},
    {u"月厭", S::Unlucky, W::Persists, u"戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥"},
    {u"地火", S::Unlucky, W::Persists, u"戌 酉 申 未 午 巳 辰 卯 寅 丑 子 亥"},
    {u"厭對", S::Unlucky, W::Persists, u"辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳"},
    {u"招搖", S::Unlucky, W::Persists, u"辰 卯 寅 丑 子 亥 戌 酉 申 未 午 巳"},
    {u"大時", S::Unlucky, W::Persists, u"卯 子 酉 午 卯 子 酉 午 卯 子 酉 午"},
    {u"咸池", S::Unlucky, W::Persists, u"卯 子 酉 午 卯 子 酉 午 卯 子 酉 午"},
    {u"遊禍", S::Unlucky, W::Persists, u"巳 寅 亥 申 巳 寅 亥 申 巳 寅 亥 申"},
    {u"天吏", S::Unlucky, W::Persists, u"酉 午 卯 子 酉 午 卯 子 酉 午 卯 子"},
    {u"小耗", S::Unlucky, W::Persists, u"未 申 酉 戌 亥 子 丑 寅 卯 辰 巳 午"},
    {u"天賊", S::Unlucky, W::Persists, u"丑 子 亥 戌 酉 申 未 午 巳 辰 卯 寅"},
    {u"四擊", S::Unlucky, W::Persists, u"戌 戌 戌 丑 丑 丑 辰 辰 辰 未 未 未"},
    {u"四耗", S::Unlucky, W::Persists, u"壬子 壬子 壬子 乙卯 乙卯 乙卯 戊午 戊午 戊午 辛酉 辛酉 辛酉"},
    {u"四廢", S::Unlucky, W::Persists,
     u"庚申,辛酉 庚申,辛酉 庚申,辛酉 壬子,癸亥 壬子,癸亥 壬子,癸亥 甲寅,乙卯 甲寅,乙卯 甲寅,乙卯 丙午,丁巳 丙午,丁巳 丙午,丁巳"},
    {u"四忌", S::Unlucky, W::Persists, u"甲子 甲子 甲子 丙子 丙子 丙子 庚子 庚子 庚子 壬子 壬子 壬子"},
    {u"四窮", S::Unlucky, W::Persists, u"乙亥 乙亥 乙亥 丁亥 丁亥 丁亥 辛亥 辛亥 辛亥 癸亥 癸亥 癸亥"},
    {u"五虛", S::Unlucky, W::Persists,
     u"巳,酉,丑 巳,酉,丑 巳,酉,丑 申,子,辰 申,子,辰 申,子,辰 亥,卯,未 亥,卯,未 亥,卯,未 寅,午,戌 寅,午,戌 寅,午,戌"},
    // As the book reads 八風 (卷五: 「春丁丑丁巳夏甲申甲辰秋丁未丁亥冬甲戌甲寅」).
    {u"八風", S::Unlucky, W::Persists,
     u"丁丑,丁巳 丁丑,丁巳 丁丑,丁巳 甲申,甲辰 甲申,甲辰 甲申,甲辰 丁未,丁亥 丁未,丁亥 丁未,丁亥 甲戌,甲寅 甲戌,甲寅 甲戌,甲寅"},
    // 五行旺干臨墓: 乙未 in spring, 丙戌 in summer, 辛丑 in autumn, 壬辰 in winter, 戊辰 in the last months.
    {u"五墓", S::Unlucky, W::Persists, u"乙未 乙未 戊辰 丙戌 丙戌 戊辰 辛丑 辛丑 戊辰 壬辰 壬辰 戊辰"},
    // 正月在辰逆行四季 (卷五: 「三合庫地之衝」).
    {u"九空", S::Unlucky, W::Persists, u"辰 丑 戌 未 辰 丑 戌 未 辰 丑 戌 未"},
    // 正月在辰逆行四季，五月在卯逆行四仲，九月在寅逆行四孟 (卷五).
    {u"九坎", S::Unlucky, W::Persists, u"辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳"},
    {u"九焦", S::Unlucky, W::Persists, u"辰 丑 戌 未 卯 子 酉 午 寅 亥 申 巳"},
    {u"土符", S::Unlucky, W::Persists, u"丑 巳 酉 寅 午 戌 卯 未 亥 辰 申 子"},
    // As 協紀辨方書 corrects the older tables (卷六: 「四十八字中誤二十三字」).
    {u"地囊", S::Unlucky, W::Persists,
     u"庚子,庚午 乙未,癸丑 甲子,壬午 己卯,己酉 壬戌,甲辰 丙辰,丙戌 丁巳,丁亥 丙寅,丙申 辛丑,辛未 戊寅,戊申 辛卯,辛酉 "
     u"癸酉,乙卯"},
    {u"大煞", S::Unlucky, W::Persists, u"戌 巳 午 未 寅 卯 辰 亥 子 丑 申 酉"},
    // 孟月丑仲月寅季月子 (卷六).
    {u"歸忌", S::Unlucky, W::Persists, u"丑 寅 子 丑 寅 子 丑 寅 子 丑 寅 子"},
    // 天狗: 「戌日值滿」, the 戌 of the 申 month only (卷四).
    {u"天狗", S::Unlucky, W::Persists, u"- - - - - - 戌 - - - - -"},
    // 月建所同之干, one a month (奏議: 「正月以甲日為復日，七月以庚日…通書因誤以正月之庚日
    // 七月之甲日皆為復日」; 卷十: 孟仲月 the stem whose 祿 is the 月建, 季月 the 土).
    {u"復日", S::Unlucky, W::Persists, u"甲 乙 戊 丙 丁 己 庚 辛 戊 壬 癸 己"},
    {u"重日", S::Unlucky, W::Persists, u"巳,亥"},
    {u"五離", S::Unlucky, W::Persists, u"申,酉"},
    // 丁未 己未 庚申 甲寅 癸丑, the five of 曾門經 (卷五, 卷九).
    {u"八專", S::Unlucky, W::Persists, u"甲寅,丁未,己未,庚申,癸丑"},
    {u"觸水龍", S::Unlucky, W::Persists, u"丙子,癸未,癸丑"},
    // 月往亡: 正月寅 二月巳 三月申 四月亥 五月卯 .. 十二月丑 (卷六).
    {u"往亡", S::Unlucky, W::Persists, u"寅 巳 申 亥 卯 午 酉 子 辰 未 戌 丑"},
    // 氣往亡: 立春後七日, 驚蟄後十四日, 清明後二十一日, 立夏後八日 .. 小寒後三十日 (卷六, 卷九).
    {u"氣往亡", S::Unlucky, W::Persists, u"7 14 21 8 16 24 9 18 27 10 20 30", Rule::GoingAway},
    {u"土王用事", S::Unlucky, W::Persists, u"", Rule::EarthKing},
    // Days of the year, the terms and the lunar month (卷六, 卷九, judged in 卷十):
    // 四離 and 四絕 the eves of 二分二至 and 四立; 上朔 by the year's stem (陽年以年干加寅
    // 順數至亥，陰年以年干加丑順數至巳); 晦日; 月忌 初五 十四 廿三; 長星 短星.
    {u"四離", S::Unlucky, W::Persists, u"6,12,18,24", Rule::EveOfTerms},
    {u"四絕", S::Unlucky, W::Persists, u"3,9,15,21", Rule::EveOfTerms},
    {u"上朔", S::Unlucky, W::Persists, u"癸亥 己巳 乙亥 辛巳 丁亥 癸巳 己亥 乙巳 辛亥 丁巳", Rule::YearStems},
    {u"晦日", S::No, W::Persists, u"", Rule::LastLunarDay},
    {u"月忌", S::No, W::Persists, u"5,14,23", Rule::LunarDays},
    {u"長星", S::No, W::Persists, u"7 4 1 9 15 10 8 2,5 3,4 1 12 9", Rule::LunarMonthDays},
    {u"短星", S::No, W::Persists, u"21 19 16 25 25 20 22 18,19 16,17 14 22 25", Rule::LunarMonthDays},
    // 人神所在 and 朔望 (lunar days).
    {u"剃頭日", S::No, W::Persists, u"12,15", Rule::LunarDays},
    {u"修甲日", S::No, W::Persists, u"1,6,15,19,21,23", Rule::LunarDays},
    {u"朔望", S::No, W::Persists, u"1,15", Rule::LunarDays},
    // The meetings of 月建 and 月厭 (卷四, judged in 卷十 under 月建 and 月厭): the
    // days on which 「諸事皆忌」. 單陰 純陽 孤陽 純陰 fall on days of 陰陽小會.
    {u"陰陽大會", S::No, W::Everything, u"甲戌 乙酉 - - 丙午 丁巳 庚辰 辛卯 - - 壬子 癸亥"},
    {u"陰陽小會", S::No, W::Everything, u"- 己卯 戊辰 己巳 戊午 - - 己酉 戊戌 己亥 戊子 -"},
    {u"陰位", S::No, W::Everything, u"- - 庚辰 - - - - - 甲戌 - - -"},
    {u"陰陽交破", S::No, W::Everything, u"- - - 癸亥 - - - - - 丁巳 - -"},
    {u"陰陽擊衝", S::No, W::Everything, u"- - - - 壬子 - - - - - 丙午 -"},
    {u"陽破陰衝", S::No, W::Everything, u"- - - - - 癸丑 - - - - - 丁未"},
    {u"陰道衝陽", S::No, W::Everything, u"- 己酉 - - - - - 己卯 - - - -"},
    {u"三陰", S::No, W::Everything, u"辛酉 - - - - - 乙卯 - - - - -"},
    {u"陰陽俱錯", S::No, W::Everything, u"- - - - 丙午 - - - - - 壬子 -"},
    {u"絕陰", S::No, W::Everything, u"- - - 戊辰 - - - - - - - -"},
    {u"絕陽", S::No, W::Everything, u"- - - - - - - - - 戊戌 - -"},
    // 歲薄 逐陣: 「所宜事照月厭所忌刪，所忌仍從本日」 (卷十 鋪註條例).
    {u"歲薄", S::No, W::Quiet, u"- - - 丙午,戊午 - - - - - 壬子,戊子 - -", Rule::Positions, {}, u"月厭"},
    {u"逐陣", S::No, W::Quiet, u"- - - - - 丙午,戊午 - - - - - 壬子,戊子", Rule::Positions, {}, u"月厭"},
    // 鋪註條例: 「二月甲戌四月丙申六月甲子七月戊申八月庚辰九月辛卯十月甲子十二月甲子
    // 德合與赦願所會之辰諸事不忌」.
    {u"德合赦願", S::No, W::Clears, u"- 甲戌 - 丙申 - 甲子 戊申 庚辰 辛卯 甲子 - 甲子"},
    // Marks the rankings of 月建 and 月厭 read: 陽錯 「從建所忌」, 陰錯 「從厭所忌」.
    {u"陽錯", S::No, W::Lucky, u"甲寅 乙卯 甲辰 丁巳,己巳 - 丁未,己未 庚申 辛酉 庚戌 癸亥 - 癸丑"},
    {u"陰錯", S::No, W::Lucky, u"庚戌 辛酉 庚申 丁未,己未 - 丁巳,己巳 甲辰 乙卯 甲寅 癸丑 - 癸亥"},
};

// The activities, in the order of 卷十一 (民用 and 通書). Names are Taiwan's:
// 訂盟 for 結婚姻, 納采 for 納采問名, 移徙 and 入宅 both by 般移 (the book
// has no 入宅), 修造 and 動土 both by 興造動土, 上樑 for 豎柱上梁, 求醫 for
// 求醫療病, 拆卸 for 破屋壞垣, 開倉 for 開倉庫出貨財.

constexpr Activity XieJiActivities[] = {
    {u"祭祀", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 天巫 開日 普護 福生 聖心 益後 續世", u"寅日 天狗"},
    {u"祈福", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 天巫 開日 普護 福生 聖心 益後 續世",
     u"月建 月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 大時 遊禍 天吏 四廢", {}, false, false, u"寅日 天狗"},
    {u"求嗣", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 開日 益後 續世",
     u"月建 月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 大時 遊禍 天吏 四廢", {}, false, false, u"寅日 天狗"},
    {u"會親友", u"天德 月德 天德合 月德合 天恩 天赦 天願 月恩 四相 時德 王日 民日 三合 福德 天喜 開日 六合 五合",
     u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 五離 酉日", {}, true},
    {u"入學", u"成日 開日", u""},
    {u"冠笄", u"定日", u"月破 平日 收日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 丑日"},
    {u"出行", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 王日 驛馬 天馬 建日 吉期 天喜 開日",
     u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 天賊 四廢 五墓 往亡 氣往亡 巳日", {}, true},
    {u"赴任", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 王日 官日 守日 相日 臨日 建日 吉期 天喜 開日",
     u"月破 平日 收日 滿日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 往亡 氣往亡", {}, true},
    {u"訂盟", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 民日 三合 天喜 六合 五合",
     u"月建 月破 平日 收日 滿日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 四廢 四忌 四窮 五墓 五離 八專", {},
     true},
    {u"納采", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 民日 三合 天喜",
     u"月建 月破 平日 收日 滿日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 四廢 四忌 四窮 五墓 五離 八專", {},
     true},
    {u"嫁娶", u"天德 月德 天德合 月德合 天赦 天願 三合 天喜 六合 不將",
     u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 厭對 大時 天吏 四廢 四忌 四窮 五墓 往亡 氣往亡 八專 亥日", {},
     true},
    {u"進人口", u"天願 民日 三合 滿日 收日 六合 天倉",
     u"月破 平日 死神 閉日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 四廢 四窮 五墓 九空 往亡 氣往亡 長星 短星", {}, true, true},
    {u"移徙", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 民日 驛馬 天馬 成日 開日",
     u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 歸忌 往亡 氣往亡", {}, true},
    {u"入宅", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 民日 驛馬 天馬 成日 開日",
     u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 歸忌 往亡 氣往亡", {}, true},
    {u"安床", u"危日", u"月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 申日", {}, false, true},
    {u"解除", u"天德 月德 天德合 月德合 天赦 月恩 四相 時德 除日 開日 解神 除神",
     u"月建 平日 死神 收日 劫煞 災煞 月煞 月刑 月厭 大時 遊禍 天吏 死氣 四廢 五墓"},
    {u"沐浴", u"除日 解神 除神 亥子日", u""},
    {u"剃頭", u"除日 解神 除神", u"月建 月破 劫煞 災煞 月煞 月刑 月厭 丁日 剃頭日"},
    {u"整手足甲", u"除日 解神 除神", u"月建 月破 劫煞 災煞 月煞 月刑 月厭 修甲日"},
    {u"求醫", u"天德 月德 天德合 月德合 天赦 月恩 四相 時德 天后 除日 破日 開日 天醫 解神 除神",
     u"月建 平日 死神 收日 滿日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 大時 遊禍 天吏 死氣 四廢 五墓 往亡 氣往亡 未日 朔望"},
    {u"裁衣", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 王日 三合 滿日 開日 復日",
     u"月破 平日 收日 劫煞 災煞 月煞 月刑 月厭 四廢 長星 短星"},
    {u"修造", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 三合 開日",
     u"月建 土府 月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 土符 地囊 土王用事"},
    {u"動土", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 三合 開日",
     u"月建 土府 月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓 土符 地囊 土王用事"},
    {u"上樑", u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德 三合 開日",
     u"月建 月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 大時 天吏 四廢 五墓"},
    {u"苫蓋", u"", u"天火 午日"},
    {u"經絡", u"天願 三合 滿日 六合 五富", u"月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 長星 短星 庚日", {}, false,
     true},
    {u"醞釀", u"天願 三合 六合 五富", u"月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 辛日", {}, false, true},
    {u"開市", u"天願 民日 滿日 成日 開日 五富",
     u"月破 大耗 平日 收日 閉日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 小耗 四耗 四廢 四窮 五墓 九空 長星 短星", {}, true,
     true},
    {u"立券", u"天願 民日 三合 滿日 六合 五富 五合",
     u"月破 大耗 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 小耗 四耗 四廢 四窮 五墓 九空 五離 長星 短星", {}, true,
     true},
    {u"交易", u"天願 民日 三合 滿日 六合 五富 五合",
     u"月破 大耗 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 小耗 四耗 四廢 四窮 五墓 九空 五離 長星 短星", {}, true,
     true},
    {u"納財", u"母倉 天願 月恩 四相 時德 民日 三合 滿日 收日 六合 五富 天倉",
     u"月破 大耗 平日 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 小耗 四耗 四廢 四窮 九空 長星 短星", {}, false, true},
    {u"開倉", u"月恩 四相 時德 滿日 五富",
     u"月建 月破 大耗 平日 收日 閉日 劫煞 災煞 月煞 月虛 月刑 月害 月厭 大時 天吏 小耗 天賊 四耗 四廢 四窮 五虛 九空 甲日",
     {}, false, true},
    {u"穿井", u"開日", u"土府 月破 平日 收日 閉日 劫煞 災煞 月煞 月刑 月厭 四廢 土符 地囊 土王用事 卯日"},
    {u"安碓磑", u"三合 開日", u"土府 月破 劫煞 災煞 月煞 月刑 月厭 四廢 土符 地囊 土王用事"},
    {u"補垣", u"滿日 閉日", u"土府 月破 劫煞 災煞 月煞 月刑 月厭 四廢 九坎 土符 地囊 土王用事"},
    {u"掃舍", u"除日 除神", u""},
    {u"修飾垣牆", u"平日", u"土府 月破 劫煞 災煞 月煞 月刑 月厭 四廢 土符 地囊 土王用事"},
    {u"平治道塗", u"平日", u"土府 月厭 土符 地囊 土王用事"},
    {u"拆卸", u"破日", u"月建 土府 劫煞 災煞 月煞 月刑 月厭 土符 地囊 土王用事"},
    // 立冬後立春前, and 「冬至日又不註伐木」.
    {u"伐木", u"危日 午申日", u"月建 月破 月厭 生氣", {21, 3}, true},
    {u"捕捉", u"執日 收日", u"往亡 氣往亡", {}, true},
    // 霜降後立春前.
    {u"畋獵", u"執日 危日 收日", u"天德 月德 天德合 月德合 天赦 生氣 往亡 氣往亡", {20, 3}, true},
    // 雨水後立夏前.
    {u"取魚", u"執日 危日 收日", u"天德 月德 天德合 月德合 天赦 生氣 招搖 咸池 八風 九坎 往亡 氣往亡 觸水龍", {4, 9},
     true},
    {u"乘船", u"", u"招搖 咸池 八風 九坎 觸水龍"},
    {u"栽種", u"天德 月德 天德合 月德合 天赦 母倉 天願 月恩 四相 時德 民日 開日 五富",
     u"月建 土府 月破 平日 死神 劫煞 災煞 月煞 月刑 月厭 地火 大時 天吏 死氣 四廢 五墓 九焦 土符 地囊 乙日 土王用事"},
    {u"牧養", u"天德 月德 天德合 月德合 天赦 母倉 天願 月恩 四相 時德 民日 開日 五富",
     u"月破 平日 死神 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 四廢 五墓"},
    {u"納畜", u"天德 月德 天德合 月德合 天赦 母倉 天願 民日 三合 收日 六合 五富 天倉",
     u"月破 平日 死神 劫煞 災煞 月煞 月刑 月害 月厭 大時 天吏 四廢 五墓 長星 短星"},
    // 鋪註條例: 「凡開日不註宜破土安葬啟攢」, 「凡四忌四窮…如遇鳴吠鳴吠對亦不註宜破土啟攢」.
    {u"破土", u"鳴吠 鳴吠對",
     u"月建 土府 月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 五墓 土符 地囊 復日 重日 土王用事", {}, false, false,
     u"開日 四忌 四窮"},
    {u"安葬", u"天德 月德 天德合 月德合 天赦 天願 六合 鳴吠",
     u"月建 月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 四忌 四窮 五墓 復日 重日", {}, false, false, u"開日"},
    {u"啟攢", u"鳴吠對", u"月建 月破 平日 收日 劫煞 災煞 月煞 月刑 月害 月厭 四廢 五墓 復日 重日", {}, false, false,
     u"開日 四忌 四窮"},
};

// 宜忌等第 (卷十): each unlucky spirit's months, companions and virtues that
// change its weight, in the book's order. 「止忌安撫邊境選將訓兵出師求醫療病」
// leaves 求醫 alone among Taiwan's activities (the rest are the army's), and
// 「止忌…出師」 none. A spirit named with another in the book's heading (大耗
// with 月破, 死神 with 平日, 天火 with 災煞, 月虛 with 月煞, 地火 with 月厭,
// 招搖 with 厭對, 咸池 with 大時) is judged with it.
using V = Verdict;
constexpr std::u16string_view DeHe = u"天德 月德 天德合 月德合";
constexpr Ranking XieJiRankings[] = {
    // 月建: 與德合赦月恩四相併止忌 營建…破土; 陽錯從建所忌; 子午月值月厭、辰午酉亥月值月刑從刑厭論.
    {u"月建", {}, u"陽錯", {}, V::Common},
    {u"月建", u"子午", {}, {}, V::JudgedAs, V::Pass, u"月厭"},
    {u"月建", u"辰酉亥", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"月建", {}, {}, u"天德 月德 天德合 月德合 天赦 月恩 四相", V::OnlyForbids, V::Common,
     u"修造 動土 穿井 安碓磑 補垣 修飾垣牆 平治道塗 拆卸 伐木 栽種 破土"},
    // 月破: 與德合併猶忌; 子午月值災煞、未申月值月刑, 與月德天德合月德合併仍忌解除
    // 求醫療病破屋壞垣, 不併諸事皆忌; 卯酉月值災煞又值月厭諸事皆忌.
    {u"月破", u"子午未申", {}, u"月德 天德合 月德合", V::AlsoForbids, V::Everything, u"解除 求醫 拆卸"},
    {u"月破", u"卯酉", {}, {}, V::Everything},
    {u"大耗", {}, {}, {}, V::JudgedAs, V::Pass, u"月破"},
    // 平日.
    {u"平日", u"寅巳子", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"平日", u"辰戌丑未", {}, {}, V::JudgedAs, V::Pass, u"月煞"},
    {u"平日", u"亥", {}, {}, V::OnlyForbids, V::Pass, u"求醫"},
    {u"平日", u"申", {}, u"天德 月德合", V::OnlyForbids, V::Common, u"求醫"},
    {u"平日", u"卯酉", {}, u"月德", V::Balanced, V::Common},
    {u"平日", u"午", {}, u"月德合", V::Balanced, V::Common},
    {u"死神", {}, {}, {}, V::JudgedAs, V::Pass, u"平日"},
    // 收日.
    {u"收日", u"寅申巳亥", {}, {}, V::JudgedAs, V::Pass, u"劫煞"},
    {u"收日", u"卯丑戌", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"收日", u"子午", {}, u"月德合", V::Balanced, V::Common},
    {u"收日", u"酉", {}, u"月德", V::Balanced, V::Common},
    {u"收日", u"辰未", {}, DeHe, V::OnlyForbids, V::Common, u"求醫"},
    // 滿日: 寅申月值守日、子午卯酉月值相日, 與月德天德合月德合月恩四相併則不忌.
    {u"滿日", u"辰戌丑未", {}, {}, V::JudgedAs, V::Pass, u"災煞"},
    {u"滿日", u"巳亥", {}, {}, V::JudgedAs, V::Pass, u"月厭"},
    {u"滿日", u"寅申子午卯酉", {}, u"月德 天德合 月德合 月恩 四相", V::NotForbid, V::Common},
    // 閉日.
    {u"閉日", u"寅申巳亥", {}, {}, V::JudgedAs, V::Pass, u"月煞"},
    {u"閉日", {}, {}, u"天德 月德 天德合 月德合 天赦 天願", V::Balanced, V::Common},
    // 劫煞.
    {u"劫煞", u"寅申", {}, {}, V::OnlyForbids, V::Pass, u"求醫"},
    {u"劫煞", u"巳亥", {}, u"月德 天德合", V::OnlyForbids, V::Common, u"求醫"},
    {u"劫煞", u"辰戌丑未", {}, DeHe, V::OnlyForbids, V::Balanced, u"求醫"},
    {u"劫煞", u"子午卯酉", {}, u"月德 月德合", V::Balanced, V::Common},
    // 災煞.
    {u"災煞", u"子午卯酉", {}, {}, V::JudgedAs, V::Pass, u"月破"},
    {u"災煞", u"寅申巳亥", {}, DeHe, V::OnlyForbids, V::Balanced, u"求醫"},
    {u"災煞", u"辰戌丑未", {}, DeHe, V::OnlyForbids, V::Common, u"求醫"},
    {u"天火", {}, {}, {}, V::JudgedAs, V::Pass, u"災煞"},
    // 月煞.
    {u"月煞", u"卯酉", {}, u"月德 天願", V::OnlyForbids, V::Balanced, u"求醫"},
    {u"月煞", u"子午", {}, u"月德合", V::Balanced, V::Common},
    {u"月煞", u"寅申巳亥", {}, DeHe, V::Common, V::Everything},
    {u"月煞", u"辰戌丑未", {}, DeHe, V::Common, V::Everything},
    {u"月虛", {}, {}, {}, V::JudgedAs, V::Pass, u"月煞"},
    // 月刑.
    {u"月刑", u"午", {}, {}, V::JudgedAs, V::Pass, u"月厭"},
    {u"月刑", u"巳", {}, u"月德 天德合 天願", V::OnlyForbids, V::Balanced, u"求醫"},
    {u"月刑", u"寅辰酉亥丑戌", {}, DeHe, V::Balanced, V::Common},
    {u"月刑", u"子卯未申", {}, DeHe, V::Common, V::Everything},
    // 月害: 子午月值月煞、巳亥月值劫煞、寅月值月刑、申月值平日, 各從重論.
    {u"月害", u"子午", {}, {}, V::JudgedAs, V::Pass, u"月煞"},
    {u"月害", u"巳亥", {}, {}, V::JudgedAs, V::Pass, u"劫煞"},
    {u"月害", u"寅", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"月害", u"申", {}, {}, V::JudgedAs, V::Pass, u"平日"},
    {u"月害", u"卯酉丑未", {}, u"天德 月德", V::OnlyForbids, V::Common, u"求醫"},
    {u"月害", u"辰戌", {}, u"天德合 月德合", V::Balanced, V::Common},
    // 月厭: 卯酉月值月破災煞, 子午月厭建會不與天赦併, 諸事皆忌; 陰錯從厭所忌.
    {u"月厭", u"卯酉", {}, {}, V::Everything},
    {u"月厭", {}, u"陰錯", {}, V::Common},
    {u"月厭", u"子午", {}, u"天赦", V::Common, V::Everything},
    {u"月厭", u"寅申丑未", {}, u"月德 天德合 月德合", V::OnlyForbids, V::Common,
     u"出行 赴任 訂盟 納采 嫁娶 求醫 移徙 入宅 栽種"},
    {u"月厭", u"辰戌巳亥", {}, u"天德 月德 月德合", V::Balanced, V::Common},
    {u"地火", {}, {}, {}, V::JudgedAs, V::Pass, u"月厭"},
    // 厭對: 與德合天赦併則不忌, 子午月與月破併則尤忌.
    {u"厭對", u"子午", {}, {}, V::Common},
    {u"厭對", {}, {}, u"天德 月德 天德合 月德合 天赦", V::NotForbid, V::Common},
    {u"招搖", {}, {}, {}, V::JudgedAs, V::Pass, u"厭對"},
    // 大時.
    {u"大時", {}, u"四廢", {}, V::Common},
    {u"大時", {}, u"歲薄", {}, V::Common},
    {u"大時", {}, u"逐陣", {}, V::Common},
    {u"大時", u"卯", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"大時", u"寅申巳亥辰戌", {}, {}, V::NotForbid},
    {u"大時", u"丑未", {}, u"天德 月德", V::NotForbid, V::Common},
    {u"大時", u"子午", {}, u"月德合", V::Balanced, V::Common},
    {u"大時", u"酉", {}, u"月德", V::Balanced, V::Common},
    {u"咸池", {}, {}, {}, V::JudgedAs, V::Pass, u"大時"},
    // 天吏 (and 大時 below): 「凡天吏大時不以死敗論者遇四廢歲薄逐陣仍以死敗論」.
    {u"天吏", {}, u"四廢", {}, V::Common},
    {u"天吏", {}, u"歲薄", {}, V::Common},
    {u"天吏", {}, u"逐陣", {}, V::Common},
    {u"天吏", u"午卯酉", {}, {}, V::JudgedAs, V::Pass, u"平日"},
    {u"天吏", u"子", {}, {}, V::JudgedAs, V::Pass, u"月刑"},
    {u"天吏", u"寅申巳亥", {}, DeHe, V::OnlyForbids, V::Common, u"求醫"},
    {u"天吏", u"辰戌丑未", {}, u"天德 月德 天德合 月德合 天赦 天願", V::Balanced, V::Common},
    // 死氣: 與德合併止忌…求醫療病; 辰戌月值月厭猶忌.
    {u"死氣", u"辰戌", {}, {}, V::Common},
    {u"死氣", {}, {}, DeHe, V::OnlyForbids, V::Common, u"求醫"},
    // 小耗: 與德合天願併則不忌; 子午卯酉月值劫煞猶忌.
    {u"小耗", u"子午卯酉", {}, {}, V::Common},
    {u"小耗", {}, {}, u"天德 月德 天德合 月德合 天願", V::NotForbid, V::Common},
    // 四耗: 辰戌丑未月與三合併 (always), 辰月二德, 寅申月天德合, 巳月月德合: 止忌軍事.
    {u"四耗", u"辰戌丑未", {}, {}, V::NotForbid},
    {u"四耗", u"寅申", {}, u"天德合", V::NotForbid, V::Common},
    {u"四耗", u"巳", {}, u"月德合", V::NotForbid, V::Common},
    // 四廢: 與月破併諸事皆忌.
    {u"四廢", {}, u"月破", {}, V::Everything},
    // 四窮: 惟正月乙亥與天願併止忌軍事.
    {u"四窮", {}, {}, u"天願", V::NotForbid},  // else 與德合併猶忌
    // 五虛 八風: 與德合六合併則不忌.
    {u"五虛", {}, {}, u"天德 月德 天德合 月德合 六合", V::NotForbid, V::Common},
    {u"八風", {}, {}, u"天德 月德 天德合 月德合 六合", V::NotForbid, V::Common},
    // 五墓: 五月十一月與月德併則不忌.
    {u"五墓", u"午子", {}, u"月德", V::NotForbid, V::Common},
    // 九空: 與德合併則不忌; 巳亥月值月厭從月厭論, 辰戌丑未月值破日從月破論.
    {u"九空", u"巳亥", {}, {}, V::JudgedAs, V::Pass, u"月厭"},
    {u"九空", u"辰戌丑未", {}, {}, V::JudgedAs, V::Pass, u"月破"},
    {u"九空", {}, {}, u"月德 天德合 月德合", V::NotForbid, V::Common},
    // 復日 重日: 與德合天赦六合併則不忌亦不註宜.
    {u"復日", {}, {}, u"天德 月德 天德合 月德合 天赦 六合", V::Balanced, V::Common},
    {u"重日", {}, {}, u"天德 月德 天德合 月德合 天赦 六合", V::Balanced, V::Common},
    // 五離: 與德合天赦三合六合併則不忌.
    {u"五離", {}, {}, u"天德 月德 天德合 月德合 天赦 三合 六合", V::NotForbid, V::Common},
    // 八專: 與天願併止忌軍事.
    {u"八專", {}, {}, u"天願", V::NotForbid},  // else 與德合併猶忌
    // 上朔 四離 四絕: 止不忌祭祀解除沐浴整容剃頭整手足甲補垣塞穴掃舍宇修飾垣牆平治道塗
    // 破屋壞垣伐木，餘事皆忌，與德合赦願併猶忌; 晦日 「餘事雖不忌亦不註宜」.
    {u"四離", {}, {}, {}, V::EverythingBut, V::Pass, u"祭祀 解除 沐浴 剃頭 整手足甲 補垣 掃舍 修飾垣牆 平治道塗 拆卸 伐木"},
    {u"四絕", {}, {}, {}, V::EverythingBut, V::Pass, u"祭祀 解除 沐浴 剃頭 整手足甲 補垣 掃舍 修飾垣牆 平治道塗 拆卸 伐木"},
    {u"上朔", {}, {}, {}, V::EverythingBut, V::Pass, u"祭祀 解除 沐浴 剃頭 整手足甲 補垣 掃舍 修飾垣牆 平治道塗 拆卸 伐木"},
    {u"晦日", {}, {}, {}, V::QuietBut, V::Pass, u"祭祀 解除 沐浴 剃頭 整手足甲 補垣 掃舍 修飾垣牆 平治道塗 拆卸 伐木"},
    // 月忌日: 止註祭祀宴會沐浴整容剃頭整手足甲求醫療病補垣掃舍宇修飾垣牆平治道塗破屋壞垣，餘事不註.
    {u"月忌", {}, {}, {}, V::QuietBut, V::Pass, u"祭祀 會親友 沐浴 剃頭 整手足甲 求醫 補垣 掃舍 修飾垣牆 平治道塗 拆卸"},
};

// 鋪註條例 (卷十): 「凡吉凶相抵不註忌 X 亦不註忌 Y」, in Taiwan's names.
constexpr Tie XieJiTies[] = {
    {u"祈福", u"求嗣"},
    {u"訂盟", u"冠笄 納采 嫁娶 進人口"},
    {u"嫁娶", u"冠笄 訂盟 納采 進人口 移徙 入宅 安床", false, {}, u"亥日 厭對 八專 四忌 四窮"},
    {u"移徙", u"安床"},
    {u"入宅", u"安床"},
    {u"安床", u"移徙 入宅"},
    {u"解除", u"剃頭 整手足甲"},
    {u"修造", u"苫蓋 穿井 安碓磑 補垣 修飾垣牆 平治道塗 拆卸"},
    {u"動土", u"苫蓋 穿井 安碓磑 補垣 修飾垣牆 平治道塗 拆卸"},
    {u"上樑", u"苫蓋 穿井 安碓磑 補垣 修飾垣牆 平治道塗 拆卸"},
    {u"開市", u"立券 交易 納財"},
    {u"納財", u"開市 立券 交易"},
    {u"立券", u"開市 納財"},
    {u"交易", u"開市 納財"},
    // 「凡吉凶相抵不註忌開市立券交易亦不註忌開倉庫出貨財，如遇專忌之日則仍註忌」.
    {u"開市", u"開倉", false, u"月虛 天賊 五虛"},
    {u"立券", u"開倉", false, u"月虛 天賊 五虛"},
    {u"交易", u"開倉", false, u"月虛 天賊 五虛"},
    {u"牧養", u"納畜"},
    {u"納畜", u"牧養"},
    {u"安葬", u"啟攢", true},
    {u"啟攢", u"安葬", true},
};

// 六甲胎神, which 協紀辨方書 does not give: the common almanac rule, the place by
// the day's stem and branch and, from 甲子, the days in each direction.
constexpr FetusRun FetusRuns[] = {
    {2, u"外東南"}, {5, u"外正南"}, {6, u"外西南"}, {5, u"外正西"}, {6, u"外西北"},
    {5, u"外正北"}, {5, u"房內北"}, {2, u"房內中"}, {3, u"房內南"}, {1, u"房內西"},
    {5, u"房內東"}, {6, u"外東北"}, {5, u"外正東"}, {4, u"外東南"},
};

constexpr School XieJi{
    u"協紀辨方書",
    u"宜忌依協紀辨方書用事、宜忌等第逐月之例及鋪註條例；未依無祿、反支、伏社",
    XieJiSpirits,
    XieJiActivities,
    XieJiRankings,
    XieJiTies,
    u"天德 月德 天德合 月德合 天赦 天願 月恩 四相 時德",
    u"六甲胎神",
    {u"門", u"碓磨", u"廚灶", u"倉庫", u"房床", u"門", u"碓磨", u"廚灶", u"倉庫", u"房床"},
    {u"碓", u"廁", u"爐", u"門", u"栖", u"床", u"碓", u"廁", u"爐", u"門", u"栖", u"床"},
    FetusRuns,
    // The common almanac rule: the book gives the mansions no 宜忌 (its 辨譌, 卷三十六,
    // sets aside the 宿-read 伏斷 密日 裁衣日 as 「來自西域」). 角 房 尾 箕 斗 室 壁 婁
    // 胃 畢 參 井 張 軫 are lucky.
    {true, false, false, true, false, true, true,     // 角亢氐房心尾箕
     true, false, false, false, false, true, true,    // 斗牛女虛危室壁
     false, true, true, false, true, false, true,     // 奎婁胃昴畢觜參
     true, false, false, false, true, false, true},   // 井鬼柳星張翼軫
};

static_assert(std::size(XieJiSpirits) <= MaxSpirits);

constexpr int FetusDays()
{
    int n = 0;
    for (const auto& run : FetusRuns) n += run.Days;
    return n;
}
static_assert(FetusDays() == 60, "the 胎神 runs cover the 60 days");

}  // namespace

const School& XieJiSchool() { return XieJi; }

}  // namespace almanac
