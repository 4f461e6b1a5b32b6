// The preview: draws the engine's newest finished frame, fitted into the item with its aspect kept
// and mirrored left to right while `mirrored` is set (from creation), over a dark fill. The interface
// thread never waits on the frame path: a timer at the display's rate, at most 30 times a second, only
// fetches the newest frame's pointer (a short lock in the engine), a worker thread copies its pixels
// into an image, and the render pass uploads that image. Nothing is copied or redrawn while no new
// frame has finished.
#pragma once

#include "app/model/app_model.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QThreadPool>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class QLCameraEngine;

namespace tavrilo::gpu {
class Texture;
}

namespace tavrilo {

// The most pictures a second the preview shows.
inline constexpr int kPreviewMaxRate = 30;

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

class FramePreview : public QQuickItem {
    Q_OBJECT
    // The model whose engine's frames are shown; without an engine only the fill shows.
    Q_PROPERTY(tavrilo::AppModel* model READ model WRITE setModel NOTIFY modelChanged)
    // Size in pixels of the picture on show; empty before the first frame.
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY pictureChanged)
    // Whether the picture shows mirrored left to right; read at the next redraw.
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)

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

signals:
    void modelChanged();
    void pictureChanged();
    void mirroredChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void updatePolling();
    void poll();
    void takeCopiedFrame();

    QPointer<AppModel> model_;
    PreviewFrameSource source_;
    QTimer timer_;
    // One copy at a time on a thread of our own; the destructor waits for it.
    QThreadPool copier_;
    bool copying_ = false;
    std::uint64_t shownSerial_ = 0;
    const gpu::Texture* shownTexture_ = nullptr;
    QSize pictureSize_;
    bool mirrored_ = true;

    // The copied picture, handed from the worker to the main thread and on to the render pass.
    std::mutex handoverMutex_;
    QImage copied_;   // from the worker, under the mutex
    QImage toUpload_; // main thread, read while the render pass syncs (main thread blocked)
    QImage spare_;    // an uploaded picture's memory, under the mutex, for the next copy
    bool uploadPending_ = false;
};

} // namespace tavrilo
