#pragma once

#include "engine/scene/component.h"

#include <array>
#include <cstdint>
#include <string>

/// A development aid: keeps the UI manager on and the time scale at 1, which defeats every pause. Never ship it in a
/// scene.
class plus : public engine::Component {
  TORVANE_COMPONENT(plus, engine::Component)

 public:
  static void Describe(engine::TypeInfo<plus>& type);
  void OnCreate();
  void OnFrame();
};

/// A quiz question: a text, an image, a movie, four answers and the index of the right one.
struct Question {
  std::string _text;
  std::string _image;
  std::string _movie;
  uint32_t _correctAnswerIndex = 0;
  std::array<std::string, 4> _answers;

  const std::string& Text() const { return _text; }
  void Text(std::string value) { _text = std::move(value); }
  const std::string& Image() const { return _image; }
  void Image(std::string value) { _image = std::move(value); }
  const std::string& Movie() const { return _movie; }
  void Movie(std::string value) { _movie = std::move(value); }
  uint32_t CorrectAnswerIndex() const { return _correctAnswerIndex; }
  void CorrectAnswerIndex(uint32_t value) { _correctAnswerIndex = value; }
  std::array<std::string, 4>& Answers() { return _answers; }
};

/// Three tuning values of a level.
class LevelSettings : public engine::Component {
  TORVANE_COMPONENT(LevelSettings, engine::Component)

 public:
  static void Describe(engine::TypeInfo<LevelSettings>& type);
  float MaxPlayerSpeed() const { return maxPlayerSpeed; }

  float playerSpeed = 30;
  float playerMaxEnergy = 100;
  float maxPlayerSpeed = 50;
};
