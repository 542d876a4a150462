#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

// Speech recognition in free dictation. A window opens its own context on the workstation's
// shared recogniser, creates a dictation grammar from it, loads the general dictation topic and
// switches the grammar on and off; while it is on, every recognised phrase arrives as the
// context's Recognition signal. Every operation throws RadError when it fails.
//
// The recogniser is chosen in the settings ("KORVANRADIOLOGY", "SPEECH", "Recognizer"):
// "simulated" (the default) or "none". No speech engine is supported on this platform; the
// simulated recogniser takes its phrases from a small panel or from a test.
class SpeechGrammar : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Loads the general dictation topic.
    virtual void DictationLoad() = 0;
    // Starts (true) or stops (false) recognition through this grammar.
    virtual void DictationSetState(bool active) = 0;
};

class SpeechContext : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // A grammar of this context; the context owns it.
    virtual SpeechGrammar *CreateGrammar(int id) = 0;
    // Where the recogniser needs a window of its own to take speech (the simulated one takes
    // typed phrases), it opens it beside `owner`.
    virtual void showInputPanel(QWidget *owner) { Q_UNUSED(owner); }

signals:
    // The whole recognised phrase as display text.
    void Recognition(const QString &phrase);
};

namespace SpeechInput {
// A new context on the shared recogniser the settings choose.
std::unique_ptr<SpeechContext> createSharedContext();

// Test seam: contexts come from the factory instead of the settings' recogniser.
using ContextFactory = std::function<std::unique_ptr<SpeechContext>()>;
void setContextFactory(ContextFactory factory);
} // namespace SpeechInput

// The simulated shared recogniser: a phrase said to it goes to the context that switched
// dictation on last and is still dictating, as a real recogniser serves the window in use.
class SimulatedRecognizer : public QObject
{
    Q_OBJECT
public:
    static SimulatedRecognizer &shared();

    std::unique_ptr<SpeechContext> createContext();
    // Recognises the phrase; false when no context is dictating.
    bool say(const QString &phrase);
    bool dictating() const;
    // A small window beside `owner` in which a person types a phrase and has it recognised;
    // it closes with the owner.
    void showPanel(QWidget *owner);

private:
    friend class SimulatedGrammar;
    void setActive(SpeechContext *context, bool active);

    QList<QPointer<SpeechContext>> m_active;
};
