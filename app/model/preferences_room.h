// The room the application's own settings keep in the preferences file.
#pragma once

#include "platform/defaults/user_defaults.h"

namespace tavrilo {

// Every key the application writes, the model's, the engine's and the windows', and what they take at
// their largest, so that a preferences file filled by anything else is set aside at start rather than
// refuse the look, the texture and the other settings the user changes.
platform::UserDefaults::Room preferencesRoom();

} // namespace tavrilo
