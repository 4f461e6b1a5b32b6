#include "app/model/app_model.h"
#include "app/model/network_monitor.h"

namespace tavrilo {

NetworkCameraControls* AppModel::networkControls() {
    if (!networkControls_)
        if (auto* monitor = dynamic_cast<SRTMonitor*>(network_.get()))
            networkControls_ = std::make_unique<NetworkCameraControls>(*monitor);
    return networkControls_.get();
}

} // namespace tavrilo
