// The open panel of the texture section: one picture or video file.
import QtQuick
import QtQuick.Dialogs

FileDialog {
    signal picked(url url)
    signal closed

    title: qsTr("Выберите картинку или видео для наложения")
    fileMode: FileDialog.OpenFile
    nameFilters: [qsTr("Картинки и видео") + " (*.png *.jpg *.jpeg *.heic *.heif *.tif *.tiff *.bmp *.gif *.webp *.mov *.mp4 *.m4v *.mkv *.webm *.avi)"]
    onAccepted: {
        picked(selectedFile);
        closed();
    }
    onRejected: closed()
}
