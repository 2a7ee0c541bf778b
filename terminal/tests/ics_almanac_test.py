#!/usr/bin/python3
"""The almanac day (農民曆) in the calendar export, read back by
python3-icalendar: lunarcal --ics FROM..TO --almanac writes one event a day,
whose DESCRIPTION is the day's page of lunarcal --almanac (less its date),
and nothing else changes; RFC 5545's line rules checked on the raw bytes.

    ics_almanac_test.py LUNARCAL
"""
import datetime
import os
import re
import subprocess
import sys

import icalendar

from ics_lines import line_problems

lunarcal = sys.argv[1]
env = dict(os.environ, SOURCE_DATE_EPOCH='1700000000')
failures = []
DOUBT = '日期存疑：'  # the note of a doubtful day of the computed years
TITLE = re.compile(r'(宜( \S+){1,3}(?<!…)|宜( \S+){3}…|諸事不宜)( 忌( \S+){1,3}(?<!…)| 忌( \S+){3}…)?')


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*args):
    return subprocess.run([lunarcal] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)


def lines_checked(raw, label):
    failures.extend(line_problems(raw, label))


def pages(first, last):
    """The days' pages of lunarcal --almanac, by date, each less its date."""
    out = run('--almanac', first + '..' + last).stdout.decode('utf-8')
    return {page[:10].replace('-', ''): page[12:].rstrip('\n') for page in out.split('\n\n')}


def unfolded_without_almanac(raw):
    """The export's lines unfolded, less the almanac's events and their mention."""
    lines = raw.decode('utf-8').replace('\r\n ', '').split('\r\n')
    kept, skip = [], False
    for n, line in enumerate(lines):
        if line == 'BEGIN:VEVENT' and lines[n + 1].endswith('-almanac@lunarcal'):
            skip = True
        if not skip:
            if line.startswith('X-WR-CALDESC:'):
                line = line.replace('，及每日農民曆', '').replace('、農民曆', '')
            kept.append(line)
        if line == 'END:VEVENT':
            skip = False
    return kept


for years, first, last, variant in [('2024..2025', '2024-01-01', '2025-12-31', 'dialog'),
                                    ('2097..2100', '2097-01-01', '2100-12-31', 'frame')]:
    label = years
    done = run('--ics', years, '--variant', variant, '--almanac', '--no-stored-anniversaries',
               '--anniversary', '拜拜, "初一"; \\=*-1')
    check(done.returncode == 0, '%s: status %d %r' % (label, done.returncode, done.stderr))
    raw = done.stdout
    lines_checked(raw, label)
    expected = pages(first, last)
    calendar = icalendar.Calendar.from_ical(raw)
    check('每日農民曆' in str(calendar['X-WR-CALDESC']), label + ': the description does not name the almanac')
    seen, uids, doubtful = {}, set(), 0
    for event in calendar.walk('VEVENT'):
        uid = str(event['UID'])
        check(uid not in uids, '%s: UID %s twice' % (label, uid))
        uids.add(uid)
        lists = event.get('CATEGORIES', [])
        categories = [str(c) for entry in (lists if isinstance(lists, list) else [lists]) for c in entry.cats]
        if '農民曆' not in categories:
            check(not uid.endswith('-almanac@lunarcal'), '%s: %s is no almanac event' % (label, uid))
            continue
        start = event.decoded('DTSTART')
        day = start.strftime('%Y%m%d')
        check(type(start) is datetime.date and event.decoded('DTEND') == start + datetime.timedelta(days=1),
              '%s: %s is not one whole day' % (label, uid))
        check(categories == ['農民曆'], '%s: CATEGORIES %r' % (label, categories))
        check(uid == day + '-almanac@lunarcal', '%s: UID %s on %s' % (label, uid, day))
        check(str(event.get('TRANSP')) == 'TRANSPARENT', '%s: %s is not free time' % (label, day))
        summary = str(event['SUMMARY'])
        check(TITLE.fullmatch(summary) is not None, '%s: the title %r' % (label, summary))
        description = str(event['DESCRIPTION'])
        if '\n' + DOUBT in description:
            description = description[:description.index('\n' + DOUBT)]
            doubtful += 1
        check(description == expected.get(day), '%s: %s says %r, not %r' % (label, day, description[:80],
                                                                           (expected.get(day) or '')[:80]))
        seen[day] = seen.get(day, 0) + 1
    check(sorted(seen) == sorted(expected) and set(seen.values()) == {1},
          '%s: %d days with an almanac event of %d' % (label, len(seen), len(expected)))
    check((doubtful > 0) == (years == '2097..2100'), '%s: %d doubtful days noted' % (label, doubtful))

    # Without --almanac: the same export but for the almanac's events.
    plain = run('--ics', years, '--variant', variant, '--no-stored-anniversaries', '--anniversary',
                '拜拜, "初一"; \\=*-1').stdout
    check(unfolded_without_almanac(raw) == plain.decode('utf-8').replace('\r\n ', '').split('\r\n'),
          label + ': --almanac changes more than its own events')
    check(b'almanac' not in plain and '農民曆'.encode() not in plain, label + ': the almanac without --almanac')

# --only: 農民曆 alone is the almanac alone; without --almanac it is refused.
alone = icalendar.Calendar.from_ical(run('--ics', '2026', '--almanac', '--only', '農民曆').stdout)
check(len(alone.walk('VEVENT')) == 365, '--only 農民曆: %d events' % len(alone.walk('VEVENT')))
refused = run('--ics', '2026', '--only', '農民曆')
check(refused.returncode == 2 and refused.stdout == b'' and '--almanac'.encode() in refused.stderr,
      '--only 農民曆 without --almanac: %r' % (refused,))

for f in failures[:30]:
    print('FAIL:', f)
sys.exit(1 if failures else 0)
