// Answers, one after another, the modal windows that an action opens (the
// licence, the folder dialog, the shortcut dialog), each from inside its
// own loop, as a user would. A window left open when the script has no
// step for it, or a script that never runs out, fails the test instead of
// hanging it. ShowModalWith is the one-window case.
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "gui/Testing.h"
#include "gui/Vcl.h"

namespace gui_testing {

class ModalScript {
 public:
  using Step = std::function<void(gui::TForm& modal)>;

  ModalScript() : state_(std::make_shared<State>()) {}
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;
  ~ModalScript() { state_->stopped = true; }

  // The step for the next modal window to come up.
  ModalScript& Then(Step step) {
    state_->steps.push_back(std::move(step));
    return *this;
  }
  // Starts watching; call it before the action that opens the first window.
  void Start() { Post(state_); }
  // Steps not yet used; stops watching.
  int Finish() {
    state_->stopped = true;
    gui::testing::ProcessEvents();
    return static_cast<int>(state_->steps.size());
  }

 private:
  struct State {
    std::deque<Step> steps;
    bool stopped = false;
    int turns = 0;
  };
  static constexpr int kTurnLimit = 20000;

  static void Post(std::shared_ptr<State> state) {
    gui::testing::Post([state] { Turn(state); });
  }

  // A window whose result is set is on its way out; the next step waits
  // for the next window (or for the same one, shown again after a "No").
  static void Turn(const std::shared_ptr<State>& state) {
    gui::TForm* modal = gui::Application().ModalForm();
    if (state->stopped) {
      if (modal && modal->ModalResult() == gui::mrNone) {
        ADD_FAILURE() << "a modal window was left open: " << modal->Caption();
        modal->SetModalResult(gui::mrAbort);
      }
      return;
    }
    if (++state->turns > kTurnLimit) {
      ADD_FAILURE() << (state->steps.empty() ? "a modal window was left open"
                                             : "the expected modal window did not come up");
      if (modal) modal->SetModalResult(gui::mrAbort);
      return;
    }
    if (modal && modal->ModalResult() == gui::mrNone && !state->steps.empty()) {
      Step step = std::move(state->steps.front());
      state->steps.pop_front();
      step(*modal);
    }
    if (!state->steps.empty() || modal) Post(state);
  }

  std::shared_ptr<State> state_;
};

// Runs `show`, which shows one window modally, with `inside` run in its
// loop; returns what `show` returns.
template <class Show>
auto ShowModalWith(const std::function<void()>& inside, Show show) {
  ModalScript script;
  script.Then([inside](gui::TForm&) { inside(); }).Start();
  auto result = show();
  EXPECT_EQ(script.Finish(), 0) << "no modal window came up";
  return result;
}

inline gui::TModalResult ShowModalWith(gui::TForm& form, const std::function<void()>& inside) {
  return ShowModalWith(inside, [&form] { return form.ShowModal(); });
}

}  // namespace gui_testing
