/*
 * Works the controls of a window as a user might and gathers the errors that escape from its
 * handlers, instead of letting the first one end the run. sweep() tries the controls it finds by
 * itself, while follow() plays a given list of steps. Both go through a Sweeper, whose attempt()
 * wraps each action and notes an exception under the name of the control. answerEverything() has
 * to be set up beforehand, so that message boxes and dialogs opened on the way don't wait for a
 * person. openAndSweep() joins this together for a window that isn't modal.
 */
#include "ClickSweep.h"

#include "CommonDialog.h"
#include "RegistryWarnings.h"
#include "Ui.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <memory>

namespace ClickSweep {
namespace {

QString controlName(const QObject *control)
{
    return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                           : control->objectName();
}

// Gives guarded pointers, because an action on one control can delete others in the list. Such an
// entry turns null, and the loops test for that before each use.
template <class T> QList<QPointer<T>> controlsOf(QWidget *window, const std::function<bool(T *)> &take = {})
{
    QList<QPointer<T>> found;
    for (T *control : window->findChildren<T *>()) {
        if (!take || take(control))
            found << control;
    }
    return found;
}

class Sweeper
{
public:
    explicit Sweeper(QWidget *window)
        : m_window(window)
    {
    }

    void editCells()
    {
        for (const QPointer<QAbstractItemView> &v : controlsOf<QAbstractItemView>(m_window)) {
            if (!v || !v->isEnabled() || !v->model() || v->model()->rowCount() == 0)
                continue;
            // The view is tested again for each column, as editing the cell before may have closed
            // or rebuilt it. Only the first row is tried.
            for (int column = 0; v && column < v->model()->columnCount(); ++column) {
                const QModelIndex cell = v->model()->index(0, column);
                if (!(v->model()->flags(cell) & Qt::ItemIsEditable))
                    continue;
                attempt(v, [&] {
                    v->setCurrentIndex(cell);
                    v->model()->setData(cell, QStringLiteral("1"));
                    QTest::keyClick(v, Qt::Key_Return);
                });
            }
        }
    }

    void changeCombos()
    {
        for (const QPointer<QComboBox> &box : controlsOf<QComboBox>(m_window)) {
            if (box && box->isEnabled() && box->count() > 1)
                attempt(box, [&] {
                    // Goes to the next entry and from the last back to the first: with 3 entries,
                    // 2 becomes (2 + 1) % 3 = 0. A box with nothing chosen, at -1, goes to 0.
                    const int next = (box->currentIndex() + 1) % box->count();
                    box->setCurrentIndex(next);
                    // Setting the index in code doesn't emit activated(), which Qt keeps for a
                    // choice made by the user, so handlers tied to it need this signal.
                    emit box->activated(next);
                });
        }
    }

    void click()
    {
        // A button that opens a menu waits for a pick: the menu's items are triggered below.
        const std::function<bool(QAbstractButton *)> opensNoMenu = [](QAbstractButton *b) {
            const auto *push = qobject_cast<QPushButton *>(b);
            const auto *tool = qobject_cast<QToolButton *>(b);
            return !((push && push->menu())
                || (tool && (tool->menu() || tool->popupMode() == QToolButton::InstantPopup)));
        };
        // Leaves out actions without a name, those Qt makes for itself, whose names begin with
        // qt_, and those that only open a submenu.
        const std::function<bool(QAction *)> ownItem = [](QAction *a) {
            return !a->objectName().isEmpty() && !a->objectName().startsWith(QLatin1String("qt_"))
                && !a->menu();
        };
        // Both lists are taken before the first click, so buttons and actions that a click creates
        // are not worked in this sweep.
        const auto buttons = controlsOf(m_window, opensNoMenu);
        const auto actions = controlsOf(m_window, ownItem);
        for (const QPointer<QAbstractButton> &b : buttons) {
            if (b && b->isEnabled())
                attempt(b, [&] { b->click(); });
        }
        for (const QPointer<QAction> &a : actions) {
            if (a && a->isEnabled())
                attempt(a, [&] { a->trigger(); });
        }
        for (const QPointer<QLineEdit> &e : controlsOf<QLineEdit>(m_window)) {
            if (e && e->isEnabled())
                attempt(e, [&] { QTest::keyClick(e, Qt::Key_Return); });
        }
        for (const QPointer<QAbstractItemView> &v : controlsOf<QAbstractItemView>(m_window)) {
            if (v && v->isEnabled() && v->model() && v->model()->rowCount() > 0)
                attempt(v, [&] { emit v->doubleClicked(v->model()->index(0, 0)); });
        }
    }

    void close()
    {
        if (m_window)
            attempt(m_window, [this] { m_window->close(); });
    }

    // A control that can't be found is noted like an error and the step is skipped, so a misspelt
    // name can't pass as a success.
    void follow(const Step &step)
    {
        QObject *control = m_window->findChild<QObject *>(step.control);
        if (!control) {
            m_escaped << step.control + QStringLiteral(": not in the window");
            return;
        }
        attempt(control, [&] { act(control, step); });
    }

    QStringList escaped() const { return m_escaped; }

private:
    // Enter and Click are settled by the kind of step. For the other kinds the type of the control
    // decides how the value is used, and a control of no type listed here is left as it is.
    static void act(QObject *control, const Step &step)
    {
        const QString &value = step.value;
        if (step.kind == Step::Enter) {
            QTest::keyClick(qobject_cast<QWidget *>(control), Qt::Key_Return);
        } else if (step.kind == Step::Click) {
            if (auto *a = qobject_cast<QAction *>(control))
                a->trigger();
            else if (auto *b = qobject_cast<QAbstractButton *>(control))
                b->click();
        } else if (auto *v = qobject_cast<QAbstractItemView *>(control)) {
            // The value is a row and a column: 2,1 is row 2, column 1, counted from 0. With 2
            // alone the missing column reads as 0.
            const QStringList at = value.split(QLatin1Char(','));
            const QModelIndex line = v->model()->index(at.value(0).toInt(), at.value(1).toInt());
            v->setCurrentIndex(line);
            if (step.kind == Step::Open)
                emit v->doubleClicked(line);
            else
                emit v->clicked(line);
        } else if (auto *box = qobject_cast<QComboBox *>(control)) {
            const int item = box->findText(value);
            box->setCurrentIndex(item);
            emit box->activated(item);
        } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
            line->setFocus();
            line->clear();
            // Typed key by key, so the line edit reports the text as edited by a user, which
            // setText() wouldn't do.
            QTest::keyClicks(line, value);
        } else if (auto *text = qobject_cast<QTextEdit *>(control)) {
            text->setPlainText(value);
        } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
            plain->setPlainText(value);
        } else if (auto *date = qobject_cast<QDateTimeEdit *>(control)) {
            // The value has to be written in the display format of that very control, or it won't
            // parse.
            date->setDateTime(QDateTime::fromString(value, date->displayFormat()));
        }
    }

    void attempt(const QObject *control, const std::function<void()> &act)
    {
        // Taken before the action runs, since the action may delete the control and the name is
        // still needed for the error.
        const QString name = controlName(control);
        try {
            act();
            // Lets work queued by the action run before the next control is touched.
            QCoreApplication::processEvents();
        } catch (const std::exception &error) {
            m_escaped << name + QStringLiteral(": ") + UserAction::describe(error);
        } catch (...) {
            m_escaped << name + QStringLiteral(": an unknown error");
        }
    }

    QPointer<QWidget> m_window;
    QStringList m_escaped;
};

} // namespace

// Edits and combo boxes come before the clicks, so the buttons meet a window with changed data.
// Closing is last, as nothing can be worked after it.
QStringList sweep(QWidget *window, Depth depth)
{
    Sweeper s(window);
    if (depth == Depth::EditsClicksAndClose) {
        s.editCells();
        s.changeCombos();
    }
    s.click();
    if (depth == Depth::EditsClicksAndClose)
        s.close();
    return s.escaped();
}

QStringList follow(QWidget *window, const QList<Step> &steps)
{
    Sweeper s(window);
    for (const Step &step : steps)
        s.follow(step);
    return s.escaped();
}

// Counts every message box in boxes, which must not be null, and adds its text to texts if that is
// given. Both are kept as pointers and must outlive the responder, which stopAnswering() doesn't
// remove.
void answerEverything(int *boxes, QStringList *texts)
{
    // Shared by the copies of the responder, so a question counts as asked before whichever copy
    // is called.
    auto asked = std::make_shared<QSet<QString>>();
    Ui::setMsgBoxResponder([boxes, texts, asked](const Ui::MsgBoxCall &call) {
        if (texts)
            *texts << call.text;
        // Past this limit Cancel is given in place of Yes, to break a loop of messages. A box with
        // only an OK button can't return Cancel and still gets OK.
        if (++*boxes > MessageFlood)
            return int(call.buttons() == Ui::OKOnly ? Ui::OK : Ui::Cancel);
        switch (call.buttons()) {
        case Ui::YesNo:
        case Ui::YesNoCancel:
            // A question asked again ("Try again?") is where the user gives up.
            if (asked->contains(call.text))
                return int(Ui::No);
            asked->insert(call.text);
            return int(Ui::Yes);
        case Ui::RetryCancel:
            return int(Ui::Cancel);
        case Ui::AbortRetryIgnore:
            return int(Ui::Abort);
        default:
            return int(Ui::OK);
        }
    });
    // An empty optional means that nothing was picked, for the file, the colour and the font
    // alike.
    CommonDialog::setFileResponder(
        [](const CommonDialog::FileRequest &) { return std::optional<QString>(); });
    CommonDialog::setColorResponder([] { return std::optional<QColor>(); });
    CommonDialog::setFontResponder([] { return std::optional<CommonDialog::FontChoice>(); });
}

void stopAnswering()
{
    CommonDialog::setFileResponder({});
    CommonDialog::setColorResponder({});
    CommonDialog::setFontResponder({});
}

// Tries the window as a modal one first. If that succeeds, or opened is already true by then,
// there is nothing left to sweep here. Otherwise the window is shown modeless, opened is set,
// shown is called before the first action, and the window is deleted after the sweep. An error on
// the way is noted as one of opening. The function shown must not be empty, as calling an empty
// one throws.
QStringList openAndSweep(const QString &window, const Windows::Properties &handOver, bool &opened,
    Depth depth, const std::function<void()> &shown)
{
    QStringList escaped;
    try {
        if (showModalUnlessModeless(window, handOver) || opened)
            return escaped;
        QPointer<QWidget> modeless = Windows::show(window, handOver);
        if (!modeless)
            return escaped;
        opened = true;
        shown();
        escaped << sweep(modeless, depth);
        // The guarded pointer is null if the sweep already destroyed the window, and deleting null
        // does nothing.
        delete modeless.data();
    } catch (const std::exception &error) {
        escaped << QStringLiteral("opening: ") + UserAction::describe(error);
    }
    return escaped;
}

} // namespace ClickSweep
