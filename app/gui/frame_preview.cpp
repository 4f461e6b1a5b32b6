#include "app/gui/frame_preview.h"

#include "app/gui/preview_math.h"
#include "app/model/app_model.h"
#include "backends/gpu/camera_engine.h"
#include "platform/gpu/texture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QScreen>

#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tavrilo {

PreviewFrameSource engineFrameSource(std::shared_ptr<QLCameraEngine> engine) {
    return [engine = std::move(engine)]() -> PreviewFrame {
        if (!engine) return {};
        // The count first: a frame that finishes between the two reads is copied once more on
        // the next tick, never missed.
        const std::uint64_t serial = engine->framesFinished();
        return {engine->latestFrame(), serial};
    };
}

QImage imageOfFrame(const gpu::Texture& texture, QImage reuse) {
    QImage::Format format = QImage::Format_Invalid;
    // Bytes B, G, R, A in memory are Qt's 32-bit RGB on a little-endian machine.
    if (texture.pixelFormat() == gpu::PixelFormat::bgra8Unorm &&
        QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        format = QImage::Format_RGB32;
    else if (texture.pixelFormat() == gpu::PixelFormat::rgba8Unorm)
        format = QImage::Format_RGBX8888;
    if (format == QImage::Format_Invalid || texture.width() <= 0 || texture.height() <= 0) return {};

    QImage image = reuse.size() == QSize(texture.width(), texture.height()) && reuse.format() == format
                       ? std::move(reuse)
                       : QImage(texture.width(), texture.height(), format);
    if (image.isNull()) return {};
    gpu::Region region;
    region.width = texture.width();
    region.height = texture.height();
    if (!texture.getBytes(image.bits(), std::size_t(image.bytesPerLine()), region, 0)) return {};
    // The alpha byte is not part of the picture: the preview is opaque.
    if (format == QImage::Format_RGB32) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] |= 0xff000000u;
        }
    }
    return image;
}

QImage imageOverFrame(std::shared_ptr<const gpu::Texture> texture) {
    if (!texture) return {};
    QImage::Format format = QImage::Format_Invalid;
    if (texture->pixelFormat() == gpu::PixelFormat::bgra8Unorm &&
        QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        format = QImage::Format_RGB32;
    else if (texture->pixelFormat() == gpu::PixelFormat::rgba8Unorm)
        format = QImage::Format_RGBX8888;
    // A frame in host memory is drawn where it lies; any other is copied.
    const auto* host = gpu::cpu::cpuTexture(texture.get());
    if (host == nullptr) return imageOfFrame(*texture);
    const gpu::cpu::TextureLevel& level = host->level(0);
    if (format == QImage::Format_Invalid || !level.data || level.width <= 0 || level.height <= 0 ||
        level.rowBytes % 4 != 0)
        return imageOfFrame(*texture);
    // The image's clean-up lets go of the frame.
    auto* keep = new std::shared_ptr<const gpu::Texture>(std::move(texture));
    return QImage(
        reinterpret_cast<const uchar*>(level.data), level.width, level.height, qsizetype(level.rowBytes),
        format, [](void* held) { delete static_cast<std::shared_ptr<const gpu::Texture>*>(held); }, keep);
}

QSize previewDrawableSize(QSizeF backingPixels, bool fullScreen) {
    const double w = backingPixels.width(), h = backingPixels.height();
    if (!(w > 0) || !(h > 0)) return {};
    const double cap = fullScreen ? kPreviewFullScreenDrawableCap : kPreviewDrawableCap;
    const double e = std::min(cap / std::max(w, h), 1.0);
    return {std::max(int(std::lround(w * e)), 1), std::max(int(std::lround(h * e)), 1)};
}

bool previewWindowShows(const QWindow* window) {
    return window && window->isVisible() && window->isExposed() &&
           window->visibility() != QWindow::Minimized && window->visibility() != QWindow::Hidden;
}

FramePreview::FramePreview(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents, true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FramePreview::poll);
    connect(this, &QQuickItem::visibleChanged, this, &FramePreview::updatePolling);
}

void FramePreview::setMirrored(bool mirrored) {
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    update();
    emit mirroredChanged();
}

FramePreview::~FramePreview() { timer_.stop(); }

void FramePreview::clearPicture() {
    shownTexture_ = nullptr;
    toUpload_ = QImage();
    uploadPending_ = true;
    if (!pictureSize_.isEmpty()) {
        pictureSize_ = QSize();
        emit pictureChanged();
    }
    update();
}

void FramePreview::setFrameSource(PreviewFrameSource source) {
    source_ = std::move(source);
    shownSerial_ = 0;
    hiddenSerial_.reset();
    if (!showsFrames_ && source_) hiddenSerial_ = source_().serial;
    clearPicture();
    updatePolling();
}

void FramePreview::setShowsFrames(bool shows) {
    if (shows == showsFrames_) return;
    showsFrames_ = shows;
    if (!shows) {
        // What is on show now belongs to the source before: it never comes back.
        hiddenSerial_ = source_ ? source_().serial : 0;
        clearPicture();
    }
    emit showsFramesChanged();
}

void FramePreview::setModel(AppModel* model) {
    if (model == model_) return;
    disconnect(engineConnection_);
    model_ = model;
    if (model) engineConnection_ = connect(model, &AppModel::engineChanged, this, &FramePreview::takeEngine);
    takeEngine();
    emit modelChanged();
}

void FramePreview::takeEngine() {
    setFrameSource(model_ && model_->engine() ? engineFrameSource(model_->engine()) : PreviewFrameSource());
}

void FramePreview::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        if (value.window) {
            connect(value.window, &QWindow::visibleChanged, this, &FramePreview::updatePolling,
                    Qt::UniqueConnection);
            connect(value.window, &QWindow::visibilityChanged, this, &FramePreview::updateDrawableSize,
                    Qt::UniqueConnection);
        }
        QMetaObject::invokeMethod(this, &FramePreview::updatePolling, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &FramePreview::updateDrawableSize, Qt::QueuedConnection);
    } else if (change == ItemDevicePixelRatioHasChanged) {
        updateDrawableSize();
    }
}

void FramePreview::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) updateDrawableSize();
}

void FramePreview::updateDrawableSize() {
    const QQuickWindow* w = window();
    const double ratio = w ? w->effectiveDevicePixelRatio() : 1.0;
    const QSize drawable = previewDrawableSize(size() * ratio, w && w->visibility() == QWindow::FullScreen);
    if (drawable == drawableSize_) return;
    drawableSize_ = drawable;
    emit drawableSizeChanged();
}

bool FramePreview::drawableCapped() const {
    const QQuickWindow* w = window();
    const QSizeF backing = size() * (w ? w->effectiveDevicePixelRatio() : 1.0);
    return !drawableSize_.isEmpty() && (drawableSize_.width() < std::lround(backing.width()) ||
                                        drawableSize_.height() < std::lround(backing.height()));
}

// Polls only while there is a source and the preview is on a visible window.
void FramePreview::updatePolling() {
    QQuickWindow* w = window();
    const bool wanted = source_ && w && w->isVisible() && isVisible();
    if (!wanted) {
        timer_.stop();
        return;
    }
    double hz = w->screen() ? w->screen()->refreshRate() : 60;
    if (!(hz >= 1)) hz = 60;
    // At most 30 pictures a second: each upload costs the render thread's machine time that a
    // faster preview would not show (cameras give 30 frames a second or fewer).
    hz = std::min(hz, double(kPreviewMaxRate));
    timer_.setInterval(std::max(4, int(std::lround(1000.0 / hz))));
    if (!timer_.isActive()) timer_.start();
}

void FramePreview::poll() {
    // A minimised or covered window shows nothing: no frame is fetched or drawn for it.
    if (!source_ || !showsFrames_ || !previewWindowShows(window())) return;
    PreviewFrame frame = source_();
    if (frame.texture && hiddenSerial_ && frame.serial <= *hiddenSerial_) frame.texture.reset();
    if (!frame.texture) {
        if (shownTexture_) {
            // The source has no picture any more: back to the fill.
            shownSerial_ = frame.serial;
            clearPicture();
        }
        return;
    }
    if (frame.texture.get() == shownTexture_ && frame.serial == shownSerial_) return;
    shownTexture_ = frame.texture.get();
    shownSerial_ = frame.serial;
    toUpload_ = imageOverFrame(std::move(frame.texture));
    uploadPending_ = true;
    if (pictureSize_ != toUpload_.size()) {
        pictureSize_ = toUpload_.size();
        emit pictureChanged();
    }
    emit frameTaken();
    update();
}

// Node tree: a rectangle of the clear colour over the whole item, and as its only child the
// picture's image node. A new picture gets a new image node, which owns its texture, so the old
// texture goes with the old node.
QSGNode* FramePreview::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    QQuickWindow* w = window();
    auto* fill = static_cast<QSGRectangleNode*>(oldNode);
    if (!fill) {
        fill = w->createRectangleNode();
        fill->setColor(clearColor());
    }
    fill->setRect(boundingRect());

    auto* picture = static_cast<QSGImageNode*>(fill->firstChild());
    if (uploadPending_) {
        uploadPending_ = false;
        if (picture) {
            fill->removeChildNode(picture);
            delete picture;
            picture = nullptr;
        }
        if (!toUpload_.isNull()) {
            QSGTexture* texture = w->createTextureFromImage(toUpload_);
            if (texture) {
                picture = w->createImageNode();
                picture->setTexture(texture);
                picture->setOwnsTexture(true);
                picture->setFiltering(QSGTexture::Linear);
                fill->appendChildNode(picture);
            }
        }
        // The texture keeps what it needs of the image until it is uploaded.
        toUpload_ = QImage();
    }
    if (picture) {
        const QSize size = picture->texture()->textureSize();
        const QRectF rect = size.height() > 0
                                ? fittedFrameRect(this->size(), double(size.width()) / size.height())
                                : QRectF();
        picture->setRect(rect);
        picture->setSourceRect(QRectF(QPointF(0, 0), size));
        picture->setTextureCoordinatesTransform(mirrored_ ? QSGImageNode::MirrorHorizontally
                                                          : QSGImageNode::NoTransform);
    }
    return fill;
}

} // namespace tavrilo
