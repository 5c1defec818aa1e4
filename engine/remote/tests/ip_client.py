#!/usr/bin/env python3
"""A client of the engine's TCP server, written from the message rule alone: "#!TH", eight
hexadecimal digits giving the whole length with these 12 bytes, then the payload.

Usage: ip_client.py PORT CASE [ARG...]
Prints one line per result; exit status 0 unless the server could not be reached."""
import os
import socket
import sys
import time

HOST = "127.0.0.1"


def frame(payload: bytes) -> bytes:
    return b"#!TH%08x" % (len(payload) + 12) + payload


def connect(port):
    # answers that print labels may take longer than the default
    s = socket.create_connection((HOST, port), timeout=float(os.environ.get("IP_CLIENT_TIMEOUT", "5")))
    s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return s


def read_exact(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise EOFError("closed")
        data += chunk
    return data


def read_message(s):
    """One whole message: header and payload, as received."""
    header = read_exact(s, 12)
    assert header[:4] == b"#!TH", header
    length = int(header[4:12], 16)
    return header + read_exact(s, length - 12)


def closed_by_server(s, wait=5.0):
    s.settimeout(wait)
    try:
        return s.recv(1) == b""
    except ConnectionResetError:
        return True
    except socket.timeout:
        return False


def show(name, value):
    print(f"{name}: {value!r}", flush=True)


def case_framing(port):
    execute = b"__%%ip:0PRINT 1\x00"
    # whole
    s = connect(port)
    msg = frame(execute)
    show("request-header", msg[:12])
    s.sendall(msg)
    show("whole", read_message(s))
    # header split after 5 bytes, then the next message read from its own first byte
    s.sendall(msg[:5])
    time.sleep(0.05)
    s.sendall(msg[5:])
    show("split", read_message(s))
    s.sendall(frame(execute))
    show("after-split", read_message(s))
    # two messages in one send
    s.sendall(frame(execute) + frame(b"__%%ip:0NOSAME 2\x00"))
    show("two-1", read_message(s))
    show("two-2", read_message(s))
    # a damaged marker: the next correct frame is still answered
    s.sendall(b"XX#!#!TGARBAGE" + frame(execute))
    show("after-bad-marker", read_message(s))
    # an empty payload is delivered (and ignored: no answer), the next one answered
    s.sendall(frame(b"") + frame(execute))
    show("after-empty", read_message(s))
    # lengths the server must refuse close that connection only
    for name, header in (("below-12", b"#!TH0000000b"), ("above-cap", b"#!THffffffff"), ("not-hex", b"#!TH0000001z")):
        bad = connect(port)
        bad.sendall(header + b"__%%ip:0PRINT 1\x00")
        show(name + "-closed", closed_by_server(bad))
        bad.close()
        s.sendall(frame(execute))
        show(name + "-other-still-served", read_message(s))
    s.close()


def case_exchange(port, *payloads):
    """Sends each payload (a Python bytes literal) and prints the answer; a payload marked
    with a leading "-" expects none."""
    s = connect(port)
    for p in payloads:
        quiet = p.startswith("-")
        s.sendall(frame(eval(p.lstrip("-"))))
        if not quiet:
            show("answer", read_message(s))
    s.close()


def case_channel(port):
    """Main connection asks its id, a second one attaches; the engine's command reaches it."""
    main = connect(port)
    main.sendall(frame(b"__%%ip:1GETCONNECTID\x00"))
    reply = read_message(main)
    show("id-answer", reply[:21])
    ident = reply[21:].decode()
    show("id-is-hex", all(c in "0123456789abcdef" for c in ident) and len(ident) > 0)
    chan = connect(port)
    chan.sendall(frame(b"__%%ip:LOPENAPPSESSION  " + ident.encode() + b"\x00"))
    show("attach", read_message(chan))
    wrong = connect(port)
    wrong.sendall(frame(b"__%%ip:LOPENAPPSESSION 1234\x00"))
    show("attach-unknown", read_message(wrong))
    wrong.close()
    # the token is spent by the link it allowed
    again = connect(port)
    again.sendall(frame(b"__%%ip:LOPENAPPSESSION " + ident.encode() + b"\x00"))
    show("attach-again", read_message(again))
    again.close()
    print("ID " + ident, flush=True)
    # the test now makes the engine send a command and a request over the channel
    line = sys.stdin.readline()
    show("stdin", line.strip())
    cmd = read_message(chan)
    show("engine-command", cmd[12:])
    chan.sendall(frame(b"__%%ip:21\x00"))
    req = read_message(chan)
    show("engine-request", req[12:])
    chan.sendall(frame(b"__%%ip:3" + b"\x31" + b"VALUE\x00"))
    print("DONE", flush=True)
    sys.stdin.readline()
    main.close()
    chan.close()


def case_idle(port):
    s = connect(port)
    show("idle-closed", closed_by_server(s, 10.0))


def case_hold(port, count):
    """Holds `count` connections open until stdin closes."""
    socks = [connect(port) for _ in range(int(count))]
    print("OPEN", flush=True)
    sys.stdin.read()
    for s in socks:
        s.close()


def case_churn(port, count):
    """Connections that close at once, each followed by one that stays; then every staying
    one must still be answered."""
    kept = []
    for _ in range(int(count)):
        connect(port).close()
        kept.append(connect(port))
    answered = 0
    for s in kept:
        try:
            s.sendall(frame(b"__%%ip:0NOSAME 1\x00"))
            read_message(s)
            answered += 1
        except (EOFError, OSError):
            pass
        s.close()
    show("answered", answered)


def case_burst(port, count):
    """`count` connections made at once before any is used, then each asks for its
    identifier: how many were answered (with how many different identifiers) and how many
    the server closed."""
    socks = [connect(port) for _ in range(int(count))]
    for s in socks:
        s.sendall(frame(b"__%%ip:1GETCONNECTID"))
    ids, closed = set(), 0
    for s in socks:
        try:
            ids.add(read_message(s)[12:])
        except (EOFError, OSError):
            closed += 1
    # closed only now: a slot freed earlier would let a later connection in
    for s in socks:
        s.close()
    show("answered", len(socks) - closed)
    show("distinct", len(ids))
    show("closed", closed)


def case_printjob(port, label, quantity):
    """A driving program with its application channel: opens a label, names itself, prints;
    the engine's end notice comes over the channel before the print's answer."""
    main = connect(port)
    main.sendall(frame(b"__%%ip:1GETCONNECTID\x00"))
    ident = read_message(main)[21:]
    chan = connect(port)
    chan.sendall(frame(b"__%%ip:LOPENAPPSESSION  " + ident + b"\x00"))
    show("attach", read_message(chan))
    main.sendall(frame(b"__%%ip:0LABEL " + label.encode() + b"\x00"))
    show("label", read_message(main))
    main.sendall(frame(b"__%%ip:0CLIENTNAME Shop:Desk\x00"))
    show("clientname", read_message(main))
    main.sendall(frame(b"__%%ip:0PRINT " + quantity.encode() + b"\x00"))
    show("channel", read_message(chan)[12:])
    chan.sendall(frame(b"__%%ip:21\x00"))
    show("print", read_message(main))
    main.close()
    chan.close()


def case_flood(port, count, size):
    """Opens `count` connections one after another, each sending all but the last byte of
    a request of `size` payload bytes, and keeps those the server keeps. Then a fresh
    client asks for its identifier; the connections stay open until stdin closes."""
    size = int(size)
    payload_head = b"__%%ip:1GETCONNECTID"
    chunk = b"x" * (1 << 20)
    kept, closed = [], 0
    for _ in range(int(count)):
        try:
            s = connect(port)
            s.settimeout(10)
            s.sendall(b"#!TH%08x" % (size + 12) + payload_head)
            left = size - len(payload_head) - 1
            while left > 0:
                n = min(left, len(chunk))
                s.sendall(chunk[:n])
                left -= n
            kept.append(s)
        except OSError:
            closed += 1
    show("kept", len(kept))
    show("closed", closed)
    fresh = connect(port)
    fresh.sendall(frame(b"__%%ip:1GETCONNECTID"))
    show("fresh", read_message(fresh)[12:20])
    print("FLOODED", flush=True)
    sys.stdin.read()
    for s in kept:
        s.close()


CASES = {"flood": case_flood, "churn": case_churn, "printjob": case_printjob, "framing": case_framing, "exchange": case_exchange, "channel": case_channel, "idle": case_idle,
         "hold": case_hold, "burst": case_burst}

if __name__ == "__main__":
    port = int(sys.argv[1])
    CASES[sys.argv[2]](port, *sys.argv[3:])
