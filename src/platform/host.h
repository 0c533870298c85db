// The host: the only door from the system to the outside world, in one small
// interface per role. The core draws into memory and keeps its own state; a
// host shows the raster, delivers keys, keeps time, sounds tones, tells the
// date and writes the text console. SdlHost does this for a real window;
// VirtualHost does it deterministically for tests and tools.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "horoscope/categories.h"
#include "platform/fatal_error.h"
#include "platform/timer.h"

namespace horoskop {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

using Raster = std::array<std::uint8_t, kScreenWidth * kScreenHeight>;  // colour indices 0..15
using Palette = std::array<std::uint8_t, 16>;                            // 6-bit display colours

// A key from the keyboard queue: a character key has its code page 437 code;
// an extended key has code 0 and its PC scan code (Left arrow 4Bh).
struct KeyEvent {
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
  bool isExtended() const { return code == 0; }
};

struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  int weekday = 4;  // 0 = Sunday ... 6 = Saturday
};

enum class WaitUntil {
  NextTick,       // the next change of the clock-tick count
  KeyOrNextTick,  // the same, or earlier when a key arrives
};

constexpr std::size_t kToneQueueCapacity = 256;

// The graphics display.
class Display {
 public:
  virtual ~Display() = default;
  virtual bool vgaPresent() = 0;
  virtual void openGraphics() = 0;   // the 640x480 screen becomes visible
  virtual void closeGraphics() = 0;  // back to the text console of the start
  // Shows the raster through the palette. Called whenever the program waits;
  // only the pixel rows firstRow..lastRow differ from the raster presented last
  // (none when firstRow > lastRow), so a host may take just those, unless the
  // raster is another one.
  virtual void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) = 0;
  // What the screen shows beyond its text grid, for a host that also gives the
  // screen as text (to a screen reader): the screen was cleared; label `number`
  // of the vector font was drawn; the ticker began with its whole line; the
  // bars show the categories' values (their texts, in category order). Texts
  // in code page 437.
  virtual void screenCleared() {}
  virtual void labelDrawn(int /*number*/, std::string_view /*text*/) {}
  virtual void tickerStarted(std::string_view /*line*/) {}
  virtual void valuesShown(const CategoryTexts& /*values*/) {}
  // A warning tone sounds; what it tells the reader, in words.
  virtual void warned(std::string_view /*meaning*/) {}
};

// The keyboard.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  virtual std::optional<KeyEvent> takeKey() = 0;  // never waits
  virtual void discardKeys() = 0;
  virtual bool breakRequested() = 0;  // Ctrl+Break, window closed, SIGINT/SIGTERM
};

// The system timer: the clock ticks, waits for them, and the loudspeaker tones
// it times.
class Timer {
 public:
  virtual ~Timer() = default;
  virtual std::uint64_t clockTicks() = 0;
  // Sleeps (never spins) until the tick count changes, or a key arrives when
  // asked; keeps the display alive meanwhile.
  virtual void wait(WaitUntil until) = 0;

  // A square wave of kTimerInputHz / divisor, lengthUnits in 1/32 clock tick.
  virtual void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) = 0;
  virtual std::size_t queuedTones() = 0;  // queued or sounding
  virtual void stopTones() = 0;           // silence at once, queue emptied
  virtual void drainTones() = 0;          // waits until every queued tone has sounded
};

// The date and the country the system is configured for.
class Calendar {
 public:
  virtual ~Calendar() = default;
  virtual CalendarDate today() = 0;
  virtual int countryCode() = 0;  // international telephone code of the configured country
};

// The text console (code page 437 text; the host converts it for its terminal).
class Console {
 public:
  virtual ~Console() = default;
  virtual void consoleClear() = 0;
  virtual void consoleWrite(int row, int column, std::string_view text, int foreground, int background) = 0;
  virtual void consoleNewLine() = 0;
  // The one message that explains an abnormal end (fatal error report, missing
  // display); a host that used an alternate terminal screen repeats it after
  // restoring the terminal, so that it stays visible.
  virtual void consoleFinalMessage(std::string_view text) = 0;
  // The same for a fatal run-time error, whose report line is `report`. A host
  // that also shows the message outside the text console may add what the
  // error means there (explainFatalError), naming `folder`, the folder of the
  // program's files.
  virtual void consoleFatalError(std::string_view report, const FatalError&, const std::filesystem::path&) {
    consoleFinalMessage(report);
  }
};

// A whole host: every role. The program holds one; each service takes only
// the roles it uses.
class Host : public Display, public KeyInput, public Timer, public Calendar, public Console {};

}  // namespace horoskop
