#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

class ViewNavigator;

// A screen of a navigator. The navigator makes it from its factory, hands it its data, shows it,
// and deletes it once another view is current (a view popped back to is made anew).
//
// Lifecycle, in order: constructor → setData → added to the navigator → creationComplete() →
// viewActivate(); later viewDeactivate() when another view is pushed over it or it is popped,
// the navigator's transitionEnd, and deletion.
class View : public QWidget
{
    Q_OBJECT
public:
    explicit View(QWidget *parent = nullptr);
    ~View() override;

    ViewNavigator *navigator() const;
    QObject *data() const { return _data; }
    void setData(QObject *data) { _data = data; }

    // The object handed to the view that becomes current when this one is popped.
    virtual QObject *createReturnObject() { return nullptr; }

    // The hardware back key (Escape or Back on the desktop). Return true to prevent the
    // navigator's own back action (a pop).
    virtual bool backKeyPressed() { return false; }

    // Action bar content; the view owns the widgets.
    QString title() const { return _title; }
    void setTitle(const QString &title);
    void setNavigationContent(const QList<QWidget *> &widgets);
    void setActionContent(const QList<QWidget *> &widgets);
    QList<QWidget *> navigationContent() const;
    QList<QWidget *> actionContent() const;
    bool actionBarVisible() const { return _actionBarVisible; }
    void setActionBarVisible(bool visible);

    bool isActive() const { return _active; }

signals:
    void creationCompleted();
    void activated();
    void deactivated();

protected:
    // Override to build the view's children; called once, after data and navigator are set.
    virtual void creationComplete() {}
    virtual void viewActivate() {}
    virtual void viewDeactivate() {}

private:
    friend class ViewNavigator;
    void attach(ViewNavigator *navigator);
    void activate();
    void deactivate();

    QPointer<ViewNavigator> _navigator;
    QPointer<QObject> _data;
    QString _title;
    QList<QPointer<QWidget>> _navigationContent;
    QList<QPointer<QWidget>> _actionContent;
    bool _actionBarVisible = true;
    bool _created = false;
    bool _active = false;
};

} // namespace platform
