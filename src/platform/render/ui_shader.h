#pragma once
// One UI program built for one UiShaderKey: only that shape's distance function, only the
// fill and texture code it needs, since llvmpipe runs every line of a shader on every pixel.
// It keeps the values last sent to each uniform and sends only changes.
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/shader_program.h"
#include "platform/render/ui_shader_key.h"

namespace pitfolk {

class UiShader {
 public:
  UiShader() = default;
  UiShader(const UiShader&) = delete;
  UiShader& operator=(const UiShader&) = delete;

  // False with the compiler's or linker's message.
  bool Build(const UiShaderKey& key, std::string& error);
  void Use() const { program_.Use(); }

  // The setters need this program in use.
  void SetScreen(glm::vec2 size);
  // Centre and half size in pixels.
  void SetBox(glm::vec4 box);
  // Cosine and sine of the turn counter-clockwise.
  void SetTurn(glm::vec2 turn);
  // The part of the element kept along its own x and y, from its left and bottom (a fill).
  void SetSpan(glm::vec2 span);
  void SetColor(glm::vec4 color);
  // Sine and cosine of the swept angle, and 1 when it is more than half a turn.
  void SetSweep(glm::vec3 sweep);
  // Corner radius in pixels of a rounded box (0: its own) and the width of its soft edge.
  void SetEdge(glm::vec2 radiusAndSoftness);

 private:
  ShaderProgram program_;
  int uScreen_ = -1, uBox_ = -1, uTurn_ = -1, uSpan_ = -1, uColor_ = -1, uSweep_ = -1, uEdge_ = -1;
  // Empty until first sent.
  std::optional<glm::vec2> screen_, turn_, span_, edge_;
  std::optional<glm::vec4> box_, color_;
  std::optional<glm::vec3> sweep_;
};

}  // namespace pitfolk
