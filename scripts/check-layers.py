#!/usr/bin/env python3
"""Checks that includes point down the layers of the board program.

Lowest first: services, ui, document, instruments, engine, the window
subsystems, shell, app. A file may include its own folder and any folder of
a lower layer. The window subsystems are peers and include one another only
where listed in PEERS. The recorder is a program of its own: it includes
nothing of the board program, and the board program nothing of it.

Usage: check-layers.py [source root]; prints every include that points the
wrong way and exits 1 when there is one.
"""
import os
import re
import sys

LAYERS = [
    ["services"],
    ["ui"],
    ["document"],
    ["instruments"],
    ["engine"],
    ["toolbars", "properties", "libraries", "classroom", "settings", "dualpen", "websearch"],
    ["shell"],
    ["app"],
]
# Window subsystems that build on another one's widgets.
PEERS = {
    ("toolbars", "properties"),  # the palette grid and the fill bar's page
    ("dualpen", "toolbars"),     # the student's bars reuse the colour and style modules
    ("dualpen", "properties"),   # and the fill colour module
    ("settings", "classroom"),   # the programs page edits an entry with the custom-programs bar's editor
}
# Includes that point up on purpose, each with its reason in the including file.
EXCEPTIONS = {
    ("services/TkbNowSystemConfig.h", "document/CFillAttributeClass.h"),
}
SEPARATE = {"recorder"}

RANK = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def verdict(src_top, target_top):
    """None when src_top may include target_top, else the reason."""
    if src_top == target_top:
        return None
    if src_top in SEPARATE or target_top in SEPARATE:
        return "the recorder and the board program share no code"
    if target_top not in RANK:
        return None
    if RANK[target_top] < RANK[src_top]:
        return None
    if RANK[target_top] == RANK[src_top] and (src_top, target_top) in PEERS:
        return None
    if RANK[target_top] == RANK[src_top]:
        return "window subsystems are peers"
    return f"{target_top} is a layer above {src_top}"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    tops = set(RANK) | SEPARATE
    wrong = []
    for top in sorted(tops):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1)
                        reason = verdict(top, target.split("/")[0])
                        if reason and (rel, target) not in EXCEPTIONS:
                            wrong.append(f"{rel}:{number}: includes {target} ({reason})")
    for line in wrong:
        print(line)
    if wrong:
        print(f"{len(wrong)} include(s) point the wrong way")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
