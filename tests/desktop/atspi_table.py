#!/usr/bin/python3
"""What a screen reader on the desktop reads of Quenlo's table, through the AT-SPI bus.

Run on an X display (Xvfb with a window manager will do) inside a D-Bus session:
    dbus-run-session -- tests/desktop/atspi_table.sh build/app/quenlo
It opens a small memory, finds the table in the accessibility tree, and checks its row
and column counts, a column header and a cell. Exits 0 when all hold, 1 otherwise.
"""
import sys
import time

import pyatspi


def find(node, test, depth=0):
    if node is None or depth > 30:
        return None
    try:
        if test(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), test, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def main():
    deadline = time.time() + 20
    table = None
    while time.time() < deadline and table is None:
        desktop = pyatspi.Registry.getDesktop(0)
        app = find(desktop, lambda n: n.getRoleName() == "application" and n.name.lower().startswith("quenlo"))
        table = find(app, lambda n: n.getRole() == pyatspi.ROLE_TABLE) if app else None
        if table is None:
            time.sleep(0.5)
    if table is None:
        print("no table in the accessibility tree")
        return 1
    t = table.queryTable()
    got = {
        "name": table.name,
        "rows": t.nRows,
        "columns": t.nColumns,
        "header": t.getColumnDescription(3),
        "cell": t.getAccessibleAt(1, 3).name,
    }
    want = {"name": "Translation units", "rows": 3, "columns": 5, "header": "EN-US", "cell": "Close the window"}
    print("read:", got)
    return 0 if got == want else 1


if __name__ == "__main__":
    sys.exit(main())
