// Qt's own file and colour dialogs are widgets, which do not see the palette the views set in QML:
// they take the main window's, so they are as dark as the windows around them.
#pragma once

#include <QPalette>

class QObject;

namespace tavrilo {

// The palette a QML window (its `palette` property) shows, as a widgets palette; the application's
// default where the window has none.
QPalette paletteOfWindow(const QObject& window);

} // namespace tavrilo
