#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QHBoxLayout;

namespace platform {

// The bar above a navigator's views: navigation content on the left, the view's title in the
// middle, action content on the right. Each view supplies its own content.
class ActionBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActionBar(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    QString title() const;
    // The bar takes the widgets over while they are shown; the owning view keeps them alive.
    void setContent(const QList<QWidget *> &navigation, const QList<QWidget *> &actions);

    static constexpr int preferredHeight = 48;

private:
    void releaseContent();
    // Whether the bar shows exactly these widgets, in these places.
    bool holds(const QList<QWidget *> &navigation, const QList<QWidget *> &actions) const;

    QLabel *_title = nullptr;
    QHBoxLayout *_navigation = nullptr;
    QHBoxLayout *_actions = nullptr;
    QList<QPointer<QWidget>> _shown;
    qsizetype _navigationCount = 0;
};

} // namespace platform
