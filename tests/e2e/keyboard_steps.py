"""The keys that take the wizard through an installation as a user presses
them, written once for the run on Linux (install_by_keyboard.py) and the run
under Wine (install_by_keyboard_wine.py): both programs must answer the same
keys alike. Each sequence names the window it is typed into and the focus
it starts from; xdotool's key names."""

# The main window as it opens: "Next" holds the focus.
NEXT = ("Return",)

# The licence dialog: the text has the focus; Tab skips the disabled
# "&Next" to "C&ancel", then to the chosen "Do not accept"; an arrow chooses
# "Accept", and Enter from a radio button presses "&Next".
ACCEPT_LICENCE = ("Tab", "Tab", "Left", "Return")

# The shortcut dialog: "Yes", both boxes checked.
YES_TO_SHORTCUTS = ("Return",)

# The main window after the installation: "OK" is the one way left.
OK_AT_THE_END = ("Return",)

# The main window's text area, focused from "Next" and copied whole.
COPY_TEXT_AREA = ("Tab", "ctrl+a", "ctrl+c")

# The main window after a failed copy, the text area focused. Enter on the
# text area starts nothing. Only "Exit" and the text area are left to Tab
# through: a key landing on an enabled "Next" or "Browse..." would open a
# dialog and the wizard would not end.
EXIT_AFTER_FAILURE = ("Return", "shift+Tab", "Tab", "Tab", "Return")

# What the text area reads once a copy has failed.
FAILED_COPY_LINES = ["Copy files to target folder...", "Errors encountered during copying.",
                     "Setup failed."]
