// Test helper: records every message box and answers it from a script.
//
//   qsys::MessageBoxRecorder boxes;          // installed until it goes out of scope
//   boxes.answer(qsys::IDRETRY);             // the first box answers Retry,
//   boxes.answer(qsys::IDCANCEL);            // the second Cancel,
//   RunSomething();                          // any later one its default button
//   ASSERT_EQ(boxes.count(), 3u);
//   EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
//
// The recorder installs itself as the message-box hook on construction and
// puts the previous hook back on destruction, so recorders nest.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/export.h"
#include "platform/msgbox.h"

namespace qsys {

class QSYS_API MessageBoxRecorder {
public:
    struct Box {
        std::string text;
        std::string caption;
        unsigned type = 0;
        int answer = 0;  // what the recorder answered
    };
    // Decides an answer when no scripted answer is queued.
    using Responder = std::function<int(const Box& box)>;

    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Queues answers; each box takes the next one. The answer is returned as
    // given, even when it is not one of the box's buttons.
    void answer(int id);
    void answer(std::initializer_list<int> ids);
    std::size_t pendingAnswers() const { return script_.size(); }

    // Called for a box when the queue is empty (it may also act, e.g. set a
    // stop flag, as a user would while a box is open). Without one the box
    // gets its default button.
    void setResponder(Responder responder) { responder_ = std::move(responder); }

    const std::vector<Box>& boxes() const { return boxes_; }
    std::size_t count() const { return boxes_.size(); }
    const Box& at(std::size_t i) const { return boxes_.at(i); }
    const Box& last() const { return boxes_.back(); }  // requires count() > 0
    // Forgets the recorded boxes (the script stays).
    void clear() { boxes_.clear(); }

private:
    int onBox(const char* text, const char* caption, unsigned type);

    std::vector<Box> boxes_;
    std::deque<int> script_;
    Responder responder_;
    MessageBoxHook previous_;
};

}  // namespace qsys
