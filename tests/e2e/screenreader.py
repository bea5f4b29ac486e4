#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks what a screen reader learns of the program's windows: the AT-SPI
tree, read through pyatspi as Orca reads it. Each control that takes the
focus has the role and the name a user needs, given once: Orca says the
labels that point at a control and then its name, where that differs.

Pictures, drawn lines and the shadow copy of a text are left out of the
tree; every control a window shows directly is named, and a text is there
once. The check boxes stand where a click toggles them: their rectangles of
the design.

Usage: screenreader.py main         the main window, with the focus moved off OK
       screenreader.py about        the About box
       screenreader.py setup COLOUR  the setup dialog, whose preview shows COLOUR
The program runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on this session bus.
"""

import sys
import time

import pyatspi

TIMEOUT = 20
problems = []


def check(condition, what):
    if not condition:
        problems.append(what)


def until(find, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        try:
            found = find()
        except Exception:  # an object that went away meanwhile
            found = None
        if found:
            return found
        time.sleep(0.1)
    sys.exit("screenreader: %s, after %d seconds" % (what, TIMEOUT))


def window(title):
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != "Tellomir":
            continue
        for child in app:
            if child is not None and child.name == title and child.getState().contains(pyatspi.STATE_SHOWING):
                return child
    return None


def descendants(node):
    """Every control below node, but not the entries of a combo box's list:
    one walk of the tree over the bus, kept."""
    found = []
    for child in node:
        if child is None:
            continue
        found.append(child)
        if not (child.getRoleName() == "list" and node.getRoleName() == "combo box"):
            found += descendants(child)
    return found


def labels(node):
    """What Orca says before a control's name: the names of its labels."""
    said = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            said += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return said


def spoken(node):
    said = labels(node)
    if not said or (node.name and node.name.strip() != " ".join(said).strip()):
        said.append(node.name)
    return " ".join(s for s in said if s)


def key_bindings(node):
    action = node.queryAction()
    return [action.getKeyBinding(i) for i in range(action.nActions)]


def focusable(nodes):
    """The controls that take the focus. The text box of an editable combo
    box is part of the box, which takes the focus for it and names it."""
    return [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSABLE)
            and n.getState().contains(pyatspi.STATE_SHOWING) and n.parent.getRoleName() != "combo box"]


def check_names_once(nodes):
    for node in focusable(nodes):
        said = spoken(node)
        check(node.name, "a %s without a name" % node.getRoleName())
        words = said.split()
        check(len(words) == len(set(words)), 'the %s "%s" is read as "%s"' % (node.getRoleName(), node.name, said))


def check_no_decoration(window, nodes):
    """Nothing the reader would stop at in vain: no picture or filler of the
    window's own, and no direct child without a name."""
    for child in window:
        if child is not None:
            check(child.name, 'the %s at %s of "%s" has no name' % (child.getRoleName(), place(window, child), window.name))
    pictures = [n for n in nodes if n.getRoleName() == "image" and not n.name]
    check(not pictures, '"%s" shows %d unnamed pictures to a reader' % (window.name, len(pictures)))


def place(window, node):
    """A control's rectangle within the window's inside, in pixels."""
    inside = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    rect = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (rect.x - inside.x, rect.y - inside.y, rect.width, rect.height)


def pixels(twips):
    """A length of the design in pixels at 96 dots an inch, as the program
    rounds it."""
    return int(twips / 15 + 0.5)


def main_window():
    form = until(lambda: window("Tellomir"), "no main window")
    nodes = descendants(form)
    check(form.getRoleName() in ("frame", "window"), 'the main window is a "%s"' % form.getRoleName())
    ok = [n for n in nodes if n.getRoleName() == "push button" and n.name == "OK"]
    check(len(ok) == 1, "%d OK buttons in the main window" % len(ok))
    if ok:
        # Enter presses OK from the quote box, where the focus is now.
        check("Enter" in key_bindings(ok[0]), "the main OK reports the key bindings %s" % key_bindings(ok[0]))
    # The quotation is read from its first line, not from the empty line
    # that the quote format puts before it.
    quote = [n for n in nodes if n.getRoleName() == "text" and n.name == "Quote"]
    check(len(quote) == 1, "%d quote boxes in the main window" % len(quote))
    if quote:
        text = quote[0].queryText()
        first = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
        check(first.strip() != "", "the quote box's first line is %r" % first)
        check(text.getText(0, -1).strip() != "", "the quote box reads as empty")
    check_names_once(nodes)
    check_no_decoration(form, nodes)
    fillers = [n for n in form if n is not None and n.getRoleName() == "filler"]
    check(not fillers, "the main window holds %d fillers" % len(fillers))


def about_box():
    box = until(lambda: window("About Tellomir"), "no About box")
    nodes = descendants(box)
    check(box.getRoleName() == "dialog", 'the About box is a "%s"' % box.getRoleName())
    check_no_decoration(box, nodes)
    titles = [n for n in nodes if n.name == "Tellomir"]
    check(len(titles) == 1, "the title is read %d times" % len(titles))
    roles = sorted(n.getRoleName() for n in nodes)
    check(roles == ["label"] * 6 + ["push button"], "the About box holds %s" % roles)


def setup_dialog(colour):
    dialog = until(lambda: window("Quotes Setup"), "no setup dialog")
    nodes = descendants(dialog)
    check(dialog.getRoleName() == "dialog", 'the setup dialog is a "%s"' % dialog.getRoleName())
    for name in ("Font", "Size"):
        boxes = [n for n in nodes if n.getRoleName() == "combo box"]
        box = [b for b in boxes if b.name == name]
        check(len(box) == 1, 'no combo box named "%s" (combo boxes: %s)' % (name, [b.name for b in boxes]))
        if box:
            check(spoken(box[0]) == name, 'the combo box "%s" is read as "%s"' % (name, spoken(box[0])))
    ok = [n for n in nodes if n.getRoleName() == "push button" and n.name == "OK"]
    check(ok and "Enter" in key_bindings(ok[0]), "the dialog's OK does not report Enter")
    previews = [n for n in nodes if n.name.startswith("Chosen colour")]
    check(len(previews) == 1, "%d previews" % len(previews))
    if previews:
        check(previews[0].name == "Chosen colour: " + colour,
              'the preview says "%s", not the colour %s' % (previews[0].name, colour))
        check(previews[0].getRoleName() == "image", 'the preview is a "%s"' % previews[0].getRoleName())
    swatches = [n for n in nodes if n.getRoleName() == "radio button"]
    check(len(swatches) == 17, "%d swatches" % len(swatches))
    check_names_once(nodes)
    check_check_boxes(dialog, nodes)


def check_check_boxes(dialog, nodes):
    """Bold and Italic in Frame3 at their places of the design; the switch of
    the feature at its place, as wide as the design or, where the fonts are
    wider, as its caption needs along Frame1's top edge."""
    boxes = {n.name: n for n in nodes if n.getRoleName() == "check box"}
    check(sorted(boxes) == ["Bold", "Enable Auto Signature quotes", "Italic"], "the check boxes are %s" % sorted(boxes))
    for name, left, top in (("Bold", 240 + 960, 5040 + 720), ("Italic", 240 + 2280, 5040 + 720)):
        if name in boxes:
            designed = (pixels(left), pixels(top), pixels(855), pixels(255))
            check(place(dialog, boxes[name]) == designed,
                  'the check box "%s" stands at %s, not at %s' % (name, place(dialog, boxes[name]), designed))
    switch = boxes.get("Enable Auto Signature quotes")
    if switch:
        x, y, width, height = place(dialog, switch)
        check((x, y, height) == (pixels(360), pixels(240), pixels(252)) and pixels(2412) <= width <= pixels(4935) - x,
              "the feature's switch stands at %s" % ((x, y, width, height),))


def main(argv):
    if len(argv) == 2 and argv[1] == "main":
        main_window()
    elif len(argv) == 2 and argv[1] == "about":
        about_box()
    elif len(argv) == 3 and argv[1] == "setup":
        setup_dialog(argv[2])
    else:
        sys.exit(__doc__)
    for problem in problems:
        print("screenreader: " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
