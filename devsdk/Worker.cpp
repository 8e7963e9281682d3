/*
 * Runs tasks one at a time on a private thread, in order of due time; one mutex guards the queue
 * and flags and is released while a task runs, so a task may post more.
 */
#include "devsdk/Worker.h"

namespace devsdk {

Worker::Worker() : thread_([this] { run(); }) {}

Worker::~Worker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Worker::postAt(Clock::time_point due, Task task) {
    {
        std::lock_guard lock(mutex_);
        queue_.push(Item{due, nextSequence_++, std::move(task)});
    }
    wake_.notify_all();
}

bool Worker::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return queue_.empty() && !running_; });
}

void Worker::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (queue_.empty()) {
            wake_.wait(lock);
            continue;
        }
        auto due = queue_.top().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        // top() is const, so the task is moved out through a cast; due and sequence, which order
        // the heap, stay intact for pop().
        Task task = std::move(const_cast<Item&>(queue_.top()).task);
        queue_.pop();
        running_ = true;
        lock.unlock();
        task();
        lock.lock();
        running_ = false;
        if (queue_.empty())
            idle_.notify_all();
    }
}

}  // namespace devsdk
