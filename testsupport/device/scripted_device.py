#!/usr/bin/env python3
"""A device played from a script: bytes expected from the host and the device's replies.

The device's line is this program's standard input (what the host sent) and standard
output (what the device answers); the test connects them to a pseudo-terminal or a
loopback connection. Usage: scripted_device.py SCRIPT.json REPORT

The script is a JSON object: {"timeout_ms": 10000, "steps": [...]}, each step one of
  {"expect": "text"} or {"expect_hex": "1b41"}   the next bytes from the host, exactly
  {"reply": "text"} or {"reply_hex": "06"}       the device answers, optionally paced:
                                                 "pace_ms": n between single bytes
  {"nak": true}                                  the device answers NAK (0x15)
  {"silence_ms": n}                              the device says nothing for n ms
Texts are taken byte for byte (code points 0-255). The report file gets "ok", or the first
step that failed and what arrived instead; the exit status is 0 or 1 accordingly.
"""
import json
import os
import select
import sys
import time


def to_bytes(step, key):
    if key + "_hex" in step:
        return bytes.fromhex(step[key + "_hex"])
    return step[key].encode("latin-1")


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        script = json.load(f)
    report_path = sys.argv[2]
    timeout = script.get("timeout_ms", 10000) / 1000.0
    pending = b""
    result = "ok"

    def read_more(until):
        nonlocal pending
        left = until - time.monotonic()
        if left <= 0:
            return False
        ready, _, _ = select.select([0], [], [], left)
        if not ready:
            return False
        chunk = os.read(0, 65536)
        if not chunk:
            return False
        pending += chunk
        return True

    def send(data, pace_ms=0):
        if pace_ms <= 0:
            os.write(1, data)
            return
        for i in range(len(data)):
            os.write(1, data[i:i + 1])
            time.sleep(pace_ms / 1000.0)

    for number, step in enumerate(script["steps"], 1):
        if "expect" in step or "expect_hex" in step:
            want = to_bytes(step, "expect")
            until = time.monotonic() + timeout
            while len(pending) < len(want) and read_more(until):
                pass
            got, pending = pending[:len(want)], pending[len(want):]
            if got != want:
                result = "step %d: expected %s, got %s" % (number, want.hex(), got.hex())
                break
        elif "reply" in step or "reply_hex" in step:
            send(to_bytes(step, "reply"), step.get("pace_ms", 0))
        elif step.get("nak"):
            send(b"\x15")
        elif "silence_ms" in step:
            until = time.monotonic() + step["silence_ms"] / 1000.0
            while read_more(until):
                pass
        else:
            result = "step %d: unknown step %r" % (number, step)
            break
    with open(report_path, "w", encoding="utf-8") as f:
        f.write(result)
    return 0 if result == "ok" else 1


if __name__ == "__main__":
    sys.exit(main())
