/*
 * Feeds key scripts to the parser and compares the resulting list of timed keys, or the exact text
 * of the error thrown. Parsed keys are first flattened into a local struct, because that one can
 * be compared with a whole expected list and printed when the lists differ.
 */
#include "hosts/virtual/key_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace horoskop {
namespace {

// A scripted key in a form that compares and prints well.
struct Typed {
  double atSeconds = 0;
  int code = 0;
  int scanCode = 0;
  bool isBreak = false;
  // Times are compared exactly, which holds because the pauses used, 2 and 0.5, and their sum have
  // exact binary forms.
  bool operator==(const Typed&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the struct.
void PrintTo(const Typed& key, std::ostream* out) {
  *out << "{" << key.atSeconds << " s, code " << key.code << ", scan " << key.scanCode
       << (key.isBreak ? ", break" : "") << "}";
}

std::vector<Typed> typed(std::string_view script) {
  std::vector<Typed> keys;
  for (const ScriptedKey& key : parseKeyScript(script))
    keys.push_back({key.atSeconds, key.key.code, key.key.scanCode, key.isBreak});
  return keys;
}

TEST(KeyScriptTest, ParsesCharactersEscapesNamesAndPauses) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<Typed> keys;
  };
  // An ordinary key has a character code and scan code 0, an extended key has code 0 and a scan
  // code, and a break has neither. Both \r and \n give 13. The euro literal is split before "b"
  // because a hex escape would otherwise take that letter as another digit.
  const Case cases[] = {
      {"empty", "", {}},
      {"plain text", "Ab1", {{0, 'A'}, {0, 'b'}, {0, '1'}}},
      {"escapes", "\\r\\e\\b\\t\\\\\\{\\n", {{0, 13}, {0, 27}, {0, 8}, {0, 9}, {0, '\\'}, {0, '{'}, {0, 13}}},
      {"umlauts and sharp s as code page 437",
       "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA9",
       {{0, 0x84}, {0, 0x94}, {0, 0x81}, {0, 0x8E}, {0, 0x99}, {0, 0x9A}, {0, 0xE1}, {0, 0x82}}},
      {"characters code page 437 lacks are dropped", "a\xE2\x82\xAC" "b", {{0, 'a'}, {0, 'b'}}},
      {"control characters pass through", "\x1A\x01", {{0, 26}, {0, 1}}},
      {"extended keys", "{LEFT}{RIGHT}{UP}{DOWN}{HOME}{END}",
       {{0, 0, 0x4B}, {0, 0, 0x4D}, {0, 0, 0x48}, {0, 0, 0x50}, {0, 0, 0x47}, {0, 0, 0x4F}}},
      {"more extended keys", "{PGUP}{PGDN}{INS}{DEL}{F1}{F10}{F11}{F12}",
       {{0, 0, 0x49}, {0, 0, 0x51}, {0, 0, 0x52}, {0, 0, 0x53}, {0, 0, 0x3B}, {0, 0, 0x44}, {0, 0, 0x85},
        {0, 0, 0x86}}},
      {"break", "a{BREAK}", {{0, 'a'}, {0, 0, 0, true}}},
      {"pauses add up", "a{WAIT 2}b{WAIT 0.5}\\rc", {{0, 'a'}, {2, 'b'}, {2.5, 13}, {2.5, 'c'}}},
      {"a closing brace alone is a character", "}", {{0, '}'}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(typed(test.script), test.keys);
  }
}

TEST(KeyScriptTest, RejectsMalformedScripts) {
  struct Case {
    std::string script;
    std::string message;
  };
  // A pause must be a number from start to end, so "2s" fails although it begins with one. Without
  // an argument, WAIT is reported as an unknown key rather than a bad pause.
  const Case cases[] = {
      {"abc\\", "key script ends with a lone backslash"},
      {"\\q", "unknown escape \\q in key script"},
      {"{LEFT", "unclosed { in key script"},
      {"{NOPE}", "unknown key {NOPE} in key script"},
      {"{WAIT}", "unknown key {WAIT} in key script"},
      {"{WAIT x}", "bad pause {WAIT x} in key script"},
      {"{WAIT -1}", "bad pause {WAIT -1} in key script"},
      {"{WAIT 2s}", "bad pause {WAIT 2s} in key script"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.script);
    try {
      parseKeyScript(test.script);
      // Reached only if the parser returned without throwing; the loop still goes on to the other
      // scripts.
      ADD_FAILURE() << "accepted";
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(std::string(error.what()), test.message);
    }
  }
}

}  // namespace
}  // namespace horoskop
