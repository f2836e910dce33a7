// Help screens of the string and numeric function windows.
#include "helptexts.h"

namespace talvixvf {

const std::vector<HelpScreen>& StringHelpScreens() {
  static const std::vector<HelpScreen> screens = {};
  return screens;
}

}  // namespace talvixvf
