// The C++ side of the views: the catalogue and the editors' arithmetic as QML singletons of the
// module "Tavrilo", and the value source type the editors bind to.
#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QWindow>

namespace tavrilo {

// The tool catalogue as the views read it: titles translated, colours as QColor.
class CatalogueForViews : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList hslChannels READ hslChannels CONSTANT)
    Q_PROPERTY(QVariantList toningHues READ toningHues CONSTANT)
    Q_PROPERTY(QVariantList zones READ zones CONSTANT)

public:
    using QObject::QObject;

    // [{key, title, color}] in channel order.
    QVariantList hslChannels() const;
    // [{id, title}] of the edit zones in order: frame, skin, rest.
    QVariantList zones() const;
    // The twelve swatch hues of the toning editor, 0 to 330 degrees in steps of 30.
    QVariantList toningHues() const;

    // [{key, title, lower, upper, colors}] of the channel's three sliders.
    Q_INVOKABLE QVariantList hslSliders(const QString& channelKey) const;
    // The sliders of a tool (by its raw value) in a zone ("frame", "skin", "rest").
    Q_INVOKABLE QVariantList toolSliders(const QString& toolId, const QString& zoneId) const;
    Q_INVOKABLE QString toolTitle(const QString& toolId) const;
    // [{id, title, symbol}] in catalogue order of the tools the zone offers; symbol is the name of
    // the tool's symbol, "" for the HSL tool. An unknown zone offers none.
    Q_INVOKABLE QVariantList toolsIn(const QString& zoneId) const;
    // [{key, title}] of a tool's on/off settings.
    Q_INVOKABLE QVariantList toolToggles(const QString& toolId) const;
    Q_INVOKABLE double neutralValue(const QString& key) const;
};

class ViewMath : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    Q_INVOKABLE double sliderValueAt(double x, double trackWidth, double lower, double upper) const;
    Q_INVOKABLE double thumbOffset(double value, double trackWidth, double lower, double upper) const;
    Q_INVOKABLE QString displayText(double value) const;
    // The number to write, or undefined when the text writes nothing.
    Q_INVOKABLE QVariant committedValue(const QString& text, double lower, double upper) const;
    // The value a key gives a focused slider in whole steps, or undefined for a key that moves none.
    Q_INVOKABLE QVariant sliderAfterKey(int key, double value, double lower, double upper) const;
    // The scroll offset that brings an item into view (ScrollMath::revealedOffset).
    Q_INVOKABLE double revealedOffset(double offset, double viewLength, double itemStart, double itemLength,
                                      double contentLength, double margin) const;
    Q_INVOKABLE QColor oklch(double lightness, double chroma, double hueDegrees) const;
    // A name sheet saves only a name that keeps something after trimming spaces and tabs.
    Q_INVOKABLE bool isSavableName(const QString& text) const;
    // Whole degrees as the toning swatches compare them: the fraction dropped.
    Q_INVOKABLE int truncated(double value) const;
    // A name cut in the middle to fit `maxLines` lines of `width` pixels (ElidedText::middle).
    Q_INVOKABLE QString middleElided(const QString& text, const QFont& font, double width,
                                     int maxLines) const;
    // Opens `window` centred over `over` (the main window) at its size, cut down to the screen's
    // free area, and moved to lie on that screen; before it is shown.
    Q_INVOKABLE void placeOver(QWindow* window, QWindow* over) const;
    // Moves and cuts down a shown, unmaximised `window` as little as it takes for it to lie with its
    // frame (known only once shown) inside its screen's free area.
    Q_INVOKABLE void keepOnScreen(QWindow* window) const;
};

// Registers the module "Tavrilo" 1.0: the two singletons, the value source type, the preview and its
// face-point overlay. Call once before loading any view.
void registerQmlTypes();

} // namespace tavrilo
