/*
 * Reads and writes the text .cube format for 3D tables. parseCube walks the text line by line,
 * trims blanks and skips comments and input-range keywords. It takes TITLE, LUT_3D_SIZE and the
 * domain, and appends each three-number line as a value. After the last line it checks the count
 * against size³ and the domain, then rescales the values of a domain other than 0..1 into 0..1.
 * Numbers go through readExactly and readNumber, which use from_chars, so the locale plays no
 * part. writeCube emits the title, the size, a 0..1 domain and every value with six decimals.
 */
#include "core/lut/cube.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace qlet::lut {

namespace text = tavrilo::text;

namespace {

constexpr std::string_view kBlank = " \t\r";
constexpr std::string_view kSeparators = " \t";
constexpr size_t kLongestNumber = 47;

std::string_view trim(std::string_view text, std::string_view characters) {
    size_t first = text.find_first_not_of(characters);
    // An all-blank line gives an empty view, which the parser then skips.
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

// One token as the C library's single-precision conversion reads it (an optional sign, decimal
// or 0x-prefixed hexadecimal digits, an exponent), consumed to its last character and finite; but
// independent of the locale. Nothing when the token is not such a number.
std::optional<float> readNumber(std::string_view token) {
    // Longer tokens are refused before the copy, so the copy always fits the 48-byte buffer.
    if (token.empty() || token.size() > kLongestNumber) return std::nullopt;
    char buffer[kLongestNumber + 1];
    token.copy(buffer, token.size());
    const char* first = buffer;
    const char* last = buffer + token.size();
    bool negative = false;
    // The sign is stripped here and applied at the end, so "+1.5" reads too.
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    // from_chars takes a minus sign itself; a second sign is never part of a number.
    if (first == last || *first == '+' || *first == '-') return std::nullopt;
    std::chars_format format = std::chars_format::general;
    // The prefix is skipped because hex from_chars takes digits only: "-0x1p-2" reads as −0.25.
    if (last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X')) {
        format = std::chars_format::hex;
        first += 2;
        if (first == last || *first == '+' || *first == '-') return std::nullopt;
    }
    float value = 0.0f;
    auto [end, status] = std::from_chars(first, last, value, format);
    if (status == std::errc::result_out_of_range) {
        // Too small for a float reads as zero or a subnormal, as strtof gives; too large is refused.
        double wide = 0.0;
        auto [wideEnd, wideStatus] = std::from_chars(first, last, wide, format);
        if (wideStatus != std::errc() || wideEnd != last) return std::nullopt;
        if (std::fabs(wide) > double(std::numeric_limits<float>::max())) return std::nullopt;
        value = float(wide);
        end = wideEnd;
        status = std::errc();
    }
    // A token with trailing characters, such as "1.0f", fails on end != last.
    if (status != std::errc() || end != last || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// Splits the text at spaces and tabs and reads up to `count` numbers; true only when the text
// holds exactly that many tokens and each is a number.
bool readExactly(std::string_view text, float* numbers, int count) {
    int found = 0;
    size_t at = 0;
    while (true) {
        at = text.find_first_not_of(kSeparators, at);
        if (at == std::string_view::npos) break;
        size_t end = text.find_first_of(kSeparators, at);
        std::string_view token =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        // A token beyond `count` fails before it is read, so "1 2 3 4" asked for three numbers
        // writes nothing past `numbers`.
        if (found == count) return false;
        std::optional<float> number = readNumber(token);
        if (!number) return false;
        numbers[found++] = *number;
        if (end == std::string_view::npos) break;
        at = end;
    }
    // Too few tokens fail here as well, for example "1 2" when three are needed.
    return found == count;
}

bool startsWith(std::string_view line, std::string_view keyword) {
    // Only a prefix test, so a keyword followed directly by other characters still matches.
    return line.substr(0, keyword.size()) == keyword;
}

CubeLoadResult failure(text::Message error) {
    CubeLoadResult result;
    result.error = std::move(error);
    return result;
}

CubeLoadResult lineFailure(size_t lineNumber, text::Message message) {
    return failure(text::Message(QT_TRANSLATE_NOOP("Message", "line %1: %2"),
                                 text::number(static_cast<long long>(lineNumber)), std::move(message)));
}

// The number of values a table of this size holds: 33 gives 35937.
size_t gridPoints(int32_t size) { return size_t(size) * size_t(size) * size_t(size); }

} // namespace

CubeLoadResult parseCube(std::string_view text) {
    CubeLut lut;
    float domainMin[3] = {0.0f, 0.0f, 0.0f};
    float domainMax[3] = {1.0f, 1.0f, 1.0f};

    size_t lineNumber = 0;
    size_t start = 0;
    // `<=` reads a last line that has no line feed. After a final line feed it reads one more
    // line, which is empty and skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start), kBlank);
        ++lineNumber;
        start = end + 1;
        // Skipped lines still count, so the line numbers in errors match the file.
        if (line.empty() || line.front() == '#') continue;

        if (startsWith(line, "TITLE")) {
            std::string_view title = trim(line.substr(5), kBlank);
            // Only a title with a double quote at both ends loses them; any other title is kept as
            // it stands.
            if (title.size() >= 2 && title.front() == '"' && title.back() == '"') {
                title = title.substr(1, title.size() - 2);
            }
            lut.title = std::string(title);
        } else if (startsWith(line, "LUT_1D_SIZE")) {
            return failure(text::Message(
                QT_TRANSLATE_NOOP("Message", "a 1D LUT: only 3D tables (LUT_3D_SIZE) are supported")));
        } else if (startsWith(line, "LUT_3D_SIZE")) {
            float size = 0.0f;
            // Read as a float, so "33.0" is accepted and "33.5" refused, within
            // kMinCubeSize..kMaxCubeSize.
            if (!readExactly(line.substr(11), &size, 1) || size != std::floor(size) ||
                size < float(kMinCubeSize) || size > float(kMaxCubeSize)) {
                return lineFailure(lineNumber,
                                   text::Message(QT_TRANSLATE_NOOP(
                                       "Message", "LUT_3D_SIZE must be a whole number from 2 to 65")));
            }
            lut.size = int32_t(size);
            lut.values.reserve(gridPoints(lut.size));
        } else if (startsWith(line, "DOMAIN_MIN")) {
            if (!readExactly(line.substr(10), domainMin, 3)) {
                return lineFailure(lineNumber, text::Message(QT_TRANSLATE_NOOP(
                                                   "Message", "DOMAIN_MIN needs three numbers")));
            }
        } else if (startsWith(line, "DOMAIN_MAX")) {
            if (!readExactly(line.substr(10), domainMax, 3)) {
                return lineFailure(lineNumber, text::Message(QT_TRANSLATE_NOOP(
                                                   "Message", "DOMAIN_MAX needs three numbers")));
            }
        } else if (startsWith(line, "LUT_3D_INPUT_RANGE") || startsWith(line, "LUT_IN_VIDEO_RANGE") ||
                   startsWith(line, "LUT_OUT_VIDEO_RANGE")) {
            // These keywords are accepted and their values ignored.
            continue;
        } else {
            float rgb[3];
            // Every other line must be a value, so an unknown keyword fails here with "expected
            // three numbers".
            if (!readExactly(line, rgb, 3))
                return lineFailure(lineNumber,
                                   text::Message(QT_TRANSLATE_NOOP("Message", "expected three numbers")));
            if (lut.size == 0)
                return lineFailure(lineNumber,
                                   text::Message(QT_TRANSLATE_NOOP("Message", "values before LUT_3D_SIZE")));
            // Extra values fail at the first one too many, so the error names its line.
            if (lut.values.size() >= gridPoints(lut.size)) {
                return lineFailure(
                    lineNumber, text::Message(QT_TRANSLATE_NOOP("Message", "more values than LUT_3D_SIZE³")));
            }
            lut.values.emplace_back(rgb[0], rgb[1], rgb[2]);
        }
    }

    if (lut.size == 0)
        return failure(text::Message(QT_TRANSLATE_NOOP("Message", "no LUT_3D_SIZE: not a 3D .cube")));
    // Missing values can only be found after the last line, so this error has no line number.
    if (lut.values.size() != gridPoints(lut.size)) {
        return failure(
            text::Message(QT_TRANSLATE_NOOP("Message", "LUT_3D_SIZE %1 needs %2 values, the file has %3"),
                          text::number(lut.size), text::number(static_cast<long long>(gridPoints(lut.size))),
                          text::number(static_cast<long long>(lut.values.size()))));
    }
    bool unitDomain = true;
    for (int c = 0; c < 3; ++c) {
        // Equal bounds would divide by zero in the rescaling below.
        if (!(domainMax[c] > domainMin[c]))
            return failure(
                text::Message(QT_TRANSLATE_NOOP("Message", "DOMAIN_MAX must be above DOMAIN_MIN")));
        unitDomain = unitDomain && domainMin[c] == 0.0f && domainMax[c] == 1.0f;
    }
    if (!unitDomain) {
        // The table is always looked up with inputs 0..1, so a domain acts only through its values.
        for (qls::float3& value : lut.values) {
            for (int c = 0; c < 3; ++c)
                value[c] = (value[c] - domainMin[c]) / (domainMax[c] - domainMin[c]);
        }
    }
    CubeLoadResult result;
    result.lut = std::move(lut);
    return result;
}

namespace {

void appendFixed6(std::string& out, float value) {
    char buffer[64];
    auto [end, status] =
        std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::fixed, 6);
    if (status == std::errc()) out.append(buffer, end);
}

} // namespace

std::string writeCube(const CubeLut& lut) {
    std::string text;
    // The reserve allows about 28 characters per value line plus the header lines, so the string
    // seldom grows.
    text.reserve(lut.values.size() * 28 + 128 + lut.title.size());
    if (!lut.title.empty()) {
        text += "TITLE \"";
        for (char c : lut.title) {
            // A double quote would end the title early; a line feed would split the line.
            text += c == '"' ? '\'' : (c == '\n' ? ' ' : c);
        }
        text += "\"\n";
    }
    text += "# Tavrilo\n";
    text += "LUT_3D_SIZE " + std::to_string(lut.size) + "\n";
    text += "DOMAIN_MIN 0.0 0.0 0.0\n";
    text += "DOMAIN_MAX 1.0 1.0 1.0\n";
    for (const qls::float3& value : lut.values) {
        appendFixed6(text, value.x);
        text += ' ';
        appendFixed6(text, value.y);
        text += ' ';
        appendFixed6(text, value.z);
        text += '\n';
    }
    return text;
}

} // namespace qlet::lut
