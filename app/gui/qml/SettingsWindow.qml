// The settings window: the general page with the interface language, and the about page with the
// version, the update check and the credits. The page shown is a stored preference.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrilo

ApplicationWindow {
    id: settings

    required property UpdateChecker updates
    required property ViewPreferences preferences

    objectName: "settingsWindow"
    title: qsTr("Настройки")
    width: 460
    minimumWidth: 460
    maximumWidth: 460
    height: column.implicitHeight
    minimumHeight: column.implicitHeight
    maximumHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0

        TabBar {
            id: tabs
            objectName: "settingsTabs"
            Layout.fillWidth: true
            currentIndex: settings.preferences.settingsTab === "about" ? 1 : 0
            onCurrentIndexChanged: settings.preferences.settingsTab = currentIndex === 1 ? "about" : "general"

            TabButton {
                objectName: "generalTab"
                text: "\u2699  " + qsTr("Основное")
            }
            TabButton {
                objectName: "aboutTab"
                text: "\u2139  " + qsTr("О программе")
            }
        }

        StackLayout {
            Layout.fillWidth: true
            currentIndex: tabs.currentIndex
            // The window takes the height of the page shown, not of the taller one; the general page
            // is at least as tall as the language list needs to open whole (a list opens inside its
            // window, so a short window cuts it to a few rows).
            Layout.preferredHeight: currentIndex === 1 ? about.implicitHeight : Math.max(general.implicitHeight, languageRow.implicitHeight * languagePicker.count + 16 - tabs.height)

            // General: the interface language, with a restart while it differs from this run's.
            ColumnLayout {
                id: general
                objectName: "generalPage"
                spacing: 8

                // The height of one row of the language list.
                MenuItem {
                    id: languageRow
                    visible: false
                    text: "Українська"
                }

                RowLayout {
                    Layout.margins: 20
                    Layout.bottomMargin: 0
                    spacing: 8

                    Label {
                        text: qsTr("Язык")
                    }
                    ComboBox {
                        id: languagePicker
                        objectName: "languagePicker"
                        model: settings.preferences.languages
                        textRole: "title"
                        valueRole: "code"
                        implicitContentWidthPolicy: ComboBox.WidestText
                        currentIndex: settings.preferences.languages.findIndex(l => l.code === settings.preferences.appLanguage)
                        onActivated: settings.preferences.appLanguage = currentValue
                    }
                }
                ColumnLayout {
                    objectName: "restartHint"
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.fillWidth: true
                    visible: settings.preferences.appLanguage !== settings.preferences.launchLanguage
                    spacing: 8

                    Label {
                        Layout.fillWidth: true
                        text: qsTr("Язык сменится после перезапуска приложения.")
                        font.pointSize: 9
                        opacity: 0.7
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "restartButton"
                        text: qsTr("Перезапустить")
                        onClicked: settings.preferences.relaunch()
                    }
                }
                Item {
                    implicitHeight: 12
                }
            }

            // About: name, version, the update check on request and the credits.
            ColumnLayout {
                id: about
                objectName: "aboutPage"
                spacing: 12

                RowLayout {
                    Layout.margins: 20
                    Layout.bottomMargin: 0
                    spacing: 12

                    Image {
                        source: "qrc:/tavrilo/tavrilo.svg"
                        sourceSize: Qt.size(48, 48)
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                    }
                    ColumnLayout {
                        spacing: 2
                        Label {
                            text: "Tavrilo"
                            font.pointSize: 13
                            font.weight: Font.DemiBold
                        }
                        TextEdit {
                            objectName: "versionLine"
                            text: qsTr("Версия %1").arg(Qt.application.version)
                            readOnly: true
                            selectByMouse: true
                            color: palette.windowText
                            opacity: 0.7
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    spacing: 10

                    Button {
                        objectName: "checkButton"
                        text: qsTr("Проверить обновления")
                        enabled: settings.updates.manualCheck !== "checking"
                        onClicked: settings.updates.checkNow()
                    }
                    BusyIndicator {
                        visible: settings.updates.manualCheck === "checking"
                        running: visible
                        implicitWidth: 24
                        implicitHeight: 24
                    }
                    // Wraps within what the fixed-width window leaves beside the button, in two
                    // lines kept from the start; a longer text ends in "…" and shows whole under
                    // the pointer.
                    Label {
                        id: checkResult
                        objectName: "checkResult"
                        Layout.fillWidth: true
                        // Lines are laid out at whole pixels.
                        Layout.minimumHeight: 2 * Math.ceil(resultMetrics.lineSpacing)
                        Layout.preferredHeight: 2 * Math.ceil(resultMetrics.lineSpacing)
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        ToolTip.visible: truncated && resultHover.hovered
                        ToolTip.text: text
                        FontMetrics {
                            id: resultMetrics
                            font: checkResult.font
                        }
                        HoverHandler {
                            id: resultHover
                        }
                        opacity: settings.updates.manualCheck === "found" ? 1 : 0.7
                        text: {
                            switch (settings.updates.manualCheck) {
                            case "upToDate":
                                return qsTr("Это последняя версия");
                            case "failed":
                                return qsTr("Не удалось проверить, нет связи с сайтом");
                            case "found":
                                return settings.updates.hasAvailable
                                    ? qsTr("Вышла версия %1").arg(settings.updates.availableVersion) : "";
                            }
                            return "";
                        }
                    }
                    Button {
                        objectName: "aboutDownloadButton"
                        visible: settings.updates.manualCheck === "found" && settings.updates.hasAvailable
                        text: qsTr("Скачать")
                        highlighted: true
                        onClicked: settings.updates.download()
                    }
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    implicitHeight: 1
                    color: palette.mid
                }
                ScrollView {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.bottomMargin: 20
                    Layout.preferredHeight: 190
                    clip: true

                    TextArea {
                        id: credits
                        objectName: "credits"
                        readOnly: true
                        textFormat: TextEdit.RichText
                        wrapMode: TextEdit.Wrap
                        background: null
                        color: palette.windowText
                        text: settings.preferences.creditsHtml
                    }
                }
            }
        }
    }

    // Escape closes the window, as any secondary window; Return presses the focused button.
    WindowKeys {
        window: settings
        closesOnEscape: true
    }

    FocusFrame {
        window: settings
    }
}
