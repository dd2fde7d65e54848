#pragma once

#include "math/display/mathml/MathML.h"
#include "math/display/mathml/MathMLBaseSprite.h"
#include "math/display/mathml/MathMLSettings.h"
#include "platform/text/FixedTextMetrics.h"

#include <gtest/gtest.h>

#include <memory>

namespace mathmltest {

// Layouts under the fixed metric at size 10: a character is 6 wide, a line 12 high, so a field of
// n characters is 6n + 4 by 16 and an empty field 4 by 16.
class MathMLFixture : public ::testing::Test
{
protected:
    MathMLFixture();
    ~MathMLFixture() override;

    void setScale(double S);
    void setPlatform(const QString &name);

    // Lays `markup` out at theMaxWidth `maxWidth`; fails the test on an error.
    std::unique_ptr<mathml::DisplayContainer> layout(const QString &markup, int maxWidth = 1000);
    // The error text of laying `markup` out (empty when it lays out).
    QString errorOf(const QString &markup, int maxWidth = 1000);

    platform::TextFormat format() const;

private:
    platform::ScopedTextMetrics _metrics{std::make_shared<platform::FixedTextMetrics>()};
    std::function<double()> _savedScale;
    std::function<QString()> _savedPlatform;
};

// The element at a path of child indexes below `root`.
mathml::DisplayObject *at(const mathml::DisplayObject *root, std::initializer_list<int> path);
mathml::MathMLBaseSprite *elementAt(const mathml::DisplayObject *root, std::initializer_list<int> path);

} // namespace mathmltest
