/*
 * Turns a text::Message into text in the interface's language. Each argument is rendered by its
 * kind, recursing for nested messages, and the source is translated in the message's context. Each
 * %N placeholder is then replaced by the Nth rendered part. OS errors are matched by code against
 * a table of translatable wordings, with the C library's English text as the fallback. captionText
 * translates a video format's bit-depth caption before the format builds its caption.
 */
#include "app/model/engine_texts.h"

#include "app/network/video_monitor_format.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>

namespace tavrilo {

namespace {

// The system's reasons for a failed file or device operation, by their errno values; the translations'
// source is the Russian the interface shows.
struct SystemReason {
    int code;
    const char* shown;
};
// QT_TRANSLATE_NOOP only marks these texts for extraction; osErrorText translates them when looked
// up. The lookup scans the table linearly.
constexpr SystemReason kSystemReasons[] = {
    {ENOENT, QT_TRANSLATE_NOOP("Engine", "нет такого файла или папки")},
    {EACCES, QT_TRANSLATE_NOOP("Engine", "нет доступа")},
    {EPERM, QT_TRANSLATE_NOOP("Engine", "действие не разрешено")},
    {ENOTDIR, QT_TRANSLATE_NOOP("Engine", "это не папка")},
    {EISDIR, QT_TRANSLATE_NOOP("Engine", "это папка")},
    {EEXIST, QT_TRANSLATE_NOOP("Engine", "файл уже есть")},
    {ENOTEMPTY, QT_TRANSLATE_NOOP("Engine", "папка не пуста")},
    {ENOSPC, QT_TRANSLATE_NOOP("Engine", "на диске нет места")},
    {EDQUOT, QT_TRANSLATE_NOOP("Engine", "превышена дисковая квота")},
    {EROFS, QT_TRANSLATE_NOOP("Engine", "диск только для чтения")},
    {EFBIG, QT_TRANSLATE_NOOP("Engine", "файл слишком большой")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("Engine", "слишком длинное имя файла")},
    {ELOOP, QT_TRANSLATE_NOOP("Engine", "слишком много символических ссылок подряд")},
    {EMFILE, QT_TRANSLATE_NOOP("Engine", "открыто слишком много файлов")},
    {EXDEV, QT_TRANSLATE_NOOP("Engine", "нельзя переместить на другой диск")},
    {EBUSY, QT_TRANSLATE_NOOP("Engine", "устройство или файл заняты")},
    {EIO, QT_TRANSLATE_NOOP("Engine", "ошибка ввода-вывода")},
    {EINVAL, QT_TRANSLATE_NOOP("Engine", "недопустимый аргумент")},
};

const QRegularExpression& placeholder() {
    // Built once and reused. It takes a single digit, so only %1 to %9 are slots: "%10" reads as
    // %1 followed by "0".
    static const QRegularExpression pattern(QStringLiteral("%(\\d)"));
    return pattern;
}

QString osErrorText(int code) {
    for (const SystemReason& reason : kSystemReasons)
        if (reason.code == code) return QCoreApplication::translate(text::kEngineContext, reason.shown);
    // A code missing from the table falls back to the English text.
    return QString::fromStdString(text::englishOsError(code));
}

} // namespace

QString messageText(const text::Message& message) {
    // An empty message gives a null QString, which the views treat as nothing to show.
    if (message.empty()) return {};
    QStringList parts;
    for (const text::Argument& part : message.arguments()) {
        switch (part.kind) {
        case text::Argument::Kind::Message:
            // Only the first nested message is rendered.
            parts << messageText(part.messages.front());
            break;
        case text::Argument::Kind::List: {
            QStringList items;
            for (const text::Message& item : part.messages)
                items << messageText(item);
            // The items are joined by the part's own text as separator; items "a" and "b" with ",
            // " give "a, b".
            parts << items.join(QString::fromStdString(part.text));
            break;
        }
        case text::Argument::Kind::OsError:
            parts << osErrorText(part.code);
            break;
        // Any other kind, such as a name, path or number, is shown exactly as given.
        default:
            parts << QString::fromStdString(part.text);
        }
    }
    // One pass, so a part that holds a "%2" of its own stays as it is.
    const QString translated = QCoreApplication::translate(message.context(), message.source());
    QString result;
    qsizetype from = 0;
    for (auto slot = placeholder().globalMatch(translated); slot.hasNext();) {
        const QRegularExpressionMatch at = slot.next();
        const int index = at.captured(1).toInt();
        result += translated.mid(from, at.capturedStart() - from);
        // A slot with no part is left as written; "%3" with two parts, or "%0", stays unchanged.
        result += index >= 1 && index <= parts.size() ? parts[index - 1] : at.captured();
        from = at.capturedEnd();
    }
    // The text after the last slot is appended, or the whole translation when there were no slots.
    return result + translated.mid(from);
}

QString messageText(const std::optional<text::Message>& message) {
    return message ? messageText(*message) : QString();
}

QString captionText(const network::VideoMonitorFormat& format) {
    // The bit-depth caption is translated in the "VideoMonitorFormat" context and handed to
    // format.caption as UTF-8.
    return QString::fromStdString(format.caption(
        QCoreApplication::translate("VideoMonitorFormat", network::kBitDepthCaption).toStdString()));
}

} // namespace tavrilo
