#!/usr/bin/env python3
"""A database server program on the pipe transport, written from the protocol alone: each
message is a 4-byte little-endian length and the bytes; the first byte is the kind ('0'
execute, '1' data request, '2' disconnect), then the text and a zero byte. A request is
answered with one status byte ('0' unknown field, '1' valid), the value and a zero byte;
an execute with "1" and a zero byte.

Usage: db_server.py SOCKET UNICODE RECORDS
UNICODE is the answer to "__IsUnicodeData" (e.g. "11"); RECORDS is a JSON list of objects,
one per record. Past the last record every field answers the end marker. Prints READY once
listening, then one line per message ("REQ name", "CMD text") and "END" when a client's
conversation ends."""
import json
import os
import socket
import socketserver
import struct
import sys
import threading

END = b"E\x08O\x08F\x08"
lock = threading.Lock()
state = {"record": 0}


def say(line):
    with lock:
        print(line, flush=True)


def read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def send(sock, data):
    sock.sendall(struct.pack("<I", len(data)) + data)


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        while True:
            try:
                (size,) = struct.unpack("<I", read_exact(sock, 4))
                message = read_exact(sock, size)
            except (EOFError, ConnectionError):
                say("END")
                return
            kind, text = message[:1], message[1:].split(b"\x00", 1)[0]
            if kind == b"2":
                say("END")
                return
            if kind == b"0":
                say("CMD " + text.decode("utf-8", "replace"))
                with lock:
                    if text == b"GOTO TOP":
                        state["record"] = 0
                    elif text == b"SKIP":
                        state["record"] += 1
                send(sock, b"1\x00")
                continue
            name = text.decode("utf-8", "replace")
            say("REQ " + name)
            if name == "__IsUnicodeData":
                send(sock, UNICODE.encode() + b"\x00")
                continue
            with lock:
                index = state["record"]
            if index >= len(RECORDS):
                send(sock, b"1" + END + b"\x00")
            elif name in RECORDS[index]:
                send(sock, b"1" + RECORDS[index][name].encode("utf-8") + b"\x00")
            else:
                send(sock, b"0\x00")


class Server(socketserver.ThreadingMixIn, socketserver.UnixStreamServer):
    daemon_threads = True


if __name__ == "__main__":
    path, UNICODE, RECORDS = sys.argv[1], sys.argv[2], json.loads(sys.argv[3])
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    if os.path.exists(path):
        os.unlink(path)
    old = os.umask(0o177)
    server = Server(path, Handler)
    os.umask(old)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    say("READY")
    sys.stdin.read()
    server.shutdown()
    os.unlink(path)
