#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QMessageBox;

namespace platform {

// One native dialog: alerts and multiple-choice dialogs are named by a number from the one
// namespace that all screens share. Texts are always shown as plain text.
struct DialogRequest {
    int id = 0;
    QString title;
    QString message;
    // Empty: the platform's one default button ("OK").
    QStringList buttons;
    bool multipleChoice = false;
};

class DialogBackend
{
public:
    virtual ~DialogBackend() = default;
    virtual void show(const DialogRequest &request) = 0;
    // Takes down every open dialog with this id, without a closing notification.
    virtual void dismiss(int id) = 0;
};

// The dialog service. Backends report a closing with the chosen button's index as text ("0" for
// the first) or a cancelling (dismissed without a button).
class Dialogs : public QObject
{
    Q_OBJECT
public:
    static Dialogs *instance();

    // The service starts with the desktop backend; tests install a RecordingDialogBackend.
    void setBackend(std::unique_ptr<DialogBackend> backend);
    DialogBackend *backend() const { return _backend.get(); }

    void showAlert(int id, const QString &title, const QString &message, const QStringList &buttons = {});
    void showMultipleChoice(int id, const QString &title, const QString &message, const QStringList &buttons);
    void dismiss(int id);

    // Called by backends.
    void reportClosed(int id, int buttonIndex);
    void reportCancelled(int id);

signals:
    void closed(int id, const QString &buttonIndex);
    void cancelled(int id);

private:
    Dialogs();
    std::unique_ptr<DialogBackend> _backend;
};

// Non-modal message boxes on the desktop.
class DesktopDialogBackend : public DialogBackend
{
public:
    void show(const DialogRequest &request) override;
    void dismiss(int id) override;

private:
    static void closeOpen(int id, const std::function<bool(const QString &, const QString &)> &which);
};

// Keeps what was shown; a test closes a dialog as a user would.
class RecordingDialogBackend : public DialogBackend
{
public:
    void show(const DialogRequest &request) override;
    void dismiss(int id) override;

    QList<DialogRequest> shown; // every dialog shown, in order
    QList<DialogRequest> open;  // shown and not yet closed, cancelled or dismissed
    QList<int> dismissed;

    // The open dialog `id` closes with button `index`; returns false when none is open.
    bool close(int id, int index);
    bool cancel(int id);
    const DialogRequest *lastShown() const { return shown.isEmpty() ? nullptr : &shown.last(); }
    const DialogRequest *openDialog(int id) const;

    // Installs a new recording backend on the service and returns it.
    static RecordingDialogBackend *install();
};

} // namespace platform
