#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "hosts/common/display_colour.h"
#include "hosts/common/fatal_error_explanation.h"
#include "hosts/common/key_queue.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/name_list.h"
#include "hosts/common/screen_text.h"
#include "hosts/common/shown_frame.h"
#include "hosts/common/square_wave.h"
#include "hosts/common/steady_clock.h"
#include "hosts/web/web_console.h"
#include "hosts/web/web_keymap.h"
#include "platform/cp437.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/timer.h"
#include "platform/tone_queue.h"

// The page side of the host: `horoskopPage`, which page.js puts together from
// the page's modules (the canvas, the keys typed, the audio context, the
// screen as text, the site's data and the IndexedDB of kept files). These
// functions are the host's only calls into it.

// clang-format off
EM_JS(int, page_has_screen, (), { return horoskopPage.hasScreen() ? 1 : 0; });
EM_JS(void, page_show_screen, (int shown), { horoskopPage.showScreen(shown !== 0); });
EM_JS(int, page_hidden, (), { return horoskopPage.hidden() ? 1 : 0; });
EM_JS(void, page_draw_rows, (const void* rgba, int firstRow, int rowCount), {
  horoskopPage.drawRows(new Uint8ClampedArray(HEAPU8.buffer, rgba + firstRow * 640 * 4, rowCount * 640 * 4), firstRow,
                        rowCount);
});
// The text grid's rows 1 to 30, separated by line feeds; what the screen shows
// beyond it.
EM_JS(void, page_text_rows, (const char* rows), { horoskopPage.textRows(UTF8ToString(rows)); });
EM_JS(void, page_screen_cleared, (), { horoskopPage.screenCleared(); });
EM_JS(void, page_label_drawn, (int number, const char* text), { horoskopPage.labelDrawn(number, UTF8ToString(text)); });
EM_JS(void, page_ticker_started, (const char* line), { horoskopPage.tickerStarted(UTF8ToString(line)); });
// What a warning tone means, in words.
EM_JS(void, page_warned, (const char* meaning), { horoskopPage.warned(UTF8ToString(meaning)); });
// The categories' value texts, separated by line feeds.
EM_JS(void, page_values_shown, (const char* values), { horoskopPage.valuesShown(UTF8ToString(values)); });
// The next event typed: -1 for none; else bit 0 Ctrl, bit 1 Alt, bit 2 text
// rather than a key name; the key name or the text in `buffer`.
EM_JS(int, page_take_typed, (char* buffer, int size), {
  const typed = horoskopPage.takeTyped();
  if (!typed) return -1;
  stringToUTF8(typed.text !== undefined ? typed.text : typed.key, buffer, size);
  return (typed.ctrl ? 1 : 0) | (typed.alt ? 2 : 0) | (typed.text !== undefined ? 4 : 0);
});
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_ASYNC_JS(void, page_sleep, (double milliseconds, int wakeOnKey), {
  await horoskopPage.sleep(milliseconds, wakeOnKey !== 0);
});
EM_JS(int, page_date, (), {
  const now = new Date();
  return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
});
EM_JS(int, page_weekday, (), { return new Date().getDay(); });
EM_JS(void, page_language, (char* buffer, int size), { stringToUTF8(navigator.language || "", buffer, size); });
EM_JS(double, page_audio_rate, (), { return horoskopPage.audioRate(); });
EM_JS(double, page_audio_frame, (), { return horoskopPage.audioFrame(); });
EM_JS(void, page_play, (const short* samples, int count, double startFrame), {
  horoskopPage.play(HEAP16.subarray(samples >> 1, (samples >> 1) + count), startFrame);
});
EM_JS(void, page_silence, (), { horoskopPage.silence(); });
EM_JS(void, page_console, (const char* html, const char* text), {
  horoskopPage.showConsole(UTF8ToString(html), UTF8ToString(text));
});
EM_JS(void, page_finish, (), { horoskopPage.finish(); });
// What a fatal error means, in a German sentence, under the report.
EM_JS(void, page_explain, (const char* sentence), { horoskopPage.explain(UTF8ToString(sentence)); });
// 1 when the site's file was fetched into `path`, 0 when the site does not
// ship it (the page waits, and says why, until a file it ships arrives).
EM_ASYNC_JS(int, page_fetch_data, (const char* name, const char* path), {
  const bytes = await horoskopPage.fetchData(UTF8ToString(name));
  if (!bytes) return 0;
  FS.writeFile(UTF8ToString(path), bytes);
  return 1;
});
// The file at `path` (or its absence) into the kept files: 0 done, 1 the
// storage is full, 2 another failure.
EM_ASYNC_JS(int, page_keep, (const char* path), {
  const where = UTF8ToString(path);
  const name = where.substring(where.lastIndexOf("/") + 1);
  const found = FS.analyzePath(where);
  const bytes = found.exists && !FS.isDir(found.object.mode) ? FS.readFile(where) : null;
  return await horoskopPage.keep(name, bytes);
});
// A kept file that cannot be a file of the directory is left out.
EM_ASYNC_JS(void, page_restore, (const char* directory), {
  const into = UTF8ToString(directory);
  for (const file of await horoskopPage.keptFiles()) {
    try { FS.writeFile(into + "/" + file.name, file.bytes); } catch (error) { /* absent, then */ }
  }
});
// clang-format on

namespace horoskop {
namespace {

// How far ahead of the audio clock a burst of tones is started, so that its
// first samples are not late.
constexpr double kAudioLeadSeconds = 0.02;
// How long a wait for a key sleeps at most: it wakes at once for a key,
// Ctrl+Break or the tab coming into view.
constexpr double kKeyWaitMs = 2000;

// The data files the site serves, as the build lists them.
bool isSiteFile(std::string_view lowerName) {
  return nameListHolds(HOROSKOP_SITE_FILES, lowerName);
}

std::string lowerCase(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The 6-bit display colour as the canvas's RGBA bytes, in memory order.
std::uint32_t rgbaOf(std::uint8_t value) {
  const Rgb colour = paletteColour(value);
  return colour.red | static_cast<std::uint32_t>(colour.green) << 8 | static_cast<std::uint32_t>(colour.blue) << 16 |
         0xFF000000u;
}

class WebHost : public Host, public FileStore, public WebPage {
 public:
  WebHost() : startMs_(page_now_ms()) {}

  // WebPage
  Host& host() override { return *this; }
  FileStore& store() override { return *this; }
  void restoreKeptFiles(const std::filesystem::path& directory) override { page_restore(directory.c_str()); }
  void finish() override {
    showConsole();
    page_finish();
  }

  // Host: display.
  bool vgaPresent() override { return page_has_screen() != 0; }
  void openGraphics() override {
    graphicsOpen_ = true;
    page_show_screen(1);
  }
  void closeGraphics() override {
    graphicsOpen_ = false;
    page_show_screen(0);
    showConsole();
  }
  void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) override;
  void screenCleared() override { page_screen_cleared(); }
  void labelDrawn(int number, std::string_view text) override {
    page_label_drawn(number, cp437ToUtf8(text).c_str());
  }
  void tickerStarted(std::string_view line) override { page_ticker_started(cp437ToUtf8(line).c_str()); }
  void warned(std::string_view meaning) override { page_warned(cp437ToUtf8(meaning).c_str()); }
  void valuesShown(const CategoryTexts& values) override {
    std::string lines;
    for (std::size_t k = 0; k < values.size(); ++k) lines += (k ? "\n" : "") + cp437ToUtf8(values[k]);
    page_values_shown(lines.c_str());
  }

  // Host: keyboard.
  std::optional<KeyEvent> takeKey() override {
    takeTyped();
    return keys_.take();
  }
  void discardKeys() override {
    takeTyped();
    keys_.clear();
  }
  bool breakRequested() override {
    takeTyped();
    return keys_.breakRequested();
  }

  // Host: clock and calendar.
  std::uint64_t clockTicks() override { return static_cast<std::uint64_t>(clockTickAt(nowCounts())); }
  void wait(WaitUntil until) override;
  CalendarDate today() override {
    const int date = page_date();
    return CalendarDate{date / 10000, date / 100 % 100, date % 100, page_weekday()};
  }
  int countryCode() override {
    std::array<char, 64> language{};
    page_language(language.data(), static_cast<int>(language.size()));
    return countryCodeFromLanguageTag(language.data());
  }

  // Host: tones. Their timing is kept by the page's clock, so that the program
  // runs the same before sound is allowed; Web Audio only makes them audible.
  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) override;
  std::size_t queuedTones() override { return toneQueue_.pending(nowCounts()); }
  void stopTones() override {
    toneQueue_.clear(nowCounts());
    synth_.reset();
    page_silence();
  }
  void drainTones() override {
    while (nowCounts() < toneQueue_.endCounts()) page_sleep(millisecondsAt(toneQueue_.endCounts()) - page_now_ms(), 0);
  }

  // Host: text console.
  void consoleClear() override { console_.clear(); }
  void consoleWrite(int row, int column, std::string_view text, int foreground, int background) override {
    console_.write(row, column, text, foreground, background);
  }
  void consoleNewLine() override { console_.newLine(); }
  void consoleFinalMessage(std::string_view) override {}  // the console stays on the page
  // The page has no folder to name: the files live in the browser.
  void consoleFatalError(std::string_view, const FatalError& error, const std::filesystem::path&) override {
    page_explain(explainFatalError(error, {}).c_str());
  }

  // FileStore
  void bringIn(const std::filesystem::path& directory, std::string_view name) override;
  void keep(const std::filesystem::path& path) override;

 private:
  // The page's clock in counts of the timer input since the start, and back.
  std::int64_t nowCounts() const {
    const std::chrono::duration<double, std::milli> elapsed(page_now_ms() - startMs_);
    return timerCountsAfter(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed));
  }
  double millisecondsAt(std::int64_t counts) const {
    return startMs_ + std::chrono::duration<double, std::milli>(timeOfTimerCount(counts)).count();
  }
  void takeTyped();
  void showConsole();
  void showUnshown();
  void mirrorText(RowRange pixelRows);

  double startMs_ = 0;
  bool graphicsOpen_ = false;
  std::vector<std::uint32_t> rgba_ = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight, 0xFF000000u);
  std::optional<Palette> shownPalette_;
  const Raster* shownRaster_ = nullptr;
  RowRange unshown_;  // presented while the page was hidden, drawn when it is seen
  ScreenText screenText_;
  std::array<std::string, ScreenText::kRows> textRows_;
  KeyQueue keys_;
  ToneQueue toneQueue_;
  // The tones of one burst, rendered as they are queued; the burst's sample 0
  // is `burstStartFrame_` on the audio context's clock.
  std::unique_ptr<SquareWaveSynth> synth_;
  double burstStartFrame_ = 0;
  ConsoleGrid console_;
};

void WebHost::presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) {
  if (!graphicsOpen_) return;
  // Another raster or palette: every pixel may look different.
  const ShownFrame shown =
      &raster == shownRaster_ && shownPalette_ == palette ? ShownFrame::Kept : ShownFrame::Replaced;
  const RowRange rows = rowsToConvert(shown, firstRow, lastRow);
  shownRaster_ = &raster;
  shownPalette_ = palette;
  if (rows.empty()) return;
  unshown_ =
      unshown_.empty() ? rows : RowRange{std::min(unshown_.first, rows.first), std::max(unshown_.last, rows.last)};
  if (page_hidden() == 0) showUnshown();
}

// The rows presented since the page last drew, on the canvas and as text.
void WebHost::showUnshown() {
  if (unshown_.empty() || shownRaster_ == nullptr || !graphicsOpen_) return;
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t index = 0; index < colours.size(); ++index) colours[index] = rgbaOf((*shownPalette_)[index]);
  convertRows(*shownRaster_, colours, unshown_, rgba_.data());
  page_draw_rows(rgba_.data(), unshown_.first, unshown_.last - unshown_.first + 1);
  mirrorText(unshown_);
  unshown_ = {};
}

void WebHost::mirrorText(RowRange pixelRows) {
  bool changed = false;
  constexpr int kCellHeight = GraphicsScreen::kCellHeight;
  for (int row = pixelRows.first / kCellHeight + 1; row <= pixelRows.last / kCellHeight + 1; ++row) {
    std::string text = screenText_.rowText(*shownRaster_, row);
    std::string& kept = textRows_[static_cast<std::size_t>(row - 1)];
    if (text != kept) {
      kept = std::move(text);
      changed = true;
    }
  }
  if (!changed) return;
  std::string joined;
  for (const std::string& row : textRows_) {
    joined += row;
    joined += '\n';
  }
  joined.pop_back();
  page_text_rows(joined.c_str());
}

void WebHost::showConsole() {
  std::string text;
  for (int row = 1; row <= ConsoleGrid::kRows; ++row) text += console_.rowText(row) + '\n';
  page_console(console_.html().c_str(), text.c_str());
}

void WebHost::takeTyped() {
  std::array<char, 64> text{};
  for (int flags; (flags = page_take_typed(text.data(), static_cast<int>(text.size()))) >= 0;) {
    if (flags & 4) {
      keys_.push(translateWebText(text.data()));
      continue;
    }
    const WebKeyDown down = translateWebKeyDown(text.data(), WebModifiers{(flags & 1) != 0, (flags & 2) != 0});
    if (down.action == WebKeyAction::Key) keys_.push(down.key);
    if (down.action == WebKeyAction::Break) keys_.requestBreak();
  }
}

// The program's waits are yields to the browser: the page draws, takes events
// and runs other tasks until the next tick. The one wait for a key (the
// keyboard's, which does nothing between ticks but look again) sleeps until a
// key comes, or Ctrl+Break, or the hidden page is seen again, so that an idle
// page stays idle.
void WebHost::wait(WaitUntil until) {
  if (page_hidden() == 0) showUnshown();
  if (until == WaitUntil::KeyOrNextTick) {
    takeTyped();
    if (!keys_.empty() || keys_.breakRequested()) return;
    page_sleep(kKeyWaitMs, 1);
    if (page_hidden() == 0) showUnshown();
    return;
  }
  const std::int64_t nextTick = nextTickStart(nowCounts());
  while (nowCounts() < nextTick) page_sleep(millisecondsAt(nextTick) - page_now_ms(), 0);
}

void WebHost::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  toneQueue_.add(nowCounts(), lengthUnits);

  const double rate = page_audio_rate();
  if (rate <= 0) return;  // sound is not allowed yet: the tone passes in silence
  const double nowFrame = page_audio_frame();
  if (!synth_ || synth_->sampleRateHz() != static_cast<int>(rate) ||
      burstStartFrame_ + static_cast<double>(synth_->endSample()) < nowFrame) {
    // A new burst, after silence: it starts a little ahead of the audio clock.
    synth_ = std::make_unique<SquareWaveSynth>(static_cast<int>(rate));
    burstStartFrame_ = nowFrame + std::ceil(kAudioLeadSeconds * rate);
  }
  synth_->queueTone(divisor, lengthUnits);
  const std::int64_t from = synth_->position();
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::max<std::int64_t>(synth_->endSample() - from, 0)));
  synth_->render(samples);
  if (!samples.empty())
    page_play(samples.data(), static_cast<int>(samples.size()), burstStartFrame_ + static_cast<double>(from));
}

void WebHost::bringIn(const std::filesystem::path& directory, std::string_view name) {
  const std::string lower = lowerCase(name);
  if (!isSiteFile(lower)) return;
  std::error_code error;
  const std::filesystem::path path = directory / lower;
  if (std::filesystem::exists(path, error)) return;
  page_fetch_data(lower.c_str(), path.c_str());  // a file that cannot be fetched stays missing
}

void WebHost::keep(const std::filesystem::path& path) {
  switch (page_keep(path.c_str())) {
    case 0:
      return;
    case 1:
      raiseFileError(ErrorNumber::DiskFull, path.filename().string());
    default:
      raiseFileError(ErrorNumber::DeviceError, path.filename().string());
  }
}

}  // namespace

std::unique_ptr<WebPage> makeWebPage() { return std::make_unique<WebHost>(); }

}  // namespace horoskop
