/*
 * Keeps a PendingRestore as a JSON object holding the camera address, the previous answer as
 * Base64 text and the attempted-start flag. save creates the parent directory and then writes the
 * whole file atomically, load parses it back and rejects any record whose fields are missing or of
 * the wrong type, and clear deletes the file.
 */
#include "app/network/pending_restore.h"

#include "platform/files/files.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <system_error>

namespace tavrilo::network {

bool PendingRestore::save(const std::filesystem::path& file, const PendingRestore& record,
                          std::string* error) {
    // The previous answer is binary, so it is stored as Base64 text, since a JSON string holds
    // text.
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{"camera", record.cameraAddress},
                                  {"previous", QString::fromLatin1(record.previous.toBase64())},
                                  {"attemptedStart", record.attemptedStart}})
            .toJson();
    if (auto made = platform::createDirectories(file.parent_path()); !made) {
        if (error) *error = made.error.logText();
        return false;
    }
    auto written =
        platform::atomicWrite(file, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!written && error) *error = written.error.logText();
    return bool(written);
}

std::optional<PendingRestore> PendingRestore::load(const std::filesystem::path& file, std::string* error) {
    const platform::ReadResult read = platform::readFile(file);
    // A missing file means there is nothing to restore, so no error text is set.
    if (read.missing) return std::nullopt;
    if (!read.ok) {
        if (error) *error = read.error.logText();
        return std::nullopt;
    }
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(read.bytes.data(), qsizetype(read.bytes.size())));
    const QJsonObject o = document.object();
    // A document that is not an object gives an empty object, whose empty "previous" fails the
    // isEmpty test below.
    const auto previous = QByteArray::fromBase64Encoding(o.value("previous").toString().toLatin1(),
                                                         QByteArray::AbortOnBase64DecodingErrors);
    if (!document.isObject() || !o.value("camera").isString() || !o.value("attemptedStart").isBool() ||
        !previous || previous.decoded.isEmpty()) {
        if (error) *error = "The camera restore record " + file.string() + " is damaged.";
        return std::nullopt;
    }
    return PendingRestore{o.value("camera").toString(), *previous, o.value("attemptedStart").toBool()};
}

bool PendingRestore::clear(const std::filesystem::path& file, std::string* error) {
    std::error_code code;
    // The error_code overload reports through code instead of throwing, and a file that is already
    // gone leaves code unset, so clear succeeds.
    std::filesystem::remove(file, code);
    if (code && error) *error = "Could not remove " + file.string() + ": " + code.message();
    return !code;
}

} // namespace tavrilo::network
