#!/usr/bin/env python3
"""Computes composite arithmetic rows independently with Python's decimal module. Each input
line is "left<TAB>op<TAB>right"; each output line the result written with the left number's
decimals (cut towards zero) and separator, or "LEFT" when the left text stands (an operand
that is no number, a division by zero, a result past 64 bits)."""
import decimal
import re
import sys

NUMBER = re.compile(r"^[0-9]*([.,][0-9]*)?$")
decimal.getcontext().prec = 200


def parse(text):
    if not NUMBER.match(text):
        return None
    sep = "." if "," not in text else ","
    places = len(text.split(sep)[1]) if sep in text else 0
    digits = text.replace(",", ".")
    if digits in ("", "."):
        digits = "0"
    elif digits.endswith("."):
        digits += "0"
    elif digits.startswith("."):
        digits = "0" + digits
    return decimal.Decimal(digits), places, sep


for line in sys.stdin.read().splitlines():
    left, op, right = line.split("\t")
    a, b = parse(left), parse(right)
    if a is None or b is None:
        print("LEFT")
        continue
    x, places, sep = a
    y = b[0]
    if op == "/" and y == 0:
        print("LEFT")
        continue
    value = {"+": x + y, "-": x - y, "*": x * y, "/": x / y if y else None}[op]
    scaled = (value * (decimal.Decimal(10) ** places)).to_integral_value(rounding=decimal.ROUND_DOWN)
    if not (-(2**63) <= scaled < 2**63):
        print("LEFT")
        continue
    negative = scaled < 0
    digits = str(abs(int(scaled))).rjust(places + 1, "0")
    text = digits[: len(digits) - places] + (sep + digits[len(digits) - places:] if places else "")
    print(("-" if negative else "") + text)
