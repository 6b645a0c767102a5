#pragma once
// The start-up chain as data: each step's log line before it starts, its loader, what a failure
// writes and whether it ends the chain, and its success line with the counts the loader gives.
// Texts are held for both editions (the second writes English lines in the same places).
#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TFrmMain;

// What a step's loader gives: a negative code is a failure; the counts fill the "%d" of the
// success line in order.
struct StartStepResult {
  int code = 1;
  int count1 = 0;
  int count2 = 0;
};

enum class StepFailure {
  EndsChain,  // the failure text and code are written and nothing after the step runs
  GoesOn,     // the failure text is written and the chain goes on
};

// A text of each edition, in GBK; empty for no line.
using EditionText = std::array<std::string, 2>;

struct TStartStep {
  std::string name;  // for the exception line and for tests
  EditionText before;
  EditionText failure;
  bool failure_shows_code = false;  // "Code: " ends the failure text; the code follows it
  EditionText failure_after;        // written after the code
  StepFailure on_failure = StepFailure::EndsChain;
  EditionText success;
  std::function<StartStepResult(TFrmMain&)> run;
};

// The edition's text.
const std::string& edition_text(const EditionText& text);
// Replaces each "%d" of the template in order by the next number; placeholders beyond the
// numbers given stay as they stand.
std::string fill_numbers(std::string_view tmpl, std::initializer_list<long long> numbers);

// The load chain of the start timer, the last step being the engine start.
std::vector<TStartStep> default_load_chain();
// The steps of the engine start.
std::vector<TStartStep> default_engine_chain();

// Runs the steps in order, each line going to log; false when a failure ended the chain, and then
// failure (when given) holds the failure line that was written (empty for a step without one).
bool run_start_steps(const std::vector<TStartStep>& steps, TFrmMain& form,
                     const std::function<void(const std::string&)>& log, std::string* failure = nullptr);
