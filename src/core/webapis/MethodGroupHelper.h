#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace webapis {

// Calls one of its parse functions by name on a reply value.
class MethodGroupHelper
{
public:
    using ParseFunction = std::function<QVariant(const QVariant &reply)>;

    virtual ~MethodGroupHelper() = default;

    // The named function's result; a name that the helper lacks returns the reply unchanged, as
    // "returnStruct" does.
    QVariant parse(const QVariant &reply, const QString &functionName) const;
    bool hasParseFunction(const QString &functionName) const { return _functions.contains(functionName); }

protected:
    void addParseFunction(const QString &functionName, ParseFunction function);

private:
    QHash<QString, ParseFunction> _functions;
};

} // namespace webapis
