/*
 * Builds the text of the animator registry's log lines and hands it to the core log; each line is
 * assembled before that call, whatever the log settings.
 */
#include "game/enemies/animator_parameters.h"

#include "core/settings/core_settings.h"

#include <charconv>

namespace Tarnwick::AnimatorParameterText {

std::string ValueText(float value) {
  char buffer[32];
  // The shortest form of a float fits easily in 32 characters. to_chars writes no terminator, so
  // its end pointer bounds the string.
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string ValueText(int value) { return std::to_string(value); }

std::string ValueText(bool value) { return value ? "True" : "False"; }

void LogCall(std::string_view kind, std::string_view parameter, std::string_view value) {
  std::string line = "AnimatorController: called ";
  line += kind;
  line += ' ';
  line += parameter;
  line += " with value ";
  line += value;
  Core::CoreDebugLog(line);
}

void LogControllerError(std::string_view kind, std::string_view typeName, std::string_view problem) {
  std::string line = "AnimatorController: ";
  line += kind;
  line += " controller ";
  line += typeName;
  line += ' ';
  line += problem;
  Core::CoreErrorLog(line);
}

}  // namespace Tarnwick::AnimatorParameterText
