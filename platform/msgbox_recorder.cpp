#include "platform/msgbox_recorder.h"

#include <utility>

namespace qsys {

MessageBoxRecorder::MessageBoxRecorder() {
    previous_ = SetMessageBoxHook(
        [this](const char* text, const char* caption, unsigned type) { return onBox(text, caption, type); });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxHook(std::move(previous_));
}

void MessageBoxRecorder::answer(int id) {
    script_.push_back(id);
}

void MessageBoxRecorder::answer(std::initializer_list<int> ids) {
    script_.insert(script_.end(), ids.begin(), ids.end());
}

int MessageBoxRecorder::onBox(const char* text, const char* caption, unsigned type) {
    // Recorded first, so that boxes appear in the order they were asked for
    // even when a responder causes further boxes.
    const std::size_t index = boxes_.size();
    boxes_.push_back(Box{text, caption, type, 0});
    int result;
    if (!script_.empty()) {
        result = script_.front();
        script_.pop_front();
    } else if (responder_) {
        const Box copy = boxes_[index];
        result = responder_(copy);
    } else {
        result = MessageBoxDefaultAnswer(type);
    }
    boxes_[index].answer = result;
    return result;
}

}  // namespace qsys
