// A person at the program's own binary, for the tests that start it as a user does. Qt loads it
// into the program as a generic plugin (QT_QPA_GENERIC_PLUGINS=scripteduser, with QT_PLUGIN_PATH
// naming the folder above its own), so the program runs unchanged. It logs in with the code and
// the password that RIS_SCRIPT_USER and RIS_SCRIPT_PASSWORD hold, then leaves the program the way
// RIS_SCRIPT_WAY names: "File Exit", "Exit button", "Esc" (each answering the question Yes) or
// "Lock Exit Program". "Exit button, away at its question" leaves the exit question open, and
// "Receivable Entry, away" the launcher's window typed into ("window left open"), until the idle
// lock comes; then a colleague presses the stand-by's button RIS_SCRIPT_AT_LOCK names ("Exit
// Program" unless it names "Log Out") and answers Yes to the question on the work that waits.
// "Result printed, away at its preview" opens the monitoring list, selects the request
// RIS_SCRIPT_REQUEST names, writes its result, and verifies and prints it; the preview is left open
// once its Print has been pressed ("printed"). "Result printed, then Log Off" walks the same road,
// closes the preview, presses Log Off ("logging off") and answers its question Yes; at the log-in
// that follows, RIS_SCRIPT_AFTER_LOG_OFF names what comes next: "Cancel at the log-in" and "Esc at
// the log-in" leave it ("cancelling the log-in"), any other way is the colleague's, who logs in and
// leaves by it: "Exit button", "File Exit", "main window closed" ("closing the main window"), or
// "Lock, Log Out, Cancel" (the stand-by's Log Out, then Cancel at the log-in). With
// RIS_SCRIPT_COLLEAGUE_AFTER naming a file, the colleague of a fresh start logs in once that file
// is there. Any question that ends "anyway?" is answered Yes. When
// the program starts afresh at the log-in ("started afresh"; RIS_SCRIPT_MEMORY names the file that
// remembers the first start), it tells how it runs ("running as: " the program's name and its
// command line), and the colleague (RIS_SCRIPT_COLLEAGUE) logs in and leaves by File Exit. With
// RIS_SCRIPT_AT_LOCK_AFTER naming a file, the colleague comes to the stand-by once that file is
// there. It tells on standard
// output what it does and sees: "logging in", the line that says the database waits for another
// program ("waiting line shown", each time it comes), "main window shown", each message box ("box: "
// and its text, "left open" added to one it leaves), which it answers (the exit question Yes, any
// other with its default button), "locked", and on the Log Off road "event loop ended" once the
// program's event loop has returned. "Stay, reading the news" stays logged in and tells each piece
// of news the news board lists ("news: " and its words, once each), and leaves by File Exit once the
// file RIS_SCRIPT_LEAVE_AFTER names is there.
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <cstdio>
#include <utility>

namespace {

const QString ExitQuestion = QStringLiteral("Want to Exit Program?");
const QString ResultRoad = QStringLiteral("Result printed, away at its preview");
const QString LogOffRoad = QStringLiteral("Result printed, then Log Off");
const QString LockLogOutCancel = QStringLiteral("Lock, Log Out, Cancel");
const QString NewsRoad = QStringLiteral("Stay, reading the news");

void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class ScriptedUser : public QObject
{
public:
    ScriptedUser()
        : m_code(qEnvironmentVariable("RIS_SCRIPT_USER"))
        , m_password(qEnvironmentVariable("RIS_SCRIPT_PASSWORD"))
        , m_way(qEnvironmentVariable("RIS_SCRIPT_WAY"))
    {
        QFile memory(qEnvironmentVariable("RIS_SCRIPT_MEMORY"));
        if (!memory.fileName().isEmpty()) {
            m_afresh = memory.exists();
            if (m_afresh) {
                say(QStringLiteral("started afresh"));
                say(QStringLiteral("running as: ") + runningAs());
                m_code = qEnvironmentVariable("RIS_SCRIPT_COLLEAGUE");
                m_way = QStringLiteral("File Exit");
            } else if (memory.open(QIODevice::WriteOnly)) {
                memory.write("started\n");
            }
        }
        // A person looks at the screen now and then; each look acts once, outside the event
        // that showed the window, as a click would come.
        auto *look = new QTimer(this);
        look->setInterval(50);
        connect(look, &QTimer::timeout, this, &ScriptedUser::lookAtTheScreen);
        look->start();
        qApp->installEventFilter(this);
        // The program's event loop has returned: what the program does from here runs in main.
        if (m_way == LogOffRoad)
            connect(
                qApp, &QCoreApplication::aboutToQuit, this, [] { say(QStringLiteral("event loop ended")); });
    }

protected:
    // The line shows while a statement waits, when the looks (timers) do not run.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"lblDatabaseWait")
            say(QStringLiteral("waiting line shown"));
        return false;
    }

private:
    void lookAtTheScreen()
    {
        if (m_busy)
            return;
        if (m_way == NewsRoad)
            readTheNews();
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (box->text() == ExitQuestion && awayAtTheQuestion()) {
                if (box != m_leftOpen)
                    say(QStringLiteral("box: ") + box->text() + QStringLiteral(" left open"));
                m_leftOpen = box;
                return;
            }
            say(QStringLiteral("box: ") + box->text());
            const bool yes = box->text().endsWith(ExitQuestion) || box->text().endsWith(u"anyway?")
                || box->text().contains(u"waits for an answer to");
            QAbstractButton *answer = yes ? box->button(QMessageBox::Yes) : box->defaultButton();
            if (!answer)
                answer = box->buttons().value(0);
            act([answer = QPointer<QAbstractButton>(answer)] {
                if (answer)
                    QTest::mouseClick(answer, Qt::LeftButton);
            });
            return;
        }
        if (modal && modal->objectName() == u"frmStandBy") {
            if (!m_lockSeen)
                say(QStringLiteral("locked"));
            m_lockSeen = true;
            // The colleague comes once what RIS_SCRIPT_AT_LOCK_AFTER names is there.
            const QString after = qEnvironmentVariable("RIS_SCRIPT_AT_LOCK_AFTER");
            if (!after.isEmpty() && !QFile::exists(after))
                return;
            m_lockSeen = false;
            m_pressedAtLock = true;
            const QString button = qEnvironmentVariable("RIS_SCRIPT_AT_LOCK") == u"Log Out"
                ? QStringLiteral("cmdChangeUser")
                : QStringLiteral("cmdExit");
            act([modal = QPointer<QWidget>(modal), button] {
                if (modal)
                    QTest::mouseClick(modal->findChild<QPushButton *>(button), Qt::LeftButton);
            });
            return;
        }
        if (modal && modal->objectName() == u"frmReceivableSearch" && !m_leftOpenWindow) {
            m_leftOpenWindow = true;
            say(QStringLiteral("window left open"));
            act([modal = QPointer<QWidget>(modal)] {
                if (modal)
                    QTest::keyClicks(
                        modal->findChild<QLineEdit *>(QStringLiteral("txtSearch")), QStringLiteral("LAUREL"));
            });
            return;
        }
        auto *password = modal ? modal->findChild<QLineEdit *>(QStringLiteral("txtPassword")) : nullptr;
        if (m_way == LogOffRoad && m_toldPrinted && !m_loggedOff && !modal) {
            m_loggedOff = true;
            say(QStringLiteral("logging off"));
            act([main = QPointer<QWidget>(mainWindow())] {
                if (main)
                    QTest::mouseClick(
                        main->findChild<QPushButton *>(QStringLiteral("cmdLogOff")), Qt::LeftButton);
            });
            return;
        }
        if ((m_way == ResultRoad || m_way == LogOffRoad) && m_left && !m_colleagueIn && !m_loggedOff
            && walkToThePrint(modal))
            return;
        if (password && leavesTheLogIn()) {
            if (std::exchange(m_cancelled, true))
                return;
            say(QStringLiteral("cancelling the log-in"));
            act([modal = QPointer<QWidget>(modal), esc = m_way == u"Esc at the log-in"] {
                if (!modal)
                    return;
                if (esc)
                    QTest::keyClick(modal, Qt::Key_Escape);
                else
                    QTest::mouseClick(
                        modal->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            });
            return;
        }
        // After Log Off, what comes next.
        if (password && m_way == LogOffRoad && m_loggedOff) {
            m_way = qEnvironmentVariable("RIS_SCRIPT_AFTER_LOG_OFF");
            if (leavesTheLogIn())
                return;
            m_colleagueIn = true;
            m_loggedIn = false;
            m_left = false;
            m_code = qEnvironmentVariable("RIS_SCRIPT_COLLEAGUE");
        }
        // A fresh start's colleague comes once the file is there.
        const QString colleagueAfter = qEnvironmentVariable("RIS_SCRIPT_COLLEAGUE_AFTER");
        if (password && m_afresh && !colleagueAfter.isEmpty() && !QFile::exists(colleagueAfter))
            return;
        // The log-in after the stand-by's Log Out is the colleague's, who then leaves.
        if (password && m_loggedIn && !m_colleagueIn && m_left) {
            m_colleagueIn = true;
            m_loggedIn = false;
            m_left = false;
            m_code = qEnvironmentVariable("RIS_SCRIPT_COLLEAGUE");
            m_way = QStringLiteral("File Exit");
        }
        if (password && !m_loggedIn) {
            m_loggedIn = true;
            say(QStringLiteral("logging in"));
            act([modal = QPointer<QWidget>(modal), this] {
                if (!modal)
                    return;
                QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode")), m_code);
                QTest::keyClicks(modal->findChild<QLineEdit *>(QStringLiteral("txtPassword")), m_password);
                QTest::mouseClick(modal->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
            return;
        }
        QWidget *main = mainWindow();
        if (m_way == NewsRoad && m_left && main && !modal && !m_leaving
            && QFile::exists(qEnvironmentVariable("RIS_SCRIPT_LEAVE_AFTER"))) {
            m_leaving = true;
            act([main = QPointer<QWidget>(main)] {
                if (main)
                    main->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
            });
            return;
        }
        if (modal || m_left || !main)
            return;
        m_left = true;
        say(QStringLiteral("main window shown"));
        act([main = QPointer<QWidget>(main), this] {
            if (main)
                leave(main);
        });
    }

    // The program's name as the system shows it, and its command line: "radiology /path/radiology
    // -platform offscreen".
    static QString runningAs()
    {
        QFile name(QStringLiteral("/proc/self/comm"));
        QFile line(QStringLiteral("/proc/self/cmdline"));
        if (!name.open(QIODevice::ReadOnly) || !line.open(QIODevice::ReadOnly))
            return QStringLiteral("unknown");
        QByteArray arguments = line.readAll();
        arguments.chop(1);
        arguments.replace('\0', ' ');
        return QString::fromLocal8Bit(name.readAll().trimmed() + ' ' + arguments);
    }

    static QWidget *shownWindow(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible())
                return w;
        }
        return nullptr;
    }

    static QWidget *mainWindow() { return shownWindow(QStringLiteral("frmMain")); }

    // One step of the result's road from the monitoring list to its printed preview; false when no
    // window of it is in front.
    bool walkToThePrint(QWidget *modal)
    {
        if (modal && modal->objectName() == u"frmReport") {
            if (!std::exchange(m_printed, true)) {
                act([modal = QPointer<QWidget>(modal)] {
                    if (modal)
                        QTest::mouseClick(
                            modal->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
                });
            } else if (!std::exchange(m_toldPrinted, true)) {
                say(QStringLiteral("printed"));
            } else if (m_way == LogOffRoad && !std::exchange(m_previewClosed, true)) {
                act([modal = QPointer<QWidget>(modal)] {
                    if (modal)
                        modal->close();
                });
            }
            return true;
        }
        if (modal)
            return false;
        if (QWidget *entry = shownWindow(QStringLiteral("frmResultEntry"))) {
            if (!std::exchange(m_verified, true)) {
                act([entry = QPointer<QWidget>(entry)] {
                    if (!entry)
                        return;
                    entry->findChild<QTextEdit *>(QStringLiteral("txtInterpretation"))
                        ->setPlainText(QStringLiteral("CHEST PA\n\nBoth lung fields are clear."));
                    QTest::mouseClick(
                        entry->findChild<QPushButton *>(QStringLiteral("cmdPrintVerify")), Qt::LeftButton);
                });
            }
            return true;
        }
        QWidget *list = shownWindow(QStringLiteral("frmStatusPatientList"));
        if (!list || m_selected)
            return list != nullptr;
        if (!std::exchange(m_searched, true)) {
            act([list = QPointer<QWidget>(list)] {
                if (!list)
                    return;
                list->findChild<QCheckBox *>(QStringLiteral("chkAllDates"))->setChecked(true);
                QTest::mouseClick(
                    list->findChild<QPushButton *>(QStringLiteral("cmdSearchPatients")), Qt::LeftButton);
            });
            return true;
        }
        auto *grid = list->findChild<QTableView *>(QStringLiteral("grdRequest"));
        const QString request = qEnvironmentVariable("RIS_SCRIPT_REQUEST");
        const QAbstractItemModel *rows = grid->model();
        for (int r = 0; r < rows->rowCount(); ++r) {
            for (int c = 0; c < rows->columnCount(); ++c) {
                if (rows->index(r, c).data().toString() != request)
                    continue;
                m_selected = true;
                act([list = QPointer<QWidget>(list), grid = QPointer<QTableView>(grid), r] {
                    if (!list || !grid)
                        return;
                    grid->setCurrentIndex(grid->model()->index(r, 0));
                    QTest::mouseClick(
                        list->findChild<QPushButton *>(QStringLiteral("cmdSelectPatient")), Qt::LeftButton);
                });
                return true;
            }
        }
        return true;
    }

    void leave(QWidget *main) const
    {
        if (awayAtTheQuestion()) {
            QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("cmdExit")), Qt::LeftButton);
        } else if (m_way == u"Receivable Entry, away") {
            QTest::mouseClick(
                main->findChild<QPushButton *>(QStringLiteral("cmdReceivableEntry")), Qt::LeftButton);
        } else if (m_way == ResultRoad || m_way == LogOffRoad) {
            QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("cmdMain0")), Qt::LeftButton);
        } else if (m_way == u"File Exit") {
            main->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
        } else if (m_way == u"Exit button") {
            QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("cmdExit")), Qt::LeftButton);
        } else if (m_way == u"Esc") {
            QTest::keyClick(main, Qt::Key_Escape);
        } else if (m_way == u"main window closed") {
            say(QStringLiteral("closing the main window"));
            main->close();
        } else if (m_way == NewsRoad) {
            // Stays until told to leave.
        } else if (m_way == u"Lock Exit Program" || m_way == LockLogOutCancel) {
            QTest::mouseClick(main->findChild<QPushButton *>(QStringLiteral("cmdLock")), Qt::LeftButton);
        } else {
            say(QStringLiteral("unknown way: ") + m_way);
        }
    }

    // Each piece of news the board in sight lists, once: a board closed and shown again lists afresh.
    void readTheNews()
    {
        QWidget *board = shownWindow(QStringLiteral("NewsBoard"));
        if (board != m_board)
            m_newsRead = 0;
        m_board = board;
        if (!board)
            return;
        const QList<QTextEdit *> words = board->findChildren<QTextEdit *>(QStringLiteral("txtNews"));
        for (qsizetype i = m_newsRead; i < words.size(); ++i)
            say(QStringLiteral("news: ") + words.at(i)->toPlainText().simplified());
        m_newsRead = qMax(m_newsRead, words.size());
    }

    bool awayAtTheQuestion() const { return m_way == u"Exit button, away at its question"; }

    // Whether the user leaves the log-in in front: at once, or after the stand-by's Log Out.
    bool leavesTheLogIn() const
    {
        return m_way == u"Cancel at the log-in" || m_way == u"Esc at the log-in"
            || (m_way == LockLogOutCancel && m_pressedAtLock);
    }

    // Runs `step` from the event loop; the next look waits until it has begun (a modal window it
    // opens runs its own loop, in which the looks go on).
    template <typename Step> void act(Step step)
    {
        m_busy = true;
        QTimer::singleShot(0, this, [this, step] {
            m_busy = false;
            step();
        });
    }

    QString m_code;
    const QString m_password;
    QString m_way;
    bool m_afresh = false;
    bool m_busy = false;
    bool m_loggedIn = false;
    bool m_left = false;
    QPointer<QMessageBox> m_leftOpen;
    bool m_leftOpenWindow = false;
    bool m_colleagueIn = false;
    bool m_lockSeen = false;
    bool m_pressedAtLock = false;
    bool m_loggedOff = false;
    bool m_previewClosed = false;
    bool m_cancelled = false;
    // The result's road.
    bool m_searched = false;
    bool m_selected = false;
    bool m_verified = false;
    bool m_printed = false;
    bool m_toldPrinted = false;
    // The news road.
    QPointer<QWidget> m_board;
    qsizetype m_newsRead = 0;
    bool m_leaving = false;
};

} // namespace

class ScriptedUserPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "scripteduser.json")
public:
    QObject *create(const QString &key, const QString &) override
    {
        return key.compare(QLatin1String("scripteduser"), Qt::CaseInsensitive) == 0 ? new ScriptedUser
                                                                                    : nullptr;
    }
};

#include "ScriptedUser.moc"
