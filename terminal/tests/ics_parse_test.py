#!/usr/bin/python3
"""The whole 1901-2050 calendar export of both variants, read back by
python3-icalendar and compared event by event with the engine's own list
(ics_expect), with RFC 5545's line rules checked on the raw bytes.

    ics_parse_test.py LUNARCAL ICS_EXPECT
"""
import collections
import datetime
import subprocess
import sys

import icalendar

from ics_lines import line_problems

lunarcal, ics_expect = sys.argv[1], sys.argv[2]
# Names that need every kind of text escaping, and a leap-month 30th.
ANNIVERSARIES = ['媽媽生日, "Mum"; \\ 農曆\n八月十五=8-15', '祭日=L6-30', 'Long ' + '名' * 59 + '=12-30',  # 64 characters, the longest name
                 '拜拜=*-30']  # every lunar month, on the 29th of a short one
CATEGORIES = ('節氣', '農曆節日', '國定假日', '節日', '紀念日', '民俗', '放假', '補行上班')
OFFICIAL = ('放假', '補行上班')  # the office calendar's, beside the engine's own
failures = []
official_events = collections.defaultdict(collections.Counter)  # by export
uids_of = {}


def check(condition, message):
    if not condition:
        failures.append(message)


def export(variant, years, env=None):
    args = [lunarcal, '--ics', years, '--variant', variant]
    for a in ANNIVERSARIES:
        args += ['--anniversary', a]
    return subprocess.run(args, check=True, stdout=subprocess.PIPE, env=env).stdout


def events_of(raw, label):
    failures.extend(line_problems(raw, label))
    calendar = icalendar.Calendar.from_ical(raw)
    for key in ('VERSION', 'PRODID', 'X-WR-CALNAME', 'X-WR-CALDESC'):
        check(key in calendar, label + ': no ' + key)
    # A subscribed calendar is fetched again once a day.
    check(b'\r\nREFRESH-INTERVAL;VALUE=DURATION:P1D\r\n' in raw, label + ': no REFRESH-INTERVAL')
    check(b'\r\nX-PUBLISHED-TTL:P1D\r\n' in raw, label + ': no X-PUBLISHED-TTL')
    events = []
    for event in calendar.walk('VEVENT'):
        start = event.decoded('DTSTART')
        check(type(start) is datetime.date, '%s: DTSTART %r is not a date' % (label, start))
        check(event['DTSTART'].params.get('VALUE') == 'DATE', label + ': DTSTART without VALUE=DATE')
        check(event.decoded('DTEND') == start + datetime.timedelta(days=1), label + ': DTEND not the day after')
        check('DTSTAMP' in event, label + ': no DTSTAMP')
        # One category, or two where a festival is the office calendar's day off (one event, not two).
        lists = event.get('CATEGORIES', [])
        categories = [str(c) for entry in (lists if isinstance(lists, list) else [lists]) for c in entry.cats]
        check(len(categories) == 1 and categories[0] in CATEGORIES or
              len(categories) == 2 and categories[0] in CATEGORIES and categories[1] == '放假',
              '%s: CATEGORIES %r' % (label, categories))
        events.append((start.strftime('%Y%m%d'), str(event['SUMMARY']), str(event['UID'])))
        if any(c in OFFICIAL for c in categories):
            official_events[label][(start.strftime('%Y%m%d'), str(event['SUMMARY']))] += 1
    return events


for variant in ('dialog', 'frame'):
    events = events_of(export(variant, '1901..2050'), variant)
    expected = subprocess.run([ics_expect, variant, '1901', '2050'] + ANNIVERSARIES, check=True,
                              stdout=subprocess.PIPE).stdout.decode('utf-8')
    unescape = lambda text: text.replace('\\\\', '\0').replace('\\n', '\n').replace('\0', '\\')
    want = collections.Counter((line[:8], unescape(line[9:])) for line in expected.split('\n') if line)
    got = collections.Counter((day, summary) for day, summary, _ in events)
    check(got == want, '%s: %d events, %d expected; missing %s; extra %s' % (
        variant, sum(got.values()), sum(want.values()), list((want - got).keys())[:5], list((got - want).keys())[:5]))
    uids = [uid for _, _, uid in events]
    check(len(set(uids)) == len(uids), variant + ': UIDs repeat')
    uids_of[variant] = {(day, summary): uid for day, summary, uid in events}

    # Samples known independently of the engine.
    for day, summary in [('20171004', '中秋節'), ('20130612', '端午節'), ('20170621', '夏至'), ('20240210', '春節'),
                         ('19010219', '春節'), ('20501231', None), ('20170823', None)]:
        if summary:  # once, also where it is the office calendar's day off
            check(got[(day, summary)] == 1, '%s: no %s on %s, or more than one' % (variant, summary, day))
    for day, summary in [('20250208', '補行上班'), ('20250404', '兒童節及民族掃墓節'), ('20251225', '行憲紀念日')]:
        check(official_events[variant][(day, summary)] > 0, '%s: no official %s on %s' % (variant, summary, day))
    check(got[('20171004', ANNIVERSARIES[0].rsplit('=', 1)[0])] == 1, variant + ': the escaped name did not come back')
    check(got[('20170821', '祭日')] == 1, variant + ': the leap 6th month 30th of 2017')     # leap month of 30 days
    check(got[('20180810', '祭日')] == 1, variant + ': 2018 has no leap 6th month, whose 6th has 29 days')
    # Every lunar month: 2017's 6th month of 29 days on its 29th, its leap 6th month of 30 on its 30th.
    check(got[('20170722', '拜拜')] == 1 and got[('20170821', '拜拜')] == 1, variant + ': 拜拜 in 2017')
    check(sum(1 for day, summary, _ in events if summary == '拜拜') == 1855, variant + ': 拜拜 once a month')
    check(got[('20250906', '中元節')] == 1 and got[('20240311', '土地公生')] == 1 and got[('20240311', '頭牙')] == 1,
          variant + ': folk festivals')
    terms = sum(1 for day, summary, _ in events if summary in ('冬至', '夏至', '立春', '立秋'))
    check(terms == 4 * 150, '%s: %d of four terms in 150 years' % (variant, terms))

    # The same event keeps its UID from export to export.
    part = events_of(export(variant, '2017..2018'), variant + ' 2017..2018')
    whole = {(day, summary, uid) for day, summary, uid in events}
    check(len(part) > 0 and all((day, summary, uid) in whole for day, summary, uid in part),
          variant + ': UIDs differ between exports')

# Both variants' exports imported into one calendar: an event that both hold
# has one UID, so that it is not shown twice; different events never share one.
dialog, frame = uids_of['dialog'], uids_of['frame']
shared = set(dialog) & set(frame)
check(len(shared) > 3000, '%d events in both variants' % len(shared))
for event in shared:
    check(dialog[event] == frame[event], 'the variants give %s two UIDs: %s, %s' % (event, dialog[event], frame[event]))
merged = {}
for variant in (dialog, frame):
    for (day, summary), uid in variant.items():
        merged.setdefault(uid, set()).add(day)
check(all(len(days) == 1 for days in merged.values()), 'a UID names two days')
# One holiday under two texts (國父誕辰 in the dialog, 國父誕辰紀念日 in the frame).
check(dialog.get(('20171112', '國父誕辰')) == frame.get(('20171112', '國父誕辰紀念日')) is not None,
      '國父誕辰: the variants give it two UIDs')
check(dialog.get(('20171225', '聖誕節')) != frame.get(('20171225', '行憲紀念')), '12-25: two holidays, one UID')
merged_count = len(set(dialog.values()) | set(frame.values()))
check(merged_count == len(set(dialog) | set(frame)) - 150,
      'merged: %d UIDs for %d events' % (merged_count, len(set(dialog) | set(frame))))

# With SOURCE_DATE_EPOCH two exports are the same byte for byte.
import os
env = dict(os.environ, SOURCE_DATE_EPOCH='1700000000')
first, second = export('frame', '2017..2018', env), export('frame', '2017..2018', env)
check(first == second, 'SOURCE_DATE_EPOCH: the exports differ')
check(b'DTSTAMP:20231114T221320Z\r\n' in first, 'SOURCE_DATE_EPOCH: not the DTSTAMP')

# The office calendar alone (--only): its 78 days off of 2024-2027 that are not
# plain weekends and its two make-up workdays, free time, nothing else.
only = subprocess.run([lunarcal, '--ics', '2024..2027', '--only', '放假,補行上班'], check=True,
                      stdout=subprocess.PIPE).stdout
kinds = collections.Counter()
for event in icalendar.Calendar.from_ical(only).walk('VEVENT'):
    lists = event['CATEGORIES']
    kinds[str((lists[-1] if isinstance(lists, list) else lists).cats[0])] += 1
    check(str(event.get('TRANSP')) == 'TRANSPARENT', '--only: %s is not free time' % event['SUMMARY'])
check(kinds == collections.Counter({'放假': 78, '補行上班': 2}), '--only 放假,補行上班: %r' % kinds)
refused = subprocess.run([lunarcal, '--ics', '2024', '--only', '放假,假期'], stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE)
check(refused.returncode == 2 and refused.stdout == b'' and "'假期'".encode() in refused.stderr,
      '--only: an unknown category is not refused: %r' % (refused,))

for f in failures[:30]:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
