"""A print server that misbehaves in one chosen way, on a Unix socket that
CUPS_SERVER names. Usage: fake_print_server.py MODE SOCKET

  silent     accepts every connection and never says a word
  trickle    answers a well-formed reply one byte a second
  headers    sends the status line, then a header line every 1.5 s, never ending
  busy       answers every request with HTTP 503 (server busy)
  refused    binds the socket but never listens: every connection is refused
  closed     accepts a connection and closes it at once
  garbage    answers every request with a line that is not HTTP
  http500    answers every request with HTTP 500
  ipperror   answers every request with IPP server-error-internal-error
  login      answers every request with HTTP 401, asking for a password
  empty      works, and has no printer at all
  stalls     answers the first request with an IPP success, then falls silent

Every request it reads is logged in SOCKET.log, one line each with its IPP
operation ("op=0x0002" is Print-Job), so a test can see what the program asked.
"""

import os
import socket
import struct
import sys
import threading
import time

MODE, PATH = sys.argv[1], sys.argv[2]
LOG = PATH + ".log"
lock = threading.Lock()
answered_once = threading.Event()


def ipp(status, request_id):
    """An IPP 2.0 reply with the status and the two attributes every reply has."""

    def attribute(tag, name, value):
        return struct.pack(">bH", tag, len(name)) + name + struct.pack(">H", len(value)) + value

    return (struct.pack(">HHI", 0x0200, status, request_id) + b"\x01" +
            attribute(0x47, b"attributes-charset", b"utf-8") +
            attribute(0x48, b"attributes-natural-language", b"en") + b"\x03")


def http(status_line, body=b"", content_type=b"application/ipp", extra=b""):
    return (b"HTTP/1.1 " + status_line + b"\r\nContent-Type: " + content_type +
            b"\r\nContent-Length: " + str(len(body)).encode() + b"\r\n" + extra + b"\r\n" + body)


def read_request(conn, buffered):
    """Reads one request; returns (request id, what is left after it) or None at the end."""
    while b"\r\n\r\n" not in buffered:
        chunk = conn.recv(65536)
        if not chunk:
            return None
        buffered += chunk
    head, rest = buffered.split(b"\r\n\r\n", 1)
    lines = head.split(b"\r\n")
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(b":")
        fields[name.strip().lower()] = value.strip()
    if fields.get(b"expect", b"").lower() == b"100-continue" and MODE not in ("login", "busy"):
        conn.sendall(b"HTTP/1.1 100 Continue\r\n\r\n")
    length = int(fields.get(b"content-length", b"0"))
    chunked = fields.get(b"transfer-encoding", b"").lower() == b"chunked"
    if chunked:
        while b"\r\n0\r\n\r\n" not in b"\r\n" + rest:
            chunk = conn.recv(65536)
            if not chunk:
                return None
            rest += chunk
        body, rest = rest.split(b"0\r\n\r\n", 1)
    else:
        while len(rest) < length:
            chunk = conn.recv(65536)
            if not chunk:
                return None
            rest += chunk
        body, rest = rest[:length], rest[length:]
    operation, request_id = struct.unpack(">HI", body[2:8]) if len(body) >= 8 else (0, 1)
    with lock, open(LOG, "a") as log:
        log.write("%s op=0x%04x\n" % (lines[0].decode(errors="replace"), operation))
    return request_id, rest


def serve(conn):
    try:
        if MODE == "closed":
            return
        if MODE == "silent":
            while conn.recv(65536):
                pass
            return
        buffered = b""
        while True:
            request = read_request(conn, buffered)
            if request is None:
                return
            request_id, buffered = request
            if MODE == "trickle":
                for byte in http(b"200 OK", ipp(0x0000, request_id)):
                    conn.sendall(bytes([byte]))
                    time.sleep(1)
            elif MODE == "headers":
                conn.sendall(b"HTTP/1.1 200 OK\r\n")
                number = 0
                while True:
                    time.sleep(1.5)
                    number += 1
                    conn.sendall(b"X-Still-Busy-" + str(number).encode() + b": yes\r\n")
            elif MODE == "busy":
                conn.sendall(http(b"503 Service Unavailable", b"", b"text/plain",
                                  b"Retry-After: 1\r\n"))
            elif MODE == "garbage":
                conn.sendall(b"\x16\x03\x01 this is no print server at all\r\n\r\n")
                return
            elif MODE == "http500":
                conn.sendall(http(b"500 Internal Server Error", b"", b"text/plain"))
            elif MODE == "ipperror":
                conn.sendall(http(b"200 OK", ipp(0x0500, request_id)))
            elif MODE == "login":
                conn.sendall(http(b"401 Unauthorized", b"", b"text/plain",
                                  b'WWW-Authenticate: Basic realm="CUPS"\r\n'))
            elif MODE == "empty":
                conn.sendall(http(b"200 OK", ipp(0x0000, request_id)))
            elif MODE == "stalls":
                if answered_once.is_set():
                    while conn.recv(65536):
                        pass
                    return
                answered_once.set()
                conn.sendall(http(b"200 OK", ipp(0x0000, request_id)))
    except OSError:
        pass
    finally:
        conn.close()


def main():
    if os.path.exists(PATH):
        os.unlink(PATH)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(PATH)
    if MODE == "refused":
        while True:
            time.sleep(3600)
    server.listen(64)
    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


main()
