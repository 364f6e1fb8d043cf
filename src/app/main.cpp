/*
 * Turns the command line into settings, then either prints the parser's message and exits or runs
 * the application.
 */
#include "app/application.h"
#include "app/settings.h"

#include <cstdio>

int main(int argc, char** argv) {
  app::SettingsParse parse = app::ParseSettings(argc, argv, app::SettingsGroup::WithWindow);
  if (!parse.run) {
    std::fputs(parse.message.c_str(), parse.exitCode == 0 ? stdout : stderr);
    return parse.exitCode;
  }
  return app::Application(std::move(parse.settings)).Run();
}
