#pragma once

namespace kolabrix {

// Asks whether to end the program without saving. On Yes the program ends (the event loop is
// told to quit) and true comes back; on No nothing changes and false comes back.
bool confirmExit();

} // namespace kolabrix
