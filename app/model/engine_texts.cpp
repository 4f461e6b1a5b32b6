#include "app/model/engine_texts.h"

#include "app/library/style_library.h"
#include "app/network/video_monitor_format.h"
#include "core/style/style_json.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrilo {

namespace {

constexpr const char* kContext = "Engine";

// The engine's fixed sentences, listed here so the translation tools find them.
[[maybe_unused]] constexpr const char* kSentences[] = {
    QT_TRANSLATE_NOOP("Engine", "Нет устройства для обработки кадров"),
    QT_TRANSLATE_NOOP("Engine", "Камера не найдена"),
    QT_TRANSLATE_NOOP("Engine", "Кинорежим готовится…"),
    QT_TRANSLATE_NOOP("Engine", "ошибка"),
    QT_TRANSLATE_NOOP("Engine", "Эта камера не снимает 24 кадра в секунду"),
    QT_TRANSLATE_NOOP("Engine", "Размытие движения готовится…"),
    QT_TRANSLATE_NOOP("Engine", "Размытие движения недоступно на этом компьютере"),
    QT_TRANSLATE_NOOP("Engine", "Не удалось выделить кадры для размытия движения"),
    QT_TRANSLATE_NOOP("Engine", "Некорректное имя входного LUT"),
    QT_TRANSLATE_NOOP("Engine", "Входной LUT не найден"),
    QT_TRANSLATE_NOOP("Engine", "Не удалось загрузить входной LUT"),
    QT_TRANSLATE_NOOP("Engine", "не указана"),
    // The pixel types of the format text.
    QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит"),
    QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит · полный диапазон"),
    QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит"),
    QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит · полный диапазон"),
    QT_TRANSLATE_NOOP("Engine", "PNG не записался"),
    QT_TRANSLATE_NOOP("Engine", "Модель точек лица не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "Модель сегментации не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "Модель сегментации человека не найдена в приложении"),
    QT_TRANSLATE_NOOP("Engine", "нет анализа кадра"),
    QT_TRANSLATE_NOOP("Engine", "Картинка не открылась: файла нет или формат не подходит."),
    QT_TRANSLATE_NOOP("Engine", "Видео не открылось: файла нет или в нём нет видео."),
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
    QT_TRANSLATE_NOOP("Engine", "24 кадра без размытия: %1"),
    QT_TRANSLATE_NOOP("Engine", "24 кадра · затвор %1° · размытие сила %2"),
    QT_TRANSLATE_NOOP("Engine", "LUT «%1» не читается: %2"),
    QT_TRANSLATE_NOOP("Engine", "LUT «%1» не найден"),
    QT_TRANSLATE_NOOP("Engine", "PipeWire недоступен: камера «%1» появится, когда он запустится"),
    QT_TRANSLATE_NOOP("Engine", "Нет устройства v4l2loopback: программы, которые читают только V4L2-камеры, "
                                "«%1» не увидят"),
    QT_TRANSLATE_NOOP("Engine", "Устройство %1 не открывается: %2"),
    QT_TRANSLATE_NOOP("Engine", "Камера V4L2 «%1»: %2"),
    QT_TRANSLATE_NOOP("Engine", "Устройство %1 не принимает кадры %2×%3 YUYV"),
    QT_TRANSLATE_NOOP("Engine", "Устройство %1 перестало принимать кадры: %2"),
    // A snapshot set that could not be written, with the system's reason.
    QT_TRANSLATE_NOOP("Engine", "PNG не записался: %1"),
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

struct Template {
    const char* source;
    QRegularExpression pattern; // the template with each %N as a group
    int parts = 0;
};

const QRegularExpression& placeholder() {
    static const QRegularExpression pattern(QStringLiteral("%(\\d)"));
    return pattern;
}

const std::vector<Template>& templates() {
    static const std::vector<Template> all = [] {
        std::vector<Template> list;
        for (const char* source : kTemplates) {
            const QString text = QString::fromUtf8(source);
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
            list.push_back({source, QRegularExpression(pattern), parts});
        }
        return list;
    }();
    return all;
}

QString sentence(const QString& text) {
    return QCoreApplication::translate(kContext, text.toUtf8().constData());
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
        // One pass, so a part that holds a "%2" of its own stays as it is.
        const QString translated = QCoreApplication::translate(kContext, known.source);
        QString result;
        qsizetype from = 0;
        for (auto slot = placeholder().globalMatch(translated); slot.hasNext();) {
            const QRegularExpressionMatch at = slot.next();
            result += translated.mid(from, at.capturedStart() - from);
            const int index = at.captured(1).toInt();
            result += index >= 1 && index <= known.parts ? sentence(match.captured(index)) : at.captured();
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

QString libraryText(const std::string& text) {
    constexpr const char* kLibrary = "StyleLibrary";
    if (text == app::kUntitledStyleName || text == app::kNotAStyleText)
        return QCoreApplication::translate(kLibrary, text.c_str());
    if (text == qlet::style::tooManyMembersError())
        return QCoreApplication::translate(kLibrary, app::kTooManyMembersText)
            .arg(qlet::style::kMaxStyleJsonValues);
    const std::string_view notALUT = app::kNotALUTText;
    const std::string_view lead = notALUT.substr(0, notALUT.find("%1"));
    if (text.starts_with(lead))
        return QCoreApplication::translate(kLibrary, app::kNotALUTText)
            .arg(QString::fromStdString(text.substr(lead.size())));
    return QString::fromStdString(text);
}

QString captionText(const network::VideoMonitorFormat& format) {
    return QString::fromStdString(format.caption(
        QCoreApplication::translate("VideoMonitorFormat", network::kBitDepthCaption).toStdString()));
}

} // namespace tavrilo
