#pragma once

#include <QObject>
#include <QSize>

namespace platform {

// The stage: the whole window the application draws in. On a phone its full-screen size is the
// device screen; on the desktop it is the window's size. Screens follow its resizes.
class Stage : public QObject
{
    Q_OBJECT
public:
    static Stage *instance();

    int stageWidth() const { return _size.width(); }
    int stageHeight() const { return _size.height(); }
    int fullScreenWidth() const { return _size.width(); }
    int fullScreenHeight() const { return _size.height(); }
    QSize size() const { return _size; }

    // Called by the application window (and tests) when the window changes size.
    void setSize(const QSize &size);

signals:
    void resized(QSize size);

private:
    Stage() = default;
    QSize _size;
};

} // namespace platform
