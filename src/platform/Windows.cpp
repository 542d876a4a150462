#include "Windows.h"

#include "LockedScreen.h"
#include "ReadableValues.h"
#include "Ui.h"
#include "UserAction.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace Windows {

namespace {

// When a window was opened, in the order of the program's openings.
const char *const OpenedAsProperty = "windowsOpenedAs";

void stampOpening(QWidget *window)
{
    static quint64 openings = 0;
    window->setProperty(OpenedAsProperty, ++openings);
}

QHash<QString, Registration> &registry()
{
    static QHash<QString, Registration> r;
    return r;
}

WarningHandler &registryWarningHandler()
{
    static WarningHandler h;
    return h;
}

void registryWarning(const QString &text)
{
    if (registryWarningHandler())
        registryWarningHandler()(text);
    else
        qWarning("%s", qPrintable(text));
}

// The first property the window's own classes declare, past those of Qt's widget classes.
int firstOwnProperty(const QMetaObject *meta)
{
    const QMetaObject *base = meta;
    while (base && QByteArray(base->className()) != "QDialog" && QByteArray(base->className()) != "QWidget"
        && QByteArray(base->className()) != "QMainWindow")
        base = base->superClass();
    return base ? base->propertyCount() : 0;
}

// Makes and loads a registered window; null when the name is unknown or the load refuses.
QWidget *prepare(const QString &name, const Properties &handOver, QWidget *parent)
{
    const auto found = registry().constFind(name);
    if (found == registry().cend() || !found->make) {
        registryWarning(QStringLiteral("No window named %1 is registered").arg(name));
        return nullptr;
    }
    // A window that fails on the database while it is made or loaded has told the user why and
    // is not shown; the window that opens it stays usable.
    QWidget *window = nullptr;
    if (!UserAction::run([&] { window = found->make(parent); }))
        return nullptr;
    // The title its class gives it, before any patient is handed over, names its kind.
    if (!window->windowTitle().trimmed().isEmpty())
        Ui::setKind(window, window->windowTitle());
    const QMetaObject *meta = window->metaObject();
    for (auto it = handOver.cbegin(); it != handOver.cend(); ++it) {
        const int index = meta->indexOfProperty(it.key().toLatin1().constData());
        // A value the window does not declare would be lost without a word.
        if (index < firstOwnProperty(meta) || !meta->property(index).write(window, it.value()))
            registryWarning(QStringLiteral("Window %1 takes no property %2").arg(name, it.key()));
    }
    bool loaded = true;
    if (found->load && !(UserAction::run([&] { loaded = found->load(window); }) && loaded)) {
        delete window;
        return nullptr;
    }
    return window;
}
} // namespace

void add(const QString &name, Registration registration)
{
    registry().insert(name, std::move(registration));
}

void remove(const QString &name)
{
    registry().remove(name);
}

bool exists(const QString &name)
{
    return registry().contains(name);
}

QStringList names()
{
    QStringList all = registry().keys();
    all.sort();
    return all;
}

Outcome showModal(const QString &name, const Properties &handOver, QWidget *parent, After after)
{
    Outcome outcome;
    std::unique_ptr<QWidget> window(prepare(name, handOver, parent));
    if (!window)
        return outcome;
    auto *dialog = qobject_cast<QDialog *>(window.get());
    if (!dialog) {
        registryWarning(QStringLiteral("Window %1 cannot be shown modally").arg(name));
        return outcome;
    }
    outcome.shown = true;
    outcome.result = Ui::ShowModal(dialog, after == After::Nothing);
    const QMetaObject *meta = dialog->metaObject();
    for (int i = firstOwnProperty(meta); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        outcome.values.insert(QString::fromLatin1(p.name()), p.read(dialog));
    }
    const auto valid = outcome.values.constFind(QStringLiteral("Valid"));
    outcome.Valid = valid != outcome.values.cend() ? valid->toBool() : outcome.result == QDialog::Accepted;
    return outcome;
}

QWidget *show(const QString &name, const Properties &handOver, QWidget *parent)
{
    QWidget *window = prepare(name, handOver, parent);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    stampOpening(window);
    // Without an owner the window stands on its own: as a dialog, X11 window managers would keep it
    // above every other window of the program.
    if (!parent && !window->isVisible())
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    Ui::keepHeadingsWhole();
    Ui::keepValuesReadable();
    // Placed as a modal window is: on the screen, over the window it opens from.
    if (auto *dialog = qobject_cast<QDialog *>(window); dialog && !dialog->isVisible())
        Ui::placeOnOwner(dialog);
    LockedScreen::opensOver(window, QApplication::activeWindow());
    window->show();
    return window;
}

namespace {
bool opensFrom(const QWidget *window, const QWidget *owner)
{
    for (const QWidget *w = window->parentWidget(); w; w = w->parentWidget()) {
        if (w == owner)
            return true;
    }
    return false;
}

// The next window to close: the modal one in front, else the shown window opened last of those
// from which no other shown window was opened, so that each window's own question on its work
// names that window, not the list or window it was opened from.
QDialog *nextOpenWindow(QWidget *keep)
{
    if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()); modal && modal != keep)
        return modal;
    QList<QDialog *> open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (dialog && dialog != keep && dialog->isVisible())
            open.append(dialog);
    }
    QDialog *next = nullptr;
    for (QDialog *dialog : std::as_const(open)) {
        const bool leaf = std::none_of(
            open.cbegin(), open.cend(), [dialog](const QDialog *other) { return opensFrom(other, dialog); });
        if (leaf
            && (!next
                || dialog->property(OpenedAsProperty).toULongLong()
                    > next->property(OpenedAsProperty).toULongLong()))
            next = dialog;
    }
    return next ? next : open.value(0);
}
} // namespace

QString answerAwaitedText()
{
    return QStringLiteral(
        "A window is still open over the work that opened it (a question, a password prompt, "
        "a window opened from another), and that work waits for it, so nothing was closed. "
        "Answer or close that window first, then try again.");
}

bool closeAllBut(QWidget *keep, const QString &whose)
{
    // A window deleted under its waiting press, or a session ended under it, would let the press
    // run on in a freed window or under the next log-in.
    if (!Ui::pressesWaiting().isEmpty()) {
        Ui::MsgBox(answerAwaitedText(), Ui::Exclamation, Ui::appTitle());
        return false;
    }
    QSet<QDialog *> tried;
    while (QDialog *window = nextOpenWindow(keep)) {
        if (tried.contains(window))
            return false;
        std::optional<LockedScreen::Closing> behalf;
        if (!whose.isEmpty())
            behalf.emplace(whose, Ui::kindOf(window));
        if (!window->close())
            return false;
        tried.insert(window);
    }
    return true;
}

WarningHandler setWarningHandler(WarningHandler handler)
{
    return std::exchange(registryWarningHandler(), std::move(handler));
}

} // namespace Windows
