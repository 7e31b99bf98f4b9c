#!/usr/bin/python3
"""Writes the AT-SPI events a screen reader would hear to a file, one line each:
type, detail, role and name of the source, separated by tabs; a text change also gives the text
put in.

usage: atspi_listen.py EVENTS READY
EVENTS receives the lines; READY is written once the listener is registered with the registry.
"""
import sys
import warnings

warnings.simplefilter("ignore", DeprecationWarning)

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

events = open(sys.argv[1], "a", buffering=1, encoding="utf-8")


def heard(event):
    try:
        # Asked afresh: a name kept from an earlier question may be stale by now.
        event.source.clear_cache()
        role, name = event.source.get_role_name(), event.source.get_name()
    except Exception as error:  # the source went away before it could be asked
        role, name = "?", str(error)
    fields = [event.type, str(event.detail1), role, name or ""]
    if event.type.startswith("object:text-changed"):
        fields.append(str(event.any_data or ""))
    events.write("\t".join(f.replace("\t", " ").replace("\n", " ") for f in fields) + "\n")


listener = Atspi.EventListener.new(heard)
for kind in ("object:state-changed:showing", "object:property-change:accessible-name",
             "object:text-changed:insert"):
    if not listener.register(kind):
        sys.exit("atspi_listen: the registry refused to listen for " + kind)
with open(sys.argv[2], "w", encoding="utf-8") as ready:
    ready.write("ready\n")
Atspi.event_main()
