#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

class QLabel;

// One request to a desktop-agent character. Requests are played one after another.
struct AgentAction
{
    enum Kind { Show, Hide, MoveTo, Play, Speak, IdleOn, BalloonVisible };

    AgentAction(Kind kind = Show, QString text = {}, QPoint position = {}, bool on = true)
        : kind(kind)
        , text(std::move(text))
        , position(position)
        , on(on)
    {
    }

    Kind kind;
    QString text; // animation name (Play) or words (Speak)
    QPoint position; // MoveTo, in screen pixels
    bool on; // BalloonVisible

    // "Play Wave", "Speak You have ...", "MoveTo 640,125", "BalloonVisible False", ...
    QString toString() const;
};

// What a character file holds. The file (".acs") is JSON:
// {"name": "...", "caption": "...", "colour": "#rrggbb", "animations": [...], "idle": [...]}.
struct AgentCharacterData
{
    QString name;
    QString caption;
    QColor colour;
    QStringList animations;
    QStringList idleAnimations;
};

// A character of the desktop agent: a small frameless window that stays on top, shows the
// character's caption, the animation it plays and a speech balloon, and plays its queued
// requests on a timer.
class AgentCharacter : public QWidget
{
    Q_OBJECT
public:
    AgentCharacter(QString characterId, AgentCharacterData data);

    const QString &characterId() const { return m_id; }
    const AgentCharacterData &data() const { return m_data; }

    // Queued requests.
    void Show();
    void Hide();
    void MoveTo(int x, int y);
    void Play(const QString &animation);
    void Speak(const QString &text);
    void IdleOn();
    void setBalloonVisible(bool visible);
    // Drops the request being played and every queued one.
    void Stop();

    // Balloon style: bit 0 set shows the balloon when the character speaks.
    void setBalloonStyle(int style) { m_balloonStyle = style; }
    int balloonStyle() const { return m_balloonStyle; }

    // The requests not played yet, in order.
    const QList<AgentAction> &queue() const { return m_queue; }
    // Plays every queued request at once, without waiting (tests, shutting down).
    void runQueue();

    QString currentAnimation() const { return m_animation; }
    QString balloonText() const;
    bool balloonShown() const;
    bool idle() const { return m_idle; }

    // How long a request keeps the character busy before the next one starts.
    static int durationMs(const AgentAction &action);

signals:
    void doubleClicked(const QString &characterId);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void enqueue(AgentAction action);
    void playNext();
    void finishCurrent();
    void perform(const AgentAction &action);
    void showAnimation(const QString &animation);

    QString m_id;
    AgentCharacterData m_data;
    QList<AgentAction> m_queue;
    QTimer m_timer;
    QLabel *m_balloon;
    QLabel *m_body;
    QString m_animation;
    bool m_speaking = false;
    bool m_idle = false;
    int m_balloonStyle = 1;
};

// The desktop agent: loads characters from their files and hands them out by id.
class Agent : public QObject
{
    Q_OBJECT
public:
    explicit Agent(QObject *parent = nullptr);
    ~Agent() override;

    // Reads a character file and makes the character available under `characterId` (replacing
    // one loaded before under that id). Throws RadError when the file is missing or unreadable.
    AgentCharacter *load(const QString &characterId, const QString &filePath);
    // The character loaded under `characterId` (any case), or null.
    AgentCharacter *character(const QString &characterId) const;

    static AgentCharacterData readCharacterFile(const QString &filePath);

signals:
    // A character was double-clicked.
    void doubleClicked(const QString &characterId);

private:
    std::map<QString, std::unique_ptr<AgentCharacter>> m_characters; // by lower-case id
};
