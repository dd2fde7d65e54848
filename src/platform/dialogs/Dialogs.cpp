#include "platform/dialogs/Dialogs.h"

#include "platform/dialogs/FirstFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

// A message box that can always be closed, as a phone's alert can be dismissed: with several
// buttons and none of them a cancel button, closing the window or pressing Escape cancels it. A
// box of one button keeps the desktop's way, which presses that button.
class ClosableMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (buttons().size() > 1 && !escapeButton())
            QDialog::closeEvent(event);
        else
            QMessageBox::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (buttons().size() > 1 && !escapeButton() && event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

const char *dialogIdProperty = "pellitonDialogId";

// The message box of `request`, over `owner`, not yet shown.
QMessageBox *makeBox(const DialogRequest &request, QWidget *owner)
{
    auto *box = new ClosableMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(request.title);
    box->setText(request.title);
    box->setInformativeText(request.message);
    // The box's text format covers its main text only; the message, which may carry a server's
    // text, is shown as plain text too, and nothing in it opens as a link.
    if (auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        message->setTextFormat(Qt::PlainText);
        message->setOpenExternalLinks(false);
        message->setTextInteractionFlags(message->textInteractionFlags() &
                                         ~(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard));
    }
    box->setProperty(dialogIdProperty, request.id);
    const QStringList buttons =
        request.buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : request.buttons;
    QList<QAbstractButton *> made;
    for (const QString &label : buttons)
        made << box->addButton(label, QMessageBox::AcceptRole);
    const int id = request.id;
    auto chosen = std::make_shared<bool>(false);
    QObject::connect(box, &QMessageBox::buttonClicked, box, [id, made, chosen](QAbstractButton *button) {
        *chosen = true;
        Dialogs::instance()->reportClosed(id, int(made.indexOf(button)));
    });
    QObject::connect(box, &QMessageBox::finished, box, [id, chosen](int) {
        if (!*chosen)
            Dialogs::instance()->reportCancelled(id);
    });
    return box;
}

// A dialog asked for before its window is shown opens once the window has drawn its first frame
// (see FirstFrameWait): the window then has its place and size, so the dialog opens centred over
// it, and the window's first frame waits neither for the dialog to be made nor for it to be laid
// out and drawn. It goes with its window.
class ShowAfterFirstFrame : public QObject
{
public:
    ShowAfterFirstFrame(const DialogRequest &request, QWidget *owner)
        : QObject(owner), _request(request), _owner(owner)
    {
        waiting().append(this);
        new FirstFrameWait(
            owner, [this] { release(); }, this);
    }
    ~ShowAfterFirstFrame() override { waiting().removeOne(this); }

    // The dialogs still waiting, oldest first.
    static QList<ShowAfterFirstFrame *> &waiting()
    {
        static QList<ShowAfterFirstFrame *> all;
        return all;
    }
    const DialogRequest &request() const { return _request; }
    // It will not open.
    void cancel()
    {
        _released = true;
        waiting().removeOne(this);
        deleteLater();
    }

private:
    void release()
    {
        if (_released)
            return;
        cancel();
        QMessageBox *box = makeBox(_request, _owner);
        box->show();
        box->raise();
    }

    DialogRequest _request;
    QWidget *_owner;
    bool _released = false;
};

} // namespace

Dialogs *Dialogs::instance()
{
    static Dialogs *dialogs = new Dialogs;
    return dialogs;
}

Dialogs::Dialogs() : _backend(std::make_unique<DesktopDialogBackend>())
{}

void Dialogs::setBackend(std::unique_ptr<DialogBackend> backend)
{
    _backend = std::move(backend);
}

void Dialogs::showAlert(int id, const QString &title, const QString &message, const QStringList &buttons)
{
    if (_backend)
        _backend->show(DialogRequest{id, title, message, buttons, false});
}

void Dialogs::showMultipleChoice(int id, const QString &title, const QString &message,
                                 const QStringList &buttons)
{
    if (_backend)
        _backend->show(DialogRequest{id, title, message, buttons, true});
}

void Dialogs::dismiss(int id)
{
    if (_backend)
        _backend->dismiss(id);
}

void Dialogs::reportClosed(int id, int buttonIndex)
{
    emit closed(id, QString::number(buttonIndex));
}

void Dialogs::reportCancelled(int id)
{
    emit cancelled(id);
}

void DesktopDialogBackend::show(const DialogRequest &request)
{
    // A dialog belongs to the application's window, so it stays over it even when shown before
    // the window has become active.
    // At launch the window may not be shown yet: it still owns the dialog, which then opens over it.
    QWidget *owner = QApplication::activeWindow();
    // Never another dialog, which may be gone before this one.
    if (qobject_cast<QMessageBox *>(owner))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    QWidget *hiddenWindow = nullptr;
    if (!owner) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(w) || w->windowType() != Qt::Window)
                continue;
            if (w->isVisible()) {
                owner = w;
                break;
            }
            if (!hiddenWindow)
                hiddenWindow = w;
        }
        if (!owner)
            owner = hiddenWindow;
    }
    // The same dialog shown again replaces the copy still open. Identifiers alone do not tell
    // dialogs apart: several kinds share the unrouted identifier 0.
    closeOpen(request.id, [&request](const QString &title, const QString &message) {
        return title == request.title && message == request.message;
    });
    if (owner && !owner->isVisible()) {
        new ShowAfterFirstFrame(request, owner);
        return;
    }
    QMessageBox *box = makeBox(request, owner);
    box->show();
    box->raise();
}

void DesktopDialogBackend::dismiss(int id)
{
    closeOpen(id, [](const QString &, const QString &) { return true; });
}

// Closes, without reporting, the open dialogs of `id` that `which` picks by their title and
// message; those still waiting to open never will.
void DesktopDialogBackend::closeOpen(int id,
                                     const std::function<bool(const QString &, const QString &)> &which)
{
    for (ShowAfterFirstFrame *waiting : QList(ShowAfterFirstFrame::waiting()))
        if (waiting->request().id == id && which(waiting->request().title, waiting->request().message))
            waiting->cancel();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->property(dialogIdProperty).toInt() == id && box->isVisible() &&
            which(box->text(), box->informativeText())) {
            box->disconnect();
            box->close();
        }
    }
}

void RecordingDialogBackend::show(const DialogRequest &request)
{
    shown << request;
    open << request;
}

void RecordingDialogBackend::dismiss(int id)
{
    dismissed << id;
    open.removeIf([id](const DialogRequest &r) { return r.id == id; });
}

const DialogRequest *RecordingDialogBackend::openDialog(int id) const
{
    for (const DialogRequest &r : open)
        if (r.id == id)
            return &r;
    return nullptr;
}

bool RecordingDialogBackend::close(int id, int index)
{
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i].id == id) {
            open.removeAt(i);
            Dialogs::instance()->reportClosed(id, index);
            return true;
        }
    }
    return false;
}

bool RecordingDialogBackend::cancel(int id)
{
    for (qsizetype i = open.size() - 1; i >= 0; --i) {
        if (open[i].id == id) {
            open.removeAt(i);
            Dialogs::instance()->reportCancelled(id);
            return true;
        }
    }
    return false;
}

RecordingDialogBackend *RecordingDialogBackend::install()
{
    auto backend = std::make_unique<RecordingDialogBackend>();
    RecordingDialogBackend *raw = backend.get();
    Dialogs::instance()->setBackend(std::move(backend));
    return raw;
}

} // namespace platform
