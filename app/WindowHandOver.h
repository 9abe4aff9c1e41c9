#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

class QObject;

// Carries the conversion worker's calls over to the window thread: each runs there while the
// worker waits.
//
// The call crosses under a mutex of this class, with a condition variable the worker waits on;
// the event posted to the window only wakes its thread. So thread checkers, which do not see
// inside Qt, see every hand-over.
class WindowHandOver {
public:
    // window: the object whose thread the calls run on.
    explicit WindowHandOver(QObject& window);

    // Runs work on the window thread; from another thread, waits until it has run.
    void Call(const std::function<void()>& work);

private:
    bool OnWindowThread() const;
    void RunPendingCall();

    QObject& m_window;

    std::mutex m_mutex;
    std::condition_variable m_callDone;
    const std::function<void()>* m_pendingCall = nullptr;
    bool m_callFinished = false;
};
