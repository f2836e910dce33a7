// Help screens of the file function windows.
#include "helptexts.h"

namespace talvixvf {

const std::vector<HelpScreen>& FileHelpScreens() {
  static const std::vector<HelpScreen> screens = {};
  return screens;
}

}  // namespace talvixvf
