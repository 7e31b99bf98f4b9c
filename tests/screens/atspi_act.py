#!/usr/bin/python3
"""Acts on a program's accessible tree as a screen reader or a voice-control tool does, over the
real AT-SPI bus, and prints what it finds.

usage: atspi_act.py PID ACTION [NAME [TEXT]]
  set-text NAME TEXT  writes TEXT into the shown field named NAME (EditableText.SetTextContents)
                      and prints "set true" or "set false"
  states NAME         prints the states of each shown node named NAME, one line each
  names               prints the name and text of every shown node, one line each
Exit status 2 when the program or the node is not found.
"""
import sys
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def shown(node):
    """The node and its shown descendants, depth first."""
    if not node.get_state_set().contains(Atspi.StateType.SHOWING) and \
            node.get_role() != Atspi.Role.APPLICATION:
        return
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from shown(child)


def text_of(node):
    if "Text" not in (node.get_interfaces() or []):
        return ""
    return Atspi.Text.get_text(node, 0, -1) or ""


def main():
    pid, action = int(sys.argv[1]), sys.argv[2]
    desktop = Atspi.get_desktop(0)
    app = None
    for i in range(desktop.get_child_count()):
        candidate = desktop.get_child_at_index(i)
        if candidate is not None and candidate.get_process_id() == pid:
            app = candidate
    if app is None:
        print("no application of process %d" % pid)
        return 2
    nodes = list(shown(app))
    if action == "names":
        for node in nodes:
            print("%s\t%s" % (node.get_name() or "", text_of(node)))
        return 0
    named = [n for n in nodes if n.get_name() == sys.argv[3]]
    if action == "set-text":
        fields = [n for n in named if "EditableText" in (n.get_interfaces() or [])]
        if not fields:
            print("no shown field named " + sys.argv[3])
            return 2
        done = Atspi.EditableText.set_text_contents(fields[0], sys.argv[4])
        print("set " + ("true" if done else "false"))
        return 0
    if action == "states":
        if not named:
            print("no shown node named " + sys.argv[3])
            return 2
        for node in named:
            states = node.get_state_set().get_states()
            print(" ".join(sorted(Atspi.StateType(s).value_nick for s in states)))
        return 0
    print("unknown action " + action)
    return 2


sys.exit(main())
