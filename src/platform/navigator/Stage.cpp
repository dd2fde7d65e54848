#include "platform/navigator/Stage.h"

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
    emit resized(size);
}

} // namespace platform
