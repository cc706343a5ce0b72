#!/usr/bin/env python3
"""Drives the windowed program as a user of a screen reader would, through the AT-SPI bus alone.

Prints the tree of each window as it comes up (one object a line: its depth in spaces, then
ROLE|NAME|RELATIONS|ACTIONS|STATES), what the status line announces (a notification shown),
where the focus is after each command ("focus STEP WINDOW|ACTIVE|ROLE NAME"), and uses the keys
a user of a screen reader would press: Tab into the selected-file box and on to Split, the
Instructions label and its OK, Enter on Split, Tab into the box, Tab on to Join and Enter, Tab on
to Split and Enter for a large file, whose progress window Enter cancels; the boxes are answered
with their OK and the path is put into the open-file dialog's name box. Before each step a line
"-- STEP" goes into the speech log of Orca ($KESTROVANE_SPEECH_LOG), which runs beside it, and
each step waits, for a bounded time, until Orca has said what it says last.

The program is started here, once this walk listens on the bus: one started before would not
know that anybody listens. The walk ends with a press on Exit, which must end the program.

Usage: atspi-walk.py PROGRAM SMALL-FILE ITS-MARKER-FILE BIG-FILE
"""
import os
import signal
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

STATES = [
    ("showing", Atspi.StateType.SHOWING),
    ("focusable", Atspi.StateType.FOCUSABLE),
    ("focused", Atspi.StateType.FOCUSED),
    ("editable", Atspi.StateType.EDITABLE),
    ("read-only", Atspi.StateType.READ_ONLY),
]
announced = []


def pump(seconds):
    """Lets the bus's events in for a while."""
    end = time.time() + seconds
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(find, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        pump(0.1)
    return None


def children(obj):
    for i in range(obj.get_child_count()):
        child = obj.get_child_at_index(i)
        if child is not None:
            yield child


def descendants(obj):
    for child in children(obj):
        yield child
        yield from descendants(child)


def describe(obj):
    relations = []
    for relation in obj.get_relation_set():
        targets = [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
        relations.append("%s:%s" % (relation.get_relation_type().value_nick, ",".join(targets)))
    actions = []
    action = obj.get_action_iface()
    if action is not None:
        actions = [action.get_action_name(i) for i in range(action.get_n_actions())]
    states = obj.get_state_set()
    shown = [name for name, state in STATES if states.contains(state)]
    return "%s|%s|%s|%s|%s" % (
        obj.get_role_name(), obj.get_name().replace("\n", "\\n"), ";".join(relations), ",".join(actions),
        ",".join(shown))


def dump(title, obj, depth=0):
    if depth == 0:
        print("tree " + title)
    print("  " * depth + describe(obj))
    for child in children(obj):
        dump(title, child, depth + 1)
    sys.stdout.flush()


def app_named(name):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app.get_name() == name:
            return app
    return None


def window_named(app, name):
    for window in children(app):
        if window.get_name() == name and window.get_state_set().contains(Atspi.StateType.SHOWING):
            return window
    return None


def shown_dialog(app, seconds=20, roles=(Atspi.Role.DIALOG, Atspi.Role.ALERT, Atspi.Role.FILE_CHOOSER),
                 button=None):
    """The first window of the program that is shown and has one of the roles (and the button)."""
    def find():
        for window in children(app):
            if window.get_role() in roles and window.get_state_set().contains(Atspi.StateType.SHOWING) \
               and (button is None or named(window, Atspi.Role.PUSH_BUTTON, button) is not None):
                return window
        return None
    return wait_for(find, seconds)


def named(obj, role, name):
    for child in descendants(obj):
        if child.get_role() == role and child.get_name() == name:
            return child
    return None


def press(obj):
    action = obj.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) == "Press":
            action.do_action(i)
            return
    raise RuntimeError("%s has no press action" % describe(obj))


def gone(app, window):
    return wait_for(lambda: None if window_named(app, window.get_name()) else True, 20)


def answer_box(app, button):
    box = shown_dialog(app)
    if box is None:
        raise RuntimeError("no box came up")
    print("box " + box.get_name())
    await_speech(button + " push button")
    press(named(box, Atspi.Role.PUSH_BUTTON, button))
    wait_for(lambda: None if box.get_state_set().contains(Atspi.StateType.SHOWING) else True, 20)
    return box


def choose_file(app, path):
    """Puts the path into the open-file dialog's name box and presses Open, once the screen
    reader has said where the focus is and has had the time a listener takes."""
    dialog = shown_dialog(app)
    if dialog is None:
        raise RuntimeError("no dialog came up")
    await_speech("File name")
    pump(1.5)
    name = wait_for(lambda: named(dialog, Atspi.Role.TEXT, "File name:"))
    if name is None:
        raise RuntimeError("the dialog has no name box")
    name.get_editable_text_iface().set_text_contents(path)
    pump(0.5)
    press(named(dialog, Atspi.Role.PUSH_BUTTON, "Open"))
    wait_for(lambda: None if dialog.get_state_set().contains(Atspi.StateType.SHOWING) else True, 20)


def on_showing(event):
    if event.detail1 == 1 and event.source.get_role() == Atspi.Role.NOTIFICATION:
        announced.append(event.source.get_name())
        print("announced " + event.source.get_name().replace("\r\n", "\\n").replace("\n", "\\n"))
        sys.stdout.flush()


def await_announcement(count, seconds=30):
    return wait_for(lambda: True if len(announced) >= count else None, seconds)


SPEECH_LOG = os.environ.get("KESTROVANE_SPEECH_LOG", "")


def mark(step):
    """Starts a step in the speech log."""
    with open(SPEECH_LOG, "a", encoding="utf-8") as log:
        log.write("-- %s\n" % step)


def spoken_since_mark():
    with open(SPEECH_LOG, encoding="utf-8") as log:
        lines = log.read().splitlines()
    last = max((i for i, line in enumerate(lines) if line.startswith("-- ")), default=-1)
    return lines[last + 1:]


def await_speech(fragment, seconds=20):
    """Waits until Orca has said something holding the fragment since the step began."""
    found = wait_for(lambda: True if any(fragment in line for line in spoken_since_mark()) else None, seconds)
    if found is None:
        print("not spoken: " + fragment)
    return found


KEYS = {"Tab": 0xFF09, "Return": 0xFF0D}


def key(name):
    """A key pressed and let go, as the keyboard gives it (XTest under X11)."""
    Atspi.generate_keyboard_event(KEYS[name], None, Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)
    pump(0.5)


def print_focus(step, app):
    """The program's active window and the control that has the focus in it."""
    for window in children(app):
        states = window.get_state_set()
        if not states.contains(Atspi.StateType.SHOWING):
            continue
        focused = [child for child in descendants(window) if child.get_state_set().contains(Atspi.StateType.FOCUSED)]
        print("focus %s %s|%s|%s" % (step, window.get_name(),
                                    "active" if states.contains(Atspi.StateType.ACTIVE) else "inactive",
                                    " ".join(o.get_role_name() + " " + o.get_name() for o in focused)))
    sys.stdout.flush()


def main():
    program, small, marker, big = sys.argv[1:5]
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    pump(0.5)
    # Every flush made a tenth of a second slow (strace's delay), so that the split of the big
    # file lasts over a minute on any disk and its progress window is certain to be found in time.
    # LeakSanitizer cannot work under strace, so a sanitized build leaves it out here.
    slow_flushes = ["strace", "-f", "-qq", "-o", "/dev/null", "--seccomp-bpf", "-e", "trace=fsync,fdatasync",
                    "-e", "inject=fsync:delay_exit=100000", "-e", "inject=fdatasync:delay_exit=100000"]
    environment = dict(os.environ)
    environment["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    # Orca is a Python program of many modules: on a machine busy with other tests its start can
    # take most of a minute.
    if wait_for(lambda: app_named("orca"), 90) is None:
        print("no screen reader on the bus")
        return 1
    # The first step begins before the program starts: Orca may speak its window and the focused
    # button before the walk has found them, and what it says then belongs to the start.
    mark("start")
    running = subprocess.Popen(slow_flushes + [program], env=environment, start_new_session=True)
    try:
        return walk(os.path.basename(program), small, marker, big, running)
    finally:
        end_group(running)


def end_group(running):
    """Ends the program's whole group: strace, which ignores SIGTERM, with it."""
    for sent in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(running.pid, sent)
        except ProcessLookupError:
            break
        try:
            running.wait(2)
        except subprocess.TimeoutExpired:
            pass
    running.wait(5)


def split_or_join(app, path):
    """Enter on the focused command, OK in its explanation, the path in the dialog."""
    key("Return")
    answer_box(app, "OK")
    choose_file(app, path)


def walk(program, small, marker, big, running):
    app = wait_for(lambda: app_named(program), 30)
    if app is None:
        print("no application named " + program)
        return 1
    main_window = wait_for(lambda: window_named(app, "ZELDORAN FILE SPLITTER"))
    await_speech("Split push button")
    dump("main", main_window)

    mark("empty box")
    key("Tab")
    key("Tab")
    await_speech("Selected File")
    pump(1)
    mark("back to Split")
    key("Tab")  # the box is the last in tab order
    await_speech("Split push button")

    mark("instructions")
    press(named(main_window, Atspi.Role.LABEL, "Instructions"))
    instructions = wait_for(lambda: window_named(app, "Instructions for ZELDORAN FILE SPLITER "))
    await_speech("read only text")
    dump("instructions", instructions)
    mark("instructions closed")
    press(named(instructions, Atspi.Role.PUSH_BUTTON, "OK"))
    gone(app, instructions)
    main_window = wait_for(lambda: window_named(app, "ZELDORAN FILE SPLITTER"))
    await_speech("Split push button")
    print_focus("instructions", app)

    mark("split")
    split_or_join(app, small)
    await_announcement(1)
    await_speech("The length of the sel")
    print_focus("split", app)

    mark("box with its path")
    key("Tab")
    key("Tab")
    await_speech("small.doc")
    pump(1)

    mark("join")
    key("Tab")
    key("Tab")  # onto Join
    split_or_join(app, marker)
    await_announcement(2)
    await_speech("successfully joined")
    print_focus("join", app)

    mark("big split")
    key("Tab")
    key("Tab")  # onto Split
    split_or_join(app, big)
    if not await_announcement(3):  # the size report, before the pieces are written
        print("nothing announced")
        return 1
    # The progress window, not the file dialog that a loaded bus may still call shown.
    progress = shown_dialog(app, roles=(Atspi.Role.DIALOG,), button="Cancel")
    if progress is None:
        print("no progress window came up")
        return 1
    print("progress " + progress.get_name())
    await_speech("Cancel push button")
    dump("progress", progress)
    print_focus("progress", app)
    mark("cancelled")
    key("Return")  # Cancel has the focus
    await_announcement(4)
    await_speech("Split cancelled")
    await_speech("Split push button")
    print_focus("cancelled", app)
    dump("main-after", main_window)

    press(named(main_window, Atspi.Role.LABEL, "Exit"))
    pump(0.2)
    try:
        running.wait(20)
    except subprocess.TimeoutExpired:
        print("the program is still running")
        return 1
    print("end")
    return 0


if __name__ == "__main__":
    sys.exit(main())
