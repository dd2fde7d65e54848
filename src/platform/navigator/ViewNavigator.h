#pragma once

#include "platform/navigator/View.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QStackedWidget;

namespace platform {

class ActionBar;

using ViewFactory = std::function<View *()>;

// How a navigation moves the views: Default slides towards the left for a push (the new view
// comes in from the right) and towards the right for a pop.
enum class Transition { Default, SlideLeft, SlideRight, None };

// A stack of views with an action bar. Only the top view exists as an object: a view popped
// back to is made anew from its factory with the data it had, and can tell the return from a
// fresh push by poppedViewReturnedObject().
//
// A push or pop makes the change at once and ends with transitionEnd on the next turn of the
// event loop (after the transition duration); the view that was left is deleted right after
// transitionEnd. Navigation asked for while a transition runs waits until it has ended.
class ViewNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit ViewNavigator(QWidget *parent = nullptr);
    ~ViewNavigator() override;

    template <class T> void pushView(QObject *data = nullptr, Transition transition = Transition::Default)
    {
        pushView([] { return new T; }, data, transition);
    }
    void pushView(ViewFactory factory, QObject *data = nullptr, Transition transition = Transition::Default);
    void popView(Transition transition = Transition::Default);
    void popToFirstView(Transition transition = Transition::Default);
    // The first view; made at once when the navigator is empty.
    void setFirstView(ViewFactory factory, QObject *data = nullptr);

    View *activeView() const;
    int length() const { return int(_stack.size()); }
    bool isTransitioning() const { return _transitioning; }

    // The object that the popped view returned, for the view made by the latest pop; null after
    // a push.
    QObject *poppedViewReturnedObject() const { return _returned; }

    // The hardware back key: the active view may prevent it; otherwise the navigator pops when
    // it has more than one view. Returns whether anything consumed the key.
    bool backKey();

    ActionBar *actionBar() const { return _actionBar; }
    QRect contentRect() const;
    void refreshActionBar();

    // Milliseconds that a slide takes, and so between a navigation and its transitionEnd
    // (0: no slide, transitionEnd on the next event-loop turn).
    static void setTransitionDuration(int ms);
    static int transitionDuration();

signals:
    void viewChanged(platform::View *active);
    void transitionEnd();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Entry {
        ViewFactory factory;
        QPointer<QObject> data;
    };
    void whenIdle(std::function<void()> operation);
    // Pops down to `depth` views (at least 1), handing the popped view's return object on.
    void popTo(std::size_t depth, Transition transition);
    void present(View *view, View *leaving, Transition transition);
    void slide(View *view, View *leaving, int direction);
    View *make(const Entry &entry);
    void finishTransition();

    std::vector<Entry> _stack;
    QPointer<View> _active;
    QPointer<View> _leaving;
    QPointer<QObject> _returned;
    ActionBar *_actionBar = nullptr;
    QWidget *_content = nullptr;
    bool _transitioning = false;
    QPointer<QVariantAnimation> _slide;
    std::vector<std::function<void()>> _waiting;
};

} // namespace platform
