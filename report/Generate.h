// Exercises made to order, written as exercises and answered: each variant
// the engine drew is named (letters, or the words of a domain), written in
// the exercise notation, read back and answered by the same pipeline as
// any input (keys, cover, normal forms, the join, preservation, a closure),
// with the steps a worked solution shows. The writers lay the variants out
// as exercises, JSON, an exercise sheet with its answer key, or a quiz.
#ifndef REPORT_GENERATE_H_
#define REPORT_GENERATE_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "design/Generator.h"
#include "report/Pipeline.h"
#include "report/Request.h"

namespace fdtools::report {

struct GeneratedExercise {
  // In the exercise notation, ready to save and read.
  std::string text;
  // Its answers, with steps; the closure asked is Answers::closure.
  Answers answers;
};

struct GenerateAnswer {
  design::ExerciseProperties asked;
  std::vector<GeneratedExercise> variants;
  // Schemas drawn in all; why fewer than asked were made.
  std::uint64_t drawn = 0;
  std::optional<design::Stop> stop;
  std::string title;
};

struct GenerateOutcome {
  std::optional<Error> error;
  GenerateAnswer answer;
};

// Makes what `request.generate` asks, or the error that says why it
// cannot be had.
GenerateOutcome generateExercises(const Request& request);

// The variants in `format`: the exercises one after another (text), JSON,
// an exercise sheet with its answer key (LaTeX, Markdown) or a quiz
// (Moodle XML, GIFT).
void writeGenerated(std::ostream& out, const GenerateAnswer& answer,
                    Format format);

// Why the budget stopped the drawing, when it did, in words.
std::optional<std::string> generateStopText(const GenerateAnswer& answer);

}  // namespace fdtools::report

#endif  // REPORT_GENERATE_H_
