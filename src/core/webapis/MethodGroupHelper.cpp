/*
 * Keeps the parse functions in a hash by name; adding a second one under the same name replaces
 * the first.
 */
#include "core/webapis/MethodGroupHelper.h"

namespace webapis {

QVariant MethodGroupHelper::parse(const QVariant &reply, const QString &functionName) const
{
    const auto found = _functions.constFind(functionName);
    return found == _functions.constEnd() ? reply : (*found)(reply);
}

void MethodGroupHelper::addParseFunction(const QString &functionName, ParseFunction function)
{
    _functions.insert(functionName, std::move(function));
}

} // namespace webapis
