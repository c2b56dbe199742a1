#pragma once

#include "platform/completer.h"
#include "platform/image_picker.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tillora {

// What the image file dialog hands back: the chosen files, or nothing on a cancel.
class ImageFileDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by FileDialogImagePicker.")

public:
    using QObject::QObject;

    Q_INVOKABLE void accept(const QList<QUrl> &files);
    Q_INVOKABLE void cancel();
    // The dialog went away without an answer.
    Q_INVOKABLE void viewGone() { cancel(); }

    Completer<std::optional<QList<QUrl>>> result() const { return m_result; }

private:
    Completer<std::optional<QList<QUrl>>> m_result;
};

// The desktop's picker of several images: the file dialog of the window that holds `context`,
// filtered to pictures. This desktop dialog cannot scale the files it hands over, so the size
// hints are left to the caller's own bounding; a longer pick than maxCount is cut by the caller.
class FileDialogImagePicker final : public ImagePicker {
public:
    explicit FileDialogImagePicker(QObject *context) : m_context(context) {}
    QCoro::Task<std::optional<QList<QUrl>>> pickImages(int maxCount, int maxWidth, int maxHeight) override;

private:
    QPointer<QObject> m_context;
};

// Where the support views get their image picker: the file dialog by default; tests install
// a fake. The factory is given the view that asks.
using ImagePickerFactory = std::function<std::shared_ptr<ImagePicker>(QObject *context)>;
std::shared_ptr<ImagePicker> makeImagePicker(QObject *context);
// nullptr restores the file dialog.
void setImagePickerFactory(ImagePickerFactory factory);

} // namespace tillora
