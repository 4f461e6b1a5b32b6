// The main window: on the left the banners, the preview area and the correction panel; on the right
// the sidebar. Everything shown comes from the model; the window keeps only the name typed into the
// save sheet. The sidebar's tab lives in the view preferences shared with the sidebar.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ApplicationWindow {
    id: window

    required property AppModel model
    required property ViewPreferences preferences
    // The user default "QLOpenSettings", which the application never writes.
    property bool opensSettingsWithMainWindow: false

    // The save sheet's name field; cleared each time the sheet opens, kept while it is closed.
    property string newStyleName: ""
    readonly property bool savingStyle: window.model.isSavingStyle

    // Maximised as the application last ended; the size and place come as initial properties too.
    property bool startsMaximized: false

    // Every time the window comes on screen. The model starts up only on the first.
    function appear() {
        // Only now is the window system's frame known: with it the window still fits the screen.
        ViewMath.keepOnScreen(window);
        window.model.onAppear();
        window.model.startStandardStyle();
        if (window.opensSettingsWithMainWindow)
            window.openSettings();
    }

    // One settings window, made on first use and brought to the front on later ones. It has no parent
    // window: like the video monitor it stays open when the main window closes, and the application
    // quits when the last of them closes.
    function openSettings() {
        if (!window.settingsWindow)
            window.settingsWindow = settingsComponent.createObject(null, {
                "updates": window.model.updates,
                "preferences": window.preferences,
                "palette": window.palette
            });
        if (!window.settingsWindow.visible)
            ViewMath.placeOver(window.settingsWindow, window);
        window.settingsWindow.show();
        window.settingsWindow.raise();
        window.settingsWindow.requestActivate();
    }
    property var settingsWindow: null

    Component {
        id: settingsComponent
        SettingsWindow {
        }
    }

    visible: true
    visibility: window.startsMaximized ? Window.Maximized : Window.AutomaticVisibility
    title: qsTr("Tavrilo")
    // The content is never smaller than 1000 by 700, the menu bar coming on top of that, unless the
    // screen is smaller: then the window fits the screen, its bottom buttons included.
    minimumWidth: Math.min(1000, Screen.desktopAvailableWidth)
    minimumHeight: Math.min(700 + (menuBar ? menuBar.implicitHeight : 0), Screen.desktopAvailableHeight)
    width: 1280
    height: 820

    onVisibleChanged: if (visible) Qt.callLater(window.appear)

    // The size and place while unmaximised, and whether maximised, for the next start (the restart
    // in another language too), once a move or a resize has settled: maximising moves and resizes
    // the window before it says it is maximised.
    onXChanged: placeSettles.restart()
    onYChanged: placeSettles.restart()
    onWidthChanged: placeSettles.restart()
    onHeightChanged: placeSettles.restart()
    onVisibilityChanged: placeSettles.restart()
    Timer {
        id: placeSettles
        interval: 300
        onTriggered: {
            if (window.visibility === Window.Windowed)
                window.preferences.setMainWindowGeometry(Qt.rect(window.x, window.y, window.width, window.height));
            if (window.visibility === Window.Windowed || window.visibility === Window.Maximized)
                window.preferences.mainWindowMaximized = window.visibility === Window.Maximized;
        }
    }

    onSavingStyleChanged: {
        if (savingStyle) {
            saveSheet.name = "";
            saveSheet.open();
        } else if (saveSheet.visible) {
            saveSheet.close();
        }
    }

    // A dark window, so the picture and the white rings of the selected swatches stand out.
    palette.window: "#262628"
    palette.windowText: "#e8e8e8"
    palette.base: "#1c1c1e"
    palette.alternateBase: "#2c2c2e"
    palette.text: "#e8e8e8"
    palette.button: "#3a3a3c"
    palette.buttonText: "#e8e8e8"
    palette.mid: "#48484a"
    palette.dark: "#1c1c1e"
    palette.light: "#58585a"
    palette.highlight: "#2f7de1"
    palette.highlightedText: "#ffffff"
    palette.toolTipBase: "#3a3a3c"
    palette.toolTipText: "#e8e8e8"
    palette.placeholderText: "#8e8e93"
    palette.disabled.buttonText: "#6e6e73"
    palette.disabled.windowText: "#6e6e73"
    palette.disabled.text: "#6e6e73"

    menuBar: MenuBar {
        objectName: "menuBar"

        Menu {
            title: qsTr("Файл")

            MenuItem {
                objectName: "videoMonitorItem"
                text: qsTr("Видеомонитор")
                enabled: window.model.networkControls !== null
                onTriggered: VideoMonitor.open(window.model.networkControls, window)
            }
            MenuSeparator {
            }
            Action {
                objectName: "settingsAction"
                text: qsTr("Настройки…")
                shortcut: StandardKey.Preferences
                onTriggered: window.openSettings()
            }
            Action {
                text: qsTr("Выход")
                shortcut: StandardKey.Quit
                onTriggered: Qt.quit()
            }
        }

        Menu {
            title: qsTr("Справка")

            MenuItem {
                objectName: "restartGuideItem"
                text: qsTr("Показать подсказки")
                onTriggered: window.model.restartGuide()
            }
        }
    }

    RowLayout {
        objectName: "content"
        anchors.fill: parent
        spacing: 0

        ColumnLayout {
            objectName: "leftColumn"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 720
            spacing: 0

            // The banners' place: update, guide and adapt-style banners, in this order, each taking
            // room only while it shows.
            ColumnLayout {
                objectName: "banners"
                Layout.fillWidth: true
                // An empty layout would otherwise keep a line of its own.
                Layout.maximumHeight: implicitHeight
                spacing: 0

                UpdateBanner {
                    Layout.fillWidth: true
                    updates: window.model.updates
                }
                GuideBanner {
                    Layout.fillWidth: true
                    model: window.model
                    preferences: window.preferences
                }
                AdaptStyleBanner {
                    Layout.fillWidth: true
                    model: window.model
                    preferences: window.preferences
                }
            }

            // The preview area: layers sharing one frame, from back to front.
            Item {
                id: preview
                objectName: "preview"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 180
                clip: true

                Loader {
                    id: pictureLayer
                    objectName: "pictureLayer"
                    anchors.fill: parent
                    sourceComponent: window.model.hasEngine ? framePreview : blackFill
                }

                Loader {
                    objectName: "compareLayer"
                    anchors.fill: parent
                    active: window.model.compare
                    sourceComponent: CompareLabels {
                        objectName: "compareLabels"
                        mirrored: window.model.previewMirrored
                    }
                }

                Loader {
                    objectName: "facePointsLayer"
                    anchors.fill: parent
                    active: window.model.showFacePoints && window.model.hasEngine
                    sourceComponent: FacePointsOverlay {
                        objectName: "facePointsOverlay"
                        model: window.model
                        mirrored: window.model.previewMirrored
                        framePreview: pictureLayer.item
                    }
                }

                // The network camera's own state while it shows no picture: searching, connecting,
                // waiting for the stream, or why none comes.
                Label {
                    id: networkStateText
                    objectName: "networkStateText"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 520)
                    visible: window.model.hasEngine && text.length > 0
                    text: window.model.live.networkNotice
                    textFormat: Text.PlainText
                    color: Qt.rgba(1, 1, 1, 0.85)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                // The status line in the bottom-left corner, shown verbatim; only it redraws on
                // each status poll.
                Rectangle {
                    objectName: "statusBadge"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 10
                    width: statusText.implicitWidth + 12
                    height: statusText.implicitHeight + 12
                    radius: 6
                    color: Qt.rgba(0, 0, 0, 0.55)
                    // The network camera's state stands in the middle then, not twice.
                    visible: statusText.text.length > 0 && !networkStateText.visible

                    Text {
                        id: statusText
                        anchors.centerIn: parent
                        text: window.model.live.status
                        color: "white"
                        font.family: "monospace"
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                }

                // A style or a .cube dropped on the picture is imported, a picture or a video becomes
                // the texture; only the first of several files is taken. The sidebar shows what took it.
                DropArea {
                    objectName: "fileDrop"
                    anchors.fill: parent
                    keys: ["text/uri-list"]
                    onDropped: drop => {
                        const tab = drop.urls.length > 0 ? window.model.openDroppedFile(drop.urls[0].toString()) : "";
                        if (tab.length === 0) {
                            drop.accepted = false;
                            return;
                        }
                        drop.acceptProposedAction();
                        window.preferences.sidebarTab = tab;
                    }
                }

                Component {
                    id: framePreview
                    FramePreview {
                        objectName: "framePreview"
                        model: window.model
                        mirrored: window.model.previewMirrored
                        // The network camera's picture only: never the last frame of the camera before.
                        showsFrames: window.model.live.networkNotice.length === 0
                        // A large view draws the picture at the capped size and scales it up.
                        layer.enabled: drawableCapped
                        layer.textureSize: drawableSize
                        layer.smooth: true
                    }
                }

                Component {
                    id: blackFill
                    Rectangle {
                        objectName: "blackFill"
                        color: "black"
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: window.palette.mid
            }

            CorrectionPanel {
                objectName: "correctionPanel"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                model: window.model
            }
        }

        Rectangle {
            Layout.fillHeight: true
            Layout.preferredWidth: 1
            color: window.palette.mid
        }

        Sidebar {
            objectName: "sidebar"
            Layout.fillHeight: true
            Layout.preferredWidth: 270
            Layout.minimumWidth: 270
            Layout.maximumWidth: 270
            model: window.model
            preferences: window.preferences
            onSettingsRequested: window.openSettings()
        }
    }

    NameSheet {
        id: saveSheet
        objectName: "saveSheet"
        title: qsTr("Сохранить как стиль")
        onNameChanged: window.newStyleName = name
        // Closing the sheet in any way ends the saving.
        onClosed: if (window.model.isSavingStyle) window.model.isSavingStyle = false
        onSave: window.model.saveStyle(window.newStyleName)
    }

    CinemaConfirmation {
        model: window.model
    }

    // Return presses the focused button, the page keys move the focused slider.
    WindowKeys {
        window: window
    }

    FocusFrame {
        window: window
    }
}
