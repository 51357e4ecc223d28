#!/usr/bin/env python3
"""Writes the calendar's oracle data into OUTDIR with Python's own calendar:

- weekdays.txt: "year month day weekday" for every day of 1900 to 2100,
  weekday 0 for Sunday to 6 for Saturday (datetime);
- months.txt: for a few months, "year month" and then one line per week of
  calendar.Calendar(6).monthdayscalendar, Sunday first, 0 for no day; a
  blank line ends each month.

    make_calendar_oracles.py OUTDIR
"""
import calendar
import datetime
import os
import sys

MONTHS = [(2004, 2), (2000, 2), (1900, 2), (2003, 2), (2015, 8), (2021, 2), (2023, 4), (2024, 12)]


def main(out):
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'weekdays.txt'), 'w') as f:
        day = datetime.date(1900, 1, 1)
        one = datetime.timedelta(days=1)
        while day.year <= 2100:
            f.write(f'{day.year} {day.month} {day.day} {day.isoweekday() % 7}\n')
            day += one
    with open(os.path.join(out, 'months.txt'), 'w') as f:
        for year, month in MONTHS:
            f.write(f'{year} {month}\n')
            for week in calendar.Calendar(6).monthdayscalendar(year, month):
                f.write(' '.join(str(d) for d in week) + '\n')
            f.write('\n')


if __name__ == '__main__':
    main(sys.argv[1])
