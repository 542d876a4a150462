// ris-render: draws windows of the program into PNG files without a display, on a fresh demo
// database and a 1366 x 768 offscreen screen. See docs/window-pictures.md.
#include "AppWindows.h"
#include "Application.h"
#include "CurrentUser.h"
#include "DemoRoads.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "LoginDialog.h"
#include "Passwords.h"
#include "Settings.h"
#include "SqlConnection.h"
#include "Ui.h"
#include "WindowGallery.h"
#include "frmMain.h"

#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

// One stream for the whole run, made at first use. Callers end their lines with Qt::endl, which
// also flushes, so progress appears at once.
QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// A password for the throw-away database's demo users, known only to this run.
QString throwAwayPassword()
{
    QString password;
    // Draws 24 letters from the system's generator; bounded(26) gives 0 to 25, so 0 becomes 'a'
    // and 25 becomes 'z'.
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(char('a' + QRandomGenerator::system()->bounded(26)));
    return password;
}

// Draws windows into one folder and counts what fails instead of stopping, so one bad window does
// not cost the remaining pictures. main() turns the count into the exit code.
class Renderer
{
public:
    explicit Renderer(const QString &folder)
        : m_folder(folder)
    {
    }

    // Grabs the widget as it stands, so callers bring it into the wanted state first. A picture of
    // the same name already in the folder is overwritten.
    void save(QWidget *window, const QString &name)
    {
        const QString file = m_folder.filePath(name + QStringLiteral(".png"));
        if (window->grab().save(file)) {
            out() << file << Qt::endl;
        } else {
            err() << "Could not write " << file << Qt::endl;
            ++m_failures;
        }
    }

    // The main window with no launcher panel, the request panel and the maintenance panel open.
    void mainWindow(frmMain &main)
    {
        const QStringList panels { QStringLiteral("frmMain"), QStringLiteral("frmMain requests"),
            QStringLiteral("frmMain maintenance") };
        // The index both picks the launcher panel and names its picture, so the list has to keep
        // the order cmdMain_Click uses. Pending events are handled before the grab so that the
        // panel is laid out.
        for (int panel = 0; panel < panels.size(); ++panel) {
            main.cmdMain_Click(panel);
            QCoreApplication::processEvents();
            save(&main, panels.at(panel));
        }
        // Back to no panel, so windows drawn afterwards start from the plain main window.
        main.cmdMain_Click(0);
    }

    void window(const QString &name, QWidget *owner)
    {
        // The records to hand over are read through the logged-in user's connection, so this needs
        // the log-in that main() checks beforehand.
        const Windows::Properties handOver
            = WindowGallery::demoHandOver(name, G().gCurrentUser->SQLConnection());
        // The callback holds references to this call's locals, so it must run before open()
        // returns. It takes the plain window first, and for frmResultEntry one more picture per
        // panel.
        const bool shown = WindowGallery::open(name, handOver, owner, [&](QWidget *w) {
            save(w, name);
            if (name != u"frmResultEntry")
                return;
            for (const QString &panelName : WindowGallery::resultEntryPanels()) {
                // A panel that is not found is skipped without counting as a failure. Each one is
                // hidden again after its picture, so the next picture shows one panel alone.
                if (QWidget *panel = w->findChild<QWidget *>(panelName)) {
                    panel->show();
                    panel->raise();
                    QCoreApplication::processEvents();
                    save(w, name + QLatin1Char(' ') + panelName);
                    panel->hide();
                }
            }
        });
        if (!shown) {
            err() << name << ": not shown (it opens only with a record handed over, or is not a window "
                  << "of the program)" << Qt::endl;
            ++m_failures;
        }
    }

    int failures() const { return m_failures; }

private:
    QDir m_folder;
    int m_failures = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before the Application, because Qt picks its platform when the application
    // object is built.
    WindowGallery::useOffscreenScreen();
    Application app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws windows of the program into PNG files, on a fresh demo database and a 1366 x 768 "
        "offscreen screen. frmMain names the main window with its launcher panels."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("all"), QStringLiteral("Every window of the program.") });
    parser.addOption({ QStringLiteral("list"), QStringLiteral("Lists the names of the windows and ends.") });
    parser.addOption({ QStringLiteral("out"), QStringLiteral("The folder the pictures go to."),
        QStringLiteral("folder"), QStringLiteral(".") });
    parser.addOption({ QStringLiteral("user"), QStringLiteral("The demo user who is logged in."),
        QStringLiteral("code"), QStringLiteral("ADMIN01") });
    parser.addPositionalArgument(
        QStringLiteral("window"), QStringLiteral("The windows to draw."), QStringLiteral("[window...]"));
    // Ends the program itself on --help or an unknown option, so the code below sees only options
    // declared above.
    parser.process(app);

    HospitalDb::registerProcedures();
    registerProgramWindows();
    const QStringList every = QStringList { QStringLiteral("frmMain") } + Windows::names();
    if (parser.isSet(QStringLiteral("list"))) {
        for (const QString &name : every)
            out() << name << Qt::endl;
        return 0;
    }
    // With --all, names given as well are ignored, even misspelt ones, since the check below runs
    // over the chosen list.
    const QStringList names = parser.isSet(QStringLiteral("all")) ? every : parser.positionalArguments();
    if (names.isEmpty()) {
        err() << "Name the windows to draw, or --all (--list lists them)." << Qt::endl;
        return 2;
    }
    // All names are checked before the slow work, so one misspelling ends the run with no folder
    // or database made. Wrong usage returns 2, a failure in the work itself 1.
    for (const QString &name : names) {
        if (!every.contains(name)) {
            err() << "No window is named " << name << " (--list lists them)." << Qt::endl;
            return 2;
        }
    }
    const QString folder = parser.value(QStringLiteral("out"));
    // Makes missing parent folders too, and succeeds if the folder is already there.
    if (!QDir().mkpath(folder)) {
        err() << "Could not make the folder " << folder << Qt::endl;
        return 1;
    }

    // A throw-away demo database and settings store, gone when the tool ends.
    QTemporaryDir scratch;
    // Settings and database are both pointed into the scratch folder before the main window is
    // built. The folder outlives that window, which is declared later and so destroyed first.
    Settings::setStoreFolder(QDir(scratch.path()).filePath(QStringLiteral("settings")));
    qputenv("RIS_DATABASE_FOLDER", scratch.path().toLocal8Bit());
    const QString password = throwAwayPassword();
    Passwords::setCost(Passwords::Cost::Lowest);
    out() << "Creating the demo database..." << Qt::endl;
    try {
        HospitalDb::createEmbedded(scratch.path(), true, password, HospitalDb::PasswordCost::Lowest);
        // The demo day goes into the database made one line earlier, so the two calls cannot
        // change places.
        HospitalDb::loadDemoDay(SqlConnection::openEmbedded(scratch.path()));
    } catch (const std::exception &e) {
        err() << "The demo database could not be made: " << e.what() << Qt::endl;
        return 1;
    }

    const QString user = parser.value(QStringLiteral("user"));
    // Nobody is there to answer, so both responders are set before the main window loads and logs
    // in. Each message box gets OK.
    Ui::setMsgBoxResponder([](const Ui::MsgBoxCall &) { return int(Ui::OK); });
    Ui::setModalResponder([&](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        // Dialogs other than the log-in are turned down, so none waits for input.
        if (!login)
            return int(QDialog::Rejected);
        // The two fields are found by object name, so LoginDialog has to keep these names. The
        // password is the one the demo database was created with.
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(user);
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password);
        login->cmdOK_Click();
        return login->result();
    });
    frmMain main;
    main.Form_Load();
    // The user pointer is tested before Connected is read through it. Past this point window() can
    // rely on a connected user.
    if (main.ended() || !G().gCurrentUser || !G().gCurrentUser->Connected) {
        err() << "Could not log in as " << user << "." << Qt::endl;
        return 1;
    }
    main.show();
    QCoreApplication::processEvents();

    Renderer renderer(folder);
    for (const QString &name : names) {
        if (name == u"frmMain")
            renderer.mainWindow(main);
        else
            renderer.window(name, &main);
    }
    main.hide();
    // A single missing picture is enough to return 1, even when the others were written.
    return renderer.failures() == 0 ? 0 : 1;
}
