/*
 * Decides at start-up whether Qt Quick should use its software renderer. It does so only when the
 * environment requests no backend, the graphics API is OpenGL, and a throwaway offscreen OpenGL
 * context reports a renderer whose name matches a processor rasteriser. The probe's context and
 * surface live only inside openGlRenderer. The graphics API is set for the whole process, so the
 * choice has to be made before any window exists.
 */
#include "app/gui/drawing_backend.h"

#include "platform/log/log.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tavrilo {

namespace {

// The renderer's name, or empty when OpenGL cannot be had at all.
QString openGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    // Any failure to get a current context gives an empty name, which isProcessorRasterizer
    // rejects, so the hardware path stays.
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) return {};
    const auto* name = context.functions()->glGetString(GL_RENDERER);
    QString renderer = name ? QString::fromLatin1(reinterpret_cast<const char*>(name)) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace

bool isProcessorRasterizer(const QString& renderer) {
    // These are case-insensitive substring tests, so a name that carries "llvmpipe" anywhere, such
    // as under another layer, also matches.
    return renderer.contains(QLatin1String("llvmpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("softpipe"), Qt::CaseInsensitive) ||
           renderer.contains(QLatin1String("Software Rasterizer"), Qt::CaseInsensitive);
}

bool chooseDrawingBackend() {
    // A backend the user or the platform asked for stays.
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return false;
    // Another API already chosen, such as Vulkan, is left alone.
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL) return false;
    const QString renderer = openGlRenderer();
    if (!isProcessorRasterizer(renderer)) return false;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    platform::log(platform::LogLevel::Info, "gui",
                  "OpenGL is drawn by the processor (" + renderer.toStdString() +
                      "): the windows use Qt Quick's software renderer");
    return true;
}

} // namespace tavrilo
