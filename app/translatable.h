// Marks a text for the translation tools in code that stays free of Qt (the style library, the
// network camera's data path); the application layer shows it translated in the context named.
#pragma once

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
