"""A phone on the module's line port that reads its state lines on a thread of its own."""
import json
import socket
import threading


class StateReader:
    """Connects and hands every state line to `on_state`, called on the reading thread with `lock`
    held. A subclass sets what `on_state` uses before it calls this constructor."""

    def __init__(self, port, timeout):
        self.timeout = timeout
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def on_state(self, message):
        raise NotImplementedError

    def _read(self):
        buffer = b""
        try:
            while True:
                chunk = self.sock.recv(65536)
                if not chunk:
                    return
                buffer += chunk
                while b"\n" in buffer:
                    raw, _, buffer = buffer.partition(b"\n")
                    message = json.loads(raw)
                    if message.get("type") == "STATE":
                        with self.lock:
                            self.on_state(message)
        except OSError:
            return
