/*
 * Checks that message boxes get an answer without a user: from the default button when no hook is
 * installed, from a hook, or from a recorder that plays back queued answers. The hook is shared
 * state that outlives a test, so a test that sets one directly also removes it. A recorder takes
 * the hook over while it exists and puts the earlier one back when it is destroyed, which is why
 * recorders are locals in nested scopes. A recorder uses its queue first, then its responder, then
 * the default button, and it keeps the boxes for later inspection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/msgbox_recorder.h"

namespace {

using namespace qsys;

// Button types use the lowest hex digit and icons the next one, so one of each can be combined
// with | and separated again by masking.
TEST(MessageBoxConstants, HaveTheWindowsValues) {
    EXPECT_EQ(MB_OK, 0u);
    EXPECT_EQ(MB_OKCANCEL, 1u);
    EXPECT_EQ(MB_ABORTRETRYIGNORE, 2u);
    EXPECT_EQ(MB_YESNOCANCEL, 3u);
    EXPECT_EQ(MB_YESNO, 4u);
    EXPECT_EQ(MB_RETRYCANCEL, 5u);
    EXPECT_EQ(MB_ICONHAND, 0x10u);
    EXPECT_EQ(MB_ICONQUESTION, 0x20u);
    EXPECT_EQ(MB_ICONEXCLAMATION, 0x30u);
    EXPECT_EQ(MB_ICONASTERISK, 0x40u);
    EXPECT_EQ(IDOK, 1);
    EXPECT_EQ(IDCANCEL, 2);
    EXPECT_EQ(IDABORT, 3);
    EXPECT_EQ(IDRETRY, 4);
    EXPECT_EQ(IDIGNORE, 5);
    EXPECT_EQ(IDYES, 6);
    EXPECT_EQ(IDNO, 7);
}

TEST(MessageBoxButtons, ListTheButtonsOfEachType) {
    EXPECT_EQ(MessageBoxButtons(MB_OK), (std::vector<int>{IDOK}));
    EXPECT_EQ(MessageBoxButtons(MB_OKCANCEL), (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(MessageBoxButtons(MB_ABORTRETRYIGNORE), (std::vector<int>{IDABORT, IDRETRY, IDIGNORE}));
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    // The icon bits have to be ignored in the lookup: MB_YESNO | MB_ICONQUESTION is 0x24 and still
    // means Yes and No.
    EXPECT_EQ(MessageBoxButtons(MB_YESNO | MB_ICONQUESTION), (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(MessageBoxButtons(MB_RETRYCANCEL), (std::vector<int>{IDRETRY, IDCANCEL}));
    EXPECT_EQ(MessageBoxDefaultAnswer(MB_RETRYCANCEL), IDRETRY);
    // The flag is a position in the button list, not an answer code: the second of Yes and No is
    // No.
    EXPECT_EQ(MessageBoxDefaultAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBoxDefaultAnswer(MB_OK | MB_DEFBUTTON3), IDOK);  // no third button
}

TEST(MessageBoxWithoutHook, PrintsToStderrAndAnswersTheFirstButton) {
    // The capture has to begin before the call, otherwise the text goes to the real stderr and the
    // searches below find nothing.
    testing::internal::CaptureStderr();
    const int answer = MessageBox("No board", "Reset Hardware", MB_RETRYCANCEL);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDRETRY);
    EXPECT_NE(err.find("Reset Hardware"), std::string::npos);
    EXPECT_NE(err.find("No board"), std::string::npos);
    // Null text and caption are accepted without a hook as well. The capture is already over here,
    // so this box prints to the real stderr.
    EXPECT_EQ(MessageBox(nullptr, nullptr, MB_YESNOCANCEL), IDYES);
}

TEST(MessageBoxHook, ReceivesTheBoxAndGivesTheAnswer) {
    std::string text, caption;
    unsigned type = 99;
    // The lambda refers to locals of this test, so the hook must be gone before they are. It
    // assigns its pointers straight to std::string, which is only valid because a null text has
    // become "" by then.
    SetMessageBoxHook([&](const char* t, const char* c, unsigned ty) {
        text = t;
        caption = c;
        type = ty;
        return IDNO;
    });
    EXPECT_EQ(MessageBox("This file already exists. Overwrite File?", "", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(text, "This file already exists. Overwrite File?");
    EXPECT_EQ(caption, "");
    EXPECT_EQ(type, MB_YESNO | MB_ICONQUESTION);

    // A null text reaches the hook as "".
    MessageBox(nullptr, "Push button to output data once", MB_OK);
    EXPECT_EQ(text, "");
    EXPECT_EQ(caption, "Push button to output data once");

    // Setting a hook hands back the one it replaces, and this is what allows a temporary owner to
    // restore it later.
    const MessageBoxHook previous = SetMessageBoxHook(nullptr);
    EXPECT_TRUE(static_cast<bool>(previous));
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox("x", "y", MB_OKCANCEL), IDOK);
    // The text is not needed, but the call ends the capture, which would otherwise swallow later
    // output.
    testing::internal::GetCapturedStderr();
}

TEST(MessageBoxRecorder, RecordsBoxesAndAnswersFromTheScript) {
    // Creating the recorder is enough to route the MessageBox calls below to it; no hook is set by
    // hand.
    MessageBoxRecorder boxes;
    boxes.answer(IDRETRY);
    // A list is appended behind the single answer, giving 1 + 2 = 3 entries that are used up in
    // order.
    boxes.answer({IDRETRY, IDCANCEL});
    EXPECT_EQ(boxes.pendingAnswers(), 3u);
    EXPECT_EQ(MessageBox("a", "Reset Hardware", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBox("b", "Reset Hardware", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(MessageBox("c", "Reset Hardware", MB_RETRYCANCEL), IDCANCEL);
    // Script used up: the default (first) button.
    EXPECT_EQ(MessageBox("d", "Reset Hardware", MB_OK), IDOK);
    EXPECT_EQ(MessageBox("e", "q", MB_YESNO), IDYES);

    ASSERT_EQ(boxes.count(), 5u);
    EXPECT_EQ(boxes.at(0).text, "a");
    EXPECT_EQ(boxes.at(0).caption, "Reset Hardware");
    EXPECT_EQ(boxes.at(0).type, MB_RETRYCANCEL);
    EXPECT_EQ(boxes.at(2).answer, IDCANCEL);
    EXPECT_EQ(boxes.last().text, "e");
    // The stored answer is the one the caller received, even when it came from the default button
    // and not from the script.
    EXPECT_EQ(boxes.last().answer, IDYES);
    boxes.clear();
    EXPECT_EQ(boxes.count(), 0u);
}

TEST(MessageBoxRecorder, ResponderDecidesWhenNoAnswerIsQueued) {
    MessageBoxRecorder boxes;
    int seen = 0;
    // The responder gets the box with its caption already filled in, so it can choose by content.
    boxes.setResponder([&](const MessageBoxRecorder::Box& box) {
        ++seen;
        return box.caption == "stop" ? IDCANCEL : IDOK;
    });
    boxes.answer(IDNO);
    EXPECT_EQ(MessageBox("", "first", MB_YESNO), IDNO);  // the queue comes first
    EXPECT_EQ(MessageBox("", "stop", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBox("", "go", MB_OKCANCEL), IDOK);
    // Three boxes were shown, but the queued IDNO served the first, so the responder ran for two.
    EXPECT_EQ(seen, 2);
}

TEST(MessageBoxRecorder, NestsAndRestoresThePreviousHook) {
    int outerCalls = 0;
    SetMessageBoxHook([&](const char*, const char*, unsigned) {
        ++outerCalls;
        return IDIGNORE;
    });
    {
        // Scope order matters here: inner must be destroyed before outer so that the hooks come
        // back in reverse order, first outer's and then the lambda.
        MessageBoxRecorder outer;
        {
            MessageBoxRecorder inner;
            MessageBox("x", "inner", MB_OK);
            EXPECT_EQ(inner.count(), 1u);
            EXPECT_EQ(outer.count(), 0u);
        }
        MessageBox("y", "outer", MB_OK);
        EXPECT_EQ(outer.count(), 1u);
    }
    EXPECT_EQ(MessageBox("z", "hook", MB_ABORTRETRYIGNORE), IDIGNORE);
    // The lambda saw only the last box, so a recorder does not pass boxes on to the hook it
    // displaced.
    EXPECT_EQ(outerCalls, 1);
    // The recorders have put the lambda back, and it refers to outerCalls, so it has to be removed
    // before the test returns.
    SetMessageBoxHook(nullptr);
}

}  // namespace
