// The arithmetic behind the editors: where a pointer on a gradient track puts the value, what the
// numeric field shows and keeps, and the OkLCh colours of the toning swatches.
#pragma once

#include "app/model/tool_catalogue.h"

#include <QFont>
#include <QMargins>
#include <QRect>
#include <QString>

#include <optional>

namespace tavrilo {

namespace GradientSliderMath {

// The thumb's diameter; its centre travels from half of it to the track's width less half of it.
inline constexpr double kThumb = 18;

// Rounds to the nearest whole number, halves away from zero.
double whole(double value);
// The whole-numbered value under the pointer at `x` points from the track's left edge.
double valueAt(double x, double trackWidth, double lower, double upper);
// The thumb's left edge; a value outside the range puts it past the end of the track.
double thumbOffset(double value, double trackWidth, double lower, double upper);
// The field's text while it does not have the focus.
QString displayText(double value);
// The number a committed text keeps: read in the C locale after trimming spaces and tabs, rounded
// and limited to the range; none for a text that is not a number or reads as NaN.
std::optional<double> committedValue(const QString& text, double lower, double upper);
// The value a key gives a focused slider: the arrows step by `step` (Left and Down lower it), Page Up
// and Page Down by a tenth of the range in whole steps, Home and End go to the ends; always within
// the range. None for any other key.
std::optional<double> afterKey(int key, double value, double lower, double upper, double step = 1);

} // namespace GradientSliderMath

namespace ScrollMath {

// The offset of a view `viewLength` long over content `contentLength` long that shows the item at
// `itemStart`, `itemLength` long, with `margin` beside it: unchanged when it shows already, else moved
// as little as it takes, the item's start first when the item is longer than the view; never past
// either end of the content.
double revealedOffset(double offset, double viewLength, double itemStart, double itemLength,
                      double contentLength, double margin);

} // namespace ScrollMath

namespace NameText {

// Drops space separators (any Unicode space) and tabs from both ends; line breaks stay.
QString trimmedSpacesAndTabs(const QString& text);

} // namespace NameText

namespace ElidedText {

// The number of lines `text` takes in `font` wrapped to `width` pixels as a view's Text.Wrap wraps it:
// at word boundaries, or anywhere in a word longer than the line.
int lineCount(const QString& text, const QFont& font, double width);
// `text` as it fits in `maxLines` such lines: whole when it does, else its beginning and end with an
// ellipsis between them, as much of both as fits, cut between whole characters.
QString middle(const QString& text, const QFont& font, double width, int maxLines);

} // namespace ElidedText

namespace ColorMath {

// An OkLCh colour (hue in degrees) as a displayable sRGB colour: the linear channels are clamped
// to 0..1 before encoding, with no other gamut mapping. Double precision throughout.
SrgbColor oklch(double lightness, double chroma, double hueDegrees);

} // namespace ColorMath

namespace WindowPlacement {

// Where a secondary window opens over `over` (a window's inner rectangle): its size is `wanted`, cut
// down so that with its frame (`frame`, the decoration the window system adds) it fits `available`
// (the screen's free area); its centre is over the centre of `over`; then it is moved, as little as
// it takes, to lie with its frame inside `available`. Returns the window's inner rectangle.
QRect centredOver(const QRect& over, QSize wanted, const QRect& available, const QMargins& frame);

} // namespace WindowPlacement

} // namespace tavrilo
