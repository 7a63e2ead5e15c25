#pragma once
// A linked GLSL ES 3.00 program. Needs a current GL context for its whole life.
#include <string>

namespace pitfolk {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False with the compiler's or linker's message.
  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  [[nodiscard]] int Uniform(const char* name) const;
  [[nodiscard]] unsigned id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace pitfolk
