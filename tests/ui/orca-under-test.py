#!/usr/bin/env python3
"""Runs the screen reader Orca for the accessibility test as its own program (/usr/bin/orca) does,
with the same options, but beside any other Orca of the same user: Orca refuses to start while
another runs (and its --replace would end that one, a user's own screen reader included), and it
names itself "orca" for the next one to find. Here it does neither, and so two tests, or a test
and a user's Orca, each on a session bus and display of their own, never meet.

Usage: orca-under-test.py [ORCA'S OPTIONS...]
"""
import shutil
import sys

program = shutil.which("orca") or "/usr/bin/orca"
with open(program, encoding="utf-8") as source:
    code = compile(source.read(), program, "exec")
namespace = {"__name__": "orca_under_test", "__file__": program}
exec(code, namespace)  # defines Orca's main() and its helpers, runs nothing
namespace["otherOrcas"] = lambda: []
namespace["setProcessName"] = lambda name: None
sys.argv = [program] + sys.argv[1:]
sys.exit(namespace["main"]())
