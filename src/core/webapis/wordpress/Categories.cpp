/*
 * Each method builds a request from a remote name, parameters, a parse-function name and an event
 * type, and gives it to loadRequest(). With it go a closure that makes the same call again and the
 * list of arguments that the closure reads back by position. The blog id and login are not in that
 * list, so a repeated call reads them afresh.
 */
#include "core/webapis/wordpress/Categories.h"

#include "core/webapis/wordpress/WPMethodGroupHelper.h"
#include "core/webapis/wordpress/events/WPServiceEvent.h"

namespace webapis::wordpress {

void Categories::getCategories()
{
    loadRequest(makeRequest(QStringLiteral("wp.getCategories"), {blogId(), username(), password()},
                            WPMethodGroupHelper::PARSE_CATEGORIES, WPServiceEvent::GET_CATEGORIES),
                [this](const QVariantList &) { getCategories(); }, {});
}

void Categories::getPostCategories(quint32 postId)
{
    // This call and the next send the post id first and no blog id, unlike the wp. calls.
    loadRequest(makeRequest(QStringLiteral("mt.getPostCategories"), {postId, username(), password()},
                            WPMethodGroupHelper::PARSE_POST_CATEGORIES, WPServiceEvent::GET_POST_CATEGORIES),
                [this](const QVariantList &a) { getPostCategories(a[0].toUInt()); }, {postId});
}

void Categories::setPostCategories(quint32 postId, const QVariantList &categories)
{
    // The closure takes a[0] as the post id and a[1] as the categories, so the list at the end
    // must keep that order.
    loadRequest(makeRequest(QStringLiteral("mt.setPostCategories"),
                            {postId, username(), password(), categories},
                            WPMethodGroupHelper::SET_POST_CATEGORIES, WPServiceEvent::SET_POST_CATEGORIES),
                [this](const QVariantList &a) { setPostCategories(a[0].toUInt(), a[1].toList()); },
                {postId, categories});
}

void Categories::newCategory(const Category &category)
{
    // Boxed once for both the request and the saved arguments; value<Category>() unboxes it on a
    // repeat.
    const QVariant record = QVariant::fromValue(category);
    loadRequest(makeRequest(QStringLiteral("wp.newCategory"), {blogId(), username(), password(), record},
                            WPMethodGroupHelper::NEW_CATEGORY, WPServiceEvent::NEW_CATEGORY),
                [this](const QVariantList &a) { newCategory(a[0].value<Category>()); }, {record});
}

void Categories::deleteCategory(qint32 categoryId)
{
    loadRequest(makeRequest(QStringLiteral("wp.deleteCategory"),
                            {blogId(), username(), password(), categoryId},
                            WPMethodGroupHelper::DELETE_CATEGORY, WPServiceEvent::DELETE_CATEGORY),
                [this](const QVariantList &a) { deleteCategory(a[0].toInt()); }, {categoryId});
}

void Categories::suggestCategories(const QString &text, qint32 most)
{
    // For "al" and 5 the saved list is {"al", 5}, which the closure turns back into
    // suggestCategories("al", 5).
    loadRequest(
        makeRequest(QStringLiteral("wp.suggestCategories"), {blogId(), username(), password(), text, most},
                    WPMethodGroupHelper::PARSE_SUGGESTED_CATEGORIES, WPServiceEvent::SUGGEST_CATEGORIES),
        [this](const QVariantList &a) { suggestCategories(a[0].toString(), a[1].toInt()); }, {text, most});
}

} // namespace webapis::wordpress
