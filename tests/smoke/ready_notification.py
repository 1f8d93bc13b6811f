#!/usr/bin/python3
"""Runs inside the virtual display (see on_display.sh): the real program,
started with NOTIFY_SOCKET naming a socket this check listens on (a path,
then an abstract name), sends "READY=1" there once its window is on screen.
Usage: ready_notification.py PROGRAM"""

import os
import socket
import subprocess
import sys

program = sys.argv[1]
work = os.path.dirname(program)
failures = []


def window_shown():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    return '"Zelvik"' in tree


def check(name, address):
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    listener.bind(address)
    listener.settimeout(60)
    environment = dict(os.environ, NOTIFY_SOCKET=name)
    with open(os.path.join(work, "program.log"), "ab") as log:
        started = subprocess.Popen([program], env=environment, stdout=log, stderr=log)
    try:
        message = listener.recv(256)
        if message != b"READY=1":
            failures.append(f"{name}: the program sent {message!r}")
        elif not window_shown():
            failures.append(f"{name}: ready before its window \"Zelvik\" was on screen")
        else:
            print(f"PASS: READY=1 on {name}")
    except socket.timeout:
        failures.append(f"{name}: no READY=1 within 60 s")
    finally:
        started.terminate()
        started.wait()
        listener.close()


path = os.path.join(work, "notify")
check(path, path)
abstract = f"zelvik-ready-{os.getpid()}"
check("@" + abstract, "\0" + abstract)

for failure in failures:
    print("FAIL:", failure, file=sys.stderr)
if failures:
    with open(os.path.join(work, "program.log"), errors="replace") as log:
        sys.stderr.write(log.read())
sys.exit(1 if failures else 0)
