// The steps an algorithm took, recorded as it takes them, for a worked
// solution. A list stops growing at a fixed length, so that a large input
// costs no more than its answer; it then says so.
#ifndef DESIGN_STEPS_H_
#define DESIGN_STEPS_H_

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "design/Limits.h"
#include "design/Stop.h"

namespace fdtools::design {

template <class Step>
struct StepList {
  std::vector<Step> steps;
  // Set when steps were left out at a limit: then every step after the
  // first one left out is.
  std::optional<Stop> stop;
  std::size_t names = 0;

  bool complete() const { return !stop; }
  // Leaves out every step from here on.
  void cut() {
    stop = Stop{Stop::Search::kSteps, Stop::Limit::kLength, kMaxSteps};
    stop->of = kMaxStepNames;
  }
  // `stepNames`: how many attribute names the step holds.
  bool add(Step step, std::size_t stepNames = 1) {
    if (stop || steps.size() >= kMaxSteps ||
        names + stepNames > kMaxStepNames) {
      cut();
      return false;
    }
    names += stepNames;
    steps.push_back(std::move(step));
    return true;
  }
};

}  // namespace fdtools::design

#endif  // DESIGN_STEPS_H_
