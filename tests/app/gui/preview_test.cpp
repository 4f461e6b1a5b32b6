// The preview and its overlays: where the picture and the face points go, that the preview shows
// the frames a source gives it (mirrored, over the fill) and that the overlay draws its dots where
// and how strongly the tracker says.
#include "app/gui/face_points_overlay.h"
#include "app/gui/frame_preview.h"
#include "app/gui/preview_math.h"
#include "app/gui/qml_types.h"
#include "platform/gpu/device.h"
#include "platform/gpu/texture.h"
#include "tests/app/gui/view_test_support.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <atomic>
#include <cmath>
#include <memory>

using namespace tavrilo;

Q_DECLARE_METATYPE(std::vector<QPointF>)

namespace {

constexpr double k16by9 = 16.0 / 9.0;

// A BGRA frame `width` wide whose left half is `left` and right half `right`.
std::shared_ptr<gpu::Texture> halvesFrame(int width, int height, QColor left, QColor right) {
    static const auto device = gpu::cpu::Device::create();
    auto texture =
        device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::bgra8Unorm, width, height));
    std::vector<std::uint8_t> bytes(std::size_t(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QColor c = x < width / 2 ? left : right;
            std::uint8_t* p = &bytes[std::size_t((y * width + x) * 4)];
            p[0] = std::uint8_t(c.blue());
            p[1] = std::uint8_t(c.green());
            p[2] = std::uint8_t(c.red());
            p[3] = 255;
        }
    gpu::Region region;
    region.width = width;
    region.height = height;
    texture->replaceRegion(region, 0, bytes.data(), std::size_t(width * 4));
    return texture;
}

// A source the test steers: the frame it hands out and how often it was asked.
struct FakeFrameSource {
    PreviewFrame frame;
    int reads = 0;
};

// An overlay that counts how often its canvas is painted.
class CountingOverlay : public FacePointsOverlay {
public:
    std::atomic<int> paints{0};
    void paint(QPainter* painter) override {
        ++paints;
        FacePointsOverlay::paint(painter);
    }
};

bool near(QColor actual, QColor expected, int tolerance = 2) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

} // namespace

class PreviewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickWindow> window_;

    void showWindow(QQuickItem* item, QSize size) {
        window_ = std::make_unique<QQuickWindow>();
        window_->setColor(Qt::black);
        item->setParentItem(window_->contentItem());
        item->setSize(size);
        window_->resize(size);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get(), test::kDeadlineMs));
    }

    QColor pixel(int x, int y) { return window_->grabWindow().pixelColor(x, y); }

private slots:
    void initTestCase() {
        // The software scene graph renders the same nodes on every machine, with or without a GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        registerQmlTypes();
    }
    void cleanup() { window_.reset(); }

    void framesAreFittedWithTheirAspectKept_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<QRectF>("expected");
        // Taller than 16:9: the full width, 400 / (16/9) = 225 high, (600 - 225) / 2 = 187.5 down.
        QTest::newRow("16:9 in a taller area") << QSizeF(400, 600) << k16by9 << QRectF(0, 187.5, 400, 225);
        // Wider: the full height, 300 * 16/9 wide, centred across.
        const double fw = 300.0 * 16.0 / 9.0;
        QTest::newRow("16:9 in a wider area")
            << QSizeF(1000, 300) << k16by9 << QRectF((1000 - fw) / 2, 0, fw, 300);
        QTest::newRow("same aspect") << QSizeF(1600, 900) << k16by9 << QRectF(0, 0, 1600, 900);
        QTest::newRow("portrait frame") << QSizeF(800, 400) << 0.5 << QRectF(300, 0, 200, 400);
        QTest::newRow("aspect 0") << QSizeF(800, 400) << 0.0 << QRectF();
        QTest::newRow("negative aspect") << QSizeF(800, 400) << -1.0 << QRectF();
        QTest::newRow("aspect not a number") << QSizeF(800, 400) << double(NAN) << QRectF();
        QTest::newRow("empty area") << QSizeF(0, 400) << k16by9 << QRectF();
    }
    void framesAreFittedWithTheirAspectKept() {
        QFETCH(QSizeF, area);
        QFETCH(double, aspect);
        QFETCH(QRectF, expected);
        const QRectF rect = fittedFrameRect(area, aspect);
        QCOMPARE(rect.isEmpty(), expected.isEmpty());
        if (!expected.isEmpty()) QCOMPARE(rect, expected);
    }

    void facePointsFollowTheFittedMirroredFrame_data() {
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPointF>("expected");
        QTest::addColumn<bool>("mirrored");
        // Fitted rectangle (0, 187.5, 400, 225): px 0 is its right edge, px 1 its left edge.
        QTest::newRow("px 0 at the right edge")
            << QSizeF(400, 600) << QPointF(0, 0.5) << QPointF(400, 300) << true;
        QTest::newRow("px 1 at the left edge")
            << QSizeF(400, 600) << QPointF(1, 0) << QPointF(0, 187.5) << true;
        QTest::newRow("bottom in a taller area")
            << QSizeF(400, 600) << QPointF(0.5, 1) << QPointF(200, 412.5) << true;
        // Wider: fitted (233.33, 0, 533.33, 300); x = 233.33 + 533.33 * (1 - 0.25).
        const double fw = 300.0 * 16.0 / 9.0;
        const double x0 = (1000 - fw) / 2;
        QTest::newRow("wider area") << QSizeF(1000, 300) << QPointF(0.25, 0.2) << QPointF(x0 + fw * 0.75, 60)
                                    << true;
        QTest::newRow("px 0 in a wider area")
            << QSizeF(1000, 300) << QPointF(0, 0) << QPointF(x0 + fw, 0) << true;
        // Unmirrored, px 0 is the fitted rectangle's left edge.
        QTest::newRow("unmirrored, px 0 at the left edge")
            << QSizeF(400, 600) << QPointF(0, 0.5) << QPointF(0, 300) << false;
        QTest::newRow("unmirrored, wider area")
            << QSizeF(1000, 300) << QPointF(0.25, 0.2) << QPointF(x0 + fw * 0.25, 60) << false;
    }
    void facePointsFollowTheFittedMirroredFrame() {
        QFETCH(QSizeF, canvas);
        QFETCH(QPointF, point);
        QFETCH(QPointF, expected);
        QFETCH(bool, mirrored);
        // The same point in both lists lands in the same place.
        const auto drawing = facePointsDrawing({{point}, {point}, 1.0, k16by9}, canvas, mirrored);
        QVERIFY(drawing);
        QCOMPARE(drawing->outline.size(), 1);
        QCOMPARE(drawing->mesh.size(), 1);
        QCOMPARE(drawing->outline.front(), expected);
        QCOMPARE(drawing->mesh.front(), expected);
    }

    void facePointsFadeNoLowerThanFifteenPercent_data() {
        QTest::addColumn<double>("visibility");
        QTest::addColumn<double>("opacity");
        QTest::newRow("0.05") << 0.05 << 0.15;
        QTest::newRow("0") << 0.0 << 0.15;
        QTest::newRow("0.15") << 0.15 << 0.15;
        QTest::newRow("0.8") << 0.8 << 0.8;
        QTest::newRow("1") << 1.0 << 1.0;
        QTest::newRow("above 1") << 1.5 << 1.0;
        QTest::newRow("not a number") << double(NAN) << 0.15;
    }
    void facePointsFadeNoLowerThanFifteenPercent() {
        QFETCH(double, visibility);
        QFETCH(double, opacity);
        const auto drawing =
            facePointsDrawing({{QPointF(0.5, 0.5)}, {}, visibility, k16by9}, QSizeF(640, 360));
        QVERIFY(drawing);
        QCOMPARE(drawing->opacity, opacity);
    }

    void noFacePointsWithoutPointsOrFrameAspect_data() {
        QTest::addColumn<std::vector<QPointF>>("outline");
        QTest::addColumn<std::vector<QPointF>>("mesh");
        QTest::addColumn<double>("aspect");
        QTest::addColumn<bool>("draws");
        const std::vector<QPointF> one{QPointF(0.5, 0.5)};
        QTest::newRow("both lists empty")
            << std::vector<QPointF>{} << std::vector<QPointF>{} << k16by9 << false;
        QTest::newRow("frame not analysed yet") << one << one << 0.0 << false;
        QTest::newRow("negative aspect") << one << one << -2.0 << false;
        QTest::newRow("mesh points only") << std::vector<QPointF>{} << one << k16by9 << true;
        QTest::newRow("outline points only") << one << std::vector<QPointF>{} << k16by9 << true;
    }
    void noFacePointsWithoutPointsOrFrameAspect() {
        QFETCH(std::vector<QPointF>, outline);
        QFETCH(std::vector<QPointF>, mesh);
        QFETCH(double, aspect);
        QFETCH(bool, draws);
        QCOMPARE(bool(facePointsDrawing({outline, mesh, 1.0, aspect}, QSizeF(640, 360))), draws);
    }

    void framePixelsAreCopiedAsTheyAre() {
        const auto frame = halvesFrame(4, 2, QColor(200, 100, 50), QColor(10, 20, 30));
        const QImage image = imageOfFrame(*frame);
        QCOMPARE(image.size(), QSize(4, 2));
        QCOMPARE(image.pixelColor(0, 1), QColor(200, 100, 50));
        QCOMPARE(image.pixelColor(3, 0), QColor(10, 20, 30));

        // A format the preview does not draw gives no image rather than garbage.
        static const auto device = gpu::cpu::Device::create();
        const auto r8 =
            device->newTexture(gpu::TextureDescriptor::texture2D(gpu::PixelFormat::r8Unorm, 4, 2));
        QVERIFY(imageOfFrame(*r8).isNull());
    }

    void aSpareImageOfTheFrameSizeIsFilledInPlace() {
        const auto frame = halvesFrame(4, 2, QColor(200, 100, 50), QColor(10, 20, 30));
        QImage spare = imageOfFrame(*halvesFrame(4, 2, Qt::black, Qt::black));
        const uchar* memory = spare.constBits();
        const QImage reused = imageOfFrame(*frame, std::move(spare));
        QCOMPARE(reused.constBits(), memory);
        QCOMPARE(reused.pixelColor(0, 1), QColor(200, 100, 50));
        QCOMPARE(reused.pixelColor(3, 0), QColor(10, 20, 30));
        // A spare of another size is not used; one still shared elsewhere is copied, never written.
        const QImage small = imageOfFrame(*halvesFrame(2, 2, Qt::black, Qt::black));
        QCOMPARE(imageOfFrame(*frame, small).size(), QSize(4, 2));
        const QImage shown = imageOfFrame(*halvesFrame(4, 2, Qt::black, Qt::black));
        const QImage next = imageOfFrame(*frame, shown);
        QCOMPARE(shown.pixelColor(0, 1), QColor(Qt::black));
        QCOMPARE(next.pixelColor(0, 1), QColor(200, 100, 50));
    }

    // The frame goes to the render pass as it is: an image over its own memory, which keeps the
    // frame alive for as long as the image (or the texture made from it) needs it.
    void framesAreDrawnFromTheirOwnMemory() {
        auto frame = halvesFrame(4, 2, QColor(200, 100, 50), QColor(10, 20, 30));
        const std::byte* memory = tavrilo::gpu::cpu::cpuTexture(frame)->level(0).data;
        std::weak_ptr<gpu::Texture> alive = frame;
        QImage image = imageOverFrame(std::move(frame));
        QCOMPARE(static_cast<const void*>(image.constBits()), static_cast<const void*>(memory));
        QCOMPARE(image.size(), QSize(4, 2));
        QVERIFY(!image.hasAlphaChannel());
        QCOMPARE(image.pixelColor(0, 1), QColor(200, 100, 50));
        QCOMPARE(image.pixelColor(3, 0), QColor(10, 20, 30));
        QVERIFY(!alive.expired());
        image = QImage();
        QVERIFY(alive.expired());
    }

    // The drawing surface: the item's pixels, capped at 1280 on the longer side (1920 in full screen).
    void theDrawableIsCapped_data() {
        QTest::addColumn<QSizeF>("backing");
        QTest::addColumn<bool>("fullScreen");
        QTest::addColumn<QSize>("drawable");
        QTest::newRow("3000 by 2000 in a window") << QSizeF(3000, 2000) << false << QSize(1280, 853);
        QTest::newRow("3000 by 2000 in full screen") << QSizeF(3000, 2000) << true << QSize(1920, 1280);
        QTest::newRow("upright") << QSizeF(720, 1600) << false << QSize(576, 1280);
        QTest::newRow("under the cap, as it is") << QSizeF(800, 450) << false << QSize(800, 450);
        QTest::newRow("exactly the cap") << QSizeF(1280, 720) << false << QSize(1280, 720);
        QTest::newRow("a thin strip keeps a pixel") << QSizeF(5000, 0.1) << false << QSize(1280, 1);
        QTest::newRow("empty") << QSizeF(0, 300) << false << QSize();
    }

    void theDrawableIsCapped() {
        QFETCH(QSizeF, backing);
        QFETCH(bool, fullScreen);
        QFETCH(QSize, drawable);
        QCOMPARE(previewDrawableSize(backing, fullScreen), drawable);
    }

    void theItemReportsItsCappedDrawable() {
        auto* preview = new FramePreview;
        showWindow(preview, QSize(1600, 900));
        QTRY_COMPARE_WITH_TIMEOUT(preview->drawableSize(), QSize(1280, 720), test::kDeadlineMs);
        QVERIFY(preview->drawableCapped());
        preview->setSize(QSize(640, 360));
        QCOMPARE(preview->drawableSize(), QSize(640, 360));
        QVERIFY(!preview->drawableCapped());
    }

    // A hidden window shows nothing, so nothing is fetched for it.
    void aHiddenWindowFetchesNoFrames() {
        auto source = std::make_shared<FakeFrameSource>();
        source->frame = {halvesFrame(4, 2, Qt::red, Qt::blue), 1};
        auto* preview = new FramePreview;
        preview->setFrameSource([source] {
            ++source->reads;
            return source->frame;
        });
        showWindow(preview, QSize(200, 200));
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(4, 2), test::kDeadlineMs);
        QVERIFY(previewWindowShows(window_.get()));
        window_->hide();
        QVERIFY(!previewWindowShows(window_.get()));
        QTest::qWait(100);
        const int reads = source->reads;
        source->frame = {halvesFrame(8, 2, Qt::red, Qt::blue), 2};
        QTest::qWait(300);
        QCOMPARE(source->reads, reads);
        QCOMPARE(preview->pictureSize(), QSize(4, 2));
    }

    // Frames hidden while another source takes over never come back: only a newer frame shows.
    void hiddenFramesNeverComeBack() {
        auto source = std::make_shared<FakeFrameSource>();
        source->frame = {halvesFrame(4, 2, Qt::red, Qt::blue), 5};
        auto* preview = new FramePreview;
        preview->setFrameSource([source] { return source->frame; });
        showWindow(preview, QSize(400, 400));
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(4, 2), test::kDeadlineMs);
        const QColor fill = FramePreview::clearColor().toRgb();

        preview->setShowsFrames(false);
        QVERIFY(preview->pictureSize().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), fill), test::kDeadlineMs);
        preview->setShowsFrames(true);
        QTest::qWait(200);
        QVERIFY2(preview->pictureSize().isEmpty(), "the frame from before is not shown again");
        QVERIFY(near(pixel(300, 200), fill));

        source->frame = {halvesFrame(8, 2, Qt::green, Qt::white), 6};
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(8, 2), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), QColor(Qt::green)), test::kDeadlineMs);
    }

    void previewShowsTheNewestFrameMirroredOverTheFill() {
        auto source = std::make_shared<FakeFrameSource>();
        auto* preview = new FramePreview;
        preview->setFrameSource([source] {
            ++source->reads;
            return source->frame;
        });
        showWindow(preview, QSize(400, 400));
        const QColor fill = FramePreview::clearColor().toRgb();

        // No frame yet: the fill everywhere.
        QTRY_VERIFY_WITH_TIMEOUT(source->reads > 0, test::kDeadlineMs);
        QVERIFY(near(pixel(200, 200), fill));

        // A 2:1 frame fills the full width, 200 high and 100 down. Its left half (red) shows on the
        // right, mirrored.
        source->frame = {halvesFrame(4, 2, Qt::red, Qt::blue), 1};
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(4, 2), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), QColor(Qt::red)), test::kDeadlineMs);
        QVERIFY(near(pixel(100, 200), QColor(Qt::blue)));
        QVERIFY(near(pixel(200, 50), fill));
        QVERIFY(near(pixel(200, 350), fill));

        // A newer frame replaces it.
        source->frame = {halvesFrame(8, 2, Qt::green, Qt::white), 2};
        QTRY_COMPARE_WITH_TIMEOUT(preview->pictureSize(), QSize(8, 2), test::kDeadlineMs);
        // 4:1 in 400 by 400: 100 high, 150 down.
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), QColor(Qt::green)), test::kDeadlineMs);
        QVERIFY(near(pixel(100, 200), QColor(Qt::white)));
        QVERIFY(near(pixel(200, 140), fill));

        // Unmirrored (a file played as a camera), the same frame shows as it was recorded.
        preview->setMirrored(false);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), QColor(Qt::white)), test::kDeadlineMs);
        QVERIFY(near(pixel(100, 200), QColor(Qt::green)));
        preview->setMirrored(true);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), QColor(Qt::green)), test::kDeadlineMs);

        // The source loses its picture: back to the fill.
        source->frame = {nullptr, 3};
        QTRY_VERIFY_WITH_TIMEOUT(preview->pictureSize().isEmpty(), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 200), fill), test::kDeadlineMs);
    }

    void overlayDrawsDotsAtTheirPlacesAndOpacity_data() {
        QTest::addColumn<double>("visibility");
        QTest::addColumn<int>("level");
        // Dots over black: green 255 at the drawing's opacity (0.8 * 255 = 204, 0.15 * 255 = 38.25).
        QTest::newRow("visibility 0.8") << 0.8 << 204;
        QTest::newRow("visibility 0.05") << 0.05 << 38;
    }
    void overlayDrawsDotsAtTheirPlacesAndOpacity() {
        QFETCH(double, visibility);
        QFETCH(int, level);
        auto* overlay = new FacePointsOverlay;
        // A 16:9 frame in 400 by 600: fitted (0, 187.5, 400, 225). (0.5, 0.5) lands at (200, 300),
        // (0.75, 0) at (100, 187.5); a dot of diameter 3 covers the whole pixel to its lower right.
        overlay->setFacePointsSource([visibility]() -> FacePointsReading {
            return {{QPointF(0.5, 0.5)}, {QPointF(0.75, 1.0 / 225.0 * 12.5)}, visibility, k16by9};
        });
        showWindow(overlay, QSize(400, 600));
        QTRY_VERIFY_WITH_TIMEOUT(overlay->lastDrawing().has_value(), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(200, 300), QColor(0, level, 0)), test::kDeadlineMs);
        // The mesh point at (100, 200): pink-magenta, red 1, green 0.2, blue 1.
        QVERIFY(near(pixel(100, 200), QColor(level, int(std::lround(0.2 * level)), level)));
        // Elsewhere nothing.
        QVERIFY(near(pixel(300, 100), QColor(Qt::black)));
        QVERIFY(!overlay->acceptedMouseButtons());
    }

    void overlayFollowsTheTrackerOnEveryRedraw() {
        auto* overlay = new FacePointsOverlay;
        auto reading = std::make_shared<FacePointsReading>();
        overlay->setFacePointsSource([reading] { return *reading; });
        showWindow(overlay, QSize(400, 600));
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->lastDrawing(), test::kDeadlineMs);
        // The tracker finds a face: without anything else changing, the next redraws show it.
        *reading = {{QPointF(0.5, 0.5)}, {}, 1.0, k16by9};
        QTRY_VERIFY_WITH_TIMEOUT(overlay->lastDrawing().has_value(), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(200, 300), QColor(Qt::green)), test::kDeadlineMs);
        // And loses it.
        *reading = {};
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->lastDrawing(), test::kDeadlineMs);
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(200, 300), QColor(Qt::black)), test::kDeadlineMs);
    }

    // The points are read when the preview takes a new picture, in the same turn, so both are drawn
    // in one window frame.
    void overlayTakesThePointsWithEachNewPicture() {
        FramePreview preview;
        auto* overlay = new FacePointsOverlay;
        auto reading = std::make_shared<FacePointsReading>();
        overlay->setFacePointsSource([reading] { return *reading; });
        overlay->setFramePreview(&preview);
        showWindow(overlay, QSize(400, 600));
        QVERIFY(!overlay->lastDrawing());
        *reading = {{QPointF(0.5, 0.5)}, {}, 1.0, k16by9};
        emit preview.frameTaken();
        QVERIFY(overlay->lastDrawing().has_value());
        QCOMPARE(overlay->lastDrawing()->outline.value(0), QPointF(200, 300));
    }

    // A face that stands still is painted once: while its points stay where they are, nothing asks
    // the window for another frame; a point that moves is painted again.
    void overlayPaintsAgainOnlyWhenThePointsMove() {
        auto* overlay = new CountingOverlay;
        auto reading =
            std::make_shared<FacePointsReading>(FacePointsReading{{QPointF(0.5, 0.5)}, {}, 1.0, k16by9});
        overlay->setFacePointsSource([reading] { return *reading; });
        showWindow(overlay, QSize(400, 600));
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(200, 300), QColor(Qt::green)), test::kDeadlineMs);
        const int paints = overlay->paints;
        // Many display refreshes.
        QTest::qWait(300);
        QCOMPARE(overlay->paints.load(), paints);
        // Mirrored: 0.25 across the frame lands at 400 × 0.75.
        reading->outline = {QPointF(0.25, 0.5)};
        QTRY_VERIFY_WITH_TIMEOUT(near(pixel(300, 300), QColor(Qt::green)), test::kDeadlineMs);
        QVERIFY(near(pixel(200, 300), QColor(Qt::black)));
        QVERIFY(overlay->paints > paints);
    }
};

QTEST_MAIN(PreviewTest)
#include "preview_test.moc"
