"""A phone's browser as far as the module's page server sees it, written from the standards with
Python's standard library only: HTTP/1.1 requests over a plain socket (RFC 9110/9112) and a
WebSocket client (RFC 6455: the opening handshake, masked frames from the client, pings answered)."""

import base64
import hashlib
import json
import os
import socket
import struct
import time

PAGE_PORTS = range(48194, 48204)
WEBSOCKET_GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


class Closed(Exception):
    """The server ended the WebSocket (a close frame or the end of the connection)."""


def read_head(sock, deadline):
    """The response head (status line and fields) and whatever followed it."""
    data = b""
    while b"\r\n\r\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError("no response head in time; got %r" % data[:200])
        sock.settimeout(left)
        chunk = sock.recv(65536)
        if not chunk:
            raise Closed("closed before a response head; got %r" % data[:200])
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    status = int(lines[0].split(" ")[1])
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        fields[name.strip().lower()] = value.strip()
    return status, fields, rest


def http_get(port, path, host=None, fields=None, method="GET", timeout=10.0, raw_head=None):
    """One request on a fresh connection; returns (status, fields, body bytes)."""
    sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    try:
        if raw_head is None:
            lines = ["%s %s HTTP/1.1" % (method, path)]
            if host is not False:
                lines.append("Host: " + (host or "127.0.0.1:%d" % port))
            lines += ["%s: %s" % item for item in (fields or {}).items()]
            lines.append("Connection: close")
            raw_head = ("\r\n".join(lines) + "\r\n\r\n").encode("latin-1")
        sock.sendall(raw_head)
        deadline = time.monotonic() + timeout
        status, answer, body = read_head(sock, deadline)
        length = int(answer.get("content-length", "0"))
        while len(body) < length:
            sock.settimeout(max(0.01, deadline - time.monotonic()))
            chunk = sock.recv(65536)
            if not chunk:
                break
            body += chunk
        return status, answer, body
    finally:
        sock.close()


class Page:
    """One WebSocket to /ws, as the page opens it."""

    def __init__(self, port, timeout=10.0, host=None, origin="same", receive_buffer=None, path="/ws"):
        self.timeout = timeout
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        if receive_buffer is not None:  # before connecting, so the window is small from the start
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
        self.sock.settimeout(timeout)
        self.sock.connect(("127.0.0.1", port))
        host = host or "127.0.0.1:%d" % port
        key = base64.b64encode(os.urandom(16)).decode("ascii")
        lines = ["GET %s HTTP/1.1" % path, "Host: " + host, "Upgrade: websocket", "Connection: Upgrade",
                 "Sec-WebSocket-Key: " + key, "Sec-WebSocket-Version: 13"]
        if origin == "same":
            lines.append("Origin: http://" + host)
        elif origin is not None:
            lines.append("Origin: " + origin)
        self.sock.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))
        self.status, self.fields, self.buffer = read_head(self.sock, time.monotonic() + timeout)
        if self.status == 101:
            expected = base64.b64encode(hashlib.sha1(key.encode("ascii") + WEBSOCKET_GUID).digest()).decode()
            if self.fields.get("sec-websocket-accept") != expected:
                raise AssertionError("wrong Sec-WebSocket-Accept %r" % self.fields)

    def _take(self, count, deadline):
        while len(self.buffer) < count:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("no WebSocket message within %.0f s" % self.timeout)
            self.sock.settimeout(left)
            try:
                chunk = self.sock.recv(65536)
            except ConnectionResetError:
                chunk = b""
            if not chunk:
                raise Closed("the connection ended")
            self.buffer += chunk
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def _frame(self, deadline):
        first, second = self._take(2, deadline)
        if second & 0x80:
            raise AssertionError("a server must not mask its frames")
        length = second & 0x7F
        if length == 126:
            length = struct.unpack("!H", self._take(2, deadline))[0]
        elif length == 127:
            length = struct.unpack("!Q", self._take(8, deadline))[0]
        return first & 0x80 != 0, first & 0x0F, self._take(length, deadline)

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            head = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 65536:
            head = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            head = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(head + mask + masked)

    def message(self):
        """The next text message as bytes; pings are answered on the way."""
        deadline = time.monotonic() + self.timeout
        parts = []
        while True:
            final, opcode, payload = self._frame(deadline)
            if opcode == 0x9:
                self._send_frame(0xA, payload)
                continue
            if opcode == 0xA:
                continue
            if opcode == 0x8:
                self.close_code = struct.unpack("!H", payload[:2])[0] if len(payload) >= 2 else None
                raise Closed("close frame %r" % payload[:40])
            parts.append(payload)
            if final:
                return b"".join(parts)

    def send(self, text):
        self._send_frame(0x1, text.encode("utf-8"))

    def send_binary(self, data):
        self._send_frame(0x2, data)

    def closed_within(self, seconds):
        """Whether the server ends this WebSocket within `seconds` (messages before that are read)."""
        end = time.monotonic() + seconds
        saved = self.timeout
        try:
            while time.monotonic() < end:
                self.timeout = max(0.05, end - time.monotonic())
                try:
                    self.message()
                except Closed:
                    return True
                except AssertionError:
                    return False
            return False
        finally:
            self.timeout = saved

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


# Where a LIST message's items go in the state the page keeps; others under their own name.
LIST_PLACES = {"markers": ("practise", "markers")}


class PageStore:
    """What a page keeps of the module's messages, in the shape of the TCP state line: a NOW sets
    fields ("practise.rate" is member "rate" of "practise"), a LIST a list."""

    def __init__(self):
        self.state = {}
        self.versions = {}
        self.hello = None

    def take(self, message):
        """Takes one parsed message; its type."""
        kind = message.get("type")
        if kind == "HELLO":
            self.hello = message
            self.state = {}
            self.versions = {}
        elif kind == "LIST":
            self._put(LIST_PLACES.get(message["name"], (message["name"],)), message["items"])
            self.versions[message["name"]] = message["version"]
        elif kind == "NOW":
            for key, value in message.items():
                if key != "type":
                    self._put(tuple(key.split(".")), value)
        else:
            raise AssertionError("a message of no known type: %r" % message)
        return kind

    def _put(self, path, value):
        at = self.state
        for part in path[:-1]:
            at = at.setdefault(part, {})
        at[path[-1]] = value


def find_page_port(tcp_port, timeout):
    """The page port of the instance whose TCP port is `tcp_port`: its pages' greeting names that port
    (another instance may hold a port of the range)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for port in PAGE_PORTS:
            try:
                page = Page(port, timeout=2.0)
            except (OSError, Closed, AssertionError):
                continue
            try:
                if page.status == 101 and json.loads(page.message()).get("port") == tcp_port:
                    return port
            except (OSError, Closed, AssertionError, ValueError):
                pass
            finally:
                page.close()
        time.sleep(0.1)
    raise AssertionError("no page server answers for TCP port %d" % tcp_port)
