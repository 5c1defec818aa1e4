#!/usr/bin/python3
"""A pipe client written from the frame rule alone: each message is a 4-byte
little-endian length followed by the bytes. Usage: pipe_client.py SOCKET STEP...
A step "s:HEX" sends a message and reads nothing; "r:HEX" sends one and prints the
answer as hex on its own line. "hold" keeps the connection open until stdin ends."""
import socket
import struct
import sys


def read_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def main():
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(sys.argv[1])
    for step in sys.argv[2:]:
        if step == "hold":
            sys.stdin.read()
            continue
        kind, payload = step.split(":", 1)
        message = bytes.fromhex(payload)
        sock.sendall(struct.pack("<I", len(message)) + message)
        if kind == "r":
            try:
                (size,) = struct.unpack("<I", read_exact(sock, 4))
                print(read_exact(sock, size).hex() or "-")
            except EOFError:
                print("closed")
            sys.stdout.flush()
    sock.close()


main()
