#pragma once

#include <QMainWindow>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class Agent;

// The main window: the program's start-up, its launch pad and its end.
class frmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The start-up sequence; afterwards ended() tells whether the program ended during it.
    void Form_Load();
    // Records the exit while connected, closes the connection and ends the program.
    void Form_Unload();
    bool ended() const { return m_ended; }

    void Login();
    void UserSetup();
    void LoadAccessFlags();
    void InitComponents();
    void LoadProgramSettings();
    void LoadSectionOptions();
    void SetMainCaption();
    void CheckHoliday();
    void ResetMenuPanels();

    // Appearance: the layout rules, the colour scheme and the background picture.
    void Form_Resize();
    void Form_Activate();
    void ApplyColorScheme();
    void GetPhoto();

    // Launchers wired so far.
    void cmdMain_Click(int index);
    void cmdMain_MouseMove(int index);
    void mnuSetup_Click();
    void mnuColorScheme_Click();
    void mnuExit_Click();

    Agent *agent() const { return m_agent; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    QWidget *control(const char *name) const;
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption);
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     const QKeySequence &shortcut = {});
    void disableAllRights();
    void failLoad(const QString &message);
    void endProgram();

    bool m_ended = false;
    bool m_unloaded = false;
    int m_hoverIndex = -1;
    Agent *m_agent = nullptr;
    QLabel *m_imgPhoto = nullptr;
    QFrame *m_pctRequest = nullptr;
    QFrame *m_pctMaintenance = nullptr;
    QLabel *m_lblUser = nullptr;
    QLabel *m_lblDate = nullptr;
    QLabel *m_lblServer = nullptr;
    QLabel *m_lblHoliday = nullptr;
    QTimer *m_tmrHolidayNotice = nullptr;
    QList<QWidget *> m_rightsControls;
    QList<QAction *> m_rightsItems;
};
