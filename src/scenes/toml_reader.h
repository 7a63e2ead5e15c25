#pragma once
// Typed reads from a scene file, each naming the file and the key when the value is missing or
// of the wrong kind. The first problem is kept; later reads return defaults so a loader can read
// everything and check once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "scenes/scene_override.h"

namespace pitfolk {

class TomlReader {
 public:
  TomlReader();
  ~TomlReader();
  TomlReader(TomlReader&&) noexcept;
  TomlReader& operator=(TomlReader&&) noexcept;

  // False with "FILE:LINE:COLUMN: ..." when the file cannot be read or is not valid TOML.
  // A file may name a base file (`base = "Main.toml"`, beside it) and hold only what differs:
  // its tables are merged over the base's key by key, an array of tables entry by entry, and
  // any other value replaces the base's. A base that cannot be read, a cycle of bases, or a key
  // the base lacks is refused, naming the file.
  bool Open(const std::string& path, std::string& error);
  // The same from text, with `name` standing for the file in messages; a base is looked for
  // beside `name`.
  bool Parse(std::string_view text, const std::string& name, std::string& error);

  // Keys are dotted paths: "camera.position", "buildings[1].lot".
  [[nodiscard]] bool Has(std::string_view key) const;
  [[nodiscard]] float Float(std::string_view key);
  [[nodiscard]] float FloatOr(std::string_view key, float fallback);
  [[nodiscard]] int64_t Int(std::string_view key);
  [[nodiscard]] bool Bool(std::string_view key);
  [[nodiscard]] bool BoolOr(std::string_view key, bool fallback);
  [[nodiscard]] std::string Text(std::string_view key);
  [[nodiscard]] glm::vec2 Vec2(std::string_view key);
  [[nodiscard]] glm::vec3 Vec3(std::string_view key);
  // Four numbers from 0 to 1: red, green, blue, alpha.
  [[nodiscard]] glm::vec4 Color(std::string_view key);
  [[nodiscard]] std::vector<uint64_t> Counts(std::string_view key);
  [[nodiscard]] std::vector<std::string> Texts(std::string_view key);
  // Entries of an array of tables ([[name]]); 0 (and an error) when it is missing.
  [[nodiscard]] std::size_t TableCount(std::string_view key);

  // Replaces the value at a dotted key that the file has, with a TOML value of the same kind
  // (an integer where a number is expected; bare text where a string is). False with
  // "FILE: --set KEY=VALUE: ..." for a key the file does not have or a value of another kind.
  bool Override(const SceneOverride& change, std::string& error);

  // Records a problem found by the loader's own checks.
  void Fail(std::string_view key, std::string_view expected);
  // The same, naming the value found ("found 4611686018427387904").
  void Fail(std::string_view key, std::string_view expected, std::string_view found);
  [[nodiscard]] bool ok() const { return error_.empty(); }
  // "FILE: key 'KEY': expected ..., found ..." for the first problem.
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  struct Impl;
  bool Load(std::string_view text, const std::string& name, std::vector<std::string>& chain,
            std::string& error);
  void Problem(std::string_view key, std::string_view expected, std::string_view found);

  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::string error_;
};

}  // namespace pitfolk
