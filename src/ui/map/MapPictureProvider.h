#pragma once

#include <QImage>
#include <QQuickImageProvider>

#include <memory>
#include <mutex>

namespace kestrova {

// The picture a map layer shows (the relief, the heat map), shared between the layer that sets it and the
// QML engine's image provider that hands it out.
// Threads: thread-safe (a monitor; the engine may read from its loading thread).
class MapPictureStore {
public:
    void set(const QImage& image);
    QImage image() const;

private:
    mutable std::mutex mutex_;
    QImage image_;
};

// Serves the store's current image for every "image://<name>/<id>" request: the
// id only tells the engine that the image changed.
// Threads: as QQuickImageProvider requires; it reads only the (thread-safe) store.
class MapPictureProvider final : public QQuickImageProvider {
public:
    explicit MapPictureProvider(std::shared_ptr<const MapPictureStore> store);

    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::shared_ptr<const MapPictureStore> store_;
};

}  // namespace kestrova
