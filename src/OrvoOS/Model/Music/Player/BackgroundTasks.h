#pragma once

#include "Model/Music/Library/CancelFlag.h"

#include <QHash>

// The background work a player started and that its quit cancels. Each task carries the
// generation it was made in; quitting moves to the next generation, so a result that arrives
// afterwards is recognised as stale even when its work never polled its flag. Main thread only.
class BackgroundTasks
{
public:
    struct Task
    {
        int id = 0;
        int generation = 0;
        CancelFlag cancelled;
    };

    BackgroundTasks() = default;
    BackgroundTasks(const BackgroundTasks &) = delete;
    BackgroundTasks &operator=(const BackgroundTasks &) = delete;
    ~BackgroundTasks() { cancelAll(); }

    Task start()
    {
        Task task{++m_next, m_generation, makeCancelFlag()};
        m_running.insert(task.id, task.cancelled);
        return task;
    }
    // Whether the task's result may still be used: neither cancelled nor from before a quit.
    bool current(const Task &task) const { return task.generation == m_generation && !task.cancelled->load(); }
    // The task's work has answered; true when its result may be used.
    bool finish(const Task &task)
    {
        m_running.remove(task.id);
        return current(task);
    }
    // Cancels every running task and starts a new generation.
    void cancelAll()
    {
        ++m_generation;
        for (const CancelFlag &flag : std::as_const(m_running))
            flag->store(true);
        m_running.clear();
    }
    int generation() const { return m_generation; }
    qsizetype running() const { return m_running.size(); }

private:
    int m_generation = 0;
    int m_next = 0;
    QHash<int, CancelFlag> m_running;
};
