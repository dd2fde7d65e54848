#pragma once

#include <QString>

#include <stdexcept>

namespace mathml {

// Raised inside the renderer when markup cannot be laid out; MathML::parse lets it through to its
// caller, MathML::tryParse turns it into a value.
class MathMLError : public std::runtime_error
{
public:
    explicit MathMLError(const QString &message)
        : std::runtime_error(message.toStdString()), _message(message)
    {}
    const QString &message() const { return _message; }

private:
    QString _message;
};

} // namespace mathml
