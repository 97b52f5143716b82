#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An RFC 2217 server for the tests: serves a pyserial port on 127.0.0.1, one client after
another. The port is the URL given as the only argument, by default the loopback port loop://
(whatever is written comes back, CTS follows RTS); socket://HOST:PORT reaches a simulated radio
served over TCP. Prints the TCP port it listens on as the first line of standard output. Exits
with status 3 when python3-serial is missing."""

import socket
import sys
import threading

try:
    import serial
    import serial.rfc2217
except ImportError:
    print("python3-serial is missing (Debian package python3-serial, see scripts/setup)", file=sys.stderr)
    sys.exit(3)


class Connection:
    """What PortManager writes to: the client socket, one writer at a time."""

    def __init__(self, sock):
        self.sock = sock
        self.lock = threading.Lock()

    def write(self, data):
        with self.lock:
            self.sock.sendall(data)


def serve(sock, port):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    connection = Connection(sock)
    port.rts = True
    port.reset_input_buffer()
    state = threading.Lock()  # guards the manager's negotiation and modem-line state
    with state:
        manager = serial.rfc2217.PortManager(port, connection)
    done = threading.Event()

    def port_to_network():
        while not done.is_set():
            try:
                data = port.read(port.in_waiting or 1)
                if data:
                    connection.write(b"".join(manager.escape(data)))
                with state:
                    manager.check_modem_lines()
            except OSError:
                break
        # A port that failed ends the client's connection, as a serial device server does.
        if not done.is_set():
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    reader = threading.Thread(target=port_to_network, daemon=True)
    reader.start()
    try:
        while True:
            received = sock.recv(4096)
            if not received:
                break
            with state:
                data = b"".join(manager.filter(received))
            if data:
                port.write(data)
            with state:
                manager.check_modem_lines()
    except OSError:
        pass
    finally:
        done.set()
        reader.join()
        sock.close()


def main():
    port = serial.serial_for_url(sys.argv[1] if len(sys.argv) > 1 else "loop://", timeout=0.02)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    print(listener.getsockname()[1], flush=True)
    while True:
        sock, _ = listener.accept()
        serve(sock, port)


if __name__ == "__main__":
    main()
