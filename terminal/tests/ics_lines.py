"""What RFC 5545 asks of an iCalendar file's lines, for the export's tests."""


def line_problems(raw, label):
    """The problems of the file's content lines: each ends in CRLF, holds no
    bare LF or CR, is at most 75 octets, and folding splits no UTF-8 character."""
    problems = []
    lines = raw.split(b'\r\n')
    if lines[-1] != b'':
        problems.append(label + ': the file ends with CRLF')
    for n, line in enumerate(lines[:-1], 1):
        if b'\n' in line or b'\r' in line:
            problems.append('%s line %d: a bare LF or CR' % (label, n))
        if len(line) > 75:
            problems.append('%s line %d: %d octets' % (label, n, len(line)))
        try:
            line.decode('utf-8')
        except UnicodeDecodeError:
            problems.append('%s line %d: a UTF-8 character split by folding' % (label, n))
    return problems
