// The tests' judgement of where a sign shows beside its number, against where the text layout draws it.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <string>

#include "base/text.h"
#include "engine/text/markup.h"
#include "support/reading_order.h"

namespace quennet {
namespace {

/// Whether the layout draws every sign of the text left of the digit after it, as "+20".
bool DrawnSignFirst(const std::string& rich) {
  const std::string plain = Markup::Parse(rich, 1).plain;
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_text(layout, plain.data(), static_cast<int>(plain.size()));
  bool first = true;
  for (size_t at = 0; at + 1 < plain.size(); ++at) {
    const bool sign = plain[at] == '+' || plain[at] == '-';
    if (!sign || plain[at + 1] < '0' || plain[at + 1] > '9') continue;
    PangoRectangle signBox, digitBox;
    pango_layout_index_to_pos(layout, static_cast<int>(at), &signBox);
    pango_layout_index_to_pos(layout, static_cast<int>(at + 1), &digitBox);
    const int signLeft = std::min(signBox.x, signBox.x + signBox.width);
    const int digitLeft = std::min(digitBox.x, digitBox.x + digitBox.width);
    if (signLeft > digitLeft) first = false;
  }
  g_object_unref(layout);
  g_object_unref(context);
  return first;
}

TEST(ReadingOrder, ASignIsJudgedWhereTheLayoutDrawsIt) {
  const std::pair<std::string, bool> cases[] = {
      {"Hot Spring +30", true},
      {"+5<sprite=6>", true},
      {"نبع حار +30", false},
      {"نبع حار \u200E+30", true},
      {"<color=#c46a00>كومبو\u00A0\u200E+2</color> حين تُحتسب.", true},
      {"<color=#c46a00>كومبو\u00A0+2</color> حين تُحتسب.", false},
      {"الدرس: ضرر \u200E+20\n<sprite=6> \u200E-4", true},
      // A line without letters reads in the direction of the line above.
      {"الدرس: ضرر \u200E+20\n<sprite=6> -4", false},
      {"ضرر x2 -3", true},
      {"ضرر x2 و -3", false},
  };
  for (const auto& [text, signFirst] : cases) {
    EXPECT_EQ(DrawnSignFirst(text), signFirst) << text;
    EXPECT_EQ(testing_support::SignsShownAfterTheirDigits(text).empty(), signFirst) << text;
  }
}

}  // namespace
}  // namespace quennet
