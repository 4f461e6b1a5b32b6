// The one video-monitor window of the application, made on first use. The File menu and the frame
// tab both open it here, so they bring the same window to the front.
pragma Singleton
import QtQuick

QtObject {
    id: monitor

    property var window: null

    // `over` is the window the command came from: the monitor takes its colours and, when it is not
    // already open, opens centred over it and on its screen.
    function open(controls, over) {
        // Made by name, not declared here: the window's own module holds this object.
        if (!monitor.window) {
            const component = Qt.createComponent("VideoMonitorWindow.qml");
            const properties = {
                "controls": controls
            };
            if (over && over.palette)
                properties.palette = over.palette;
            monitor.window = component.createObject(null, properties);
            if (!monitor.window) {
                console.warn("the video monitor could not be made:", component.errorString());
                return;
            }
        }
        if (!monitor.window.visible)
            monitor.window.placeOver(over ? over : null);
        monitor.window.show();
        monitor.window.raise();
        monitor.window.requestActivate();
    }
}
