/*
 * Supplies the translated status line of a network source that never connects.
 */
#include "app/model/network_source.h"

#include <QCoreApplication>

namespace tavrilo {

QString UnavailableNetworkSource::notice() const {
    return QCoreApplication::translate("AppModel", "Сетевая камера пока недоступна.");
}

} // namespace tavrilo
