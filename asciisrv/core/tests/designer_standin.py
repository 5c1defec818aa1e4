#!/usr/bin/python3
"""A designer stand-in written from the pipe's frame rule: each message is a 4-byte
little-endian length and the bytes; a client's message is a kind ("0" command, "1"
request), the text and a zero byte. Usage: designer_standin.py LOG PROGRAM ARGS...
It writes its arguments and every message to LOG, answers commands with "1" and
requests as a designer's command pipe would, and ends when its one client leaves."""
import os
import socket
import struct
import sys


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def send(conn, payload):
    conn.sendall(struct.pack("<I", len(payload)) + payload)


def main():
    log = open(sys.argv[1], "a", buffering=1)
    log.write("started " + " ".join(sys.argv[2:]) + "\n")
    folder = os.path.join(os.environ["XDG_RUNTIME_DIR"], "orvane")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    path = os.path.join(folder, "DQORVANE_DQCOMMAND")
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(4)
    printed = 0
    conn, _ = server.accept()
    try:
        while True:
            (size,) = struct.unpack("<I", read_exact(conn, 4))
            message = read_exact(conn, size)
            kind, text = message[:1], message[1:].rstrip(b"\0").decode("utf-8")
            if kind == b"0":
                log.write("E:" + text + "\n")
                if text.startswith("PRINT "):
                    printed += int(text[6:])
                send(conn, b"1")
                continue
            if text != "CHECKIDLE":
                log.write("R:" + text + "\n")
            if text == "GETPRINTCOUNT":
                answer = str(printed)
            elif text == "GETOVVERSION":
                answer = "80000151"
            elif text.startswith("LABEL "):
                answer = "1" if os.path.isfile(text[6:]) else "0"
            else:
                answer = "1"
            send(conn, answer.encode())
    except EOFError:
        pass
    os.unlink(path)


main()
