#pragma once

class QString;

namespace kolabrix {

// Asks `question`, with the note that unsaved data will be lost under it; Yes and No, No the
// default. True on Yes.
bool confirmLosingWork(const QString &question, const QString &title);

// Asks whether to end the program without saving. On Yes the program ends (the event loop is
// told to quit) and true comes back; on No nothing changes and false comes back.
bool confirmExit();

} // namespace kolabrix
