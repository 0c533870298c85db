#include "platform/keyboard.h"

#include "platform/fatal_error.h"

namespace horoskop {

KeyEvent Keyboard::nextKey() {
  Host& host = screen_.host();
  while (true) {
    if (host.breakRequested()) throw BreakRequest{};
    if (auto key = host.takeKey()) return *key;
    screen_.present();
    host.wait(WaitUntil::KeyOrNextTick);
  }
}

std::string Keyboard::waitKey() { return std::string(1, static_cast<char>(nextKey().code)); }

std::string Keyboard::pollKey() {
  Host& host = screen_.host();
  auto key = host.takeKey();
  if (!key) return {};
  if (host.breakRequested()) throw BreakRequest{};
  if (key->isExtended()) return std::string{'\0', static_cast<char>(key->scanCode)};
  return std::string(1, static_cast<char>(key->code));
}

std::string Keyboard::promptLine(std::string_view prompt) {
  screen_.printText(prompt);
  std::string line;
  while (true) {
    const KeyEvent key = nextKey();
    if (key.code == 13) break;
    if (!key.isExtended()) {
      line += static_cast<char>(key.code);
      screen_.printText(std::string(1, static_cast<char>(key.code)));
    }
  }
  screen_.newLine();
  return inputItem(line);
}

std::string inputItem(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  if (line.front() == '"') {
    line.remove_prefix(1);
    return std::string(line.substr(0, line.find('"')));
  }
  return std::string(line.substr(0, line.find(',')));
}

}  // namespace horoskop
