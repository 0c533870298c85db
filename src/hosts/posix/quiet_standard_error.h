// Keeps standard error quiet for its lifetime: an audio library that finds no
// sound card reports it there, in the middle of the user's terminal.
#pragma once

namespace horoskop {

class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace horoskop
