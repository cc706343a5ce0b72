# Loaded by Orca from its preferences folder (orca -u FOLDER) when the accessibility test starts
# it: every utterance Orca makes goes, one a line, to the file $KESTROVANE_SPEECH_LOG, so that
# the test reads what a blind user would hear. Orca runs with speech disabled there (no sound
# device), which leaves its choice of what to say as it is.
import os

import orca.speech as _speech

_speak = _speech._speak


def _logged(text, acss, interrupt):
    with open(os.environ["KESTROVANE_SPEECH_LOG"], "a", encoding="utf-8") as log:
        log.write(text.replace("\r", "").replace("\n", " ") + "\n")
    _speak(text, acss, interrupt)


_speech._speak = _logged
