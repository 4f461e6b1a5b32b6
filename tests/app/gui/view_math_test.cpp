#include "app/gui/drawing_backend.h"
#include "app/gui/view_math.h"

#include <QFont>
#include <QQuickWindow>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace tavrilo;

class ViewMathTest : public QObject {
    Q_OBJECT

private slots:
    // A −100 … 100 track 218 wide: the thumb centre travels from 9 to 209.
    void pointerToValue_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("value");
        QTest::newRow("left end of travel") << 9.0 << -100.0 << 100.0 << -100.0;
        QTest::newRow("middle") << 109.0 << -100.0 << 100.0 << 0.0;
        QTest::newRow("right end of travel") << 209.0 << -100.0 << 100.0 << 100.0;
        QTest::newRow("left of the track") << 0.0 << -100.0 << 100.0 << -100.0;
        QTest::newRow("right of the track") << 300.0 << -100.0 << 100.0 << 100.0;
        // Exact halves (t = 1/200 and 3/200 of 0 … 100, and −0.5) go away from zero.
        QTest::newRow("half rounds up") << 10.0 << 0.0 << 100.0 << 1.0;
        QTest::newRow("one and a half") << 12.0 << 0.0 << 100.0 << 2.0;
        QTest::newRow("half below zero rounds down") << 108.5 << -100.0 << 100.0 << -1.0;
        // 0 … 100: t = 50.3/200 = 0.2515 gives 25.15.
        QTest::newRow("zero to hundred") << 59.3 << 0.0 << 100.0 << 25.0;
    }
    void pointerToValue() {
        QFETCH(double, x);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, value);
        QCOMPARE(GradientSliderMath::valueAt(x, 218, lower, upper), value);
    }

    void thumbFollowsTheValueEvenPastTheEnds() {
        QCOMPARE(GradientSliderMath::thumbOffset(-100, 218, -100, 100), 0.0);
        QCOMPARE(GradientSliderMath::thumbOffset(0, 218, -100, 100), 100.0);
        QCOMPARE(GradientSliderMath::thumbOffset(150, 218, 0, 100), 300.0);
    }

    // The keys of a focused slider: a page is a tenth of the range in whole steps, never less than a
    // step, and no key goes past an end.
    void keysMoveTheValue_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("expected");
        QTest::newRow("right") << int(Qt::Key_Right) << 0.0 << -100.0 << 100.0 << 1.0 << 1.0;
        QTest::newRow("up") << int(Qt::Key_Up) << 0.0 << -100.0 << 100.0 << 1.0 << 1.0;
        QTest::newRow("left") << int(Qt::Key_Left) << 0.0 << -100.0 << 100.0 << 1.0 << -1.0;
        QTest::newRow("down") << int(Qt::Key_Down) << 0.0 << -100.0 << 100.0 << 1.0 << -1.0;
        QTest::newRow("page up, range 200") << int(Qt::Key_PageUp) << 5.0 << -100.0 << 100.0 << 1.0 << 25.0;
        QTest::newRow("page down, range 100") << int(Qt::Key_PageDown) << 50.0 << 0.0 << 100.0 << 1.0 << 40.0;
        // 0 … 359: a tenth is 35.9, 36 whole steps.
        QTest::newRow("page up over hues") << int(Qt::Key_PageUp) << 0.0 << 0.0 << 359.0 << 1.0 << 36.0;
        // 0 … 4: a tenth is under one step, so a page is one step.
        QTest::newRow("short range page") << int(Qt::Key_PageUp) << 1.0 << 0.0 << 4.0 << 1.0 << 2.0;
        // Steps of 5 over 0 … 100: a page is two steps.
        QTest::newRow("page of coarse steps") << int(Qt::Key_PageUp) << 0.0 << 0.0 << 100.0 << 5.0 << 10.0;
        QTest::newRow("home") << int(Qt::Key_Home) << 30.0 << -100.0 << 100.0 << 1.0 << -100.0;
        QTest::newRow("end") << int(Qt::Key_End) << 30.0 << -100.0 << 100.0 << 1.0 << 100.0;
        QTest::newRow("stops at the top") << int(Qt::Key_PageUp) << 95.0 << 0.0 << 100.0 << 1.0 << 100.0;
        QTest::newRow("stops at the bottom")
            << int(Qt::Key_Left) << -100.0 << -100.0 << 100.0 << 1.0 << -100.0;
    }
    void keysMoveTheValue() {
        QFETCH(int, key);
        QFETCH(double, value);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, step);
        QFETCH(double, expected);
        QCOMPARE(GradientSliderMath::afterKey(key, value, lower, upper, step),
                 std::optional<double>(expected));
    }
    void otherKeysMoveNothing() {
        QVERIFY(!GradientSliderMath::afterKey(Qt::Key_A, 0, -100, 100));
        QVERIFY(!GradientSliderMath::afterKey(Qt::Key_Tab, 0, -100, 100));
        QVERIFY(!GradientSliderMath::afterKey(Qt::Key_Right, 0, 0, 100, 0)); // no step
    }

    // A view 300 long over content 1000 long, with 12 beside the item.
    void scrollingRevealsAnItem_data() {
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("itemStart");
        QTest::addColumn<double>("itemLength");
        QTest::addColumn<double>("expected");
        QTest::newRow("already shown") << 100.0 << 200.0 << 30.0 << 100.0;
        QTest::newRow("below: its end comes to the view's end") << 0.0 << 500.0 << 30.0 << 242.0;
        QTest::newRow("above: its start comes to the view's start") << 400.0 << 200.0 << 30.0 << 188.0;
        QTest::newRow("partly below") << 0.0 << 280.0 << 30.0 << 22.0;
        QTest::newRow("longer than the view: its start first") << 0.0 << 500.0 << 400.0 << 488.0;
        QTest::newRow("never before the content") << 50.0 << 4.0 << 30.0 << 0.0;
        QTest::newRow("never past the content") << 0.0 << 980.0 << 20.0 << 700.0;
    }
    void scrollingRevealsAnItem() {
        QFETCH(double, offset);
        QFETCH(double, itemStart);
        QFETCH(double, itemLength);
        QFETCH(double, expected);
        QCOMPARE(ScrollMath::revealedOffset(offset, 300, itemStart, itemLength, 1000, 12), expected);
    }

    void displayedText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 37.0 << "37";
        QTest::newRow("half away from zero") << 12.5 << "13";
        QTest::newRow("negative half") << -0.5 << "-1";
        QTest::newRow("small negative") << -0.4 << "0";
        QTest::newRow("outside the range") << 150.0 << "150";
    }
    void displayedText() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(GradientSliderMath::displayText(value), text);
    }

    // NaN in the `kept` column means the text writes nothing.
    void committedText_data() {
        const double none = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<double>("kept");
        QTest::newRow("spaces around a fraction") << " 37.5 " << -100.0 << 100.0 << 38.0;
        QTest::newRow("tabs") << "\t12\t" << -100.0 << 100.0 << 12.0;
        QTest::newRow("negative half") << "-0.5" << -100.0 << 100.0 << -1.0;
        QTest::newRow("above the range") << "250" << 0.0 << 100.0 << 100.0;
        QTest::newRow("below the range") << "-7" << 0.0 << 100.0 << 0.0;
        QTest::newRow("plus sign") << "+7" << -100.0 << 100.0 << 7.0;
        QTest::newRow("exponent") << "1e1" << -100.0 << 100.0 << 10.0;
        QTest::newRow("infinity") << "inf" << -100.0 << 100.0 << 100.0;
        QTest::newRow("negative infinity") << "-Infinity" << -100.0 << 100.0 << -100.0;
        QTest::newRow("beyond double") << "1e999" << -100.0 << 100.0 << 100.0;
        QTest::newRow("beyond double, negative") << "-1e999" << -100.0 << 100.0 << -100.0;
        QTest::newRow("letters") << "abc" << -100.0 << 100.0 << none;
        QTest::newRow("nan") << "nan" << -100.0 << 100.0 << none;
        QTest::newRow("decimal comma") << "1,5" << -100.0 << 100.0 << none;
        QTest::newRow("percent sign") << "5%" << -100.0 << 100.0 << none;
        QTest::newRow("hexadecimal") << "0x10" << -100.0 << 100.0 << none;
        QTest::newRow("two signs") << "+-5" << -100.0 << 100.0 << none;
        QTest::newRow("empty") << "  " << -100.0 << 100.0 << none;
        QTest::newRow("inner space") << "1 2" << -100.0 << 100.0 << none;
    }
    void committedText() {
        QFETCH(QString, text);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(double, kept);
        const auto value = GradientSliderMath::committedValue(text, lower, upper);
        if (std::isnan(kept)) {
            QVERIFY2(!value.has_value(), qPrintable(QString::number(value.value_or(0))));
        } else {
            QVERIFY(value.has_value());
            QCOMPARE(*value, kept);
        }
    }

    void nameTrimming_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("trimmed");
        QTest::newRow("spaces and tabs") << " \t Мой стиль\t "
                                         << "Мой стиль";
        QTest::newRow("only spaces and tabs") << " \t \t"
                                              << "";
        QTest::newRow("other space separators") << QString::fromUtf8("\u00A0\u2003x\u3000") << "x";
        QTest::newRow("line breaks stay") << "\n"
                                          << "\n";
        QTest::newRow("inner spaces stay") << "a  b"
                                           << "a  b";
    }
    void nameTrimming() {
        QFETCH(QString, text);
        QFETCH(QString, trimmed);
        QCOMPARE(NameText::trimmedSpacesAndTabs(text), trimmed);
    }

    // Golden values from the OkLCh to sRGB formula in double precision, python3:
    //   hr = h*pi/180; a, b = C*cos(hr), C*sin(hr)
    //   l_ = L + 0.3963377774*a + 0.2158037573*b; m_ = L - 0.1055613458*a - 0.0638541728*b
    //   s_ = L - 0.0894841775*a - 1.291485548*b; l, m, s = l_**3, m_**3, s_**3
    //   R = 4.0767416621*l - 3.3077115913*m + 0.2309699292*s
    //   G = -1.2684380046*l + 2.6097574011*m - 0.3413193965*s
    //   B = -0.0041960863*l - 0.7034186147*m + 1.707614701*s
    //   each clamped to 0..1, then 12.92*v if v <= 0.0031308 else 1.055*v**(1/2.4) - 0.055
    void oklchSwatches_data() {
        QTest::addColumn<double>("lightness");
        QTest::addColumn<double>("chroma");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("g");
        QTest::addColumn<double>("b");
        QTest::newRow("shadows 0") << 0.55 << 0.12 << 0.0 << 0.659856900 << 0.314650181 << 0.433749474;
        // Linear blue −0.0078 is clamped to 0.
        QTest::newRow("shadows 90") << 0.55 << 0.12 << 90.0 << 0.551893973 << 0.427537536 << 0.0;
        // Linear blue 1.115 is clamped to 1.
        QTest::newRow("highlights 270") << 0.8 << 0.12 << 270.0 << 0.625853048 << 0.728268165 << 1.0;
        // Linear red −0.031 is clamped to 0.
        QTest::newRow("shadows 180") << 0.55 << 0.12 << 180.0 << 0.0 << 0.530965738 << 0.455615342;
        QTest::newRow("highlights 30") << 0.8 << 0.12 << 30.0 << 1.0 << 0.625525920 << 0.562355729;
        QTest::newRow("black") << 0.0 << 0.0 << 123.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("white") << 1.0 << 0.0 << 45.0 << 1.0 << 1.0 << 1.0;
    }
    void oklchSwatches() {
        QFETCH(double, lightness);
        QFETCH(double, chroma);
        QFETCH(double, hue);
        QFETCH(double, r);
        QFETCH(double, g);
        QFETCH(double, b);
        const SrgbColor c = ColorMath::oklch(lightness, chroma, hue);
        QVERIFY2(std::abs(c.r - r) < 1e-8, qPrintable(QString::number(c.r, 'g', 12)));
        QVERIFY2(std::abs(c.g - g) < 1e-8, qPrintable(QString::number(c.g, 'g', 12)));
        QVERIFY2(std::abs(c.b - b) < 1e-8, qPrintable(QString::number(c.b, 'g', 12)));
    }

    // A name cut in the middle keeps its beginning and its end (the extension tells the kind), as
    // much of both as three lines hold, and cuts no character in two.
    void longNamesAreCutInTheMiddle_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("width");
        const QString words =
            QString::fromUtf8("Старая бумага с пятнами кофе и следами от скрепок, отсканированная "
                              "в высоком разрешении для зернистой фактуры кадра, вариант ")
                .repeated(2);
        QTest::newRow("words") << words + QStringLiteral("17.png") << 140.0;
        QTest::newRow("one long word")
            << QStringLiteral("texture_").repeated(30) + QStringLiteral("end.png") << 140.0;
        // Characters outside the basic plane take two code units each.
        QTest::newRow("emoji") << QString::fromUtf8("\U0001F39E\U0001F4F7").repeated(60) +
                                      QStringLiteral(".png")
                               << 120.0;
        QTest::newRow("narrow") << words << 30.0;
    }
    void longNamesAreCutInTheMiddle() {
        QFETCH(QString, name);
        QFETCH(double, width);
        const QFont font;
        QVERIFY(ElidedText::lineCount(name, font, width) > 3);
        const QString shown = ElidedText::middle(name, font, width, 3);
        QCOMPARE(shown.count(QChar(0x2026)), 1);
        const qsizetype at = shown.indexOf(QChar(0x2026));
        const QString head = shown.left(at);
        const QString tail = shown.mid(at + 1);
        QVERIFY(name.startsWith(head));
        QVERIFY(name.endsWith(tail));
        QVERIFY(!head.isEmpty() && !tail.isEmpty());
        QVERIFY(shown.isValidUtf16());
        // Fills the three lines: one more line would not have been needed for a shorter cut.
        QCOMPARE(ElidedText::lineCount(shown, font, width), 3);
        // The beginning and the end share what is kept, the beginning taking the odd character.
        QVERIFY2(std::abs(head.toUcs4().size() - tail.toUcs4().size()) <= 1, qPrintable(shown));
    }

    void aNameThatFitsStaysWhole() {
        const QFont font;
        for (const QString& name :
             {QStringLiteral("paper"), QString::fromUtf8("Старая бумага с пятнами"), QString()})
            QCOMPARE(ElidedText::middle(name, font, 140, 3), name);
    }

    // Secondary windows open centred over the main window and lie whole, frame included, on its screen.
    void windowsOpenCentredAndOnScreen_data() {
        QTest::addColumn<QRect>("over");
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("placed");
        const QRect screen(0, 0, 1600, 1000);
        const QMargins frame(2, 28, 2, 2);
        // (1280 − 460) / 2 = 410 right of 100; (820 − 212) / 2 = 304 below 100.
        QTest::newRow("centred") << QRect(100, 100, 1280, 820) << QSize(460, 212) << screen << QMargins()
                                 << QRect(510, 404, 460, 212);
        // Centred it would end at 600 + 150 + 520 = 1270: moved up until its frame's bottom is 1000.
        QTest::newRow("main window hanging past the bottom")
            << QRect(0, 600, 1280, 820) << QSize(840, 520) << screen << frame << QRect(220, 478, 840, 520);
        QTest::newRow("main window past the left edge")
            << QRect(-900, 100, 1280, 820) << QSize(840, 520) << screen << frame << QRect(2, 250, 840, 520);
        // Larger than the screen: cut to 1600 − 4 by 1000 − 30, placed at the frame's corner.
        QTest::newRow("larger than the screen")
            << QRect(100, 100, 1280, 820) << QSize(2000, 1200) << screen << frame << QRect(2, 28, 1596, 970);
        QTest::newRow("on a second screen")
            << QRect(1700, 50, 1000, 700) << QSize(840, 520) << QRect(1600, 0, 1920, 1080) << frame
            << QRect(1780, 140, 840, 520);
    }

    void windowsOpenCentredAndOnScreen() {
        QFETCH(QRect, over);
        QFETCH(QSize, wanted);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, placed);
        QCOMPARE(WindowPlacement::centredOver(over, wanted, available, frame), placed);
    }
    // Mesa's processor rasterisers, also under zink, are told from graphics cards' drivers.
    void processorRasterizers_data() {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<bool>("processor");
        QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("old swrast") << "Software Rasterizer" << true;
        QTest::newRow("zink over lavapipe") << "zink (llvmpipe (LLVM 15.0.6, 256 bits))" << true;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("AMD") << "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce RTX 3060/PCIe/SSE2" << false;
        QTest::newRow("no OpenGL") << "" << false;
    }
    void processorRasterizers() {
        QFETCH(QString, renderer);
        QFETCH(bool, processor);
        QCOMPARE(isProcessorRasterizer(renderer), processor);
    }

    // A backend named in the environment is the user's choice: nothing is probed or changed.
    void anEnvironmentBackendStays() {
        const QSGRendererInterface::GraphicsApi before = QQuickWindow::graphicsApi();
        qputenv("QT_QUICK_BACKEND", "opengl");
        QVERIFY(!chooseDrawingBackend());
        qunsetenv("QT_QUICK_BACKEND");
        QCOMPARE(QQuickWindow::graphicsApi(), before);
    }
};

QTEST_MAIN(ViewMathTest)
#include "view_math_test.moc"
