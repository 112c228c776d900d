#!/usr/bin/python3
"""The launcher as a screen reader hears it.

Starts a copy of the real launcher and reads it through AT-SPI with pyatspi,
the client library Orca uses; run it inside scripts/with-at-spi.sh, which
gives it an X display, the accessibility bus and its registry. Checks:

- every input is called by the label beside it, in each shipped language
  (the two rotate fields by the weather label), also after the language is
  changed from the keyboard;
- the language list tells the chosen language (its text and its selected
  item), and follows a change;
- both windows are windows, called by their titles;
- the language editor's two tool bar buttons are called by their hints and
  name their keys, and each of its fields is called by its label;
- on a Russian system a message box is titled "Ошибка", with an "ОК" button;
- a remembered language file that is gone is named in the start's error
  box, and closing the window (Alt+F4) keeps the remembered language and
  weather in Setting.ini.

Usage: screen_reader_test.py LAUNCHER_EXECUTABLE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

TITLE = "Launcher Velkrin Build 2215"
EDITOR_TITLE = "frmLanguageEditor"

# The inputs of the main window in the order AT-SPI lists them (page by page,
# then the panel beside the pages), with the label that names each, in the
# languages as Setting.ini's Language chooses them (the files are listed by
# name: 0 English, 1 Russian).
INPUTS = [
    # (role, English, Russian)
    ("text", "Player name", "Имя игрока"),
    ("text", "Server name", "Имя сервера"),
    ("combo box", "Map", "Карта"),
    ("combo box", "Weather", "Погода"),
    ("text", "Weather", "Погода"),  # the rotate field beside the weather list
    ("text", "Max. players", "Макс. игроков"),
    ("password text", "Password", "Пароль"),
    ("combo box", "Game mode", "Тип игры"),
    ("text", "Server IP address", "IP адрес сервера"),
    ("combo box", "Map", "Карта"),
    ("combo box", "Weather", "Погода"),
    ("text", "Weather", "Погода"),
    ("password text", "Password", "Пароль"),
    ("combo box", "Game mode", "Тип игры"),
    ("text", "Player name", "Имя игрока"),
    ("text", "Options", "Параметры"),
    ("text", "Folder to extract to", "Укажите папку для извлечения"),
    ("combo box", "Select a language", "Выберите язык"),
    ("text", "Specify the Velkrin folder", "Укажите папку Velkrin"),
]
LANGUAGES = {"English": 1, "Русский": 2}  # column of INPUTS
LANGUAGE_POSITION = {"English": 0, "Русский": 1}
CREATE_LANGUAGE_FILE = {"English": "Create language file", "Русский": "Создать файл языка"}
# The editor's buttons, with the platform's keys for opening and saving.
EDITOR_BUTTONS = [("Открыть файл для редактирования", "Ctrl+O"), ("Сохранить файл", "Ctrl+S")]
EDITOR_FIELDS = 34

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def wait_for(find, seconds=20):
    """find() once it gives something (or its last answer after seconds)."""
    deadline = time.monotonic() + seconds
    while True:
        # The events the program sends arrive while waiting.
        while GLib.MainContext.default().iteration(False):
            pass
        found = find()
        if found or time.monotonic() > deadline:
            return found
        time.sleep(0.1)


class Events:
    """The events of one kind that reach a screen reader, as (the source's
    role, its name, detail1)."""

    def __init__(self, kind):
        self.kind = kind
        self.seen = []
        pyatspi.Registry.registerEventListener(self.heard, kind)

    def heard(self, event):
        self.seen.append((event.source.getRoleName(), event.source.name, event.detail1))

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.heard, self.kind)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node, inside_combo=False):
    """Every object under node, depth first, with whether it is inside a
    drop-down box (whose own line edit and list are parts of the box)."""
    for child in children(node):
        if child is None:
            continue
        yield child, inside_combo
        yield from walk(child, inside_combo or child.getRole() == pyatspi.ROLE_COMBO_BOX)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def input_role(node):
    return node.getRoleName() if node.getRole() in (
        pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_COMBO_BOX) else None


def application():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.name == TITLE:
            return app
    return None


def window(app, title):
    for child in children(app):
        if child is not None and child.name == title:
            return child
    return None


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, text.characterCount)


class Launcher:
    """A copy of the launcher in a folder of its own (the portable layout)
    with the shipped languages, its remembered language chosen."""

    def __init__(self, executable, language, environment=None, settings=None):
        self.folder = tempfile.mkdtemp(prefix="velkrin-screen-reader.")
        source = os.path.dirname(executable)
        shutil.copy2(executable, self.folder)
        shutil.copytree(os.path.join(source, "fonts"), os.path.join(self.folder, "fonts"))
        if language:
            shutil.copytree(os.path.join(source, "Language"), os.path.join(self.folder, "Language"))
            if settings is None:
                settings = b"[main]\r\nLanguage=%d\r\n" % LANGUAGE_POSITION[language]
        if settings is not None:
            with open(os.path.join(self.folder, "Setting.ini"), "wb") as file:
                file.write(settings)
        self.log = open(os.path.join(self.folder, "launcher.log"), "wb")
        self.process = subprocess.Popen([os.path.join(self.folder, os.path.basename(executable))],
                                        cwd=self.folder, stdout=self.log, stderr=subprocess.STDOUT,
                                        env=dict(os.environ, **(environment or {})))

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def check_inputs(main, language):
    """Every input is called by its label in language."""
    column = LANGUAGES[language]
    labels = {node.name for node, _ in walk(main) if node.getRole() == pyatspi.ROLE_LABEL}
    found = [(input_role(node), node.name, labelled_by(node)) for node, inside in walk(main)
             if input_role(node) and not inside]
    check([(role, name) for role, name, _ in found] == [(row[0], row[column]) for row in INPUTS],
          "%s: the inputs are called %r" % (language, [(role, name) for role, name, _ in found]))
    for role, name, label_names in found:
        # Named by the label that stands beside it (a buddy gives it as a
        # relation too; the rotate fields are named after the weather label).
        check(name in labels, "%s: the %s %r is called by no label shown" % (language, role, name))
        if label_names:
            check(label_names[0] == name, "%s: the %s %r is labelled by %r" % (language, role, name, label_names))


def language_list(main, language):
    column = LANGUAGES[language]
    name = next(row[column] for row in INPUTS if row[0] == "combo box" and row[1] == "Select a language")
    for node, inside in walk(main):
        if node.getRole() == pyatspi.ROLE_COMBO_BOX and node.name == name and not inside:
            return node
    return None


def chosen_language(box):
    """What a screen reader reads as the language list's value: its text and
    the selected item of its list."""
    items = [item for item in children(box.getChildAtIndex(0)) if item is not None]
    selected = [item.name for item in items if item.getState().contains(pyatspi.STATE_SELECTED)]
    return text_of(box), selected


def check_language_list(main, language):
    box = language_list(main, language)
    if not check(box is not None, "%s: no language list" % language):
        return None
    got = wait_for(lambda: chosen_language(box) == (language, [language]), 5)
    check(got, "%s: the language list tells %r" % (language, chosen_language(box)))
    return box


def check_window(node, title):
    check(node is not None and node.getRole() == pyatspi.ROLE_FRAME,
          "%s is presented as %r, not as a window" % (title, node.getRoleName() if node else None))


def choose_language_by_keyboard(main, box, language):
    """Shows the settings page, moves the focus into the language list and
    presses a key there, as a user does."""
    tabs = next(node for node, _ in walk(main) if node.getRole() == pyatspi.ROLE_PAGE_TAB_LIST)
    settings = tabs.getChildAtIndex(4)
    settings.queryAction().doAction(0)
    check(wait_for(lambda: box.getState().contains(pyatspi.STATE_SHOWING), 5),
          "the settings page did not show")
    box.queryComponent().grabFocus()
    check(wait_for(lambda: box.getState().contains(pyatspi.STATE_FOCUSED), 5),
          "the language list did not take the focus")
    key = "Up" if LANGUAGE_POSITION[language] == 0 else "Down"
    subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)


def check_editor(app, main, language):
    button = next((node for node, _ in walk(main)
                   if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name in CREATE_LANGUAGE_FILE.values()),
                  None)
    if not check(button is not None, "no button %r" % CREATE_LANGUAGE_FILE[language]):
        return
    check(button.name == CREATE_LANGUAGE_FILE[language], "the editor's button is called %r" % button.name)
    button.queryAction().doAction(0)
    editor = wait_for(lambda: window(app, EDITOR_TITLE))
    if not check(editor is not None, "the language editor did not open"):
        return
    check_window(editor, EDITOR_TITLE)

    buttons = [node for node, _ in walk(editor)
               if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.getState().contains(pyatspi.STATE_SHOWING)]
    check([node.name for node in buttons] == [name for name, _ in EDITOR_BUTTONS],
          "the editor's buttons are called %r" % [node.name for node in buttons])
    for node, (name, key) in zip(buttons, EDITOR_BUTTONS):
        action = node.queryAction()
        binding = action.getKeyBinding(0) if action.nActions else ""
        check(binding == key, "the button %r names its key as %r" % (name, binding))
        check(node.getState().contains(pyatspi.STATE_FOCUSABLE), "the button %r cannot take the focus" % name)

    fields = [node for node, _ in walk(editor) if node.getRole() == pyatspi.ROLE_TEXT]
    check(len(fields) == EDITOR_FIELDS, "the editor has %d fields" % len(fields))
    for field in fields:
        label_names = labelled_by(field)
        check(field.name and label_names and label_names[0] == field.name,
              "an editor field is called %r, labelled by %r" % (field.name, label_names))


def run(executable, language, other):
    print("== the launcher in %s" % language, flush=True)
    launcher = Launcher(executable, language)
    try:
        app = wait_for(application)
        main = app and wait_for(lambda: window(app, TITLE))
        if not check(main is not None, "the launcher did not show up on the accessibility bus"):
            return
        check_window(main, TITLE)
        check_inputs(main, language)
        box = check_language_list(main, language)
        if box is not None:
            print("== the language changed to %s from the keyboard" % other, flush=True)
            selected = Events("object:state-changed:selected")
            choose_language_by_keyboard(main, box, other)
            box = wait_for(lambda: language_list(main, other))
            # The screen reader is told which entry became selected.
            check(wait_for(lambda: ("list item", other, 1) in selected.seen, 5),
                  "no event told that %s was chosen: %r" % (other, selected.seen))
            selected.close()
            if check(box is not None, "the language list is not called by the new language's label"):
                check_language_list(main, other)
                check_inputs(main, other)
        check_editor(app, main, other)
    finally:
        launcher.close()


def run_russian_system(executable):
    """A Russian system, and no language files: the start says so in an error
    box, which a screen reader announces with the system's words."""
    print("== a Russian system, no language files", flush=True)
    launcher = Launcher(executable, None, {"LANG": "ru_RU.UTF-8", "LC_ALL": "ru_RU.UTF-8", "LANGUAGE": "ru"})
    try:
        app = wait_for(application)
        box = app and wait_for(lambda: next(
            (child for child in children(app) if child is not None and child.getRole() in (
                pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), None))
        if not check(box is not None, "no message box on the accessibility bus"):
            return
        check(box.name == "Ошибка", "the error box is titled %r" % box.name)
        buttons = [node.name for node, _ in walk(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON
                   and node.getState().contains(pyatspi.STATE_SHOWING)]
        check(buttons == ["ОК"], "the error box's buttons are %r" % buttons)
        texts = [node.name for node, _ in walk(box) if node.getRole() == pyatspi.ROLE_LABEL and node.name]
        check(any(text.startswith("Ошибка открытия файла ") for text in texts), "the error box says %r" % texts)
    finally:
        launcher.close()


def role_of(node):
    """node's role; None once it is gone (a box that closes while it is
    asked about goes from the bus between the listing and the question)."""
    try:
        return node.getRole()
    except GLib.GError:
        return None


def message_box(app):
    return next((child for child in children(app) if child is not None and role_of(child) in (
        pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)), None)


def run_language_file_gone(executable):
    """The remembered language's file is gone since the last run: the start
    names it, and a close without any choice keeps the language and the
    server's weather as Setting.ini had them."""
    print("== a remembered language file that is gone", flush=True)
    remembered = (b"[main]\r\nLanguage=2\r\nLanguageFile=Zzz.lng\r\nSaveRunOptions=1\r\n"
                  b"[ServerOptions]\r\nWeather=2\r\n")
    launcher = Launcher(executable, "English", settings=remembered)
    try:
        app = wait_for(application)
        box = app and wait_for(lambda: message_box(app))
        if not check(box is not None, "no message box on the accessibility bus"):
            return
        texts = [node.name for node, _ in walk(box) if node.getRole() == pyatspi.ROLE_LABEL and node.name]
        missing = os.path.join(launcher.folder, "Language", "Zzz.lng")
        check("Ошибка открытия файла " + missing in texts, "the error box says %r, not %r" % (texts, missing))
        button = next((node for node, _ in walk(box) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON
                       and node.getState().contains(pyatspi.STATE_SHOWING)), None)
        if not check(button is not None, "the error box has no button"):
            return
        button.queryAction().doAction(0)
        check(wait_for(lambda: message_box(app) is None, 10), "the error box stayed after its button")
        main = wait_for(lambda: window(app, TITLE))
        if not check(main is not None, "the main window did not show up"):
            return
        # Closed as a player closes it, through the window manager.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^%s$" % TITLE],
                               capture_output=True, text=True, timeout=30, check=False)
        window_id = found.stdout.split()[0] if found.stdout.split() else None
        if not check(window_id is not None, "xdotool found no window titled %r" % TITLE):
            return
        subprocess.run(["xdotool", "windowactivate", "--sync", window_id, "key", "alt+F4"], timeout=30, check=False)
        try:
            launcher.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            check(False, "the launcher did not end after Alt+F4")
            return
        with open(os.path.join(launcher.folder, "Setting.ini"), "rb") as file:
            written = file.read()
        check(written.startswith(b"[main]\r\nLanguage=2\r\nLanguageFile=Zzz.lng\r\nSaveRunOptions=1\r\n")
              and b"[ServerOptions]\r\nWeather=2\r\n" in written,
              "the close did not keep the language and the weather: %r" % written)
    finally:
        launcher.close()


def main():
    executable = os.path.abspath(sys.argv[1])
    run(executable, "Русский", "English")
    run(executable, "English", "Русский")
    run_russian_system(executable)
    run_language_file_gone(executable)
    if failures:
        print("%d failed" % len(failures))
        return 1
    print("all passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
