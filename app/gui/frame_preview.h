// The preview: draws the engine's newest finished frame, fitted into the item with its aspect kept
// and mirrored left to right while `mirrored` is set (from creation), over a dark fill. The interface
// thread never waits on the frame path: a timer at the display's rate, at most 30 times a second, only
// fetches the newest frame's pointer (a short lock in the engine), and the render pass uploads the
// frame's own memory, which an image header over it keeps alive until then; nothing is copied on the
// way. Nothing is fetched or redrawn while no new frame has finished, or while the window is hidden,
// minimised or not exposed. The surface the picture is drawn at is capped like a drawable: at most
// 1280 pixels on its longer side, 1920 in full screen (`drawableSize`; the main window renders the
// preview through a layer of that size when the cap bites).
#pragma once

#include "app/model/app_model.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QLCameraEngine;

namespace tavrilo::gpu {
class Texture;
}

namespace tavrilo {

// The most pictures a second the preview shows.
inline constexpr int kPreviewMaxRate = 30;
// The longest side of the surface the picture is drawn at, in a window and in full screen.
inline constexpr int kPreviewDrawableCap = 1280;
inline constexpr int kPreviewFullScreenDrawableCap = 1920;

// The drawing surface for a view of `backingPixels`: scaled down, aspect kept, so that its longer side
// is at most the cap; never scaled up. Empty for an empty view.
QSize previewDrawableSize(QSizeF backingPixels, bool fullScreen);

// Whether a window shows anything at all: visible, not minimised, and exposed (on screen and not
// covered, as far as the window system tells).
bool previewWindowShows(const QWindow* window);

// One reading of the frame source: the newest finished frame (null when there is none) and a
// number that changes whenever a newer frame has finished.
struct PreviewFrame {
    std::shared_ptr<const gpu::Texture> texture;
    std::uint64_t serial = 0;
};
using PreviewFrameSource = std::function<PreviewFrame()>;

// The engine's newest preview frame; holds the engine.
PreviewFrameSource engineFrameSource(std::shared_ptr<QLCameraEngine> engine);

// The frame's pixels as an image (8-bit BGRA or RGBA frames; a null image for any other format).
// Copies into `reuse` when it has the frame's size and format, else into a new image; safe on any
// thread.
QImage imageOfFrame(const gpu::Texture& texture, QImage reuse = QImage());
// The frame as an image without copying: a header over the frame's own memory that keeps the frame
// alive while the image (or a copy of it) lives. Falls back to imageOfFrame for a frame whose memory
// the host cannot read in place. The frame's alpha is 1 by construction; the image says it has none.
QImage imageOverFrame(std::shared_ptr<const gpu::Texture> texture);

class FramePreview : public QQuickItem {
    Q_OBJECT
    // The model whose engine's frames are shown; without an engine only the fill shows.
    Q_PROPERTY(tavrilo::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // Size in pixels of the picture on show; empty before the first frame.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureChanged)
    // Whether the picture shows mirrored left to right; read at the next redraw.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    // False while the source's frames are not to be seen (the network camera has no picture yet):
    // the preview clears to the fill, and when it is set again shows only frames finished after.
    Q_PROPERTY(bool showsFrames READ showsFrames WRITE setShowsFrames NOTIFY showsFramesChanged)
    // The capped drawing surface in pixels, and whether the cap makes it smaller than the item.
    Q_PROPERTY(QSize drawableSize READ drawableSize NOTIFY drawableSizeChanged)
    Q_PROPERTY(bool drawableCapped READ drawableCapped NOTIFY drawableSizeChanged)

public:
    // The fill where there is no picture.
    static QColor clearColor() { return QColor::fromRgbF(0.08f, 0.08f, 0.09f); }

    explicit FramePreview(QQuickItem* parent = nullptr);
    ~FramePreview() override;

    // Where the frames come from; replaces any earlier source and drops its picture.
    void setFrameSource(PreviewFrameSource source);
    AppModel* model() const { return model_; }
    void setModel(AppModel* model);
    QSize pictureSize() const { return pictureSize_; }
    bool mirrored() const { return mirrored_; }
    void setMirrored(bool mirrored);
    bool showsFrames() const { return showsFrames_; }
    void setShowsFrames(bool shows);
    QSize drawableSize() const { return drawableSize_; }
    bool drawableCapped() const;

signals:
    void modelChanged();
    void pictureChanged();
    void mirroredChanged();
    void showsFramesChanged();
    void drawableSizeChanged();
    // A newer frame was taken for the next redraw (emitted before the redraw is asked for).
    void frameTaken();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void updatePolling();
    void updateDrawableSize();
    void poll();
    void clearPicture();
    // The frames of the model's engine, taken again whenever the model replaces it.
    void takeEngine();

    QPointer<AppModel> model_;
    QMetaObject::Connection engineConnection_;
    PreviewFrameSource source_;
    QTimer timer_;
    std::uint64_t shownSerial_ = 0;
    const gpu::Texture* shownTexture_ = nullptr;
    QSize pictureSize_;
    bool mirrored_ = true;
    bool showsFrames_ = true;
    // While frames are not to be seen, and after: the newest serial finished before they were hidden.
    std::optional<std::uint64_t> hiddenSerial_;
    QSize drawableSize_;

    // Main thread; read while the render pass syncs (main thread blocked).
    QImage toUpload_;
    bool uploadPending_ = false;
};

} // namespace tavrilo
