#pragma once

#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QObject;

// Carries the conversion worker's calls over to the window thread. A call whose outcome the
// worker needs, or that must stand in order with what the operator sees (message boxes, the
// check list, the run's start and end), runs there while the worker waits. A text the window
// only shows, which the worker changes with every row, is left for the window thread without
// waiting: of each kind only the newest is shown, at most once a pace interval, and every text
// handed over before a call is shown before that call runs.
//
// Everything crosses under a mutex of this class, with a condition variable the worker waits
// on; the event posted to the window only wakes its thread. So thread checkers, which do not
// see inside Qt, see every hand-over.
class WindowHandOver {
public:
    // Shows one kind of text; runs on the window thread.
    using TextShower = std::function<void(const std::string&)>;

    // window: the object whose thread the calls run on; the hand-over is made on that thread.
    // textShowers: one a kind of text, the kind being its index.
    WindowHandOver(QObject& window, std::vector<TextShower> textShowers);

    // Runs work on the window thread; from another thread, waits until it has run.
    void Call(const std::function<void()>& work);
    // Hands text of one kind over to be shown on the window thread, without waiting; a newer
    // text of the kind replaces one not yet shown. On the window thread it is shown at once.
    void ShowLatest(std::size_t kind, const std::string& text);

private:
    struct LatestText {
        std::string text;
        std::uint64_t handedOver = 0; // when, in hand-over order; 0 while nothing waits
    };

    bool OnWindowThread() const;
    // Runs work on the window thread once it gets to its events.
    void PostToWindowThread(void (WindowHandOver::*work)());
    void RunPendingCall();
    void StartPacing();
    void OnPace();
    // Shows the texts handed over since the last look, in the order they came; with
    // endPacingIfNone, pacing ends when there were none. Whether there were any.
    bool ShowPendingTexts(bool endPacingIfNone = false);

    QObject& m_window;
    const std::vector<TextShower> m_textShowers;
    // Window thread only: while the worker hands texts over, the window looks at them once a
    // pace interval instead of being woken for each.
    QTimer m_pace;

    std::mutex m_mutex;
    std::condition_variable m_callDone;
    const std::function<void()>* m_pendingCall = nullptr;
    bool m_callFinished = false;
    std::vector<LatestText> m_latestTexts;
    std::uint64_t m_handOvers = 0;
    // The window thread will look at the texts without being woken: a wake-up is posted, or
    // the pace timer runs.
    bool m_windowLooks = false;
};
