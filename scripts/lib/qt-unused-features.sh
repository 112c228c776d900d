# shellcheck shell=bash
# The parts of Qt Core, Gui and Widgets that neither the launcher nor its
# tests use, left out of the Qt for Windows (scripts/build-windows-deps.sh):
# some 70 fewer files to compile, which a first run of the test command on
# a new machine waits for, and a megabyte less in the Windows zip. The
# script hashes this list into its cache key, so a change here builds that
# Qt anew. The portable Linux archive's Qt does not take it yet: its xcb
# plugin's touchpad gestures do not build with the gestures feature off.
#
# What stays, because the launcher or what it uses needs it: the file
# dialog with its file system model, completer, list and tree views; the
# message box with its text edit; tabs, tool bars and tool buttons, group
# boxes, scroll areas, combo boxes, line edits, validators; drag and drop,
# the clipboard, animations (the Windows styles), accessibility; and the
# input dialog, whose header the Windows Vista style includes whether or
# not it is built.
# shellcheck disable=SC2034 # used by the scripts that source this file
qt_unused_features=(
  # Widgets the launcher has none of, and their helpers.
  -DFEATURE_graphicsview=OFF -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF
  -DFEATURE_mdiarea=OFF -DFEATURE_wizard=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_fontcombobox=OFF -DFEATURE_undoview=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_columnview=OFF -DFEATURE_keysequenceedit=OFF
  -DFEATURE_datawidgetmapper=OFF -DFEATURE_syntaxhighlighter=OFF -DFEATURE_toolbox=OFF
  -DFEATURE_commandlinkbutton=OFF -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF -DFEATURE_listwidget=OFF -DFEATURE_treewidget=OFF
  -DFEATURE_tablewidget=OFF -DFEATURE_scroller=OFF -DFEATURE_gestures=OFF
  # Gui: the undo framework, document writers and readers it has no use
  # for (ODF, Markdown, PDF), animated images, the tray icon.
  -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_pdf=OFF -DFEATURE_movie=OFF -DFEATURE_systemtrayicon=OFF
  # Core: calendars other than the Gregorian one, two proxy models, the
  # shared memory and semaphores between processes.
  -DFEATURE_jalalicalendar=OFF -DFEATURE_hijricalendar=OFF -DFEATURE_islamiccivilcalendar=OFF
  -DFEATURE_transposeproxymodel=OFF -DFEATURE_concatenatetablesproxymodel=OFF
  -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF
)
