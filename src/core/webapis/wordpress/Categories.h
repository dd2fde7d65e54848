/*
 * The methods return nothing; each names in its request the event type meant for its outcome.
 */
#pragma once

#include "core/webapis/wordpress/Category.h"
#include "core/webapis/wordpress/WPMethodGroup.h"

namespace webapis::wordpress {

// Categories of the blog and of its posts.
class Categories : public WPMethodGroup
{
    Q_OBJECT
public:
    explicit Categories(WPService *service) : WPMethodGroup(service) {}

    void getCategories();
    void getPostCategories(quint32 postId);
    void setPostCategories(quint32 postId, const QVariantList &categories);
    void newCategory(const Category &category);
    void deleteCategory(qint32 categoryId);
    // The limit is sent in every call, as 5 when the caller gives none.
    void suggestCategories(const QString &text, qint32 most = 5);
};

} // namespace webapis::wordpress
