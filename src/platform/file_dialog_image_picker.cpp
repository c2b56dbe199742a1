/*
 * Opens a QML file dialog and turns its answer into an awaitable result. pickImages creates a
 * state object, hands it to the view as its "picker" property and suspends on the state's
 * completer; accept or cancel on that state completes it and lets the coroutine go on.
 * makeImagePicker chooses between this picker and an installed factory.
 */
#include "file_dialog_image_picker.h"

#include "platform/dialog_host.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <stdexcept>

namespace tillora {

namespace {

ImagePickerFactory &factory()
{
    static ImagePickerFactory installed;
    return installed;
}

} // namespace

void ImageFileDialogState::accept(const QList<QUrl> &files)
{
    // The first answer wins: a viewGone that follows accept finds the result completed and changes
    // nothing.
    if (!m_result.isCompleted())
        m_result.complete(files);
}

void ImageFileDialogState::cancel()
{
    if (!m_result.isCompleted())
        m_result.complete(std::nullopt);
}

QCoro::Task<std::optional<QList<QUrl>>> FileDialogImagePicker::pickImages(int maxCount, int maxWidth, int maxHeight)
{
    Q_UNUSED(maxCount)
    Q_UNUSED(maxWidth)
    Q_UNUSED(maxHeight)
    auto *state = new ImageFileDialogState;
    // Held as a copy in the coroutine's frame, so the co_await below does not reach through the
    // state, which is deleted together with the view.
    const Completer<std::optional<QList<QUrl>>> answer = state->result();
    QQuickWindow *window = windowOf(m_context.data());
    QQmlEngine *engine = m_context ? qmlEngine(m_context.data()) : nullptr;
    if (!window || !engine) {
        // The state has no parent until the view exists, so both failure exits delete it by hand.
        delete state;
        throw std::runtime_error("the image picker has no window to open in");
    }
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/platform/ImageFileDialog.qml")));
    QObject *view = component.isError() ? nullptr : component.createWithInitialProperties(
        {{QStringLiteral("picker"), QVariant::fromValue(state)}});
    if (!view) {
        const QString why = component.errorString();
        delete state;
        throw std::runtime_error("the image picker could not be opened: " + why.toStdString());
    }
    // With C++ ownership the QML garbage collector leaves the view alone; its life ends through
    // closed() or its parent window.
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    state->setParent(view);
    view->setParent(window); // goes with the window at the latest
    // The QObject parent governs lifetime only; an item also needs a visual parent to appear in
    // the window.
    if (auto *item = qobject_cast<QQuickItem *>(view))
        item->setParentItem(window->contentItem());
    QObject::connect(view, SIGNAL(closed()), view, SLOT(deleteLater()));
    QMetaObject::invokeMethod(view, "open");
    const std::optional<QList<QUrl>> files = co_await answer;
    co_return files;
}

std::shared_ptr<ImagePicker> makeImagePicker(QObject *context)
{
    // The first pair of brackets fetches the stored function, the second calls it with the
    // context.
    if (factory())
        return factory()(context);
    return std::make_shared<FileDialogImagePicker>(context);
}

void setImagePickerFactory(ImagePickerFactory installed)
{
    factory() = std::move(installed);
}

} // namespace tillora
