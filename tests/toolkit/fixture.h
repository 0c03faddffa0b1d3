// A shown top-level form in pixel scale for the control tests.
#pragma once

#include <gtest/gtest.h>

#include "toolkit/tk.h"

namespace tktest {

class ToolkitFixture : public ::testing::Test {
protected:
    ToolkitFixture() : app_(tk::EnsureApplication()) {}
    void SetUp() override {
        form_ = std::make_unique<tk::Form>(nullptr, tk::ScaleMode::Pixels);
        form_->Move(0, 0, 600 * tk::TwipsPerPixel, 400 * tk::TwipsPerPixel);
        form_->Show();
        tk::DoEvents();
    }
    void TearDown() override { form_.reset(); }
    tk::Form& form() { return *form_; }

    QApplication& app_;
    std::unique_ptr<tk::Form> form_;
};

}  // namespace tktest
