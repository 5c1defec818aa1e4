#!/usr/bin/python3
"""Reads rows through pyodbc, an ODBC reader independent of the module, and prints each
value as the module gives it as text: one row a line, values as hex of their UTF-8 text
(bytes as upper-case hex), separated by commas. Usage: pyodbc_rows.py CONNECT SQL"""
import datetime
import decimal
import sys

import pyodbc


def text(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    if isinstance(v, (bytes, bytearray)):
        return v.hex().upper()
    if isinstance(v, float):
        return "%f" % v
    if isinstance(v, datetime.datetime):
        return v.strftime("%Y-%m-%d %H:%M:%S")
    if isinstance(v, datetime.date):
        return v.isoformat()
    if isinstance(v, datetime.time):
        return v.strftime("%H:%M:%S")
    if isinstance(v, decimal.Decimal):
        return str(v)
    return str(v)


connection = pyodbc.connect(sys.argv[1], autocommit=True)
for row in connection.cursor().execute(sys.argv[2]).fetchall():
    print(",".join(text(v).encode("utf-8").hex() for v in row))
