#include "app/gui/file_panels.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace tavrilo {

namespace {

bool hasWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Qt's file list sizes and dates its entries in the system's locale and names folders from a
// catalogue Qt does not ship in every language; these columns are given in the interface's language.
class InterfaceLanguageEntries : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole) return QIdentityProxyModel::data(index, role);
        const QModelIndex entry = mapToSource(index);
        if (index.column() == kSize && !files->isDir(entry))
            return QLocale().formattedDataSize(files->size(entry));
        if (index.column() == kKind && files->isDir(entry))
            return QCoreApplication::translate("FilePanels", "Папка");
        if (index.column() == kDate)
            return QLocale().toString(files->lastModified(entry), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }

    // The columns of QFileSystemModel.
    static constexpr int kSize = 1;
    static constexpr int kKind = 2;
    static constexpr int kDate = 3;
};

QString chosenFile(QFileDialog& dialog) {
    speakInterfaceLanguage(dialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

} // namespace

void speakInterfaceLanguage(QFileDialog& dialog) {
    dialog.setProxyModel(new InterfaceLanguageEntries(&dialog));
    // Sizes, kinds and dates, longer in some languages than Qt's columns, show whole at the dialog's
    // first width; the names take what is left.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column : {InterfaceLanguageEntries::kSize, InterfaceLanguageEntries::kKind,
                           InterfaceLanguageEntries::kDate})
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

QString FilePanels::openFile(const QString& title, const QStringList& filters) const {
    if (!hasWidgets()) return {};
    QFileDialog dialog(nullptr, title, QDir::homePath(), filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString FilePanels::saveFile(const QString& title, const QString& name, const QStringList& filters) const {
    if (!hasWidgets()) return {};
    // A name is a name, never a path: separators in a style's name do not choose a folder.
    QString proposed = name;
    proposed.replace(QLatin1Char('/'), QLatin1Char('-'));
    QFileDialog dialog(nullptr, title, QDir::home().filePath(proposed), filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return chosenFile(dialog);
}

QVariant FilePanels::chooseColor(const QColor& initial, const QString& title) const {
    if (!hasWidgets()) return {};
    const QColor chosen = QColorDialog::getColor(initial, nullptr, title);
    return chosen.isValid() ? QVariant(chosen) : QVariant();
}

} // namespace tavrilo
