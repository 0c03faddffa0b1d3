/*
 * Passes a box request to the installed hook or, without one, prints it to stderr and answers with
 * the default button. The hook sits in one shared static behind a mutex, which is held to swap or
 * copy it but not while it runs. The fallback answer comes from the button list of the box type.
 */
#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace qsys {
namespace {

struct HookState {
    std::mutex mutex;
    MessageBoxHook hook;
};

HookState& State() {
    static HookState state;
    return state;
}

}  // namespace

std::vector<int> MessageBoxButtons(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_OK: return {IDOK};
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // Also takes the masked values 6 to 15, so the list is never empty and front() in
    // MessageBoxDefaultAnswer() is valid.
    default: return {IDOK};
    }
}

int MessageBoxDefaultAnswer(unsigned type) {
    const std::vector<int> buttons = MessageBoxButtons(type);
    // MB_YESNO | MB_DEFBUTTON3 (0x204) gives 2, past the two buttons, so the answer falls back to
    // IDYES.
    const std::size_t wanted = (type & MB_DEFMASK) >> 8;  // 0, 1 or 2
    return wanted < buttons.size() ? buttons[wanted] : buttons.front();
}

const char* MessageBoxAnswerName(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    HookState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // The old hook leaves through the return value, so its captures are destroyed after the lock
    // is released.
    return std::exchange(state.hook, std::move(hook));
}

int MessageBox(const char* text, const char* caption, unsigned type) {
    if (text == nullptr) text = "";
    if (caption == nullptr) caption = "";
    MessageBoxHook hook;
    {
        // A copy: the hook may run an event loop in which further boxes are
        // asked for or the hook is replaced.
        HookState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        hook = state.hook;
    }
    if (hook) return hook(text, caption, type);

    const int answer = MessageBoxDefaultAnswer(type);
    std::fprintf(stderr, "[message box] %s: %s [%s]\n", caption, text, MessageBoxAnswerName(answer));
    std::fflush(stderr);
    return answer;
}

}  // namespace qsys
