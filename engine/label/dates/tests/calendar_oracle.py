# Reference rows for the calendar tests, from Python's datetime alone:
# year month day ordinal weekday(Mon=0) iso_week sunday_week day_of_year
# for every 97th day of 1582 to 9366 and every day of 1980 to 2100.
import datetime

def sunday_week(d):
    # Sunday to Saturday weeks; a week belongs to the year of its Wednesday, as an ISO
    # week belongs to the year of its Thursday.
    sunday = d - datetime.timedelta(days=(d.weekday() + 1) % 7)
    wednesday = sunday + datetime.timedelta(days=3)
    return (wednesday.timetuple().tm_yday - 1) // 7 + 1

def row(d):
    return "%d %d %d %d %d %d %d %d" % (d.year, d.month, d.day, d.toordinal(), d.weekday(),
                                        d.isocalendar()[1], sunday_week(d), d.timetuple().tm_yday)

days = []
d = datetime.date(1582, 1, 1)
while d <= datetime.date(9366, 12, 31):
    days.append(d)
    d += datetime.timedelta(days=97)
d = datetime.date(1980, 1, 1)
while d <= datetime.date(2100, 12, 31):
    days.append(d)
    d += datetime.timedelta(days=1)
days.append(datetime.date(9366, 12, 31))
print("anchor %d" % datetime.date(1200, 3, 1).toordinal())
print("\n".join(row(d) for d in days))
