#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/IniFile.h"
#include "shell/Settings.h"
#include "shell/WebMenu.h"

namespace tarvolin {
namespace {

// The reader's output is always a file it reads back to the same thing, and
// the settings and web menu readers take whatever a file holds.
TEST(StoreFiles, FuzzedInputParsesWithoutHarmAndRoundTrips) {
  std::mt19937 random(20261212);
  const std::string pieces[] = {
      "[",    "]",     "=",   "\r", "\n", "\r\n", "\xEF\xBB\xBF",       ";",   " ", "\t",
      "Form", "Width", "-/1", "0x", "$",  "-",    std::string(1, '\0'), "\xFF"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int kind = round % 3;
    const int length = static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) {
      if (kind == 0)
        text += static_cast<char>(random() % 256);
      else
        text += pieces[random() % std::size(pieces)];
    }
    if (kind == 2) text.insert(random() % (text.size() + 1), std::string(100000 + random() % 1000, 'x'));
    TIniFile ini = TIniFile::Parse(text);
    const std::string once = ini.Text();
    ASSERT_EQ(TIniFile::Parse(once).Text(), once) << "round " << round;
    ReadSettings(ini, TScreenFacts());
    for (const TWebMenuItem& item : ReadWebMenu(ini).Items) {
      ASSERT_LT(std::strlen(item.Data.Address), size_t(WebAddressSize));
      ASSERT_LT(std::strlen(item.Data.Description), size_t(WebDescriptionSize));
    }
  }
}

}  // namespace
}  // namespace tarvolin
