#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the program's windows over the accessibility bus (AT-SPI).

Where no keys or clicks can be sent to a window (a headless Wayland
compositor has no input devices to fake), a test presses the program's
buttons as a screen reader does: through the accessibility interface that
Qt puts on the AT-SPI bus. The program must run with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the same session bus.

Usage: atspi.py wait-window TITLE      until a shown window has that title
       atspi.py wait-gone TITLE        until no shown window has it
       atspi.py press TITLE BUTTON     presses a button of that window
       atspi.py text TITLE NAME        prints the text of a text control
"""

import sys
import time

import dbus

ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT = ("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root")
STATE_SHOWING = 25
TIMEOUT = 20


def a11y_bus():
    session = dbus.SessionBus()
    address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(dbus_interface="org.a11y.Bus")
    return dbus.bus.BusConnection(str(address))


BUS = a11y_bus()


def node(ref):
    return BUS.get_object(str(ref[0]), str(ref[1]), introspect=False)


def name_of(ref):
    return str(node(ref).Get(ACCESSIBLE, "Name", dbus_interface="org.freedesktop.DBus.Properties"))


def role_of(ref):
    return str(node(ref).GetRoleName(dbus_interface=ACCESSIBLE))


def children(ref):
    return list(node(ref).GetChildren(dbus_interface=ACCESSIBLE))


def showing(ref):
    states = node(ref).GetState(dbus_interface=ACCESSIBLE)
    return bool(states[STATE_SHOWING // 32] & (1 << (STATE_SHOWING % 32)))


def windows():
    """The shown top-level windows of the running Tellomir."""
    found = []
    for app in children(ROOT):
        try:
            if name_of(app) != "Tellomir":
                continue
            found += [w for w in children(app) if showing(w)]
        except dbus.DBusException:
            continue  # an application that went away meanwhile
    return found


def window(title):
    for w in windows():
        if name_of(w) == title:
            return w
    return None


def find(ref, role, name):
    if role_of(ref) == role and name_of(ref) == name:
        return ref
    for child in children(ref):
        hit = find(child, role, name)
        if hit:
            return hit
    return None


def until(test, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            result = test()
        except dbus.DBusException:
            result = None
        if result:
            return result
        time.sleep(0.1)
    titles = []
    try:
        titles = [name_of(w) for w in windows()]
    except dbus.DBusException:
        pass
    sys.exit("atspi: %s, after %d seconds (shown windows: %s)" % (what, TIMEOUT, titles))


def press(title, label):
    w = until(lambda: window(title), 'no window "%s"' % title)
    button = until(lambda: find(w, "push button", label), 'no button "%s" in "%s"' % (label, title))
    action = node(button)
    count = int(action.Get("org.a11y.atspi.Action", "NActions", dbus_interface="org.freedesktop.DBus.Properties"))
    names = [str(action.GetName(i, dbus_interface="org.a11y.atspi.Action")) for i in range(count)]
    if "Press" not in names:
        sys.exit('atspi: button "%s" has no Press action: %s' % (label, names))
    # Qt answers before it runs the click, so a modal dialog that the click
    # opens does not hold up this call.
    action.DoAction(names.index("Press"), dbus_interface="org.a11y.atspi.Action")


def text(title, name):
    w = until(lambda: window(title), 'no window "%s"' % title)
    control = until(lambda: find(w, "text", name), 'no text "%s" in "%s"' % (name, title))
    return str(node(control).GetText(0, -1, dbus_interface="org.a11y.atspi.Text"))


def main(argv):
    command, args = argv[1] if len(argv) > 1 else "", argv[2:]
    if command == "wait-window" and len(args) == 1:
        until(lambda: window(args[0]), 'no window "%s" appeared' % args[0])
    elif command == "wait-gone" and len(args) == 1:
        until(lambda: window(args[0]) is None, 'window "%s" is still shown' % args[0])
    elif command == "press" and len(args) == 2:
        press(*args)
    elif command == "text" and len(args) == 2:
        sys.stdout.write(text(*args))
    else:
        sys.exit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
