// The keys a host has taken from its keyboard and not yet handed to the
// program, and whether Ctrl+Break (or what stands for it) has come.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/host.h"

namespace horoskop {

class KeyQueue {
 public:
  void push(KeyEvent key) { keys_.push_back(key); }
  void push(const std::vector<KeyEvent>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  std::optional<KeyEvent> take() {
    if (keys_.empty()) return std::nullopt;
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void clear() { keys_.clear(); }
  bool empty() const { return keys_.empty(); }

  void requestBreak() { break_ = true; }
  bool breakRequested() const { return break_; }

 private:
  std::deque<KeyEvent> keys_;
  bool break_ = false;  // stays set: the program ends at its next look
};

}  // namespace horoskop
