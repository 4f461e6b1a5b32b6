#include "app/model/engine_texts.h"

#include "app/network/video_monitor_format.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <optional>
#include <vector>

namespace tavrilo {

namespace {

constexpr const char* kContext = "Engine";
constexpr const char* kLibraryContext = "StyleLibrary";

// The engine's fixed sentences, listed here so the translation tools find them.
[[maybe_unused]] constexpr const char* kSentences[] = {
    QT_TRANSLATE_NOOP("Engine", "Нет устройства для обработки кадров"),
    QT_TRANSLATE_NOOP("Engine", "Камера не найдена"),
    QT_TRANSLATE_NOOP("Engine", "Кинорежим готовится…"),
    QT_TRANSLATE_NOOP("Engine", "ошибка"),
    QT_TRANSLATE_NOOP("Engine", "не указана"),
    // The pixel types of the format text.
    QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит"),
    QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит · полный диапазон"),
    QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит"),
    QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит · полный диапазон"),
    QT_TRANSLATE_NOOP("Engine", "Модель точек лица не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "Модель сегментации не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "Модель сегментации человека не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "нет анализа кадра"),
    // The texture's picture that did not open: this is the reason the lead "Картинка не открылась: %1"
    // then gives, and a reader's refusal gives its own.
    // Automatic correction: its summary's fixed parts, the muted channels, the variants' captions.
    QT_TRANSLATE_NOOP("Engine", "нет кадров с камеры"),
    QT_TRANSLATE_NOOP("Engine", "баланс белого не менял: мало нейтральных цветов"),
    // Style transfer.
    QT_TRANSLATE_NOOP("Engine", "Картинка не открылась"),
    QT_TRANSLATE_NOOP("Engine", "Нет кадров с камеры"),
    QT_TRANSLATE_NOOP("Engine", "тонирование не найдено"),
    // The HSL channels in the analyses' summaries.
    QT_TRANSLATE_NOOP("Engine", "красный"),
    QT_TRANSLATE_NOOP("Engine", "оранжевый"),
    QT_TRANSLATE_NOOP("Engine", "жёлтый"),
    QT_TRANSLATE_NOOP("Engine", "зелёный"),
    QT_TRANSLATE_NOOP("Engine", "бирюзовый"),
    QT_TRANSLATE_NOOP("Engine", "синий"),
    QT_TRANSLATE_NOOP("Engine", "фиолетовый"),
    QT_TRANSLATE_NOOP("Engine", "пурпурный"),
    QT_TRANSLATE_NOOP("Engine", "Холоднее"),
    QT_TRANSLATE_NOOP("Engine", "Авто"),
    QT_TRANSLATE_NOOP("Engine", "Теплее"),
    QT_TRANSLATE_NOOP("Engine", "Зеленее"),
    QT_TRANSLATE_NOOP("Engine", "Пурпурнее"),
};

// The templates the engine fills, mirrored from its code with %1, %2… for the parts in their order.
// A part that is itself a fixed sentence (a failure's reason) is translated too.
constexpr const char* kTemplates[] = {
    // The preview's format text: size, pixel format, matrix, curve.
    QT_TRANSLATE_NOOP("Engine", "%1×%2 · %3 · матрица %4 · кривая %5"),
    QT_TRANSLATE_NOOP("Engine", "Глубина %1 мс · %2 раз в секунду"),
    QT_TRANSLATE_NOOP("Engine", "Глубина недоступна: %1"),
    // A snapshot set that could not be written, with the system's reason.
    // The lines of style transfer's summary: signed slider values, hues in degrees and amounts, lists
    // of channel names joined by ", ".
    QT_TRANSLATE_NOOP("Engine", "тон: контраст %1, света %2, тени %3, чёрные %4"),
    QT_TRANSLATE_NOOP("Engine", "насыщенность %1, плотность %2"),
    QT_TRANSLATE_NOOP("Engine", "тонирование: тени %1°/%2, света %3°/%4"),
    // Parts of automatic correction's summary; a line with the skin's or the face's note comes first,
    // so the shorter template does not take the note as its last part.
    QT_TRANSLATE_NOOP("Engine", "баланс белого %1 / %2 (оттенок — по коже)"),
    QT_TRANSLATE_NOOP("Engine", "баланс белого %1 / %2"),
    QT_TRANSLATE_NOOP("Engine", "оттенок %1 по коже; температуру не менял: мало нейтральных цветов"),
    QT_TRANSLATE_NOOP("Engine", "экспозиция %1 ст. (по лицу)"),
    QT_TRANSLATE_NOOP("Engine", "экспозиция %1 ст."),
    QT_TRANSLATE_NOOP("Engine", "света %1"),
    QT_TRANSLATE_NOOP("Engine", "тени %1"),
    QT_TRANSLATE_NOOP("Engine", "контраст %1"),
};

// Lines made of a lead and a list: the one part is the list's items joined by the separator, and each
// item is a line of its own (a fixed sentence or a filled template).
struct ListTemplate {
    const char* source;
    const char* separator;
};
constexpr ListTemplate kLists[] = {
    // Automatic correction's summary: what changed, part by part.
    {QT_TRANSLATE_NOOP("Engine", "Авто: %1"), " · "},
    {QT_TRANSLATE_NOOP("Engine", "приглушены: %1"), ", "},
    // Style transfer's summary: the matched and the muted channels.
    {QT_TRANSLATE_NOOP("Engine", "HSL по референсу: %1"), ", "},
    {QT_TRANSLATE_NOOP("Engine", "приглушены (нет в референсе): %1"), ", "},
};

// What the core, the style library and the file layer write in English, by the Russian text the
// interface shows for it (translated like the engine's). A line is matched against each template in
// this order, so a template comes before any more general one that would also match it.
struct WrittenInEnglish {
    const char* written;
    const char* shown;
};
constexpr WrittenInEnglish kWrittenInEnglish[] = {
    // The perception models and a picture's colour profile (engine), after the status line's lead.
    {"the person segmentation network does not take an RGB picture",
     QT_TRANSLATE_NOOP("Engine", "сеть сегментации человека не принимает RGB-картинку")},
    {"unexpected output", QT_TRANSLATE_NOOP("Engine", "неожиданный выход модели")},
    {"the face detector's outputs are not 512 and 384 anchors of scores and boxes",
     QT_TRANSLATE_NOOP("Engine", "выходы детектора лиц — не 512 и 384 якоря оценок и рамок")},
    {"the face detector does not take a 128 \u00d7 128 colour picture",
     QT_TRANSLATE_NOOP("Engine", "детектор лиц не принимает цветную картинку 128 × 128")},
    {"the iris model gave too few values",
     QT_TRANSLATE_NOOP("Engine", "модель радужки дала слишком мало значений")},
    {"the face-mesh and iris models are both needed",
     QT_TRANSLATE_NOOP("Engine", "нужны обе модели: сетки лица и радужки")},
    {"the face-mesh and iris models must take a square colour picture",
     QT_TRANSLATE_NOOP("Engine", "модели сетки лица и радужки должны принимать квадратную цветную картинку")},
    {"the model takes %1 \u00d7 %2 \u00d7 %3 = %4 values, not %5",
     QT_TRANSLATE_NOOP("Engine", "модель принимает %1 × %2 × %3 = %4 значений, а не %5")},
    {"the model could not run: %1", QT_TRANSLATE_NOOP("Engine", "модель не запустилась: %1")},
    {"the model gave %1 outputs instead of %2",
     QT_TRANSLATE_NOOP("Engine", "модель дала %1 выходов вместо %2")},
    {"output %1 is not a continuous float tensor",
     QT_TRANSLATE_NOOP("Engine", "выход %1 — не сплошной тензор float")},
    {"the colour profile cannot be read", QT_TRANSLATE_NOOP("Engine", "цветовой профиль не читается")},
    {"the colour profile is not an RGB profile", QT_TRANSLATE_NOOP("Engine", "цветовой профиль — не RGB")},
    {"no sRGB profile", QT_TRANSLATE_NOOP("Engine", "нет профиля sRGB")},
    {"the colour profile gives no conversion to sRGB",
     QT_TRANSLATE_NOOP("Engine", "цветовой профиль не даёт перевода в sRGB")},
};

// The system's reasons (strerror) that file operations end with, as the C library words them in this
// process, by their Russian texts.
struct SystemReason {
    int code;
    const char* shown;
};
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

struct Template {
    const char* context;
    const char* shown;          // the translation's source
    QRegularExpression pattern; // the written template with each %N as a group
    int parts = 0;
};

const QRegularExpression& placeholder() {
    static const QRegularExpression pattern(QStringLiteral("%(\\d)"));
    return pattern;
}

// `written` as a pattern with each %N as a group, and the number of its parts.
std::pair<QRegularExpression, int> patternOf(const char* written) {
    const QString text = QString::fromUtf8(written);
    QString pattern = QStringLiteral("^");
    qsizetype from = 0;
    int parts = 0;
    for (auto match = placeholder().globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch part = match.next();
        pattern += QRegularExpression::escape(text.mid(from, part.capturedStart() - from));
        pattern += QStringLiteral("(.*?)");
        from = part.capturedEnd();
        ++parts;
    }
    pattern += QRegularExpression::escape(text.mid(from)) + QStringLiteral("$");
    return {QRegularExpression(pattern), parts};
}

const std::vector<Template>& templates() {
    static const std::vector<Template> all = [] {
        std::vector<Template> list;
        const auto add = [&list](const char* context, const char* written, const char* shown) {
            auto [pattern, parts] = patternOf(written);
            list.push_back({context, shown, std::move(pattern), parts});
        };
        for (const char* source : kTemplates)
            add(kContext, source, source);
        for (const WrittenInEnglish& known : kWrittenInEnglish)
            add(kContext, known.written, known.shown);
        return list;
    }();
    return all;
}

// A fixed sentence: the system's reason for a failed file operation, the engine's, or the style
// library's; any other text as it is.
QString sentence(const QString& text) {
    for (const SystemReason& reason : kSystemReasons)
        if (text == QString::fromLocal8Bit(std::strerror(reason.code)))
            return QCoreApplication::translate(kContext, reason.shown);
    const QByteArray source = text.toUtf8();
    const QString engine = QCoreApplication::translate(kContext, source.constData());
    return engine != text ? engine : QCoreApplication::translate(kLibraryContext, source.constData());
}

QString line(const QString& text);

// `translated` with its "%1" replaced once by `part`.
QString filled(const QString& translated, const QString& part) {
    const qsizetype at = translated.indexOf(QStringLiteral("%1"));
    return at < 0 ? translated : translated.left(at) + part + translated.mid(at + 2);
}

std::optional<QString> listLine(const QString& text) {
    for (const ListTemplate& list : kLists) {
        const QString source = QString::fromUtf8(list.source);
        const qsizetype at = source.indexOf(QStringLiteral("%1"));
        const QString lead = source.left(at);
        const QString tail = source.mid(at + 2);
        if (text.size() < lead.size() + tail.size() || !text.startsWith(lead) || !text.endsWith(tail))
            continue;
        const QString separator = QString::fromUtf8(list.separator);
        QStringList items = text.mid(lead.size(), text.size() - lead.size() - tail.size()).split(separator);
        for (QString& item : items)
            item = line(item);
        return filled(QCoreApplication::translate(kContext, list.source), items.join(separator));
    }
    return std::nullopt;
}

QString line(const QString& text) {
    if (std::optional<QString> list = listLine(text)) return *list;
    for (const Template& known : templates()) {
        const QRegularExpressionMatch match = known.pattern.match(text);
        if (!match.hasMatch()) continue;
        // One pass, so a part that holds a "%2" of its own stays as it is. A part is itself a line:
        // a reason the template wraps is shown in the interface's language too.
        const QString translated = QCoreApplication::translate(known.context, known.shown);
        QString result;
        qsizetype from = 0;
        for (auto slot = placeholder().globalMatch(translated); slot.hasNext();) {
            const QRegularExpressionMatch at = slot.next();
            result += translated.mid(from, at.capturedStart() - from);
            const int index = at.captured(1).toInt();
            result += index >= 1 && index <= known.parts ? line(match.captured(index)) : at.captured();
            from = at.capturedEnd();
        }
        return result + translated.mid(from);
    }
    return sentence(text);
}

} // namespace

QString engineText(const std::string& text) {
    QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    for (QString& each : lines)
        each = line(each);
    return lines.join(QLatin1Char('\n'));
}

QString engineText(const std::optional<std::string>& text) { return text ? engineText(*text) : QString(); }

namespace {

QString osErrorText(int code) {
    for (const SystemReason& reason : kSystemReasons)
        if (reason.code == code) return QCoreApplication::translate(kContext, reason.shown);
    return QString::fromStdString(text::englishOsError(code));
}

} // namespace

QString messageText(const text::Message& message) {
    if (message.empty()) return {};
    QStringList parts;
    for (const text::Argument& part : message.arguments()) {
        switch (part.kind) {
        case text::Argument::Kind::Message:
            parts << messageText(part.messages.front());
            break;
        case text::Argument::Kind::List: {
            QStringList items;
            for (const text::Message& item : part.messages)
                items << messageText(item);
            parts << items.join(QString::fromStdString(part.text));
            break;
        }
        case text::Argument::Kind::OsError:
            parts << osErrorText(part.code);
            break;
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
        result += index >= 1 && index <= parts.size() ? parts[index - 1] : at.captured();
        from = at.capturedEnd();
    }
    return result + translated.mid(from);
}

QString messageText(const std::optional<text::Message>& message) {
    return message ? messageText(*message) : QString();
}

QString captionText(const network::VideoMonitorFormat& format) {
    return QString::fromStdString(format.caption(
        QCoreApplication::translate("VideoMonitorFormat", network::kBitDepthCaption).toStdString()));
}

} // namespace tavrilo
