#!/usr/bin/env python3
"""Black-box tests of the real tarvolin.exe under Wine.

The program runs in a Wine prefix of its own (never the user's, never the
build's), on a Wine virtual desktop named "shell" that draws a taskbar with a
notification area. The tests drive it only from outside: keys and clicks go
to the X display through xdotool; tv_probe.exe, a small program on the same
desktop, reads what the window shows (rows through LB_GETTEXT) and prepares
the data folder. Screenshots of the X display land in the work folder.
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ARGS = None
H = None  # the harness, shared by the tests

# Where the prepared catalog points: a folder on C: holding the recorder.
BOX = "C:\\blackbox\\"
LINKS = "C:\\users\\Public\\Desktop\\"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Harness:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        os.makedirs(self.work, exist_ok=True)
        self.env = dict(os.environ)
        self.env["TARVOLIN_WINEPREFIX"] = os.path.join(self.work, "wine")
        self.env.pop("DISPLAY", None)
        self.pid = None
        self.screens = os.path.join(self.work, "screens")
        os.makedirs(self.screens, exist_ok=True)

    # --- Wine and the display -------------------------------------------
    def boot(self):
        # Whatever a previous run left in the prefix goes first; the script
        # then starts a wineserver that holds none of our pipes open.
        self.env["WINEPREFIX"] = self.env["TARVOLIN_WINEPREFIX"]
        self.wineserver("-k")
        out = subprocess.run(
            ["bash", "-c", 'source "$1/scripts/wine-env.sh" && tarvolin_wine_up >&2 && '
             'echo "$DISPLAY|$WINEPREFIX"', "boot", ROOT],
            env=self.env, check=True, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout.decode()
        display, prefix = out.strip().split("|")
        self.env.update(DISPLAY=display, WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.prefix = prefix
        self.drive_c = os.path.join(prefix, "drive_c")
        # A "browser" for web addresses: the recorder, registered for .htm.
        self.wine("reg", "add", "HKCU\\Software\\Classes\\.htm", "/ve", "/d", "tvbrowser", "/f")
        self.wine("reg", "add", "HKCU\\Software\\Classes\\tvbrowser\\shell\\open\\command", "/ve", "/d",
                  '"%stv_recorder.exe" "%%1"' % BOX, "/f")
        box = os.path.join(self.drive_c, "blackbox")
        os.makedirs(box, exist_ok=True)
        shutil.copy(self.args.recorder, os.path.join(box, "tv_recorder.exe"))
        self.records = os.path.join(box, "records.txt")
        # The desktop lives as long as a program is on it: the probe holds it.
        self.desktop = subprocess.Popen(
            ["wine", "explorer", "/desktop=shell,1024x768", windows_path(self.args.probe), "hold"],
            env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.wait_for(lambda: self.probe("tray", check=False) is not None, "the shell desktop")
        self.focus_desktop()

    def shutdown(self):
        self.wineserver("-k")
        if self.desktop:
            self.desktop.wait(timeout=30)

    def wineserver(self, *args):
        subprocess.run(["wineserver", *args], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wine(self, *args, check=True):
        # Files, not pipes: programs started from Wine keep its standard
        # streams, and a pipe would stay open as long as they run.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(["wine", *args], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=err, timeout=60).returncode
            out.seek(0)
            err.seek(0)
            if check and code != 0:
                raise RuntimeError("wine %s: %s" % (" ".join(args), err.read().decode(errors="replace")))
            return out.read().decode("utf-8", errors="replace")

    def probe(self, *args, check=True):
        out = self.wine(windows_path(self.args.probe), *args, check=check)
        try:
            return json.loads(out)
        except ValueError:
            if check:
                raise
            return None

    def xdo(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, stdin=subprocess.DEVNULL)

    def focus_desktop(self):
        def find():
            return subprocess.run(["xdotool", "search", "--name", "Wine desktop"], env=self.env,
                                  stdout=subprocess.PIPE).stdout.split()
        window = self.wait_for(find, "the desktop's X window")[0].decode()
        self.xdo("windowfocus", "--sync", window)

    def key(self, *keys):
        self.xdo("key", "--delay", "40", *keys)

    def type(self, text):
        self.xdo("type", "--delay", "60", text)

    def click(self, x, y, button=1, repeat=1):
        self.xdo("mousemove", "--sync", str(x), str(y))
        self.xdo("click", "--repeat", str(repeat), "--delay", "1", str(button))

    def click_rect(self, rect, **kw):
        self.click((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2, **kw)

    def screenshot(self, name):
        path = os.path.join(self.screens, name + ".png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=False)
        return path

    def wait_for(self, condition, what, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + what)
            time.sleep(0.2)

    def state(self):
        return self.probe("state")

    def wait_state(self, condition, what, timeout=30):
        last = {}

        def check():
            # A probe run that fails while the program starts or changes is
            # asked again; the time-out still ends a wait that never comes.
            last["state"] = self.probe("state", check=False)
            return last["state"] if last["state"] and condition(last["state"]) else None
        try:
            return self.wait_for(check, what, timeout)
        except AssertionError as e:
            raise AssertionError("%s; the window shows %s; the windows on the desktop: %s"
                                 % (e, json.dumps(last.get("state")), json.dumps(self.probe("windows"))))

    # --- The program and its data -----------------------------------------
    def data_folder(self):
        # Mapped here rather than through winepath, which in a prefix made
        # moments before can fail without a word.
        if not getattr(self, "folder", None):
            folder = self.wine(windows_path(self.args.probe), "folder").strip()
            if folder[:3].upper() == "C:\\":
                self.folder = os.path.join(self.drive_c, *folder[3:].strip("\\").split("\\")) + "/"
            else:
                self.folder = self.wine("winepath", "-u", folder).strip()
        return self.folder

    def prepare(self, entries, catalog=True, files=None):
        """Empties the data folder and builds a catalog of entries:
        (type, name, path, description)."""
        folder = self.data_folder()
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        if catalog:
            listing = os.path.join(self.work, "catalog.tsv")
            with open(listing, "w", encoding="cp1252", newline="\n") as f:
                for entry in entries:
                    f.write("\t".join(str(field) for field in entry) + "\n")
            self.probe_plain("prepare", windows_path(listing))
        for name, content in (files or {}).items():
            path = os.path.join(folder, name)
            if content is None:
                os.makedirs(path)
            else:
                with open(path, "w", newline="\r\n") as f:
                    f.write(content)
        if os.path.exists(self.records):
            os.remove(self.records)
        return folder

    def probe_plain(self, *args):
        return self.wine(windows_path(self.args.probe), *args)

    def start(self, wait_hidden=True):
        self.pid = self.probe("start", windows_path(self.args.program))["pid"]
        if wait_hidden:
            self.wait_state(lambda s: s["exists"], "the main window")
        return self.pid

    def ended(self):
        if self.pid is None or self.probe("wait", str(self.pid), "1000")["ended"]:
            self.pid = None
            return True
        return False

    def stop(self):
        if self.pid is not None:
            self.probe_plain("kill", str(self.pid))
            self.pid = None

    def show(self):
        # The pointer waits on the empty desktop: a hint that would show
        # under it as the window comes up could take the test's next click.
        self.xdo("mousemove", "--sync", "1000", "20")
        self.focus_desktop()
        self.key("alt+l")
        return self.wait_state(lambda s: s["visible"] and s["focusInEdit"], "the window with the focus in the box")

    def records_text(self):
        if not os.path.exists(self.records):
            return ""
        with open(self.records, encoding="cp1252") as f:
            return f.read()


def write_bmp(path, width, height):
    """A 24-bit picture: a sky gradient over a dark hill."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            hill = y > height * 0.6 + 40 * ((x / width - 0.5) ** 2) * 4
            line += bytes((40, 90, 30) if hill else (230, 150 + 80 * y // height, 60 + 120 * y // height))
        rows.append(bytes(line) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def write_avi(path, width, height, frames):
    """Uncompressed 24-bit video at 10 frames a second."""
    stride = (width * 3 + 3) & ~3
    size = stride * height

    def chunk(tag, body):
        return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")

    def frame(n):
        line = bytes(v for x in range(width) for v in ((x * 4 + n * 6) % 256, 120, 200)) + b"\0" * (stride - width * 3)
        return line * height

    avih = struct.pack("<14I", 100000, size * 10, 0, 0x10, frames, 0, 1, size, width, height, 0, 0, 0, 0)
    strh = b"vidsDIB " + struct.pack("<10I4h", 0, 0, 0, 1, 10, 0, frames, size, 0xFFFFFFFF, 0, 0, 0, width, height)
    strf = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, size, 0, 0, 0, 0)
    header = chunk(b"LIST", b"hdrl" + chunk(b"avih", avih) + chunk(b"LIST", b"strl" + chunk(b"strh", strh) +
                                                                  chunk(b"strf", strf)))
    pictures = [chunk(b"00db", frame(n)) for n in range(10)]  # the clip repeats them
    movie = b"movi" + b"".join(pictures[n % 10] for n in range(frames))
    index = b"".join(b"00db" + struct.pack("<3I", 0x10, 4 + n * (size + 8), size) for n in range(frames))
    with open(path, "wb") as f:
        f.write(chunk(b"RIFF", b"AVI " + header + chunk(b"LIST", movie) + chunk(b"idx1", index)))


def menu_item(rect, index, height=None):
    """A point on a menu's item: index from the top, or from the bottom when
    negative. Items are about 19 pixels high under Wine with its default font
    (a separator far less, so count only from an end without one)."""
    height = height or 19
    x = (rect[0] + rect[2]) // 2
    if index >= 0:
        return x, rect[1] + 3 + height * index + height // 2
    return x, rect[3] - 3 + height * index + height // 2


def row(name, description, path):
    return "\r\n".join([name, description, path])


GADGETS = [(4, "", BOX + "doc%02d.txt" % i, "Gadget document %02d" % i) for i in range(1, 26)]
CATALOG = [
    (0, "", BOX + "tv_recorder.exe", "Zephyr recorder"),
    # Shortcuts count only inside the users' folders, where the Start menus are.
    (0, "", LINKS + "Widget A.lnk", "Widget shortcut"),
    (0, "", LINKS + "Widget B.lnk", "Widget shortcut"),
    (0, "", LINKS + "Widget C.lnk", "Widget shortcut"),
    (0, "", BOX + "widgetd.exe", "Widget program"),
    (0, "", BOX + "widgete.exe", "Widget program"),
    (5, "Quasar Tidy", "Function", "Quasar task for the tests"),
] + GADGETS


class BlackBox(unittest.TestCase):
    def setUp(self):
        H.prepare(CATALOG)

    def tearDown(self):
        H.stop()

    def start_and_show(self):
        H.start()
        return H.show()

    def search(self, text, rows):
        H.type(text)
        return H.wait_state(lambda s: len(s["rows"]) == rows and s["status"], "%d rows for %s" % (rows, text))

    def test_second_start_brings_the_window_forward(self):
        H.start()
        first = H.state()
        self.assertFalse(first["visible"])
        second = H.probe("run", windows_path(ARGS.program))
        self.assertEqual(second["exit"], 0)
        self.assertEqual(second["windows"], 0)
        shown = H.wait_state(lambda s: s["visible"] and s["foreground"], "the window in front")
        self.assertEqual(shown["pid"], first["pid"])
        self.assertTrue(shown["focusInEdit"])

    def test_hotkey_shows_the_window_with_the_focus_in_the_box(self):
        H.start()
        state = H.show()
        self.assertTrue(state["foreground"])

    def test_typing_fills_the_list(self):
        self.start_and_show()
        state = self.search("zephyr", 1)
        self.assertEqual(state["rows"], [row("TV_RECORDER", "Zephyr recorder", BOX + "tv_recorder.exe")])
        self.assertEqual(state["status"], "Results 1 - 1")
        self.assertEqual(state["selected"], 0)
        self.assertFalse(state["next"])
        self.assertFalse(state["previous"])
        H.screenshot("results-zephyr")

    def test_pages_turn_with_keys_and_the_next_button(self):
        self.start_and_show()
        H.click_rect(H.state()["buttonRects"]["1103"])  # Files
        state = self.search("gadget", 10)
        self.assertEqual(state["status"], "Results 1 - 10")
        self.assertTrue(state["next"])
        self.assertFalse(state["previous"])
        self.assertEqual(state["rows"][0], row("DOC01", "Gadget document 01", BOX + "doc01.txt"))
        H.screenshot("results-gadget")
        H.key("Next")
        state = H.wait_state(lambda s: s["status"] == "Results 11 - 20", "the second page")
        self.assertTrue(state["previous"])
        self.assertEqual(state["rows"][0], row("DOC11", "Gadget document 11", BOX + "doc11.txt"))
        H.key("Prior")
        H.wait_state(lambda s: s["status"] == "Results 1 - 10", "the first page again")
        H.key("Prior")  # no previous page: nothing happens
        H.click_rect(state["nextRect"], repeat=2)
        state = H.wait_state(lambda s: s["status"] == "Results 11 - 20" and len(s["rows"]) == 10, "one page on")
        time.sleep(1.5)  # a second page, were one asked for, would have come by now
        self.assertEqual(H.state()["status"], "Results 11 - 20")
        H.key("Next")
        state = H.wait_state(lambda s: s["status"] == "Results 21 - 25", "the last page")
        self.assertFalse(state["next"])

    def test_shortcuts_come_first_last_received_on_top(self):
        self.start_and_show()
        state = self.search("widget", 5)
        names = [r.split("\r\n")[0] for r in state["rows"]]
        self.assertEqual(names, ["WIDGET C", "WIDGET B", "WIDGET A", "WIDGETD", "WIDGETE"])

    def test_enter_opens_the_result_and_keeps_the_query(self):
        self.start_and_show()
        self.search("zephyr rec", 1)
        H.key("Return")
        H.wait_for(lambda: "tv_recorder.exe" in H.records_text(), "the recorder to run")
        state = H.wait_state(lambda s: s["history"], "the history")
        self.assertEqual(state["history"], ["zephyr rec"])

    def test_categories_swap_histories_or_search_again(self):
        self.start_and_show()
        self.search("zephyr rec", 1)
        H.key("Return")
        H.wait_state(lambda s: s["history"] == ["zephyr rec"], "the history")
        H.click_rect(H.state()["buttonRects"]["1104"])  # Tasks
        H.wait_state(lambda s: s["checked"]["1104"] and not s["rows"] and s["edit"] == "" and not s["history"]
                     and s["status"] == "", "the Tasks category: box, list and history empty")
        self.search("quasar", 1)
        H.click_rect(H.state()["buttonRects"]["1102"])  # back to Executables
        state = H.wait_state(lambda s: s["checked"]["1102"] and not s["rows"], "the Executables category")
        self.assertEqual(state["history"], ["zephyr rec"])
        state = self.search("gadget", 0)
        self.assertEqual(state["status"], "0 matches found")
        H.click_rect(state["buttonRects"]["1105"])  # All keeps the text and searches again
        state = H.wait_state(lambda s: len(s["rows"]) == 10, "the All category's results")
        self.assertEqual(state["edit"], "gadget")
        H.key("alt+f")  # the underlined letter of "&Files"
        H.wait_state(lambda s: s["checked"]["1103"] and s["edit"] == "gadget" and len(s["rows"]) == 10,
                     "the Files category chosen by its Alt key")

    def test_web_mode_opens_the_encoded_address(self):
        self.start_and_show()
        H.click_rect(H.state()["buttonRects"]["1106"])  # Web: its menu of commands pops up
        H.wait_for(lambda: [w for w in H.probe("windows") if w["class"] == "#32768"], "the web menu")
        H.key("Escape")  # the first command stays checked
        H.wait_state(lambda s: s["checked"]["1106"] and s["focusInEdit"], "web mode")
        H.type("a+b tips")
        H.key("Return")
        text = H.wait_for(H.records_text, "the browser to run")
        self.assertIn("search?q=a%2Bb+tips", text)
        self.assertEqual(H.state()["rows"], [])
        H.click_rect(H.state()["buttonRects"]["1100"])  # "Search" opens it once more
        H.wait_for(lambda: H.records_text().count("a%2Bb+tips") >= 2, "the browser to run again")
        time.sleep(1.5)  # a third run, were one started, would have come by now
        self.assertEqual(H.records_text().count("a%2Bb+tips"), 2)

    def test_affinity_is_asked_before_a_launch_and_cancel_abandons_it(self):
        H.prepare(CATALOG, files={"tarvolin.ini": "[Options]\nSetAffinity=1\nReserveCPU=-1\n"})
        self.start_and_show()
        self.search("zephyr rec", 1)

        def dialog():
            return [w for w in H.probe("windows") if w["text"] == "Set Processor Affinity"]

        H.key("Return")
        H.wait_for(dialog, "the affinity dialog")
        H.key("Escape")
        H.wait_for(lambda: not dialog(), "the dialog to close")
        H.key("Return")
        H.wait_for(dialog, "the affinity dialog again")
        H.screenshot("affinity-before-launch")
        H.key("Down", "space", "Return")  # CPU0 checked, then OK
        H.wait_for(lambda: "tv_recorder.exe" in H.records_text(), "the recorder to run")
        self.assertEqual(H.records_text().count("tv_recorder.exe"), 1)  # the cancelled launch never ran

    def windows(self, **match):
        return [w for w in H.probe("windows") if all(w[k] == v for k, v in match.items())]

    def exit_through_the_icon(self):
        H.key("Escape")
        H.wait_state(lambda s: not s["visible"], "the window hidden")
        tray = H.probe("tray")["tray"]
        H.click(tray[2] - 14, (tray[1] + tray[3]) // 2, button=3)
        menu = H.wait_for(lambda: self.windows(**{"class": "#32768"}), "the icon's menu")
        H.click(*menu_item(menu[0]["rect"], -1))  # its last item, "Exit"
        H.wait_for(H.ended, "the program to end")

    def test_search_tips_lie_over_the_list_until_another_window_is_active(self):
        state = self.start_and_show()
        H.click_rect(state["buttonRects"]["1101"])  # "?"
        tips = H.wait_for(lambda: self.windows(text="Search Tips"), "the search tips")
        self.assertEqual(tips[0]["rect"], state["listRect"])
        H.screenshot("search-tips")
        H.click(state["rect"][0] + 60, state["rect"][1] + 8)  # the main window's caption
        H.wait_for(lambda: not self.windows(text="Search Tips"), "the tips to close")
        H.click_rect(state["buttonRects"]["1101"])
        H.wait_for(lambda: self.windows(text="Search Tips"), "fresh tips")

    def test_history_menu_manages_the_history_and_switches_completion(self):
        self.start_and_show()
        self.search("zephyr rec", 1)
        H.key("Return")
        state = H.wait_state(lambda s: s["history"] == ["zephyr rec"], "the history")
        H.key("ctrl+a", "BackSpace")
        H.wait_state(lambda s: s["edit"] == "" and not s["rows"], "an empty box")

        def menu_item(downs):
            H.click_rect(state["historyPictureRect"])
            H.wait_for(lambda: self.windows(**{"class": "#32768"}), "the history menu")
            H.key(*(["Down"] * downs), "Return")

        menu_item(1)  # "Manage Search History"
        manager = H.wait_for(lambda: self.windows(text="Manage Search History"), "the history manager")
        H.screenshot("history-manager")
        H.key("Escape")
        H.wait_for(lambda: not self.windows(text="Manage Search History"), "the manager to close")
        menu_item(3)  # "AutoComplete Append", past the separator
        H.wait_state(lambda s: s["focusInEdit"], "the focus back in the box")
        H.type("zep")
        H.wait_state(lambda s: s["edit"] == "zephyr rec", "the text completed from the history")
        self.assertTrue(manager)

    def test_schedule_selected_item_opens_its_properties(self):
        self.start_and_show()
        state = self.search("zephyr rec", 1)
        state = H.wait_state(lambda s: s["schedule"], "Schedule Selected Item enabled")
        H.click_rect(state["scheduleRect"])
        H.wait_for(lambda: self.windows(text="Schedule Properties"), "the schedule properties")
        H.screenshot("schedule-selected-item")
        H.key("Return")  # OK: the result is scheduled once, today
        H.wait_for(lambda: not self.windows(text="Schedule Properties"), "the dialog to close")
        self.exit_through_the_icon()
        schedules = os.path.join(H.data_folder(), "scheduler.dat")
        self.assertEqual(os.path.getsize(schedules), 571)
        with open(schedules, "rb") as f:
            self.assertIn(b"tv_recorder.exe", f.read())

    def test_tools_button_and_the_tool_bars_caption_menu(self):
        self.start_and_show()
        state = self.search("zephyr rec", 1)
        H.click_rect(state["buttonRects"]["1108"])  # "Tools"
        menu = H.wait_for(lambda: self.windows(**{"class": "#32768"}), "the Tools menu")
        H.screenshot("tools-button-menu")
        H.key("Escape")
        H.wait_for(lambda: not self.windows(**{"class": "#32768"}), "the Tools menu to close")
        width = lambda s, id: s["buttonRects"][id][2] - s["buttonRects"][id][0]
        before = H.state()
        for shown in (False, True):
            H.click_rect(H.state()["buttonRects"]["1100"], button=3)
            menu = H.wait_for(lambda: self.windows(**{"class": "#32768"}), "the tool bar's menu")
            H.click_rect(menu[0]["rect"])  # its one item, "Display Captions"
            state = H.wait_state(lambda s: (width(s, "1102") == width(before, "1102")) == shown
                                 and s["focusInEdit"], "captions shown: %s" % shown)
            if not shown:
                H.screenshot("no-captions")
                self.assertLess(width(state, "1108"), width(before, "1108"))  # "Tools" has a picture

    def test_escape_and_close_hide_and_exit_ends(self):
        self.start_and_show()
        H.key("Escape")
        H.wait_state(lambda s: not s["visible"], "hidden by Escape")
        H.show()
        H.key("alt+F4")
        state = H.wait_state(lambda s: not s["visible"], "hidden by the close button")
        self.assertTrue(state["exists"])
        tray = H.probe("tray")["tray"]
        H.click(tray[2] - 14, (tray[1] + tray[3]) // 2, button=3)
        menu = H.wait_for(lambda: [w for w in H.probe("windows") if w["class"] == "#32768"], "the icon's menu")
        H.screenshot("tray-menu")
        H.click(*menu_item(menu[0]["rect"], -1))  # its last item, "Exit"
        H.wait_for(H.ended, "the program to end")
        for name in ("tarvolin.ini", "webmenu.ini", "scheduler.dat"):
            self.assertTrue(os.path.exists(os.path.join(H.data_folder(), name)), name)

    def test_a_new_activation_hotkey_from_options_replaces_the_old(self):
        self.start_and_show()
        H.click_rect(H.state()["buttonRects"]["1108"])  # Tools
        menu = H.wait_for(lambda: [w for w in H.probe("windows") if w["class"] == "#32768"], "the Tools menu")
        H.screenshot("tools-menu")
        H.click(*menu_item(menu[0]["rect"], 0))  # "Options..."
        H.wait_for(lambda: [w for w in H.probe("windows") if w["text"] == "Tarvolin Options"], "the Options")
        H.click_rect(H.probe("control", "Tarvolin Options", "msctls_hotkey32")["rect"])
        H.key("ctrl+alt+k")
        H.screenshot("options-new-hotkey")
        H.click_rect(H.probe("button", "Tarvolin Options", "OK")["rect"])
        H.wait_for(lambda: not [w for w in H.probe("windows") if w["text"] == "Tarvolin Options"], "OK")
        with open(os.path.join(H.data_folder(), "tarvolin.ini"), encoding="cp1252") as f:
            self.assertIn("Hotkey=%d" % (0xC000 | ord("K")), f.read())
        H.key("Escape")
        H.wait_state(lambda s: not s["visible"], "hidden by Escape")
        H.key("alt+l")
        time.sleep(1.5)  # the window, were the old hotkey still there, would be up by now
        self.assertFalse(H.state()["visible"])
        H.key("ctrl+alt+k")
        H.wait_state(lambda s: s["visible"] and s["focusInEdit"], "the window by the new hotkey")

    def test_web_hotkey_searches_the_selection_of_another_window(self):
        H.start()
        lines = os.path.join(H.drive_c, "blackbox", "lines.txt")
        with open(lines, "w", newline="\r\n") as f:
            f.write("first line\n\tsecond  line\nthird\n")
        notepad = H.probe("start", "notepad.exe", BOX + "lines.txt")["pid"]
        try:
            window = H.wait_for(lambda: [w for w in H.probe("windows") if w["pid"] == notepad
                                         and w["class"] == "Notepad"], "Notepad")[0]
            H.click_rect(window["rect"])
            H.key("ctrl+a")
            H.probe_plain("clipboard-set", "kept text")
            H.key("ctrl+alt+g")
            text = H.wait_for(H.records_text, "the browser to run")
            self.assertIn("search?q=first+line+second+line+third", text)
            H.wait_for(lambda: H.probe("clipboard-get")["text"] == "kept text", "the clipboard restored")
        finally:
            H.probe_plain("kill", str(notepad))

    def test_fatal_indexing_error_ends_the_program(self):
        H.prepare([], catalog=False, files={"cscdb.tmp": None, "cscdb.tmp/keep": "locked"})
        H.start(wait_hidden=False)
        box = H.wait_for(lambda: [w for w in H.probe("windows") if w["text"] == "Fatal Error"], "Fatal Error")
        H.screenshot("fatal-error")
        self.assertEqual(len(box), 1)
        H.click_rect(H.probe("button", "Fatal Error", "OK")["rect"])
        H.wait_for(H.ended, "the program to end")


TEXT = -1


class Previews(unittest.TestCase):
    ENTRIES = [(4, "", BOX + "sunset.bmp", "Preview picture"), (4, "", BOX + "clip.avi", "Preview clip")]

    def setUp(self):
        box = os.path.join(H.drive_c, "blackbox")
        write_bmp(os.path.join(box, "sunset.bmp"), 640, 480)
        write_avi(os.path.join(box, "clip.avi"), 200, 150, 600)  # a minute: it plays throughout
        H.prepare(self.ENTRIES)

    def tearDown(self):
        H.stop()

    def preview_windows(self, kind):
        return [w for w in H.probe("windows") if w["class"] == kind]

    def hover(self, state, index, x):
        """Onto a row, x from its left edge; TEXT: its right end, past the previews."""
        rect = state["rowRects"][index]
        x = rect[2] - rect[0] - 20 if x == TEXT else x
        H.xdo("mousemove", "--sync", str(rect[0] + x), str((rect[1] + rect[3]) // 2))

    def test_hovering_an_icon_opens_its_preview(self):
        H.start()
        H.show()
        H.click_rect(H.state()["buttonRects"]["1103"])  # Files
        H.type("preview")
        state = H.wait_state(lambda s: len(s["rows"]) == 2 and s["status"], "two previewable rows")
        picture = next(i for i, r in enumerate(state["rows"]) if r.endswith("sunset.bmp"))
        clip = 1 - picture

        self.hover(state, picture, 20)
        shown = H.wait_for(lambda: self.preview_windows("TImagePlayerForm"), "the image preview")[0]
        left, top, right, bottom = shown["rect"]
        self.assertEqual((right - left, bottom - top), (500 + 2, 375 + 2))  # ImageSize 4: 500 wide, a thin border
        self.assertTrue(50 <= left - state["listRect"][0] <= 53)  # the list's client edge plus 50
        H.screenshot("preview-image")
        self.hover(state, picture, TEXT)
        H.wait_for(lambda: not self.preview_windows("TImagePlayerForm"), "the image preview to close")

        self.hover(state, clip, 20)
        player = H.wait_for(lambda: self.preview_windows("TMediaPlayerForm"), "the media player")[0]
        self.assertEqual(player["text"], "clip.avi")
        time.sleep(0.5)  # only for the picture: a frame or two on the screen
        H.screenshot("preview-media")

        # Back onto a media icon while one plays: that player closes, and the
        # next move opens the new one.
        self.hover(state, clip, TEXT)
        self.hover(state, clip, 20)
        H.wait_for(lambda: not self.preview_windows("TMediaPlayerForm"), "the player to close")
        self.hover(state, clip, 22)
        H.wait_for(lambda: self.preview_windows("TMediaPlayerForm"), "the player again")


def main():
    global ARGS, H
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--recorder", required=True)
    parser.add_argument("--work", required=True)
    ARGS, rest = parser.parse_known_args()
    H = Harness(ARGS)
    H.boot()
    try:
        program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    finally:
        H.shutdown()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
