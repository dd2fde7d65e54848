#include "platform/navigator/Stage.h"

#include "platform/display/Sprite.h"

namespace platform {

Stage *Stage::instance()
{
    static Stage *stage = new Stage;
    return stage;
}

void Stage::setSize(const QSize &size)
{
    if (size == _size)
        return;
    _size = size;
    // Every screen lays itself out for the new size; each tree is then placed once.
    LayoutBatch batch;
    emit resized(size);
}

} // namespace platform
