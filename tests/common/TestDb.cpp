#include "TestDb.h"

#include "Clock.h"
#include "Components.h"
#include "CurrentUser.h"
#include "Globals.h"
#include "HospitalDb.h"
#include "Settings.h"
#include "SqlConnection.h"

#include "LoginDialog.h"

#include <QDir>
#include <QLineEdit>

TestDb::TestDb(Content content)
{
    resetGlobals();
    Ui::setMsgBoxResponder({});
    Ui::setModalResponder({});
    Clock::setFixed({});
    Components::setCreateFailure({}, false);
    Settings::setStoreFolder(QDir(m_dir.path()).filePath(QStringLiteral("settings")));
    Settings::setProgramFolder(m_dir.path());
    qputenv("RIS_DATABASE_FOLDER", m_dir.path().toLocal8Bit());
    // The program folder holds the desktop-agent characters.
    const QDir agents(QStringLiteral(RIS_SOURCE_DIR "/resources/agent"));
    for (const QString &file : agents.entryList({QStringLiteral("*.acs")}, QDir::Files))
        QFile::copy(agents.filePath(file), QDir(m_dir.path()).filePath(file));
    HospitalDb::createEmbedded(m_dir.path(), content == Demo, password());
}

TestDb::~TestDb()
{
    resetGlobals();
    Ui::setMsgBoxResponder({});
    Ui::setModalResponder({});
    Clock::setFixed({});
    Components::setCreateFailure({}, false);
}

SqlConnection TestDb::open() const
{
    return SqlConnection::openEmbedded(m_dir.path());
}

SqlConnection &TestDb::connection() const
{
    return G().gCurrentUser->SQLConnection();
}

bool TestDb::logIn(const QString &employeeCode)
{
    if (!G().gCurrentUser)
        G().gCurrentUser = std::make_unique<CurrentUser>();
    DatabaseLocation location;
    location.folder = m_dir.path();
    G().gCurrentUser->setLocation(location);
    return G().gCurrentUser->LogIn(employeeCode, password()).isEmpty();
}

void TestDb::answerLogIn(const QString &employeeCode, std::function<int(QDialog *)> others)
{
    Ui::setModalResponder([employeeCode, others](QDialog *dialog) {
        auto *login = qobject_cast<LoginDialog *>(dialog);
        if (!login)
            return others ? others(dialog) : int(QDialog::Rejected);
        login->findChild<QLineEdit *>(QStringLiteral("txtEmployeeCode"))->setText(employeeCode);
        login->findChild<QLineEdit *>(QStringLiteral("txtPassword"))->setText(password());
        login->cmdOK_Click();
        return login->result();
    });
}

void TestDb::recordMessages(std::function<int(const Ui::MsgBoxCall &)> answer)
{
    Ui::setMsgBoxResponder([this, answer](const Ui::MsgBoxCall &call) {
        m_messages.append(call);
        return answer ? answer(call) : int(Ui::OK);
    });
}

QStringList TestDb::messageTexts() const
{
    QStringList texts;
    for (const auto &m : m_messages)
        texts.append(m.text);
    return texts;
}
