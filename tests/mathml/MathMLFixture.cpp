/*
 * Puts the renderer's global settings into a known state for each test and gives tests short ways
 * to lay out markup and reach into the result. The constructor saves the scale and platform
 * callbacks before replacing them, and the destructor puts them back and resets the maximum width
 * to 0. layout() and errorOf() share one route through MathML::tryParse; at() and elementAt() then
 * walk the tree.
 */
#include "MathMLFixture.h"

using namespace mathml;

namespace mathmltest {

MathMLFixture::MathMLFixture()
    : _savedScale(MathMLSettings::averageScale), _savedPlatform(MathMLSettings::platform)
{
    setScale(1);
    setPlatform(QStringLiteral("Google Play"));
}

MathMLFixture::~MathMLFixture()
{
    MathMLSettings::averageScale = _savedScale;
    MathMLSettings::platform = _savedPlatform;
    MathML::theMaxWidth = 0;
}

void MathMLFixture::setScale(double S)
{
    MathMLSettings::averageScale = [S] { return S; };
}

void MathMLFixture::setPlatform(const QString &name)
{
    MathMLSettings::platform = [name] { return name; };
}

platform::TextFormat MathMLFixture::format() const
{
    platform::TextFormat f;
    f.size = 10;
    return f;
}

std::unique_ptr<DisplayContainer> MathMLFixture::layout(const QString &markup, int maxWidth)
{
    // The width limit is global, so it is set before every layout and never carried over from an
    // earlier call.
    MathML::theMaxWidth = maxWidth;
    auto outcome = MathML::tryParse(markup, format());
    EXPECT_TRUE(outcome.drawing) << outcome.error.toStdString();
    if (!outcome.drawing)
        return std::make_unique<DisplayContainer>();
    return std::move(outcome.drawing);
}

QString MathMLFixture::errorOf(const QString &markup, int maxWidth)
{
    MathML::theMaxWidth = maxWidth;
    return MathML::tryParse(markup, format()).error;
}

DisplayObject *at(const DisplayObject *root, std::initializer_list<int> path)
{
    const DisplayObject *node = root;
    for (int index : path) {
        const auto *container = dynamic_cast<const DisplayContainer *>(node);
        // A wrong path prints the whole tree and gives null.
        if (!container || index >= container->numChildren()) {
            ADD_FAILURE() << "no child " << index << " in\n" << root->describe().toStdString();
            return nullptr;
        }
        node = container->childAt(index);
    }
    return const_cast<DisplayObject *>(node);
}

MathMLBaseSprite *elementAt(const DisplayObject *root, std::initializer_list<int> path)
{
    return dynamic_cast<MathMLBaseSprite *>(at(root, path));
}

} // namespace mathmltest
