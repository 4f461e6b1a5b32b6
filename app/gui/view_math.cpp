/*
 * Stateless arithmetic for the editors and windows, split into namespaces. It maps pointer
 * positions and keys to whole slider values, reads typed numbers, and scrolls an item into view.
 * It also trims names, elides them in the middle by measured line count, converts OkLCh to sRGB,
 * and places a window over another within the screen.
 */
#include "app/gui/view_math.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace tavrilo {

namespace GradientSliderMath {

double whole(double value) { return std::round(value); }

double valueAt(double x, double trackWidth, double lower, double upper) {
    // The thumb centre travels trackWidth − kThumb points starting at kThumb / 2. On a 218-point
    // track over −100..100, x = 109 gives t = 0.5 and the value 0, and any x below 9 gives lower.
    double t = (x - kThumb / 2) / (trackWidth - kThumb);
    t = std::clamp(t, 0.0, 1.0);
    return whole(lower + (upper - lower) * t);
}

double thumbOffset(double value, double trackWidth, double lower, double upper) {
    // An empty range leaves the thumb at the start and avoids dividing by zero.
    if (upper == lower) return 0;
    // The inverse of valueAt: 0 over −100..100 on a 218-point track gives 100, a thumb centre at
    // 109.
    return (value - lower) / (upper - lower) * (trackWidth - kThumb);
}

QString displayText(double value) {
    const double w = whole(value);
    // NaN and the infinities print as Qt spells them, without the fixed-point format.
    if (!std::isfinite(w)) return QString::number(w);
    // "-0" would show for −0.4; a whole zero has no sign.
    return QString::number(w == 0 ? 0.0 : w, 'f', 0);
}

std::optional<double> committedValue(const QString& text, double lower, double upper) {
    QByteArray bytes = text.toUtf8();
    // Only ASCII spaces and tabs are trimmed here, whereas NameText also drops other Unicode
    // spaces.
    qsizetype begin = 0, end = bytes.size();
    while (begin < end && (bytes[begin] == ' ' || bytes[begin] == '\t'))
        ++begin;
    while (end > begin && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        --end;
    const char* first = bytes.constData() + begin;
    const char* last = bytes.constData() + end;
    // from_chars reads the C locale whatever the process locale is, but takes no plus sign.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+') ++first;
    double number = 0;
    const auto [ptr, ec] = std::from_chars(first, last, number, std::chars_format::general);
    if (first == last || ptr != last) return std::nullopt;
    // On overflow from_chars leaves `number` untouched, so the text is read again with strtod_l in
    // a C locale; "1e999" becomes +infinity and then the upper bound.
    if (ec == std::errc::result_out_of_range) {
        // The text is a well-formed decimal number beyond double's range: the C library gives the
        // infinity of its sign for a huge one and zero for a tiny one.
        static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        const std::string copy(first, last);
        number = strtod_l(copy.c_str(), nullptr, cLocale);
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    // from_chars also reads "nan" and "inf"; NaN gives no value, while an infinity is clamped to
    // an end.
    if (std::isnan(number)) return std::nullopt;
    // Rounded before clamping, so "12.5" keeps 13 and "-7.5" keeps −8 when the range allows.
    return std::clamp(whole(number), lower, upper);
}

std::optional<double> afterKey(int key, double value, double lower, double upper, double step) {
    // Written with ! so that a NaN bound or step also gives no value.
    if (!(upper >= lower) || !(step > 0)) return std::nullopt;
    // A tenth of the range in whole steps, at least one step. Over −100..100 with step 1 a page is
    // 20; over 0..3 the tenth is 0.3, which rounds to 0, so a page is one step.
    const double page = std::max(step, std::round((upper - lower) / 10 / step) * step);
    double next = value;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        next = value - step;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        next = value + step;
        break;
    case Qt::Key_PageDown:
        next = value - page;
        break;
    case Qt::Key_PageUp:
        next = value + page;
        break;
    case Qt::Key_Home:
        next = lower;
        break;
    case Qt::Key_End:
        next = upper;
        break;
    default:
        return std::nullopt;
    }
    return std::clamp(next, lower, upper);
}

} // namespace GradientSliderMath

namespace ScrollMath {

double revealedOffset(double offset, double viewLength, double itemStart, double itemLength,
                      double contentLength, double margin) {
    const double start = itemStart - margin;
    const double end = itemStart + itemLength + margin;
    double next = offset;
    // Offset 100, view 200, an item at 250 that is 100 long, margin 10: start is 240 and end 360.
    // The start shows but 360 passes 300, so the offset becomes 160.
    if (start < offset || end - start > viewLength)
        next = start;
    else if (end > offset + viewLength)
        next = end - viewLength;
    return std::clamp(next, 0.0, std::max(0.0, contentLength - viewLength));
}

} // namespace ScrollMath

namespace NameText {

namespace {
// Separator_Space covers every Unicode space separator; line breaks are not in that category, so
// they stay.
bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }
} // namespace

QString trimmedSpacesAndTabs(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpaceOrTab(text[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace NameText

namespace ElidedText {

int lineCount(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Widths below one pixel count as one.
        line.setLineWidth(std::max(width, 1.0));
        ++lines;
    }
    layout.endLayout();
    return lines;
}

QString middle(const QString& text, const QFont& font, double width, int maxLines) {
    if (maxLines < 1 || lineCount(text, font, width) <= maxLines) return text;
    // Cut only between whole characters (graphemes), never inside a surrogate pair or before a mark.
    std::vector<qsizetype> cuts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Only boundaries strictly inside the text are kept, so cuts[0] is where the first character
    // ends and the character count is the number of cuts plus one.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        cuts.push_back(at);
    const qsizetype characters = qsizetype(cuts.size()) + 1;
    const QString ellipsis(QChar(0x2026));
    // The first `kept` characters split between the beginning and the end, the beginning's half
    // rounded up.
    const auto shortened = [&](qsizetype kept) {
        const qsizetype head = (kept + 1) / 2;
        const qsizetype tail = kept - head;
        const qsizetype headEnd = head == 0 ? 0 : cuts[std::size_t(head - 1)];
        // For "abcdefg" and kept 3: head is 2 and tail 1, so the text keeps up to cuts[1] and from
        // cuts[5], giving "ab…g".
        const qsizetype tailStart = tail == 0 ? text.size() : cuts[std::size_t(characters - tail - 1)];
        return text.left(headEnd) + ellipsis + text.mid(tailStart);
    };
    qsizetype fits = 0;
    qsizetype tooMany = characters;
    // Binary search on the number of characters kept: `fits` is taken to fit (0 keeps only the
    // ellipsis), `tooMany` is known not to (the whole text did not), and the loop stops when they
    // are adjacent.
    while (tooMany - fits > 1) {
        const qsizetype kept = (fits + tooMany) / 2;
        if (lineCount(shortened(kept), font, width) <= maxLines)
            fits = kept;
        else
            tooMany = kept;
    }
    return shortened(fits);
}

} // namespace ElidedText

namespace ColorMath {

namespace {
double encodeSrgb(double linear) {
    const double v = std::clamp(linear, 0.0, 1.0);
    // The sRGB transfer curve: linear up to 0.0031308 and a 1/2.4 power above it.
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}
} // namespace

SrgbColor oklch(double lightness, double chroma, double hueDegrees) {
    const double hr = hueDegrees * 3.141592653589793 / 180;
    // The hue turns the chroma into OkLab a and b; zero chroma gives a grey.
    const double a = chroma * std::cos(hr);
    const double b = chroma * std::sin(hr);
    const double l1 = lightness + 0.3963377774 * a + 0.2158037573 * b;
    const double m1 = lightness - 0.1055613458 * a - 0.0638541728 * b;
    const double s1 = lightness - 0.0894841775 * a - 1.291485548 * b;
    // The first matrix gives cube roots, so they are cubed here. Each row of the next matrix sums
    // to 1, so L = 0.5 with no chroma gives linear 0.125 in every channel, encoded as about 0.389.
    const double l = l1 * l1 * l1, m = m1 * m1 * m1, s = s1 * s1 * s1;
    const double r = 4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s;
    const double g = -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s;
    const double bl = -0.0041960863 * l - 0.7034186147 * m + 1.707614701 * s;
    return {encodeSrgb(r), encodeSrgb(g), encodeSrgb(bl)};
}

} // namespace ColorMath

namespace WindowPlacement {

QRect centredOver(const QRect& over, QSize wanted, const QRect& available, const QMargins& frame) {
    // The room is at least one pixel, so the size clamp below always has lower ≤ upper.
    const int roomW = std::max(1, available.width() - frame.left() - frame.right());
    const int roomH = std::max(1, available.height() - frame.top() - frame.bottom());
    const QSize size(std::clamp(wanted.width(), 1, roomW), std::clamp(wanted.height(), 1, roomH));
    // The centre of `over`, without QRect's off-by-one right and bottom.
    const int x = over.x() + (over.width() - size.width()) / 2;
    const int y = over.y() + (over.height() - size.height()) / 2;
    // These bound the inner top-left corner so that the frame stays inside `available`. The max
    // below keeps each pair ordered when the frame alone leaves less room than the one-pixel
    // minimum size.
    const int left = available.x() + frame.left(), top = available.y() + frame.top();
    const int right = available.x() + available.width() - frame.right() - size.width();
    const int bottom = available.y() + available.height() - frame.bottom() - size.height();
    // Over (100, 100, 1000×800), with 800×2000 wanted, a free area of 1920×1040 at the origin and
    // a frame of 1, 30, 1, 1: the size becomes 800×1009. y = 100 − 104 = −4 is pulled down to 30,
    // and x stays 200.
    return {QPoint(std::clamp(x, left, std::max(left, right)), std::clamp(y, top, std::max(top, bottom))),
            size};
}

} // namespace WindowPlacement

} // namespace tavrilo
