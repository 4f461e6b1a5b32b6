#pragma once

namespace tavrilo {

// Makes SIGTERM (a desktop logout, `kill`) and SIGINT (Ctrl+C in a terminal) quit the application the
// way its Quit command does, so the quit-time clean-up runs instead of the process just dying. The
// handler only writes a byte to a pipe; the event loop does the rest. A second signal while quitting
// takes the default action, so a stuck quit can still be interrupted. Call once, after the
// application object exists.
void quitOnTerminationSignals();

} // namespace tavrilo
