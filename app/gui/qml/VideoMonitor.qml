// The one video-monitor window of the application, made on first use. The File menu and the frame
// tab both open it here, so they bring the same window to the front.
pragma Singleton
import QtQuick

QtObject {
    id: monitor

    property var window: null

    function open(controls) {
        // Made by name, not declared here: the window's own module holds this object.
        if (!monitor.window) {
            const component = Qt.createComponent("VideoMonitorWindow.qml");
            monitor.window = component.createObject(null, {
                    "controls": controls
                });
            if (!monitor.window) {
                console.warn("the video monitor could not be made:", component.errorString());
                return;
            }
        }
        monitor.window.show();
        monitor.window.raise();
        monitor.window.requestActivate();
    }
}
